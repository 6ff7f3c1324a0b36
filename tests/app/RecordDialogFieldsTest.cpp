// Every record dialog with a date or number field, on the demo database: that
// field changed alone is saved by 确定 and shown again when the record is
// opened anew; 取消 after the same change asks before it closes.
#include "bookings/BookingEditor.h"
#include "clients/ChanceDialog.h"
#include "clients/ClientDialog.h"
#include "clients/PartyRecordDialogs.h"
#include "clients/data/PartyRecords.h"
#include "media/ResourceDialogs.h"
#include "messages/NewsEditor.h"
#include "orderlist/OrderContractDialog.h"
#include "platform/database/Dialect.h"
#include "platform/grid/GridEditors.h"
#include "platform/widgets/DateEdit.h"
#include "rates/RatecardDialog.h"
#include "finance/FinanceDocumentDialog.h"
#include "finance/InvoiceDialogs.h"
#include "finance/PaymentApplicationDialogs.h"
#include "finance/CashDocumentDialog.h"
#include "finance/VoucherDialog.h"
#include "lists/TemplateEditDialog.h"
#include "reports/SalesGoalDialog.h"
#include "support/TestDb.h"
#include "support/UserTyping.h"
#include "vendors/VendorDialog.h"
#include "vendors/data/VendorStore.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace k7::test {
namespace {

// A date box (a plain one or an optional date's) or a number box.
struct Field {
    // Set for a date field. For an optional date this is the inner date box of the grid editor,
    // not the editor itself.
    QDateEdit* date = nullptr;
    // Set for a number field. `fieldOf` leaves both pointers null when the widget is neither a
    // date box nor a number box, and the tests assert against that.
    QLineEdit* number = nullptr;
};

// An optional date is a `grid::DateCellEditor` whose check box decides whether there is a date at
// all. Ticking the box first means a date set later is really held, and the inner `QDateEdit` is
// what gets changed and read. Any other widget is cast both ways. At most one cast succeeds, since
// a `QDateEdit` is no `QLineEdit`.
Field fieldOf(QWidget* w)
{
    if (auto* optional = qobject_cast<grid::DateCellEditor*>(w)) {
        // Some date cell editors have no check box. Their date is always present, so there is
        // nothing to tick.
        if (optional->checkBox())
            optional->checkBox()->setChecked(true);
        return {optional->dateEdit(), nullptr};
    }
    // A null widget, as `named` gives for a missing object name, comes back as an empty `Field`.
    return {qobject_cast<QDateEdit*>(w), qobject_cast<QLineEdit*>(w)};
}

// One row of the table in the test. Each case opens a stored record, changes one field, and names
// the query that reads the column back.
struct DialogCase {
    const char* name;
    // Statements run just before the case, against the same database. What they change stays in
    // place for the cases after it.
    std::vector<const char*> rows;                              // what the record needs besides the demo
    // Called three times per case: to save, to read the value back, and to cancel. So it has to
    // build a fresh dialog on each call.
    std::function<std::unique_ptr<QDialog>()> open;             // the stored record
    std::function<QWidget*(QDialog&)> field;                    // its date or number field
    // For a number this is the string typed. For example, "210000" is typed into the 收款金额 box.
    QVariant value;                                             // a QDate, or the number typed
    // A single-value query; `stored()` takes its result as text.
    const char* stored;                                         // the field's column as stored
    // The stored text. Dates compare as yyyyMMdd, so `QDate(2026, 11, 27)` is "20261127".
    QString want;                                               // what it holds after the save
    // Read only for number boxes. The box formats what was typed: "210000" shows as "210,000.00"
    // in one dialog and "650,000.000" in another.
    QString shown = {};                                         // a number box's text when opened again
};

// The arguments are captured by value and passed again on every call. `std::cref` in the cases
// passes a kind object by reference rather than a copy.
template <class D, class... A>
std::function<std::unique_ptr<QDialog>()> opens(A... args)
{
    return [=] { return std::make_unique<D>(args...); };
}

// `static_cast` trusts that the dialog is a `D` or derives from one. For example, the
// invoice-application case reaches its date box through the `FinanceDocumentDialog` getter.
template <class D>
std::function<QWidget*(QDialog&)> by(QWidget* (*get)(D&))
{
    return [get](QDialog& d) { return get(static_cast<D&>(d)); };
}

// Finds the first descendant with this object name, whatever its type. `fieldOf` then decides what
// it is.
std::function<QWidget*(QDialog&)> named(const char* objectName)
{
    return [objectName](QDialog& d) { return d.findChild<QWidget*>(QString::fromLatin1(objectName)); };
}

// The order whose contract the contract dialog opens.
QString firstOrder()
{
    // The contract case stores into the order with the smallest ID. Its read-back query uses the
    // same `MIN` subquery, so both point at one row.
    return Session::current().db().scalar("SELECT MIN(Order_ID) FROM ad_Order").toString();
}

// Each test runs as a user of a group that holds every right on every program, so no dialog
// refuses to open or save for lack of a right.
class RecordDialogFields : public DbTest {
protected:
    bool withDemo() const override { return true; }
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active) VALUES ('TESTS', '测试', 1)"));
        // `Read` and `Lock` are quoted through the dialect, while the other right columns are
        // written bare.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Security_Group (Group_ID, Program_ID, Change, %1, Print, %2) "
                                             "SELECT 'TESTS', Program_ID, 1, 1, 1, 1 FROM sys_Program_List")
                                  .arg(Dialect::quote("Read"), Dialect::quote("Lock"))));
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Group_ID, Is_Active, Flag_Client, Flag_City, "
                              "Flag_Vendor, Flag_Media, Flag_Media_Type, Flag_Daypart, Cost_ShowVendor, Cost_ChangeVendor) "
                              "VALUES ('tess', '测试员', 'TESTS', 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
        // The session is filled in by hand as a signed-in user, without a login dialog. Today is
        // fixed at 20261215, so dates relative to today do not depend on the clock.
        Session& s = session();
        s.strUserID = "tess";
        s.strUserName = "测试员";
        s.strGroupID = "TESTS";
        s.strToday = "20261215";
        s.strRights = "1111";
        // Every all-… flag and every cost right is turned on, so no client, vendor or medium is
        // filtered out of the pick lists and cost fields are shown and editable.
        s.blnAllClients = s.blnAllVendors = s.blnAllMarkets = s.blnAllMedia = s.blnAllMediaTypes = s.blnAllDayparts = true;
        s.blnCostShowClient = s.blnCostShowVendor = s.blnCostChangeClient = s.blnCostChangeVendor = true;
    }
    // Reads the first value of the query as text. The number cases `CAST` to `INTEGER` so that
    // "210000" compares without decimals.
    QString stored(const char* sql) { return db().scalar(QString::fromUtf8(sql)).toString(); }
    static QPushButton* button(QDialog& d, const char* name)
    {
        return d.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Changes the field alone as a user does: a date picked, a number typed.
    static void change(const Field& f, const QVariant& value)
    {
        // A date is set directly, the way a pick in the calendar ends.
        if (f.date) {
            f.date->setDate(value.toDate());
        } else {
            // A number is typed as keys. `selectAll` makes the keys replace the old text instead
            // of adding to it, and Tab leaves the box so it finishes editing before 确定 or 取消 is
            // clicked.
            f.number->setFocus();
            f.number->selectAll();
            QTest::keyClicks(f.number, value.toString());
            QTest::keyClick(f.number, Qt::Key_Tab);
        }
    }
};

using namespace k7::receivables;

// Each case has three phases: change and save, open again and read, then change again and cancel
// while answering No.
TEST_P(RecordDialogFields, AFieldChangedAloneIsSavedAndClosingAfterItAsks)
{
    using clients::AmountRecordDialog;
    const DialogCase cases[] = {
        {"调帐日期", {}, opens<FinanceDocumentDialog>(std::cref(adjustmentKind()), RecordRequest::edit("2026113001")),
         by<FinanceDocumentDialog>([](FinanceDocumentDialog& d) -> QWidget* { return d.dateBox(); }), QDate(2026, 11, 27),
         "SELECT Alter_Date FROM fa_Client_Alter WHERE Alter_ID = 2026113001", "20261127"},
        {"坏帐日期", {}, opens<FinanceDocumentDialog>(std::cref(badDebtKind()), RecordRequest::edit("2026113002")),
         by<FinanceDocumentDialog>([](FinanceDocumentDialog& d) -> QWidget* { return d.dateBox(); }), QDate(2026, 11, 29),
         "SELECT Bad_Date FROM fa_Client_Bad WHERE Bad_ID = 2026113002", "20261129"},
        {"发票申请日期", {}, opens<InvoiceApplicationDialog>(RecordRequest::edit("2026113004")),
         by<FinanceDocumentDialog>([](FinanceDocumentDialog& d) -> QWidget* { return d.dateBox(); }), QDate(2026, 11, 29),
         "SELECT Create_Date FROM fa_Client_Invoice WHERE Invoice_ID = 2026113004", "20261129"},
        {"付款申请的付款日期", {}, opens<PaymentApplicationDialog>(RecordRequest::edit("2026115002")),
         by<FinanceDocumentDialog>([](FinanceDocumentDialog& d) -> QWidget* { return d.dateBox(); }), QDate(2027, 1, 30),
         "SELECT Pay_Date FROM fa_Vendor_App WHERE App_ID = 2026115002", "20270130"},
        {"应付款调账日期", {},
         opens<FinanceDocumentDialog>(std::cref(payableAdjustmentKind()), RecordRequest::edit("2026110001")),
         by<FinanceDocumentDialog>([](FinanceDocumentDialog& d) -> QWidget* { return d.dateBox(); }), QDate(2026, 11, 28),
         "SELECT Alter_Date FROM fa_Vendor_Alter WHERE Alter_ID = 2026110001", "20261128"},
        {"入帐日期", {}, opens<ReceiptDialog>(RecordRequest::edit("4001")),
         named("dtpDate_0"), QDate(2026, 12, 14),
         "SELECT Balance_Date FROM fa_Client_Balance WHERE Balance_ID = 4001", "20261214"},
        {"收款金额", {}, opens<ReceiptDialog>(RecordRequest::edit("4001")),
         by<CashDocumentDialog>([](CashDocumentDialog& d) -> QWidget* { return d.amountBox(); }), "210000",
         "SELECT CAST(Cost AS INTEGER) FROM fa_Client_Balance WHERE Balance_ID = 4001", "210000", "210,000.00"},
        {"付帐日期", {}, opens<VoucherDialog>(RecordRequest::edit("2026120001")),
         named("dtpDate_0"), QDate(2026, 12, 13),
         "SELECT Balance_Date FROM fa_Vendor_Balance WHERE Balance_ID = 2026120001", "20261213"},
        {"发票日期", {}, opens<InvoiceIssueDialog>(qint64(2026113003), InvoiceIssueDialog::Mode::Information),
         named("dtpDate"), QDate(2026, 12, 1),
         "SELECT Invoice_Date FROM fa_Client_Invoice WHERE Invoice_ID = 2026113003", "20261201"},
        {"保留期限", {}, opens<bookings::BookingEditor>(RecordRequest::edit("KE261203001")),
         by<bookings::BookingEditor>([](bookings::BookingEditor& d) -> QWidget* { return d.dateBox(2); }),
         QDate(2027, 2, 5), "SELECT Keep_Dateline FROM ad_Keep WHERE Keep_ID = 'KE261203001'", "20270205"},
        {"预计日期", {}, opens<clients::ChanceDialog>(RecordRequest::edit("101")),
         by<clients::ChanceDialog>([](clients::ChanceDialog& d) -> QWidget* { return d.dateBox(); }),
         QDate(2027, 3, 5), "SELECT Chance_Date FROM crm_Client_Chance WHERE ID = 101", "20270305"},
        {"预计金额", {}, opens<clients::ChanceDialog>(RecordRequest::edit("101")),
         by<clients::ChanceDialog>([](clients::ChanceDialog& d) -> QWidget* { return d.amountBox(); }), "650000",
         "SELECT CAST(Cost AS INTEGER) FROM crm_Client_Chance WHERE ID = 101", "650000", "650,000.000"},
        {"报价日期", {}, opens<clients::QuoteDialog>(RecordRequest::edit("1"), qint64(101)),
         by<clients::QuoteDialog>([](clients::QuoteDialog& d) -> QWidget* { return d.dateBox(); }),
         QDate(2026, 11, 26), "SELECT Create_Date FROM crm_Client_Quote WHERE ID = 1", "20261126"},
        {"报价金额", {}, opens<clients::QuoteDialog>(RecordRequest::edit("1"), qint64(101)),
         by<clients::QuoteDialog>([](clients::QuoteDialog& d) -> QWidget* { return d.amountBox(); }), "800000",
         "SELECT CAST(Cost AS INTEGER) FROM crm_Client_Quote WHERE ID = 1", "800000", "800,000.000"},
        {"联系人生日", {}, opens<clients::ContactDialog>(clients::clientContactKind(), RecordRequest::edit("1")),
         by<clients::ContactDialog>([](clients::ContactDialog& d) -> QWidget* { return d.birthday(); }),
         QDate(1980, 5, 4), "SELECT Brithday FROM crm_Contact WHERE ID = 1", "19800504"},
        {"下次联系时间(跟进记录)", {},
         opens<clients::VisitDialog>(clients::clientVisitKind(), RecordRequest::edit("1"), qint64(0),
                                     static_cast<QWidget*>(nullptr)),
         by<clients::VisitDialog>([](clients::VisitDialog& d) -> QWidget* { return d.nextContact(); }),
         QDate(2026, 12, 28), "SELECT Date1 FROM crm_Client WHERE Client_ID = 1", "20261228"},
        {"下次联系时间(客户)", {}, opens<clients::ClientDialog>(RecordRequest::edit("2")),
         by<clients::PartyDialog>([](clients::PartyDialog& d) -> QWidget* { return d.nextContact(); }),
         QDate(2026, 12, 29), "SELECT Date1 FROM crm_Client WHERE Client_ID = 2", "20261229"},
        {"下次联系时间(供应商)", {}, opens<vendors::VendorDialog>(RecordRequest::edit("1")),
         by<clients::PartyDialog>([](clients::PartyDialog& d) -> QWidget* { return d.nextContact(); }),
         QDate(2026, 12, 30), "SELECT Date1 FROM sms_Vendor WHERE Vendor_ID = 1", "20261230"},
        {"维护周期结束", {}, opens<media::MaintenanceDialog>(RecordRequest::edit("1"), true),
         named("dtPicker_1"), QDate(2026, 3, 4), "SELECT End_Date FROM s_Daypart_Maintain WHERE ID = 1", "20260304"},
        {"刊例结束日期", {"UPDATE s_Ratecard SET Audit_Flag = 0 WHERE Ratecard_ID = 'RA260105001'"},
         opens<rates::RatecardDialog>(RecordRequest::edit("RA260105001")), named("dtpDate_1"), QDate(2027, 1, 31),
         "SELECT End_Date FROM s_Ratecard WHERE Ratecard_ID = 'RA260105001'", "20270131"},
        {"合同签订日期", {}, [] { return std::make_unique<orderlist::OrderContractDialog>(firstOrder()); }, named("dtpDate_2"),
         QDate(2026, 12, 3), "SELECT Contract_Date FROM ad_Order WHERE Order_ID = (SELECT MIN(Order_ID) FROM ad_Order)",
         "20261203"},
        {"公告有效日期", {"INSERT INTO re_News (News_ID, Title, Body, Start_Date, End_Date, Create_User, Create_Date) "
                          "VALUES (1, '年末排期', '请尽早确认。', '20261201', '20261231', 'tess', '20261201')"},
         opens<messages::NewsEditor>(RecordRequest::edit("1")), named("dtpDate_1"), QDate(2027, 1, 15),
         "SELECT End_Date FROM re_News WHERE News_ID = 1", "20270115"},
        {"三月销售目标", {},
         opens<reports::SalesGoalDialog>(reports::GoalKind::User, RecordRequest::edit("1")),
         by<reports::SalesGoalDialog>([](reports::SalesGoalDialog& d) -> QWidget* { return d.monthBox(3); }), "125000",
         "SELECT CAST(M_3 AS INTEGER) FROM an_SalesGoal WHERE ID = 1", "125000", "125,000.00"},
    };
    // The cases share one database. The cases on receipt 4001, chance 101 and quote 1 each save
    // one field after an earlier case saved another, so each phase checks only its own column.
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* sql : c.rows)
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        seams.messages.clear();
        {
            std::unique_ptr<QDialog> d = c.open();
            // Shown, so that `isVisible` after 确定 tells whether the dialog closed.
            d->show();
            const Field f = fieldOf(c.field(*d));
            ASSERT_TRUE(f.date || f.number);
            change(f, c.value);
            button(*d, "cmdOk")->click();
            // A dialog that stays open has refused to save. The messages it showed are printed
            // with the failure.
            EXPECT_FALSE(d->isVisible()) << seams.messages.texts().join('|').toStdString();
        }
        EXPECT_EQ(stored(c.stored), c.want);
        {
            // Never shown. Reading the field needs only the loaded record.
            std::unique_ptr<QDialog> again = c.open();
            const Field f = fieldOf(c.field(*again));
            if (f.date)
                EXPECT_EQ(f.date->date(), c.value.toDate());
            else
                EXPECT_EQ(f.number->text(), c.shown);
        }
        seams.messages.clear();
        // The one question that 取消 should raise is answered No, meaning do not save.
        seams.messages.answers = {ui::Answer::No};
        {
            std::unique_ptr<QDialog> d = c.open();
            d->show();
            const Field f = fieldOf(c.field(*d));
            // The second change must differ from the saved value. A date moves one day later, and
            // a number gets a "1" appended, so "210000" becomes "2100001".
            change(f, f.date ? QVariant(c.value.toDate().addDays(1)) : QVariant(c.value.toString() + "1"));
            button(*d, "cmdCancel")->click();
            // Exactly this one message. A save error or a second question would make the list
            // differ.
            EXPECT_EQ(seams.messages.texts(), QStringList{"数据已被修改,是否保存其修改的内容?"});
            EXPECT_FALSE(d->isVisible());
        }
        // Still the value from the first phase, because answering No discarded the second change.
        EXPECT_EQ(stored(c.stored), c.want);
    }
}

// A box of digits takes full-width ones as plain, whatever puts them in: an
// assistive tool's text typed through the box's accessible interface reaches
// no key filter, and its store writes the digits as the box reads them. The
// postcodes of a client, a vendor and their contacts, a list definition's
// initial state and column count, a target's year.
TEST_P(RecordDialogFields, ADigitBoxTypedByAnAssistiveToolStoresPlainDigits)
{
    // Finds the first line edit whose `column` property names the stored column. The dialogs are
    // searched by property, not by object name.
    const auto box = [](const char* column) {
        return [column](QDialog& d) -> QLineEdit* {
            for (QLineEdit* e : d.findChildren<QLineEdit*>())
                if (e->property("column").toString() == QLatin1String(column))
                    return e;
            return nullptr;
        };
    };
    using Open = std::function<std::unique_ptr<QDialog>()>;
    const Open definition = [] { return std::make_unique<lists::TemplateEditDialog>(RecordRequest::edit("Company")); };
    // The definition's current column count, as stored, for example "12".
    const QString cols = stored("SELECT Cols FROM sys_Template WHERE Program_ID = 'Company'");
    QString wideCols;
    // Each ASCII digit is moved to its full-width form: `c - '0' + 0xFF10`, so '1' becomes U+FF11
    // and "12" becomes "１２". Typing back the stored count in full-width form should store the same
    // plain text.
    for (QChar c : cols)
        wideCols += QChar(c.unicode() - u'0' + 0xFF10);
    const struct {
        const char* name;
        Open open;
        std::function<QLineEdit*(QDialog&)> field;
        QString typed;
        const char* stored;
        QString want;
        // A change the editor sees besides (the definition's count alone is none).
        std::function<bool(QDialog&)> with = {};
        // A statement run first. No case in this table sets it.
        const char* row = nullptr;  // what the record needs besides the demo
    } cases[] = {
        {"客户邮政编码", opens<clients::ClientDialog>(RecordRequest::edit("2")), box("PostCode"), "２００１２０",
         "SELECT PostCode FROM crm_Client WHERE Client_ID = 2", "200120"},
        {"供应商邮政编码", opens<vendors::VendorDialog>(RecordRequest::edit("1")), box("PostCode"), "１０００２２",
         "SELECT PostCode FROM sms_Vendor WHERE Vendor_ID = 1", "100022"},
        {"客户联系人邮编", opens<clients::ContactDialog>(clients::clientContactKind(), RecordRequest::edit("1")),
         box("Postcode"), "５１００００", "SELECT Postcode FROM crm_Contact WHERE ID = 1", "510000"},
        {"供应商联系人邮编", opens<clients::ContactDialog>(vendors::vendorContactKind(), RecordRequest::edit("1")),
         box("Postcode"), "１２", "SELECT Postcode FROM sms_Contact WHERE ID = 1", "12"},
        {"初始状态", definition, [](QDialog& d) { return static_cast<lists::TemplateEditDialog&>(d).field(10); },
         "０００１０", "SELECT Status FROM sys_Template WHERE Program_ID = 'Company'", "00010"},
        {"表格列数", definition,
         [](QDialog& d) { return static_cast<lists::TemplateEditDialog&>(d).combo(1)->lineEdit(); }, wideCols,
         "SELECT Cols FROM sys_Template WHERE Program_ID = 'Company'", cols,
         [](QDialog& d) { return typeAccessibly(static_cast<lists::TemplateEditDialog&>(d).field(10), "１"); }},
        {"目标年份", opens<reports::SalesGoalDialog>(reports::GoalKind::User, RecordRequest::newRecord()),
         [](QDialog& d) { return static_cast<reports::SalesGoalDialog&>(d).yearBox(); }, "２０３０",
         "SELECT Goal_Year FROM an_SalesGoal WHERE Kind = 0 AND Key_ID = 'lina' AND Goal_Year LIKE '%30'", "2030",
         [](QDialog& d) {
             // A new target also needs a holder. The read-back query looks for 李娜's user target
             // whose year ends in 30.
             static_cast<reports::SalesGoalDialog&>(d).setHolder("lina", "李娜");
             return true;
         }},
    };
    // Unlike the first test, each case opens a dialog only once and only saves. There is no cancel
    // phase.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.row) {
            ASSERT_TRUE(db().exec(QString::fromUtf8(c.row)));
        }
        seams.messages.clear();
        std::unique_ptr<QDialog> d = c.open();
        d->show();
        QLineEdit* field = c.field(*d);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(typeAccessibly(field, c.typed));
        // The box still shows the full-width digits exactly as typed. Only the stored value is
        // plain, which is what the last check compares.
        EXPECT_EQ(field->text(), c.typed);
        if (c.with) {
            ASSERT_TRUE(c.with(*d));
        }
        // 确定 has to close the dialog. Otherwise the save was refused, and the messages are printed
        // with the failure.
        button(*d, "cmdOk")->click();
        EXPECT_FALSE(d->isVisible()) << seams.messages.texts().join('|').toStdString();
        EXPECT_EQ(stored(c.stored), c.want);
    }
}

K7_DB_TEST_SUITE(RecordDialogFields);

} // namespace
} // namespace k7::test
