// Eight programs saving at once on one database, each on its own
// connection in its own process: every save must get a key of its own.
#include "support/TestDb.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <memory>
#include <vector>

using namespace k7;

class ConcurrentSaves : public test::DbTest {};
K7_DB_TEST_SUITE(ConcurrentSaves);

TEST_P(ConcurrentSaves, EightProgramsSaveEveryRowWithDistinctKeys)
{
    constexpr int workers = 8, rounds = 50;
    const ConnectionSettings& s = testDb().settings();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("K7_WORKER_PASSWORD"), s.password);

    std::vector<std::unique_ptr<QProcess>> procs;
    for (int w = 0; w < workers; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(K7_KEY_SAVE_WORKER),
                 {Dialect::driverName(s.driver), s.server, s.database, s.user, QStringLiteral("w%1").arg(w),
                  QString::number(rounds)});
        ASSERT_TRUE(p->waitForStarted(10000));
        procs.push_back(std::move(p));
    }
    // Everyone connected before anyone starts, so the saves overlap.
    for (auto& p : procs) {
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(30000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(p->readLine().trimmed(), "ready");
    }
    // QProcess writes only from its event loop: push every "go" out now,
    // or each program would start when its own wait begins.
    for (auto& p : procs)
        p->write("go\n");
    for (auto& p : procs)
        ASSERT_TRUE(p->waitForBytesWritten(10000));
    QStringList failures;
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(300000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        if (p->exitCode() != 0 || !out.isEmpty())
            failures << QStringLiteral("exit %1: %2 %3")
                            .arg(p->exitCode())
                            .arg(out, QString::fromUtf8(p->readAllStandardError()));
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

    const int total = workers * rounds;
    auto count = [&](const char* sql) { return db().scalar(QString::fromLatin1(sql)).toInt(); };
    EXPECT_EQ(count("SELECT COUNT(DISTINCT ID) FROM ass_Message WHERE Content LIKE 'w%'"), total);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Content) FROM ass_Message WHERE Content LIKE 'w%'"), total);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT News_ID) FROM re_News WHERE Title LIKE 'w%'"), total);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Title) FROM re_News WHERE Title LIKE 'w%'"), total);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT ID) FROM re_Filter WHERE Program_Name = 'KeyTest'"), total);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Filter_Name) FROM re_Filter WHERE Program_Name = 'KeyTest'"), total);
    // Each scheme's field row belongs to that scheme alone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM re_Filter F INNER JOIN re_Filter_Detail D ON D.ID = F.ID "
                    "WHERE F.Program_Name = 'KeyTest'"),
              total);
}
