// Every limit of every kind of finance document, held by its saves and its
// deletions: refused with a clear message and nothing written one cent past
// the limit, accepted exactly on it; and the payables adjustment's deletion
// racing an application on PostgreSQL.
#include "finance/data/CashDocuments.h"
#include "finance/data/FinanceDocuments.h"
#include "finance/data/PayableLines.h"
#include "finance/data/Vouchers.h"
#include "finance/data/WriteOff.h"
#include "lists/data/ListDefinition.h"
#include "platform/session/UserContext.h"
#include "support/LockWait.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <functional>

namespace k7::test {
namespace {

using namespace k7::receivables;

// A stored document line: "Client_Alter", "Client_Bad", "Client_Invoice",
// "Client_Balance" (receipts), "Vendor_Alter", "Vendor_App", "Vendor_Balance"
// (vouchers); line 0 stores the header alone.
struct Given {
    const char* document;
    // Header key; every Given with the same id is a line of the same header.
    qint64 id;
    // Detail ID, the receivable or payable line the document touches; 0 writes the header alone.
    qint64 line;
    // Detail cost as decimal text, bound as it stands; never read when line is 0, which is why
    // those entries pass nullptr.
    const char* cost;
};

// Client 1 with receivable lines 11 (1 000.00), 12 (500.00) and 13, owing
// less than nothing (-100.00); vendor 1 with payable lines 31 (1 000.00)
// and 32 (500.00). Today is 2026-12-15, the user ann.
class LineLimits : public DbTest {
protected:
    // Each test starts from these orders and lines; only the document tables are emptied between
    // cases, so these rows survive every case of a test.
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "ann";
        session().strToday = "20261215";
        session().strRights = "1111";
        session().blnAllClients = true;
        session().blnAllVendors = true;
        for (const char* sql : {
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Create_User) VALUES (1, 'O''Neil', 'ann')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Is_Active) VALUES ('OR1', 1, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (11, 'OR1', '首期', '20261210', 1000, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (12, 'OR1', '二期', '20261220', 500, 1)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (13, 'OR1', '返还', '20261230', -100, 1)",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User) VALUES (1, 'Bravo TV', 'ann')",
                 "INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month) VALUES ('PU1', 'OR1', 1, '202612')",
                 "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (31, 'PU1', '首期', '20261210', 1000, 1)",
                 "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                 "VALUES (32, 'PU1', '尾款', '20261220', 500, 1)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        // Binds the routine name that deleteFromList passes to the generic list to
        // deletePayableAdjustment, so a list delete reaches the same check as a direct call.
        lists::RegisterDeleteRoutine("dt_DeleteVendorAlter_withcheck", deletePayableAdjustment);
    }

    UserContext user()
    {
        // Widens the context built from the session to all clients and vendors, as the session
        // flags already do.
        UserContext u = UserContext::fromSession(session());
        u.allClients = true;
        u.allVendors = true;
        return u;
    }

    static QString headerOf(const QString& document) { return QStringLiteral("fa_") + document; }
    // The document's second word plus _ID, e.g. Client_Alter gives Alter_ID and Vendor_App gives
    // App_ID.
    static QString keyOf(const QString& document) { return document.section('_', 1) + QStringLiteral("_ID"); }

    void store(const std::vector<Given>& given)
    {
        // Headers are tracked by id alone, so within one call an id stands for one document; later
        // entries with that id only add lines.
        QSet<qint64> headers;
        for (const Given& g : given) {
            const QString doc = QString::fromLatin1(g.document);
            const QString party = doc.startsWith("Client") ? "Client_ID" : "Vendor_ID";
            if (!headers.contains(g.id)) {
                headers.insert(g.id);
                // Every header goes to party 1 with Cost 5000 and Status 0, whatever its lines add
                // up to.
                ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (%2, %3, Cost, Status) VALUES (?, 1, 5000, 0)")
                                          .arg(headerOf(doc), keyOf(doc), party),
                                      {g.id}));
            }
            if (g.line != 0) {
                ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1_Detail (%2, ID, Cost) VALUES (?, ?, ?)")
                                          .arg(headerOf(doc), keyOf(doc)),
                                      {g.id, g.line, QString::fromLatin1(g.cost)}));
            }
        }
    }

    static QStringList documents()
    {
        return {"Client_Alter", "Client_Bad", "Client_Invoice", "Client_Balance",
                "Vendor_Alter", "Vendor_App", "Vendor_Balance"};
    }

    // Every document row and log row, to see that a refusal wrote nothing.
    QStringList everything()
    {
        QStringList out;
        for (const QString& doc : documents()) {
            // Ordered by key, and details also by line, so two snapshots of unchanged tables
            // compare equal.
            out << rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(headerOf(doc)));
            out << rows(QStringLiteral("SELECT * FROM %1_Detail ORDER BY 1, 2").arg(headerOf(doc)));
        }
        // Only the log's row count is taken, so any log row a refusal writes shows up as a change.
        out << rows("SELECT COUNT(*) FROM Log");
        return out;
    }

    void forgetDocuments()
    {
        // Each detail table is emptied before its header table, so no detail row outlives its
        // header.
        for (const QString& doc : documents())
            for (const QString& t : {headerOf(doc) + "_Detail", headerOf(doc)})
                ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(t)));
        ASSERT_TRUE(db().exec("DELETE FROM Log"));
    }

    // Empty text on success, otherwise the error's text, the same shape as every other act's
    // result.
    static QString why(const Status& s) { return s.ok() ? QString() : s.error().text; }

    // A new document of the kind with one line, as the dialog hands it over.
    QString saveNew(const DocumentKind& kind, qint64 line, const char* amount)
    {
        FinanceDocumentStore s(db(), user(), kind);
        // Reads line `line` as the dialog would; a refusal here is returned as the act's result
        // and compared like a save refusal.
        const auto lines = s.receivableLines({line});
        if (!lines)
            return lines.error().text;
        FinanceDocument doc;
        // Party 1 on both sides: on the payable side this id reaches vendor 1 through the same
        // field.
        doc.clientId = 1;
        doc.clientName = kind.side == LineSide::Payable ? "Bravo TV" : "O'Neil";
        doc.date = "20261215";
        doc.lines = *lines;
        // Only the first line exists, since one id was asked for.
        doc.lines[0].amountText = QString::fromLatin1(amount);
        const auto saved = s.save(doc);
        return saved.ok() ? QString() : saved.error().text;
    }

    // A stored document saved again without one of its lines.
    QString takeOut(const DocumentKind& kind, qint64 number, qint64 line)
    {
        FinanceDocumentStore s(db(), user(), kind);
        auto doc = s.load(number);
        if (!doc)
            return doc.error().text;
        FinanceDocument without = *doc;
        // The rest of the document is saved as loaded, so only the removal of this line can push a
        // limit past its edge.
        std::erase_if(without.lines, [line](const DocumentLine& l) { return l.id == line; });
        const auto saved = s.save(without);
        return saved.ok() ? QString() : saved.error().text;
    }

    // A write-off document's stored lines with `line` given `amount`
    // (added when it is not among them).
    QString writeOff(const WriteOffKind& kind, qint64 document, qint64 line, const char* amount)
    {
        WriteOffStore s(db(), user(), kind);
        auto lines = s.load(document);
        if (!lines)
            return lines.error().text;
        std::vector<WriteOffLine> ls = *lines;
        auto it = std::find_if(ls.begin(), ls.end(), [line](const WriteOffLine& l) { return l.id == line; });
        if (it == ls.end()) {
            // A line not yet on the document is fetched as the store offers it; an empty pick
            // returns a text that matches no expected message.
            const auto picked = s.linesFor({line});
            if (!picked || picked->empty())
                return QStringLiteral("not picked");
            ls.push_back(picked->front());
            it = ls.end() - 1;
        }
        // hasAmount is set alongside the amount, so the line is saved with exactly the amount
        // given.
        it->amount = Money::fromString(QString::fromLatin1(amount));
        it->hasAmount = true;
        return why(s.save(document, ls));
    }

    QString takeOutWriteOff(const WriteOffKind& kind, qint64 document, qint64 line)
    {
        WriteOffStore s(db(), user(), kind);
        auto lines = s.load(document);
        if (!lines)
            return lines.error().text;
        std::vector<WriteOffLine> ls = *lines;
        std::erase_if(ls, [line](const WriteOffLine& l) { return l.id == line; });
        return why(s.save(document, ls));
    }

    // The generic list's delete, as the wired program runs it.
    QString deleteFromList(Database& on, qint64 number)
    {
        DbError e;
        // The routine name selects the registration made in SetUp; a refusal comes back through
        // the DbError's text.
        return lists::DeleteRecord(on, "dt_DeleteVendorAlter_withcheck", number, &e) ? QString() : e.text;
    }

    QString unapplied(qint64 line)
    {
        // What is still open for application on a payable line: owed plus adjustments minus
        // applied, to two decimals, e.g. 1000 + 50 − 1050 = 0.00.
        return Money::fromVariant(
                   db().scalar("SELECT Cost + Cost_Alter - Cost_App FROM v_VendorPaymentDetail WHERE ID = ?", {line}))
            .toPlain(2);
    }
};

// Header ids; A1 is the document acted on, A2 usually holds the amounts that meet the limit.
constexpr qint64 A1 = 2026110001, A2 = 2026110002;

TEST_P(LineLimits, EverySaveAndDeleteOfEveryKindHoldsEveryLimitItMoves)
{
    struct Case {
        const char* kind;
        const char* limit;
        const char* change;
        std::vector<Given> given;
        // Run twice: first it must be refused, then, after `within`, it must succeed.
        std::function<QString()> act;
        // Compared as exact text, so a changed message fails the case.
        QString refusal;
        // Brings the stored amounts exactly onto the limit: the same change is then taken.
        QString within;
    };
    const DocumentKind& adj = adjustmentKind();
    const DocumentKind& bad = badDebtKind();
    const DocumentKind& inv = invoiceKind();
    const DocumentKind& payAdj = payableAdjustmentKind();
    const DocumentKind& app = paymentApplicationKind();
    const WriteOffKind& receipt = receiptWriteOff();
    const WriteOffKind& voucher = voucherAllocation();
    // Sets the cost of every detail row of one document, e.g. ("Client_Balance", A1, "999.99")
    // gives UPDATE fa_Client_Balance_Detail SET Cost = 999.99 WHERE Balance_ID = 2026110001; each
    // `within` document has one line, so it moves only that line.
    const auto detail = [](const char* table, qint64 id, const char* cost) {
        return QStringLiteral("UPDATE fa_%1_Detail SET Cost = %3 WHERE %2 = %4")
            .arg(QString::fromLatin1(table), keyOf(QString::fromLatin1(table)), QString::fromLatin1(cost))
            .arg(id);
    };
    const std::vector<Case> cases = {
        // Receivable adjustments: received, invoiced and paid back within what the line owes.
        {"adjustment", "received", "save", {{"Client_Balance", A1, 11, "1000"}},
         [&] { return saveNew(adj, 11, "-0.01"); }, "调整后余额不能小于0!", detail("Client_Balance", A1, "999.99")},
        {"adjustment", "received", "take out", {{"Client_Alter", A1, 11, "100"}, {"Client_Alter", A1, 12, "10"},
                                                {"Client_Balance", A2, 11, "1100"}},
         [&] { return takeOut(adj, A1, 11); }, "移除订单后应收款余额将小于0,不能保存!", detail("Client_Balance", A2, "1000")},
        {"adjustment", "received", "delete", {{"Client_Alter", A1, 11, "100"}, {"Client_Balance", A2, 11, "1100"}},
         [&] { return why(deleteAdjustment(db(), A1)); }, "删除后应收款余额将小于0,不能删除该调帐单!",
         detail("Client_Balance", A2, "1000")},
        {"adjustment", "invoiced", "save", {{"Client_Invoice", A1, 11, "1000"}},
         [&] { return saveNew(adj, 11, "-0.01"); }, "调整后开票金额将大于应收金额,不能保存!",
         detail("Client_Invoice", A1, "999.99")},
        {"adjustment", "invoiced", "take out", {{"Client_Alter", A1, 11, "100"}, {"Client_Alter", A1, 12, "10"},
                                                {"Client_Invoice", A2, 11, "1100"}},
         [&] { return takeOut(adj, A1, 11); }, "移除订单后开票金额将大于应收金额,不能保存!",
         detail("Client_Invoice", A2, "1000")},
        {"adjustment", "invoiced", "delete", {{"Client_Alter", A1, 11, "100"}, {"Client_Invoice", A2, 11, "1100"}},
         [&] { return why(deleteAdjustment(db(), A1)); }, "删除后开票金额将大于应收金额,不能删除该调帐单!",
         detail("Client_Invoice", A2, "1000")},
        {"adjustment", "paid back", "save", {{"Client_Balance", A1, 13, "-100"}},
         [&] { return saveNew(adj, 13, "0.01"); }, "调整后已收金额将超出应收金额范围,不能保存!",
         detail("Client_Balance", A1, "-99.99")},
        {"adjustment", "paid back", "take out", {{"Client_Alter", A1, 13, "-50"}, {"Client_Alter", A1, 12, "10"},
                                                 {"Client_Balance", A2, 13, "-150"}},
         [&] { return takeOut(adj, A1, 13); }, "移除订单后已收金额将超出应收金额范围,不能保存!",
         detail("Client_Balance", A2, "-100")},
        {"adjustment", "paid back", "delete", {{"Client_Alter", A1, 13, "-50"}, {"Client_Balance", A2, 13, "-150"}},
         [&] { return why(deleteAdjustment(db(), A1)); }, "删除后已收金额将超出应收金额范围,不能删除该调帐单!",
         detail("Client_Balance", A2, "-100")},
        // Bad debts: written off with what was received no more than owed; paid back within it.
        {"bad debt", "received", "save", {{"Client_Balance", A1, 11, "1000"}},
         [&] { return saveNew(bad, 11, "0.01"); }, "坏帐金额不能大于未付金额!", detail("Client_Balance", A1, "999.99")},
        {"bad debt", "received", "take out", {{"Client_Bad", A1, 11, "-100"}, {"Client_Bad", A1, 12, "10"},
                                              {"Client_Balance", A2, 11, "1100"}},
         [&] { return takeOut(bad, A1, 11); }, "移除订单后应收款余额将小于0,不能保存!", detail("Client_Balance", A2, "1000")},
        {"bad debt", "received", "delete", {{"Client_Bad", A1, 11, "-100"}, {"Client_Balance", A2, 11, "1100"}},
         [&] { return why(deleteBadDebt(db(), A1)); }, "删除后应收款余额将小于0,不能删除该坏帐单!",
         detail("Client_Balance", A2, "1000")},
        {"bad debt", "paid back", "save", {{"Client_Balance", A1, 13, "-100"}},
         [&] { return saveNew(bad, 13, "-0.01"); }, "坏帐后已收金额将超出应收金额范围,不能保存!",
         detail("Client_Balance", A1, "-99.99")},
        {"bad debt", "paid back", "take out", {{"Client_Bad", A1, 13, "50"}, {"Client_Bad", A1, 12, "10"},
                                               {"Client_Balance", A2, 13, "-150"}},
         [&] { return takeOut(bad, A1, 13); }, "移除订单后已收金额将超出应收金额范围,不能保存!",
         detail("Client_Balance", A2, "-100")},
        {"bad debt", "paid back", "delete", {{"Client_Bad", A1, 13, "50"}, {"Client_Balance", A2, 13, "-150"}},
         [&] { return why(deleteBadDebt(db(), A1)); }, "删除后已收金额将超出应收金额范围,不能删除该坏帐单!",
         detail("Client_Balance", A2, "-100")},
        // Invoice applications: invoiced no more than owed.
        {"invoice", "invoiced", "save", {{"Client_Invoice", A1, 11, "1000"}},
         [&] { return saveNew(inv, 11, "0.01"); }, "发票金额不能大于未开票金额!", detail("Client_Invoice", A1, "999.99")},
        {"invoice", "invoiced", "take out", {{"Client_Invoice", A1, 11, "-100"}, {"Client_Invoice", A1, 12, "10"},
                                             {"Client_Invoice", A2, 11, "1100"}},
         [&] { return takeOut(inv, A1, 11); }, "移除订单后开票金额将大于应收金额,不能保存!",
         detail("Client_Invoice", A2, "1000")},
        {"invoice", "invoiced", "delete", {{"Client_Invoice", A1, 11, "-100"}, {"Client_Invoice", A2, 11, "1100"}},
         [&] { return why(deleteInvoiceApplication(db(), A1)); }, "删除后开票金额将大于应收金额,不能删除该申请单!",
         detail("Client_Invoice", A2, "1000")},
        // Receipts: received between 0 and what the line owes, whichever sign that has.
        {"receipt", "received", "save", {{"Client_Balance", A1, 11, "1000"}, {"Client_Balance", A2, 0, nullptr}},
         [&] { return writeOff(receipt, A2, 11, "0.01"); }, "核销金额不能大于未销金额!",
         detail("Client_Balance", A1, "999.99")},
        {"receipt", "received", "take out", {{"Client_Balance", A1, 11, "-100"}, {"Client_Balance", A1, 12, "10"},
                                             {"Client_Balance", A2, 11, "1100"}},
         [&] { return takeOutWriteOff(receipt, A1, 11); }, "移除订单后已收金额将大于应收金额,不能保存!",
         detail("Client_Balance", A2, "1000")},
        {"receipt", "received", "delete", {{"Client_Balance", A1, 11, "-100"}, {"Client_Balance", A2, 11, "1100"}},
         [&] { return why(deleteReceipt(db(), A1)); }, "删除后已收金额将大于应收金额,不能删除该入帐单!",
         detail("Client_Balance", A2, "1000")},
        {"receipt", "below 0", "save", {{"Client_Balance", A1, 11, "0"}, {"Client_Balance", A2, 0, nullptr}},
         [&] { return writeOff(receipt, A2, 11, "-0.01"); }, "核销后已收金额将超出应收金额范围,不能保存!",
         detail("Client_Balance", A1, "0.01")},
        {"receipt", "paid back", "save", {{"Client_Balance", A1, 0, nullptr}},
         [&] { return writeOff(receipt, A1, 13, "-100.01"); }, "核销后已收金额将超出应收金额范围,不能保存!",
         "UPDATE ad_Order_Payment SET Cost = -100.01 WHERE ID = 13"},
        {"receipt", "below 0", "take out", {{"Client_Balance", A1, 11, "100"}, {"Client_Balance", A1, 12, "10"},
                                            {"Client_Balance", A2, 11, "-100"}},
         [&] { return takeOutWriteOff(receipt, A1, 11); }, "移除订单后已收金额将超出应收金额范围,不能保存!",
         detail("Client_Balance", A2, "0")},
        {"receipt", "below 0", "delete", {{"Client_Balance", A1, 11, "100"}, {"Client_Balance", A2, 11, "-100"}},
         [&] { return why(deleteReceipt(db(), A1)); }, "删除后已收金额将超出应收金额范围,不能删除该入帐单!",
         detail("Client_Balance", A2, "0")},
        // Payables adjustments: paid and applied for within what the line owes.
        {"payables adjustment", "paid", "save", {{"Vendor_Balance", A1, 31, "1000"}},
         [&] { return saveNew(payAdj, 31, "-0.01"); }, "调整后余额不能小于0!", detail("Vendor_Balance", A1, "999.99")},
        {"payables adjustment", "paid", "take out", {{"Vendor_Alter", A1, 31, "100"}, {"Vendor_Alter", A1, 32, "10"},
                                                     {"Vendor_Balance", A2, 31, "1100"}},
         [&] { return takeOut(payAdj, A1, 31); }, "移除订单后应付款余额将小于0,不能保存!",
         detail("Vendor_Balance", A2, "1000")},
        {"payables adjustment", "paid", "delete", {{"Vendor_Alter", A1, 31, "100"}, {"Vendor_Balance", A2, 31, "1100"}},
         [&] { return deleteFromList(db(), A1); }, "删除后应付款余额将小于0,不能删除该调帐单!",
         detail("Vendor_Balance", A2, "1000")},
        {"payables adjustment", "applied", "save", {{"Vendor_App", A1, 31, "1000"}},
         [&] { return saveNew(payAdj, 31, "-0.01"); }, "调整后已申请金额将大于应付金额,不能保存!",
         detail("Vendor_App", A1, "999.99")},
        {"payables adjustment", "applied", "take out", {{"Vendor_Alter", A1, 31, "100"}, {"Vendor_Alter", A1, 32, "10"},
                                                        {"Vendor_App", A2, 31, "1100"}},
         [&] { return takeOut(payAdj, A1, 31); }, "移除订单后已申请金额将大于应付金额,不能保存!",
         detail("Vendor_App", A2, "1000")},
        // Owed 1 000.00 raised by 50, seven applications of 150 on it.
        {"payables adjustment", "applied", "delete",
         {{"Vendor_Alter", A1, 31, "50"}, {"Vendor_App", 2026110011, 31, "150"}, {"Vendor_App", 2026110012, 31, "150"},
          {"Vendor_App", 2026110013, 31, "150"}, {"Vendor_App", 2026110014, 31, "150"},
          {"Vendor_App", 2026110015, 31, "150"}, {"Vendor_App", 2026110016, 31, "150"},
          {"Vendor_App", 2026110017, 31, "150"}},
         [&] { return deleteFromList(db(), A1); }, "删除后已申请金额将大于应付金额,不能删除该调帐单!",
         detail("Vendor_App", 2026110017, "100")},
        // Payment applications: applied for no more than owed.
        {"payment application", "applied", "save", {{"Vendor_App", A1, 31, "1000"}},
         [&] { return saveNew(app, 31, "0.01"); }, "申请金额不能大于未申请金额!", detail("Vendor_App", A1, "999.99")},
        {"payment application", "applied", "take out", {{"Vendor_App", A1, 31, "-100"}, {"Vendor_App", A1, 32, "10"},
                                                        {"Vendor_App", A2, 31, "1100"}},
         [&] { return takeOut(app, A1, 31); }, "移除订单后已申请金额将大于应付金额,不能保存!",
         detail("Vendor_App", A2, "1000")},
        {"payment application", "applied", "delete", {{"Vendor_App", A1, 31, "-100"}, {"Vendor_App", A2, 31, "1100"}},
         [&] { return why(deletePaymentApplication(db(), A1)); }, "删除后已申请金额将大于应付金额,不能删除该付款申请单!",
         detail("Vendor_App", A2, "1000")},
        // Vouchers: paid no more than owed.
        {"voucher", "paid", "save", {{"Vendor_Balance", A1, 31, "1000"}, {"Vendor_Balance", A2, 0, nullptr}},
         [&] { return writeOff(voucher, A2, 31, "0.01"); }, "核销金额不能大于未销金额!",
         detail("Vendor_Balance", A1, "999.99")},
        {"voucher", "paid", "take out", {{"Vendor_Balance", A1, 31, "-100"}, {"Vendor_Balance", A1, 32, "10"},
                                         {"Vendor_Balance", A2, 31, "1100"}},
         [&] { return takeOutWriteOff(voucher, A1, 31); }, "移除订单后已付金额将大于应付金额,不能保存!",
         detail("Vendor_Balance", A2, "1000")},
        {"voucher", "paid", "delete", {{"Vendor_Balance", A1, 31, "-100"}, {"Vendor_Balance", A2, 31, "1100"}},
         [&] { return why(deleteVoucher(db(), A1)); }, "删除后已付金额将大于应付金额,不能删除该付款单!",
         detail("Vendor_Balance", A2, "1000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.limit + " / " + c.change);
        // Each case starts with empty document and log tables, so the stored amounts are exactly
        // the case's own.
        forgetDocuments();
        store(c.given);
        const QStringList before = everything();
        EXPECT_EQ(c.act(), c.refusal);
        // A refusal must leave every document row, and the log's row count, exactly as it found
        // them.
        EXPECT_EQ(everything(), before);
        // Moves the stored amounts onto the limit; the act is then repeated unchanged against the
        // new amounts.
        ASSERT_TRUE(db().exec(c.within)) << c.within.toStdString();
        EXPECT_EQ(c.act(), QString());
    }
}

TEST_P(LineLimits, DeletingAPayablesAdjustmentWaitsForAnApplicationOnItsLine)
{
    // The race needs two writers blocking each other, which only PostgreSQL shows here.
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite serialises every write";
    // Owed 1 050.00 through the raise, 900.00 applied for.
    store({{"Vendor_Alter", A1, 31, "50"}, {"Vendor_App", A2, 31, "900"}});
    // An application's save holds line 31 and has applied for the 150.00 left.
    Transaction tx(db());
    DbError e;
    ASSERT_TRUE(lockPayableLines(db(), {31}, &e)) << e.text.toStdString();
    // Applied becomes 900 + 150 = 1 050, all of the 1 000 + 50 owed, but it is not visible to
    // other connections until the commit.
    store({{"Vendor_App", 2026120001, 31, "150"}});
    QString refusal = "not run";
    // The list delete runs on its own connection while the first transaction is still open.
    SecondConnection second(testDb().settings(), [&](Database& other) { refusal = deleteFromList(other, A1); });
    // The delete must be blocked on the first transaction's lock; the call returns the kind of
    // lock it waits for.
    EXPECT_EQ(second.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(tx.commit());
    second.join();
    // After the commit the delete sees all 1 050 applied, and dropping the raise would leave only
    // 1 000 owed, so it refuses.
    EXPECT_EQ(refusal, "删除后已申请金额将大于应付金额,不能删除该调帐单!");
    // The raise's single detail row is still there.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Vendor_Alter_Detail"), QStringList{"1"});
    // 1 000 + 50 − 1 050 leaves nothing open.
    EXPECT_EQ(unapplied(31), "0.00");
}

TEST_P(LineLimits, AnApplicationWaitsForThePayablesAdjustmentsDeletion)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite serialises every write";
    store({{"Vendor_Alter", A1, 31, "50"}, {"Vendor_App", A2, 31, "900"}});
    // The list's delete of the raise has run and not yet committed.
    Transaction tx(db());
    DbError e;
    ASSERT_TRUE(deletePayableAdjustment(db(), A1, &e)) << e.text.toStdString();
    QString refusal = "not run";
    const UserContext u = user();
    // The context is built on the main connection beforehand and captured for the second one.
    SecondConnection second(testDb().settings(), [&](Database& other) {
        FinanceDocumentStore s(other, u, paymentApplicationKind());
        FinanceDocument doc;
        doc.clientId = 1;
        doc.clientName = "Bravo TV";
        doc.date = "20261215";
        DocumentLine l;
        l.id = 31;
        l.open = Money::fromInt(150);  // as the dialog read it before the delete
        l.amountText = "150";
        doc.lines = {l};
        const auto saved = s.save(doc);
        refusal = saved.ok() ? QString() : saved.error().text;
    });
    // The application's save must wait on the uncommitted delete rather than read the old 1 050.
    EXPECT_EQ(second.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(tx.commit());
    second.join();
    // Once the delete commits, 1 000 − 900 leaves 100 open, so the 150 is refused despite the
    // stale open amount.
    EXPECT_EQ(refusal, "申请金额不能大于未申请金额!");
    // Only A2's header remains; the refused application wrote none.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Vendor_App"), QStringList{"1"});
    // 1 000 + 0 − 900, the raise being gone.
    EXPECT_EQ(unapplied(31), "100.00");
}

K7_DB_TEST_SUITE(LineLimits);

} // namespace
} // namespace k7::test
