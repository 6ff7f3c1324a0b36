// The finance stores take only days that exist in their date columns, named
// by the field as the window shows it and with nothing written; and a value
// a stored document holds unchanged (an older version's longer text, a day
// written by hand) never stops the save of what the user did change.
#include "VoucherFixture.h"
#include "finance/data/CashDocuments.h"
#include "finance/data/FinanceDocuments.h"
#include "finance/data/InvoiceApplications.h"
#include "finance/data/Vouchers.h"
#include "finance/data/WriteOff.h"
#include "support/StoredValues.h"

#include <functional>
#include <gtest/gtest.h>

namespace k7::test {
namespace {

using namespace receivables;

class FinanceStoredValues : public VoucherFixture {
protected:
    void SetUp() override
    {
        VoucherFixture::SetUp();
        session().strGroupID = "FIN";
        ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                              "VALUES ('FIN', 'ClientInvoice', 1, 1, 1, 1)"));
        addReceipt(2026120001, 1, "1000");
        addVoucher(2026120001, 1, "1000");
        ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice (Invoice_ID, Client_ID, Cost, Create_User) "
                              "VALUES (2026120001, 1, 100, 'ann')"));
    }
    UserContext everyone()
    {
        UserContext u = vendorUser();
        u.rights = "1111";
        return u;
    }
    // A stored row's column made wider than its declaration, as an older
    // version left it: SQLite keeps any length anyway.
    void widen(const char* table, const char* column)
    {
        if (GetParam() == "postgres") {
            ASSERT_TRUE(db().exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(1000)")
                                      .arg(QLatin1String(table), QLatin1String(column))));
        }
    }
    // A day no store takes today, as the engine keeps it in VARCHAR(8).
    QString storedNotADay() const { return GetParam() == "postgres" ? "00000000" : "2026-02-30"; }

    // A new document of a line kind over one line of its side, dated `date`.
    Status saveDocument(const DocumentKind& kind, const QString& date)
    {
        const bool payable = kind.side == LineSide::Payable;
        FinanceDocumentStore store(db(), everyone(), kind);
        auto lines = store.receivableLines({payable ? 31 : 11});
        if (!lines)
            return lines.error();
        FinanceDocument doc;
        doc.clientId = 1;
        doc.clientName = payable ? "Alpha Media" : "Alpha";
        doc.date = date;
        doc.kind = "调整";
        doc.lines = *lines;
        doc.lines[0].amountText = "10";
        auto saved = store.save(doc);
        return saved ? Status(ok()) : Status(saved.error());
    }
    Status saveWriteOff(const WriteOffKind& kind, const QString& date)
    {
        WriteOffStore store(db(), everyone(), kind);
        auto lines = store.linesFor({&kind == &receiptWriteOff() ? 11 : 31});
        if (!lines)
            return lines.error();
        std::vector<WriteOffLine> l = *lines;
        l[0].amount = Money::fromInt(100);
        l[0].hasAmount = true;
        l[0].userId = "ann";
        l[0].date = date;
        return store.save(2026120001, l);
    }
};

// Every store that writes a date column: what it writes into, the field's
// name, and a save that gives it the day.
struct DatedStore {
    const char* what;
    const char* table;
    const char* column;
    QString field;
    std::function<Status(const QString& date)> save;
};

TEST_P(FinanceStoredValues, EveryDateColumnTakesADayThatExistsOrNothingIsWritten)
{
    const auto cash = [this](const CashDocumentKind& kind) {
        return [this, &kind](const QString& date) -> Status {
            CashDocument r;
            r.partyId = 1;
            r.partyName = &kind == &receiptKind() ? "Alpha" : "Alpha Media";
            r.balanceDate = date;
            r.accountKind = "基本帐户";
            r.payKind = "电汇";
            r.cost = Money::fromInt(500);
            r.payUser = "ann";
            auto saved = CashDocumentStore(db(), everyone(), kind).save(r);
            return saved ? Status(ok()) : Status(saved.error());
        };
    };
    const auto document = [this](const DocumentKind& kind) {
        return [this, &kind](const QString& date) { return saveDocument(kind, date); };
    };
    const auto issue = [this](bool invoiceDay) {
        return [this, invoiceDay](const QString& date) {
            InvoiceIssue i;
            i.issued = true;
            i.invoiceNo = "FP-1";
            i.invoiceDate = invoiceDay ? date : QStringLiteral("20261215");
            i.auditUser = "ann";
            i.auditDate = invoiceDay ? QStringLiteral("20261215") : date;
            return InvoiceIssueStore(db(), everyone()).save(2026120001, i);
        };
    };
    const DatedStore stores[] = {
        {"receipt", "fa_Client_Balance", "Balance_Date", "入帐日期", cash(receiptKind())},
        {"voucher", "fa_Vendor_Balance", "Balance_Date", "付款日期", cash(voucherKind())},
        {"receipt write-off", "fa_Client_Balance_Detail", "Balance_Date", "核销日期",
         [this](const QString& d) { return saveWriteOff(receiptWriteOff(), d); }},
        {"voucher allocation", "fa_Vendor_Balance_Detail", "Balance_Date", "核销日期",
         [this](const QString& d) { return saveWriteOff(voucherAllocation(), d); }},
        {"adjustment", "fa_Client_Alter", "Alter_Date", "调帐日期", document(adjustmentKind())},
        {"bad debt", "fa_Client_Bad", "Bad_Date", "坏帐日期", document(badDebtKind())},
        {"invoice application", "fa_Client_Invoice", "Create_Date", "申请日期", document(invoiceKind())},
        {"payment application", "fa_Vendor_App", "Pay_Date", "付款日期", document(paymentApplicationKind())},
        {"payables adjustment", "fa_Vendor_Alter", "Alter_Date", "调帐日期", document(payableAdjustmentKind())},
        {"invoice issued", "fa_Client_Invoice", "Invoice_Date", "发票日期", issue(true)},
        {"invoice handled", "fa_Client_Invoice", "Audit_Date", "经办日期", issue(false)},
    };
    for (const DatedStore& s : stores) {
        SCOPED_TRACE(s.what);
        const QString everything = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(s.table));
        for (const QString& day : notDates()) {
            SCOPED_TRACE(day.toStdString());
            const QStringList before = rows(everything);
            const Status saved = s.save(day);
            ASSERT_FALSE(saved.ok());
            // A refusal naming the field, never the engine's own error.
            EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused);
            EXPECT_EQ(saved.error().text, s.field + "不是有效的日期!");
            EXPECT_EQ(rows(everything), before);
        }
        const Status saved = s.save("20260228");
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '20260228'")
                           .arg(QLatin1String(s.table), QLatin1String(s.column))),
                  QStringList{"1"});
    }
}

// A value stored beyond what its column takes today, one case per store.
// Untouched it is written back as it is while another field changes; typed
// anew it is refused naming its field, nothing written.
struct StoredEarlier {
    const char* what;
    const char* table;   // the long text's table and column, widened on PostgreSQL
    const char* column;
    // Writes the long text and the day by hand into the rows the store loads.
    std::function<void(const QString& text, const QString& day)> store;
    // Loads through the store, changes another field or, `touch`, the long
    // text itself to another one beyond its column; saves.
    std::function<Status(bool touch)> save;
    const char* kept;  // the long text, the day and the changed field afterwards
    const char* changed;
    QString refusal;
};

TEST_P(FinanceStoredValues, AValueStoredEarlierStandsUntilTheUserChangesIt)
{
    const auto exec = [this](const char* sql, const QVariantList& values) {
        DbError e;
        EXPECT_TRUE(db().exec(QString::fromUtf8(sql), values, &e)) << e.text.toStdString();
    };
    const StoredEarlier cases[] = {
        {"receipt", "fa_Client_Balance", "Remark",
         [&](const QString& text, const QString& day) {
             exec("UPDATE fa_Client_Balance SET Remark = ?, Balance_Date = ? WHERE Balance_ID = 2026120001", {text, day});
         },
         [this](bool touch) -> Status {
             ReceiptStore store(db(), everyone());
             auto loaded = store.load(2026120001);
             if (!loaded)
                 return loaded.error();
             CashDocument r = loaded->document;
             r.cost = Money::fromInt(800);
             if (touch)
                 r.remark = QString(501, QChar(u'改'));
             return statusOf(store.save(r));
         },
         "SELECT Remark, Balance_Date, CAST(Cost AS INTEGER) FROM fa_Client_Balance WHERE Balance_ID = 2026120001", "800",
         "备注不能超过500个字符!"},
        {"voucher invoice", "fa_Vendor_Balance_Invoice", "Remark",
         [&](const QString& text, const QString& day) {
             exec("INSERT INTO fa_Vendor_Balance_Invoice (Balance_ID, Item, Invoice_No, Cost, Remark, Del_Flag) "
                     "VALUES (2026120001, 1, 'FP-9', 100, ?, 0)", {text});
             exec("UPDATE fa_Vendor_Balance SET Balance_Date = ? WHERE Balance_ID = 2026120001", {day});
         },
         [this](bool touch) -> Status {
             VoucherStore store(db(), everyone());
             auto loaded = store.load(2026120001);
             if (!loaded)
                 return loaded.error();
             auto invoices = store.invoices(2026120001);
             if (!invoices)
                 return invoices.error();
             std::vector<VoucherInvoice> i = *invoices;
             i[0].cost = Money::fromInt(150);
             if (touch)
                 i[0].remark = QString(201, QChar(u'改'));
             int highest = 1;
             return statusOf(store.save(loaded->document, i, highest));
         },
         "SELECT I.Remark, B.Balance_Date, CAST(I.Cost AS INTEGER) FROM fa_Vendor_Balance_Invoice I "
         "INNER JOIN fa_Vendor_Balance B ON B.Balance_ID = I.Balance_ID",
         "150", "备注不能超过200个字符!"},
        {"write-off line", "fa_Client_Balance_Detail", "Remark",
         [&](const QString& text, const QString& day) {
             exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost, Remark, Balance_Date, User_ID) "
                     "VALUES (2026120001, 11, 100, ?, ?, 'ann')", {text, day});
         },
         [this](bool touch) -> Status {
             WriteOffStore store(db(), everyone(), receiptWriteOff());
             auto lines = store.load(2026120001);
             if (!lines)
                 return lines.error();
             std::vector<WriteOffLine> l = *lines;
             l[0].amount = Money::fromInt(200);
             if (touch)
                 l[0].remark = QString(201, QChar(u'改'));
             return store.save(2026120001, l);
         },
         "SELECT Remark, Balance_Date, CAST(Cost AS INTEGER) FROM fa_Client_Balance_Detail", "200",
         "核销备注不能超过200个字符!"},
        {"adjustment", "fa_Client_Alter", "Remark",
         [&](const QString& text, const QString& day) {
             exec("INSERT INTO fa_Client_Alter (Alter_ID, Client_ID, Cost, Alter_Kind, Status, Remark, Alter_Date) "
                     "VALUES (2026120001, 1, 10, '价格调整', 0, ?, ?)", {text, day});
             exec("INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost, Status) VALUES (2026120001, 11, 10, 0)", {});
         },
         [this](bool touch) -> Status {
             FinanceDocumentStore store(db(), everyone(), adjustmentKind());
             auto loaded = store.load(2026120001);
             if (!loaded)
                 return loaded.error();
             FinanceDocument doc = *loaded;
             doc.lines[0].amountText = "20";
             if (touch)
                 doc.remark = QString(501, QChar(u'改'));
             return statusOf(store.save(doc));
         },
         "SELECT A.Remark, A.Alter_Date, CAST(D.Cost AS INTEGER) FROM fa_Client_Alter A "
         "INNER JOIN fa_Client_Alter_Detail D ON D.Alter_ID = A.Alter_ID",
         "20", "备注不能超过500个字符!"},
        {"invoice issue", "fa_Client_Invoice", "Invoice_Remark",
         [&](const QString& text, const QString& day) {
             exec("UPDATE fa_Client_Invoice SET Invoice_Remark = ?, Invoice_Date = ?, Invoice_No = 'FP-1', "
                     "Status = 1 WHERE Invoice_ID = 2026120001", {text, day});
         },
         [this](bool touch) -> Status {
             InvoiceIssueStore store(db(), everyone());
             auto loaded = store.load(2026120001);
             if (!loaded)
                 return loaded.error();
             InvoiceIssue i = *loaded;
             i.invoiceNo = "FP-2";
             if (touch)
                 i.remark = QString(501, QChar(u'改'));
             return store.save(2026120001, i);
         },
         "SELECT Invoice_Remark, Invoice_Date, Invoice_No FROM fa_Client_Invoice WHERE Invoice_ID = 2026120001", "FP-2",
         "发票说明不能超过500个字符!"},
    };
    const QString text(600, QChar(u'注'));
    const QString day = storedNotADay();
    for (const StoredEarlier& c : cases) {
        SCOPED_TRACE(c.what);
        widen(c.table, c.column);
        c.store(text, day);
        // The long text typed anew is refused by its field, nothing written.
        const QString kept = QString::fromUtf8(c.kept);
        const QStringList before = rows(kept);
        const Status touched = c.save(true);
        ASSERT_FALSE(touched.ok());
        EXPECT_EQ(touched.error().text, c.refusal);
        EXPECT_EQ(rows(kept), before);
        // Untouched, it is written back as it was, the change beside it.
        const Status saved = c.save(false);
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        EXPECT_EQ(rows(kept), QStringList{text + '|' + day + '|' + QString::fromLatin1(c.changed)});
    }
}

// A stored day that is none, changed to another that is none, is refused by
// its field; the store's own check does not wave it through.
TEST_P(FinanceStoredValues, AStoredDayChangedToAnotherThatIsNoneIsRefused)
{
    ASSERT_TRUE(db().exec("UPDATE fa_Client_Balance SET Balance_Date = ? WHERE Balance_ID = 2026120001",
                          {storedNotADay()}));
    ReceiptStore store(db(), everyone());
    auto loaded = store.load(2026120001);
    ASSERT_TRUE(loaded.ok());
    CashDocument r = loaded->document;
    r.balanceDate = "20261301";
    const auto saved = store.save(r);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().text, "入帐日期不是有效的日期!");
    EXPECT_EQ(saved.error().field, "Balance_Date");
    // A new receipt given the stored value is held to the column whole.
    r.balanceId = 0;
    r.balanceDate = storedNotADay();
    EXPECT_EQ(store.save(r).error().text, "入帐日期不是有效的日期!");
}

K7_DB_TEST_SUITE(FinanceStoredValues);

} // namespace
} // namespace k7::test
