#pragma once
// The write-off statements of receipts and vouchers, read back by an
// independent reader and opened in a spreadsheet program. Party 1 has three
// documents: 2026120001 takes 14 lines and 2026120002 fifteen; each line
// owes 100, the document gives 10, and 2026120009 gave 50 to each first line.
#include "VoucherFixture.h"
#include "output/data/OutputRun.h"
#include "platform/workbook/ReadBack.h"
#include "finance/data/WriteOffStatements.h"
#include "support/Office.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTemporaryDir>

namespace k7::test {

// Where one side keeps its documents and lines.
struct StatementSide {
    const receivables::WriteOffStatement& statement;
    QString title;        // the workbook's title
    QString header;       // fa_Client_Balance
    QString party;        // Client_ID
    QString lines;        // ad_Order_Payment
    QString lineParent;   // the lines' parent column: Order_ID
    QString parent;       // its value: O1
    QString detail;       // fa_Client_Balance_Detail
};

class StatementPrintFixture : public VoucherFixture {
protected:
    virtual StatementSide side() const = 0;

    void SetUp() override
    {
        VoucherFixture::SetUp();
        ASSERT_TRUE(tmp.isValid());
        session().strTempPath = tmp.path();
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Product_Name, Client_ID) VALUES (5, '米酒', 1)"));
        ASSERT_TRUE(db().exec("UPDATE ad_Order SET Product_ID = 5, Client_Code = 'K-1' WHERE Order_ID = 'O1'"));
        const StatementSide s = side();
        const QString document = QStringLiteral("INSERT INTO %1 (Balance_ID, %2, Balance_Date, Cost, Pay_Kind, "
                                                "Document_No, Remark, Status) VALUES (?, 1, ?, ?, '电汇', ?, ?, 0)")
                                     .arg(s.header, s.party);
        const QString line = QStringLiteral("INSERT INTO %1 (ID, %2, Payment1, Deadline, Cost, Audit_Flag) "
                                            "VALUES (?, ?, ?, ?, 100, 1)")
                                 .arg(s.lines, s.lineParent);
        const QString take = QStringLiteral("INSERT INTO %1 (Balance_ID, ID, Cost) VALUES (?, ?, ?)").arg(s.detail);
        ASSERT_TRUE(db().exec(document, {2026120009, "20261201", 100, "", ""}));
        for (const auto& [number, n] : {std::pair{2026120001, 14}, std::pair{2026120002, 15}}) {
            ASSERT_TRUE(db().exec(document, {number, "20261203", 9000, "PZ-7", "首付"}));
            for (int i = 0; i < n; ++i) {
                const int id = (number % 10) * 100 + i;
                ASSERT_TRUE(db().exec(line, {id, s.parent, QStringLiteral("第%1期").arg(i + 1),
                                             QStringLiteral("2027%1").arg(1001 + i)}));
                ASSERT_TRUE(db().exec(take, {number, id, 10}));
            }
            ASSERT_TRUE(db().exec(take, {2026120009, (number % 10) * 100, 50}));
        }
    }

    output::RunResult print(const QString& number, SqlFragment scope = SqlFragment())
    {
        const StatementSide s = side();
        receivables::WriteOffStatementWriter writer(s.statement, std::move(scope));
        output::RunContext ctx{db()};
        return output::runOutput(writer, {number}, ctx, "核销明细单", s.title);
    }

    // The statement of document 1 (14 lines) and 2 (15): `check` sees each
    // workbook; below the lines the notes move down one row only when a
    // fifteenth line came, and the fifteen-line one opens in the office program.
    void printBoth(const std::function<void(const QJsonObject& book, int lines)>& check)
    {
        const QString sheet = QStringLiteral("核销明细单");
        for (const auto& [number, n] : {std::pair{"2026120001", 14}, std::pair{"2026120002", 15}}) {
            const output::RunResult r = print(QString::fromLatin1(number));
            ASSERT_EQ(r.status, output::RunResult::Status::Done) << r.message.toStdString();
            const QJsonObject b = readBack(r.path);
            check(b, n);
            EXPECT_EQ(cellOf(b, sheet, "A" + QString::number(5 + n))["v"].toDouble(), n) << n;
            EXPECT_EQ(cellOf(b, sheet, n == 15 ? "A21" : "A20")["v"].toString(), "说明:") << n;
            if (n == 15) {
                EXPECT_TRUE(calcShows(r.path, {"第15期", side().title}));
            }
        }
    }

    // A cell's value, not a reference into the cell object that ends with the call.
    static QJsonValue valueAt(const QJsonObject& book, const char* cell)
    {
        return QJsonValue(cellOf(book, QStringLiteral("核销明细单"), QString::fromLatin1(cell))["v"]);
    }

    QTemporaryDir tmp;
};

} // namespace k7::test
