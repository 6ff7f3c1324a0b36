// Every demo record opens in its own dialog as the administrator, and with
// only its remark changed 确定 saves it: "修改保存成功!", and nothing in the
// database changes but that remark (and the activity log). A demo row that a
// dialog's checks refuse, or that a save would quietly change, fails here.
#include "admin/CompanyDialog.h"
#include "admin/DeptDialog.h"
#include "admin/GroupDialog.h"
#include "admin/MarketDialog.h"
#include "admin/ProductDialog.h"
#include "admin/UserDialog.h"
#include "bookings/BookingEditor.h"
#include "clients/ChanceDialog.h"
#include "clients/ClientDialog.h"
#include "clients/PartyRecordDialogs.h"
#include "clients/data/PartyRecords.h"
#include "finance/CashDocumentDialog.h"
#include "finance/FinanceDocumentDialog.h"
#include "finance/InvoiceDialogs.h"
#include "finance/PaymentApplicationDialogs.h"
#include "finance/VoucherDialog.h"
#include "media/MaterialDialog.h"
#include "media/MediaDialog.h"
#include "media/ResourceDialogs.h"
#include "platform/grid/Grid.h"
#include "platform/widgets/RecordDialog.h"
#include "rates/PackageDialog.h"
#include "rates/RatecardDialog.h"
#include "reports/SalesGoalDialog.h"
#include "support/DbSnapshot.h"
#include "support/DemoAdmin.h"
#include "support/TestDb.h"
#include "support/UserTyping.h"
#include "vendors/VendorDialog.h"
#include "vendors/data/VendorStore.h"

#include <QLineEdit>
#include <QPushButton>

namespace k7::test {
namespace {

using Open = std::function<std::unique_ptr<ui::RecordDialog>(const RecordRequest& request)>;

// Returns an Open that builds a D from the captured arguments followed by the request. The
// arguments are copied into the lambda, so the kinds table passes a kind object through std::cref
// to hand D a reference rather than a copy.
template <class D, class... A>
Open opens(A... args)
{
    // Each call of the returned Open makes a new dialog with the same leading arguments, so every
    // row of a kind opens fresh.
    return [=](const RecordRequest& r) { return std::make_unique<D>(args..., r); };
}

// For dialogs built from the request alone.
template <class D>
Open opensAlone()
{
    return [](const RecordRequest& r) { return std::make_unique<D>(r); };
}

// A kind of record: the rows of its table that the demo holds, the dialog
// that opens one, and the column its 备注 box writes.
struct Kind {
    // Shown in the trace and in failure messages to name the kind.
    const char* name;
    // Table the kind's keys are read from, and the one whose remark and Modify_* columns a save
    // may change.
    const char* table;
    // Key column, used both to list the rows in order and to find one row again.
    const char* key;
    // Column read before and after the save; it must end as its old text plus what was typed.
    const char* remark;
    // Builds the dialog for one request; called once per row.
    Open open;
    // Appended after WHERE, so the three sales-goal kinds each list only their Kind value of
    // an_SalesGoal.
    const char* only = nullptr;     // the kind's rows of a table shared with others
    // Passed to textBoxNamed to find the box to type into; set for kinds whose box is not called
    // 备注.
    const char* caption = "备注";   // the remark box's name
    // Columns a save sets by its own rule besides who saved last and when
    // (Modify_User, Modify_Date): a user's password that an administrator's
    // save keeps (no longer an initial one), a contact's saver, a client's
    // last contact.
    std::vector<SnapshotStamp> stamps = {};
    // The records whose state forbids a change (a condition on the table):
    // their list opens them read-only.
    const char* readOnlyWhen = nullptr;
};

// Runs as the administrator on the demo database, through AdminOnDemo.
class DemoRecords : public AdminOnDemo {};
K7_DB_TEST_SUITE(DemoRecords);

// For each kind and each of its rows, a read-only row is only opened and closed, and any other row
// is saved once with its remark extended. Each row's effect on the database is checked against a
// snapshot taken just before it.
TEST_P(DemoRecords, EveryRecordSavesWithOnlyItsRemarkChanged)
{
    using namespace k7::receivables;
    // The visit kinds list the parent client or vendor table's Date2 and Date3 as stamps without a
    // value. The quote kind needs the fixture's database, so its lambda captures this.
    const Kind kinds[] = {
        {"用户", "sys_User", "User_ID", "Remark", opensAlone<admin::UserDialog>(), nullptr, "备注",
         {{"sys_User", "PW_Status", "1"}}},
        {"用户组", "sys_Group", "Group_ID", "Remark", opensAlone<admin::GroupDialog>(), nullptr, "描述"},
        {"公司", "m_Company", "Company_ID", "Description", opensAlone<admin::CompanyDialog>()},
        {"部门", "m_Dept", "Dept_ID", "Remark", opensAlone<admin::DeptDialog>(), nullptr, "工作描述"},
        {"市场", "m_Market", "Market_ID", "Remark", opensAlone<admin::MarketDialog>()},
        {"产品", "m_Product", "Product_ID", "Remark", opensAlone<admin::ProductDialog>()},
        {"媒体", "m_Media", "Media_ID", "Remark", opensAlone<media::MediaDialog>()},
        {"素材", "m_Material", "Material_ID", "Remark", opensAlone<media::MaterialDialog>()},
        {"维护周期", "s_Daypart_Maintain", "ID", "Remark",
         [](const RecordRequest& r) { return std::make_unique<media::MaintenanceDialog>(r, true); }},
        {"客户", "crm_Client", "Client_ID", "Remark", opensAlone<clients::ClientDialog>()},
        {"供应商", "sms_Vendor", "Vendor_ID", "Remark", opensAlone<vendors::VendorDialog>()},
        {"客户联系人", "crm_Contact", "ID", "Remark", opens<clients::ContactDialog>(clients::clientContactKind()), nullptr,
         "备注", {{"crm_Contact", "Create_User", "admin"}, {"crm_Contact", "Create_Date", "20261215"}}},
        {"供应商联系人", "sms_Contact", "ID", "Remark", opens<clients::ContactDialog>(vendors::vendorContactKind()), nullptr,
         "备注", {{"sms_Contact", "Create_User", "admin"}, {"sms_Contact", "Create_Date", "20261215"}}},
        {"客户联系记录", "crm_Visit", "ID", "Remark",
         [](const RecordRequest& r) { return std::make_unique<clients::VisitDialog>(clients::clientVisitKind(), r); },
         nullptr, "联系记录", {{"crm_Client", "Date2"}, {"crm_Client", "Date3"}}},
        {"供应商联系记录", "sms_Visit", "ID", "Remark",
         [](const RecordRequest& r) { return std::make_unique<clients::VisitDialog>(vendors::vendorVisitKind(), r); },
         nullptr, "联系记录", {{"sms_Vendor", "Date2"}, {"sms_Vendor", "Date3"}}},
        {"客户文档", "crm_File", "ID", "Remark",
         [](const RecordRequest& r) { return std::make_unique<clients::DocumentDialog>(clients::clientDocumentKind(), r); },
         nullptr, "文件说明"},
        {"销售机会", "crm_Client_Chance", "ID", "Remark", opensAlone<clients::ChanceDialog>()},
        {"销售报价", "crm_Client_Quote", "ID", "Remark",
         [this](const RecordRequest& r) {
             // The quote dialog also takes its chance's ID, read from the quote's own row by the
             // requested key. A missing row or NULL gives 0 through QVariant::toLongLong.
             const qint64 chance = db().scalar("SELECT Chance_ID FROM crm_Client_Quote WHERE ID = ?", {r.key}).toLongLong();
             return std::make_unique<clients::QuoteDialog>(r, chance);
         }},
        {"刊例", "s_Ratecard", "Ratecard_ID", "Remark", opensAlone<rates::RatecardDialog>()},
        {"套播", "s_Package", "Package_ID", "Remark", opensAlone<rates::PackageDialog>()},
        {"预订", "ad_Keep", "Keep_ID", "Remark", opensAlone<bookings::BookingEditor>(), nullptr, "备注", {}, "Status <> 0"},
        {"应收款调帐", "fa_Client_Alter", "Alter_ID", "Remark", opens<FinanceDocumentDialog>(std::cref(adjustmentKind()))},
        {"应收款坏帐", "fa_Client_Bad", "Bad_ID", "Remark", opens<FinanceDocumentDialog>(std::cref(badDebtKind()))},
        {"发票申请", "fa_Client_Invoice", "Invoice_ID", "Remark", opensAlone<InvoiceApplicationDialog>(), nullptr, "备注", {},
         "Status <> 0"},
        {"付款申请", "fa_Vendor_App", "App_ID", "Remark", opensAlone<PaymentApplicationDialog>(), nullptr, "备注", {},
         "Status <> 0"},
        {"应付款调整", "fa_Vendor_Alter", "Alter_ID", "Remark",
         opens<FinanceDocumentDialog>(std::cref(payableAdjustmentKind()))},
        {"收款单", "fa_Client_Balance", "Balance_ID", "Remark", opensAlone<ReceiptDialog>()},
        {"付款单", "fa_Vendor_Balance", "Balance_ID", "Remark", opensAlone<VoucherDialog>()},
        {"个人销售目标", "an_SalesGoal", "ID", "Remark", opens<reports::SalesGoalDialog>(reports::GoalKind::User), "Kind = 0"},
        {"部门销售目标", "an_SalesGoal", "ID", "Remark", opens<reports::SalesGoalDialog>(reports::GoalKind::Dept), "Kind = 1"},
        {"公司销售目标", "an_SalesGoal", "ID", "Remark", opens<reports::SalesGoalDialog>(reports::GoalKind::Company), "Kind = 2"},
    };
    // Appended to each remark, so a remark "a" must be stored afterwards as "a已核", and an empty
    // remark as "已核".
    const QString typed = QStringLiteral("已核");
    // All tables are listed once, and the first snapshot is taken before any dialog opens.
    const QStringList names = snapshotTables(db());
    DbSnapshot before = snapshotOf(db(), names);
    for (const Kind& k : kinds) {
        Recordset keys;
        // For the user kind this builds "SELECT User_ID FROM sys_User ORDER BY User_ID", and for
        // 个人销售目标 "SELECT ID FROM an_SalesGoal WHERE Kind = 0 ORDER BY ID". A failed select stops
        // the whole test.
        ASSERT_TRUE(db().select(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1")
                                    .arg(k.key, k.table, k.only ? QStringLiteral(" WHERE ") + k.only : QString()),
                                {}, keys));
        // EXPECT rather than ASSERT, so a kind with no demo rows is reported and the other kinds
        // still run.
        EXPECT_GT(keys.size(), 0) << k.name << ": the demo holds none";
        for (int i = 0; i < keys.size(); ++i) {
            const QString key = keys.text(i, 0);
            // Every failure below carries the kind's name and the row's key.
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(k.name), key).toStdString());
            // Despite its name, this is a whole query for the row's remark, reused after the save.
            const QString where = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(k.remark, k.table, k.key);
            const QString remark = db().scalar(where, {keys.value(i, 0)}).toString();
            // Counts one row only if the key matches and readOnlyWhen holds. A booking with Status
            // 2 gives 1, so it is read-only; Status 0 gives 0, so it is saved. A kind without
            // readOnlyWhen never counts.
            const bool readOnly = k.readOnlyWhen
                && db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3").arg(k.table, k.key, k.readOnlyWhen),
                               {keys.value(i, 0)})
                           .toInt()
                    > 0;
            // Cleared for each row, so every expectation on messages sees only this row's texts.
            seams.messages.clear();
            if (readOnly) {
                // Shown, never saved: 关闭 closes without a question.
                std::unique_ptr<ui::RecordDialog> d = k.open(RecordRequest::edit(key, true));
                d->show();
                // A read-only dialog must hide its OK button and label cancel 关闭.
                EXPECT_FALSE(d->okButton()->isVisible());
                EXPECT_EQ(d->cancelButton()->text(), QStringLiteral("关闭"));
                d->cancelButton()->click();
                EXPECT_FALSE(d->isVisible());
                // Closing must not have asked or warned anything.
                EXPECT_EQ(seams.messages.texts(), QStringList{});
                DbSnapshot after = snapshotOf(db(), names);
                // No table, column or stamp is allowed to change, so only what unexpectedChanges
                // always ignores may differ.
                EXPECT_EQ(unexpectedChanges(before, after, {}, {}, {}), QStringList{});
                // The latest snapshot becomes the base, so the next row is compared against this
                // state alone.
                before = std::move(after);
                continue;
            }
            {
                // The block ends the dialog's life before the snapshot below, so anything done
                // when it is destroyed is counted too.
                std::unique_ptr<ui::RecordDialog> d = k.open(RecordRequest::edit(key));
                d->show();
                // A warning shown while loading a demo row counts as a failure.
                EXPECT_EQ(seams.messages.texts(), QStringList{}) << "on opening";
                QWidget* box = textBoxNamed(*d, QString::fromUtf8(k.caption));
                if (!box) {
                    // Skips the save for this row without moving the snapshot base, so the next
                    // row's comparison also covers this row.
                    ADD_FAILURE() << "no " << k.caption;
                    continue;
                }
                // Typed at the end of the box, so the existing text is kept and extended.
                typeAtEnd(box, typed);
                d->okButton()->click();
                // Exactly one message is allowed, the success text. Any refusal or question adds a
                // text and fails.
                EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
                EXPECT_FALSE(d->isVisible());
            }
            DbSnapshot after = snapshotOf(db(), names);
            EXPECT_EQ(db().scalar(where, {keys.value(i, 0)}).toString(), remark + typed);
            std::vector<SnapshotStamp> stamps = k.stamps;
            // Each kind may also stamp who saved last and when on its own table, on top of its own
            // stamps.
            stamps.push_back({k.table, "Modify_User", "admin"});
            stamps.push_back({k.table, "Modify_Date", "20261215"});
            // Only the remark of this kind's table, the stamped columns and what unexpectedChanges
            // always ignores may differ.
            EXPECT_EQ(unexpectedChanges(before, after, QString::fromLatin1(k.table), QString::fromLatin1(k.remark), stamps),
                      QStringList{});
            before = std::move(after);
        }
    }
}

// A box that turns typed letters to capitals shows a stored value in its
// own letters, and a save with another field changed keeps it and finds its
// row by it; what is typed into the box still turns to capitals.
TEST_P(DemoRecords, CapitalsBoxesKeepAStoredValueAsStored)
{
    // The capitals behaviour checked below depends on this session setting.
    ASSERT_EQ(session().intKeyUseUpper, 1);
    struct Case {
        const char* name;
        // SQL run before opening to plant lower-case values. It is empty for the user case, which
        // relies on the demo already holding 'lina'.
        std::vector<const char*> rows;  // the stored lower-case values
        // Builds the dialog for the planted row.
        Open open;
        const char* key;
        // Its columns must come in the same order as boxes, since the two are compared as lists.
        const char* select;  // the boxes' columns, by the stored key
        // Which box, found by its column property, must show which stored text.
        std::vector<std::pair<const char*, const char*>> boxes;  // column, stored text
        // Caption of the box typed into so there is something to save.
        const char* remark = "备注";
    };
    // The media case also copies BTV1's vendor links to btv9.
    const Case cases[] = {
        {"用户", {}, opensAlone<admin::UserDialog>(), "lina", "SELECT User_ID FROM sys_User WHERE User_ID = ?",
         {{"User_ID", "lina"}}},
        {"用户组", {"INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active, Remark) VALUES ('ops', '运营组', 1, '')"},
         opensAlone<admin::GroupDialog>(), "ops", "SELECT Group_ID FROM sys_Group WHERE Group_ID = ?", {{"Group_ID", "ops"}},
         "描述"},
        {"公司", {"INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('bj', '星辰传媒北京分公司')"},
         opensAlone<admin::CompanyDialog>(), "bj", "SELECT Company_ID FROM m_Company WHERE Company_ID = ?",
         {{"Company_ID", "bj"}}},
        {"部门", {"INSERT INTO m_Dept (Dept_ID, Dept_Name, Company_ID, Parent_Dept, Code, \"level\") "
                  "VALUES ('d09', '北京销售部', 'HQ', 'D01', '0104', 2)"},
         opensAlone<admin::DeptDialog>(), "d09", "SELECT Dept_ID FROM m_Dept WHERE Dept_ID = ?", {{"Dept_ID", "d09"}},
         "工作描述"},
        {"市场", {"INSERT INTO m_Market (Market_ID, Market_Name, Market_Type, Parent_Market, Code, \"level\", Is_End, "
                  "Monitor_ACN, Market_ACN, Market_Sofres) VALUES ('hz', '杭州', '省级', 'CN', '0104', 2, 1, 1, 'hzacn', 'hzsof')"},
         opensAlone<admin::MarketDialog>(), "hz",
         "SELECT Market_ID, Market_ACN, Market_Sofres FROM m_Market WHERE Market_ID = ?",
         {{"Market_ID", "hz"}, {"Market_ACN", "hzacn"}, {"Market_Sofres", "hzsof"}}},
        {"媒体", {"INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID, Media_Level, Daypart_Flag, Unit, "
                  "Unit_Name1, Unit_Name2) VALUES ('btv9', '京华九套', '电视', 'BJ', '02', 1, 60, 'min', 'sec')",
                  "INSERT INTO m_Media_Vendor (Media_ID, Vendor_ID) SELECT 'btv9', Vendor_ID FROM m_Media_Vendor "
                  "WHERE Media_ID = 'BTV1'"},
         opensAlone<media::MediaDialog>(), "btv9", "SELECT Media_ID, Unit_Name1 FROM m_Media WHERE Media_ID = ?",
         {{"Media_ID", "btv9"}, {"Unit_Name1", "min"}}},
        {"客户联系人", {"UPDATE crm_Contact SET Linkman = 'amy wang' WHERE ID = 1"},
         opens<clients::ContactDialog>(clients::clientContactKind()), "1", "SELECT Linkman FROM crm_Contact WHERE ID = ?",
         {{"Linkman", "amy wang"}}},
        {"供应商联系人", {"UPDATE sms_Contact SET Linkman = 'zhao min' WHERE ID = 1"},
         opens<clients::ContactDialog>(vendors::vendorContactKind()), "1", "SELECT Linkman FROM sms_Contact WHERE ID = ?",
         {{"Linkman", "zhao min"}}},
        {"销售机会", {"UPDATE crm_Client_Chance SET Subject = 'summer drinks on tv' WHERE ID = 101"},
         opensAlone<clients::ChanceDialog>(), "101", "SELECT Subject FROM crm_Client_Chance WHERE ID = ?",
         {{"Subject", "summer drinks on tv"}}},
    };
    // Finds the first line edit whose "column" property matches, ignoring case; nullptr if none
    // does.
    const auto boxOf = [](QWidget& d, const char* column) -> QLineEdit* {
        for (QLineEdit* e : d.findChildren<QLineEdit*>())
            if (e->property("column").toString().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return e;
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed setup statement stops the test, naming the statement.
        for (const char* sql : c.rows)
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        QStringList stored;
        for (const auto& b : c.boxes)
            stored << QString::fromLatin1(b.second);
        seams.messages.clear();
        {
            // The first dialog must show each value in lower case as stored, and save with only
            // the remark changed.
            std::unique_ptr<ui::RecordDialog> d = c.open(RecordRequest::edit(QString::fromLatin1(c.key)));
            d->show();
            for (const auto& [column, text] : c.boxes) {
                QLineEdit* box = boxOf(*d, column);
                ASSERT_NE(box, nullptr) << column;
                EXPECT_EQ(box->text(), QString::fromLatin1(text)) << column;
            }
            QWidget* remark = textBoxNamed(*d, QString::fromUtf8(c.remark));
            ASSERT_NE(remark, nullptr);
            typeAtEnd(remark, QStringLiteral("已核"));
            d->okButton()->click();
            EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
        }
        Recordset rs;
        ASSERT_TRUE(db().select(QString::fromLatin1(c.select), {QString::fromLatin1(c.key)}, rs));
        // Finding exactly one row by the lower-case key shows the save neither changed the key's
        // case nor added a second row.
        ASSERT_EQ(rs.size(), 1);
        QStringList kept;
        for (int f = 0; f < rs.fieldCount(); ++f)
            kept << rs.text(0, f);
        // For the market case both lists must read {"hz", "hzacn", "hzsof"}.
        EXPECT_EQ(kept, stored);

        // Typing at the end of a box the user may change.
        std::unique_ptr<ui::RecordDialog> d = c.open(RecordRequest::edit(QString::fromLatin1(c.key)));
        d->show();
        for (const auto& [column, text] : c.boxes) {
            QLineEdit* box = boxOf(*d, column);
            // A box the user cannot change takes no typing, so it is skipped.
            if (box->isReadOnly() || !box->isEnabled() || !box->isVisibleTo(d.get()))
                continue;
            box->setFocus();
            // Moves the cursor to the end without selecting, so the key appends rather than
            // replaces.
            box->end(false);
            QTest::keyClicks(box, QStringLiteral("x"));
            EXPECT_EQ(box->text(), QString::fromLatin1(text) + QStringLiteral("X")) << column;
        }
    }

    // A new user's ID typed in small letters is entered in capitals.
    admin::UserDialog fresh(RecordRequest::newRecord());
    fresh.show();
    QLineEdit* id = boxOf(fresh, "User_ID");
    ASSERT_NE(id, nullptr);
    id->setFocus();
    QTest::keyClicks(id, QStringLiteral("kim"));
    // Each typed letter turns to a capital: "kim" becomes "KIM".
    EXPECT_EQ(id->text(), QStringLiteral("KIM"));

    // The vendor's own code of a package line, a grid cell: shown and saved as
    // stored, typed in capitals.
    ASSERT_TRUE(db().exec("UPDATE s_Package_Detail SET Vendor_Code = 'v-ab' WHERE Package_ID = 'PA260105001' AND Item = 1"));
    seams.messages.clear();
    {
        rates::PackageDialog d(RecordRequest::edit(QStringLiteral("PA260105001")));
        d.show();
        // The line grid shows the code as stored.
        EXPECT_EQ(d.lines()->text(0, QStringLiteral("Vendor_Code")), QStringLiteral("v-ab"));
        QWidget* remark = textBoxNamed(d, QStringLiteral("备注"));
        ASSERT_NE(remark, nullptr);
        typeAtEnd(remark, QStringLiteral("已核"));
        d.okButton()->click();
        EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
    }
    // Saving with only the remark changed must leave the line's code lower case.
    EXPECT_EQ(db().scalar("SELECT Vendor_Code FROM s_Package_Detail WHERE Package_ID = 'PA260105001' AND Item = 1").toString(),
              QStringLiteral("v-ab"));
    rates::PackageDialog d(RecordRequest::edit(QStringLiteral("PA260105001")));
    d.show();
    // A slot's line keeps its code: typed on a line of its own.
    const int entry = d.lines()->lineCount();
    ASSERT_TRUE(keyIntoCell(*d.lines()->grid(), entry, QStringLiteral("Vendor_Code"), QStringLiteral("v-cd")));
    // The newly keyed code shows in capitals, "v-cd" becoming "V-CD".
    EXPECT_EQ(d.lines()->text(entry, QStringLiteral("Vendor_Code")), QStringLiteral("V-CD"));
}

} // namespace
} // namespace k7::test
