// One user of a shared database for the concurrent-save test: waits for "go"
// on its input, then saves messages, news and field schemes in turn and
// prints a line for every save that failed.
#include "core/FilterFields.h"
#include "core/StoreCalls.h"
#include "messages/data/MessageStore.h"
#include "messages/data/NewsStore.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

using namespace k7;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Six arguments must follow the program name; anything else exits with code 2.
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: driver server database user worker rounds\n");
        return 2;
    }
    ConnectionSettings settings;
    Dialect::driverFromName(args[1], &settings.driver);
    settings.server = args[2];
    settings.database = args[3];
    settings.user = args[4];
    // The password comes from the environment that the parent sets, not from the argument list.
    settings.password = qEnvironmentVariable("K7_WORKER_PASSWORD");
    const QString worker = args[5];
    const int rounds = args[6].toInt();

    ui::ScopedSeams seams;
    Session session;
    DbError e;
    // An open failure is printed on stdout and exits with 1, and the parent reports both.
    if (!session.newDb().open(settings, &e)) {
        std::printf("fail open %s\n", e.text.toUtf8().constData());
        return 1;
    }
    session.strUserID = QStringLiteral("admin");
    session.strToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    Session::install(&session);

    // The flush matters: the parent waits for this line before it sends "go", and a buffered line
    // would leave both sides waiting.
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    // The worker exits with 3 if input closes or the line is anything but "go", and saves nothing.
    if (!std::getline(std::cin, line) || line != "go")
        return 3;

    int failures = 0;
    // Each failure is printed, and any stdout output or a nonzero exit counts as a failure in the
    // parent.
    auto failed = [&](const char* kind, const QString& text) {
        ++failures;
        std::printf("fail %s %s\n", kind, text.toUtf8().constData());
    };
    const QDate today = QDate::currentDate();
    for (int i = 0; i < rounds; ++i) {
        // The tag, such as "w3-17", is unique for each worker and round. It serves as message
        // text, news title and scheme name, which the parent counts as distinct values.
        const QString tag = QStringLiteral("%1-%2").arg(worker).arg(i);
        if (const Status sent = core::SessionStore<messages::MessageStore>().send({QStringLiteral("admin")}, tag);
            !sent)
            failed("message", sent.error().text);
        if (const Status saved =
                core::SessionStore<messages::NewsStore>().save(0, tag, QStringLiteral("body"), today, today);
            !saved)
            failed("news", saved.error().text);
        // Clearing each round keeps messages collected in earlier rounds from piling up.
        seams.messages.clear();
        const std::vector<core::FieldSchemeRow> fields{{QStringLiteral("F1"), QStringLiteral("名称"),
                                                        QStringLiteral("Name"), QString(), QString(), 1, QString()}};
        if (const auto scheme = core::SaveFieldScheme(0, QStringLiteral("KeyTest"), tag, QStringLiteral("admin"), fields);
            !scheme)
            failed("filter", scheme.error().text);
    }
    // The session is uninstalled before the local session is destroyed, so no installed pointer
    // outlives it.
    Session::install(nullptr);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
