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
#include "core/SystemSettings.h"
#include "core/UserSession.h"
#include "finance/CashDocumentDialog.h"
#include "finance/FinanceDocumentDialog.h"
#include "finance/InvoiceDialogs.h"
#include "finance/PaymentApplicationDialogs.h"
#include "finance/VoucherDialog.h"
#include "media/MaterialDialog.h"
#include "media/MediaDialog.h"
#include "media/ResourceDialogs.h"
#include "platform/database/Dialect.h"
#include "platform/widgets/RecordDialog.h"
#include "rates/PackageDialog.h"
#include "rates/RatecardDialog.h"
#include "reports/SalesGoalDialog.h"
#include "support/DbSnapshot.h"
#include "support/TestDb.h"
#include "support/UserTyping.h"
#include "vendors/VendorDialog.h"
#include "vendors/data/VendorStore.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <map>

namespace k7::test {
namespace {

using Open = std::function<std::unique_ptr<ui::RecordDialog>(const QString& key)>;

template <class D, class... A>
Open opens(A... args)
{
    return [=](const QString& key) { return std::make_unique<D>(args..., RecordRequest::edit(key)); };
}

template <class D>
Open opensAlone()
{
    return [](const QString& key) { return std::make_unique<D>(RecordRequest::edit(key)); };
}

// A kind of record: the rows of its table that the demo holds, the dialog
// that opens one, and the column its 备注 box writes.
struct Kind {
    const char* name;
    const char* table;
    const char* key;
    const char* remark;
    Open open;
    const char* only = nullptr;     // the kind's rows of a table shared with others
    const char* caption = "备注";   // the remark box's name
    // Columns a save sets by its own rule besides who saved last and when
    // (Modify_User, Modify_Date): a user's password that an administrator's
    // save keeps (no longer an initial one), a contact's saver, a client's
    // last contact.
    std::vector<SnapshotStamp> stamps = {};
    // The records whose state forbids a change (a condition on the table),
    // and what the save says of them.
    const char* locked = nullptr;
    const char* lockedText = nullptr;
};

// The remark box as a screen reader finds it: the text box of that name.
QWidget* remarkBox(QWidget& dialog, const QString& caption)
{
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (a && a->text(QAccessible::Name).remove(u':').remove(u'*').trimmed() == caption)
            return w;
    }
    return nullptr;
}

class DemoRecords : public DbTest {
protected:
    bool withDemo() const override { return true; }
    void SetUp() override
    {
        DbTest::SetUp();
        Session& s = session();
        s.strUserID = QStringLiteral("admin");
        ASSERT_TRUE(core::LoadSystemSettings());
        ASSERT_TRUE(core::LoadUserValues());
        s.strToday = QStringLiteral("20261215");
    }
};
K7_DB_TEST_SUITE(DemoRecords);

TEST_P(DemoRecords, EveryRecordSavesWithOnlyItsRemarkChanged)
{
    using namespace k7::receivables;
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
         [](const QString& key) { return std::make_unique<media::MaintenanceDialog>(RecordRequest::edit(key), true); }},
        {"客户", "crm_Client", "Client_ID", "Remark", opensAlone<clients::ClientDialog>()},
        {"供应商", "sms_Vendor", "Vendor_ID", "Remark", opensAlone<vendors::VendorDialog>()},
        {"客户联系人", "crm_Contact", "ID", "Remark", opens<clients::ContactDialog>(clients::clientContactKind()), nullptr,
         "备注", {{"crm_Contact", "Create_User", "admin"}, {"crm_Contact", "Create_Date", "20261215"}}},
        {"供应商联系人", "sms_Contact", "ID", "Remark", opens<clients::ContactDialog>(vendors::vendorContactKind()), nullptr,
         "备注", {{"sms_Contact", "Create_User", "admin"}, {"sms_Contact", "Create_Date", "20261215"}}},
        {"客户联系记录", "crm_Visit", "ID", "Remark",
         [](const QString& key) { return std::make_unique<clients::VisitDialog>(clients::clientVisitKind(), RecordRequest::edit(key)); },
         nullptr, "联系记录", {{"crm_Client", "Date2"}, {"crm_Client", "Date3"}}},
        {"供应商联系记录", "sms_Visit", "ID", "Remark",
         [](const QString& key) { return std::make_unique<clients::VisitDialog>(vendors::vendorVisitKind(), RecordRequest::edit(key)); },
         nullptr, "联系记录", {{"sms_Vendor", "Date2"}, {"sms_Vendor", "Date3"}}},
        {"客户文档", "crm_File", "ID", "Remark",
         [](const QString& key) { return std::make_unique<clients::DocumentDialog>(clients::clientDocumentKind(), RecordRequest::edit(key)); },
         nullptr, "文件说明"},
        {"销售机会", "crm_Client_Chance", "ID", "Remark", opensAlone<clients::ChanceDialog>()},
        {"销售报价", "crm_Client_Quote", "ID", "Remark",
         [this](const QString& key) {
             const qint64 chance = db().scalar("SELECT Chance_ID FROM crm_Client_Quote WHERE ID = ?", {key}).toLongLong();
             return std::make_unique<clients::QuoteDialog>(RecordRequest::edit(key), chance);
         }},
        {"刊例", "s_Ratecard", "Ratecard_ID", "Remark", opensAlone<rates::RatecardDialog>()},
        {"套播", "s_Package", "Package_ID", "Remark", opensAlone<rates::PackageDialog>()},
        {"预订", "ad_Keep", "Keep_ID", "Remark", opensAlone<bookings::BookingEditor>()},
        {"应收款调帐", "fa_Client_Alter", "Alter_ID", "Remark", opens<FinanceDocumentDialog>(std::cref(adjustmentKind()))},
        {"应收款坏帐", "fa_Client_Bad", "Bad_ID", "Remark", opens<FinanceDocumentDialog>(std::cref(badDebtKind()))},
        {"发票申请", "fa_Client_Invoice", "Invoice_ID", "Remark", opensAlone<InvoiceApplicationDialog>(), nullptr, "备注", {},
         "Status <> 0", "该申请单已开票,不能修改!"},
        {"付款申请", "fa_Vendor_App", "App_ID", "Remark", opensAlone<PaymentApplicationDialog>(), nullptr, "备注", {},
         "Status <> 0", "该申请单已审核,不能修改!"},
        {"应付款调整", "fa_Vendor_Alter", "Alter_ID", "Remark",
         opens<FinanceDocumentDialog>(std::cref(payableAdjustmentKind()))},
        {"收款单", "fa_Client_Balance", "Balance_ID", "Remark", opensAlone<ReceiptDialog>()},
        {"付款单", "fa_Vendor_Balance", "Balance_ID", "Remark", opensAlone<VoucherDialog>()},
        {"个人销售目标", "an_SalesGoal", "ID", "Remark", opens<reports::SalesGoalDialog>(reports::GoalKind::User), "Kind = 0"},
        {"部门销售目标", "an_SalesGoal", "ID", "Remark", opens<reports::SalesGoalDialog>(reports::GoalKind::Dept), "Kind = 1"},
        {"公司销售目标", "an_SalesGoal", "ID", "Remark", opens<reports::SalesGoalDialog>(reports::GoalKind::Company), "Kind = 2"},
    };
    const QString typed = QStringLiteral("已核");
    const QStringList names = snapshotTables(db());
    DbSnapshot before = snapshotOf(db(), names);
    for (const Kind& k : kinds) {
        Recordset keys;
        ASSERT_TRUE(db().select(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1")
                                    .arg(k.key, k.table, k.only ? QStringLiteral(" WHERE ") + k.only : QString()),
                                {}, keys));
        EXPECT_GT(keys.size(), 0) << k.name << ": the demo holds none";
        for (int i = 0; i < keys.size(); ++i) {
            const QString key = keys.text(i, 0);
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(k.name), key).toStdString());
            const QString where = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(k.remark, k.table, k.key);
            const QString remark = db().scalar(where, {keys.value(i, 0)}).toString();
            const bool locked = k.locked
                && db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3").arg(k.table, k.key, k.locked),
                               {keys.value(i, 0)})
                           .toInt()
                    > 0;
            seams.messages.clear();
            {
                std::unique_ptr<ui::RecordDialog> d = k.open(key);
                d->show();
                EXPECT_EQ(seams.messages.texts(), QStringList{}) << "on opening";
                QWidget* box = remarkBox(*d, QString::fromUtf8(k.caption));
                if (!box) {
                    ADD_FAILURE() << "no " << k.caption;
                    continue;
                }
                box->setFocus();
                if (auto* line = qobject_cast<QLineEdit*>(box))
                    line->end(false);
                else
                    static_cast<QPlainTextEdit*>(box)->moveCursor(QTextCursor::End);
                typeText(box, typed);
                d->okButton()->click();
                EXPECT_EQ(seams.messages.texts(), QStringList{locked ? k.lockedText : "修改保存成功!"});
                EXPECT_EQ(d->isVisible(), locked);
            }
            DbSnapshot after = snapshotOf(db(), names);
            if (locked) {
                EXPECT_EQ(unexpectedChanges(before, after, {}, {}, {}), QStringList{}) << "a refused save wrote";
                before = std::move(after);
                continue;
            }
            EXPECT_EQ(db().scalar(where, {keys.value(i, 0)}).toString(), remark + typed);
            std::vector<SnapshotStamp> stamps = k.stamps;
            stamps.push_back({k.table, "Modify_User", "admin"});
            stamps.push_back({k.table, "Modify_Date", "20261215"});
            EXPECT_EQ(unexpectedChanges(before, after, QString::fromLatin1(k.table), QString::fromLatin1(k.remark), stamps),
                      QStringList{});
            before = std::move(after);
        }
    }
}

} // namespace
} // namespace k7::test
