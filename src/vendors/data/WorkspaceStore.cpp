/*
 * Supplies the vendor side of the shared party workspace: a table descriptor built once, the
 * filter's drop-down lists and the grid rows of each vendor page. The descriptor serves both this
 * store and the weekly report store. page() picks one query per page and turns each row into a
 * key-to-value map, formatting dates and months and showing money. Every money cell it reads goes
 * into one running total, which the Purchases, Payments and Payables pages report together with a
 * label column.
 */
#include "vendors/data/WorkspaceStore.h"

#include "core/PickCatalogue.h"

#include "core/DbHelpers.h"
#include "core/RowScopes.h"
#include "platform/money/Money.h"

#include <QDateTime>

namespace k7::vendors {

using clients::pagefmt::month;

const clients::WorkspaceTables& vendorWorkspaceTables()
{
    // An immediately invoked lambda lets the static be const while it is still filled field by
    // field; it runs on the first call only.
    static const clients::WorkspaceTables t = [] {
        clients::WorkspaceTables w;
        w.party = QStringLiteral("sms_Vendor");
        w.key = QStringLiteral("Vendor_ID");
        w.name = QStringLiteral("Vendor_Name");
        w.infoView = QStringLiteral("v_VendorInfo");
        w.contact = QStringLiteral("sms_Contact");
        w.visit = QStringLiteral("sms_Visit");
        w.file = QStringLiteral("sms_File");
        w.deleteCheck = QStringLiteral("dt_deleteVendor_withcheck");
        w.iconKind = QStringLiteral("Vendor");
        w.reportForm = QStringLiteral("frm0401_Print");
        w.reportTemplate = QStringLiteral("sales_report_w_vendor");
        w.reportWeeks = clients::WeekNumbering::FromFirstSaturday;
        // Captions and columns pair by position, thirteen each, with the Nth caption searching the
        // Nth column, so an edit to one list must be matched in the other.
        w.searchCaptions = QStringLiteral("供应商名称,供应商集团,注册地址,经营地址,所属人员,供应商等级,供应商来源,"
                                          "供应商类型,自定义项目1,自定义项目2,自定义项目3,自定义项目4,备注")
                               .split(QLatin1Char(','));
        w.searchColumns = QStringLiteral("Vendor_Name,Vendor_Group,Add_Register,Add_Invoice,Create_User,Vendor_Level,"
                                         "Vendor_Source,Vendor_Type,Vendor_P1,Vendor_P2,Vendor_P3,Vendor_P4,Remark")
                              .split(QLatin1Char(','));
        w.scope = &core::VendorScopeCondition;
        return w;
    }();
    return t;
}

Result<VendorFilterLists> WorkspaceStore::filterLists() const
{
    VendorFilterLists lists;
    // Each entry pairs a field of the result with its query, so one loop fills all three; the
    // first failing read returns its error, and the lists read before it are dropped.
    const std::pair<QString*, QString> reads[] = {
        {&lists.companies, QStringLiteral("Select Company_ID,Company_Name From m_Company")},
        {&lists.levels, QStringLiteral("Select Vendor_Level From t_Vendor_Level")},
        {&lists.types, QStringLiteral("Select Vendor_Type From t_Vendor_Type")},
    };
    for (const auto& [list, sql] : reads) {
        auto text = comboList(sql);
        if (!text)
            return text.error();
        *list = *text;
    }
    return lists;
}

Result<PageRows> WorkspaceStore::page(VendorPage p, qint64 vendor, const QStringList& flowTitles) const
{
    QString sql;
    switch (p) {
    case VendorPage::Info:
        // The Info page has no grid, so it gets an empty PageRows with no total.
        return PageRows{};
    case VendorPage::Contacts:
        // The record pages come from the base's shared record queries and never reach the row loop
        // below.
        return recordPage(clients::RecordPage::Contacts, vendor);
    case VendorPage::Visits:
        return recordPage(clients::RecordPage::Visits, vendor);
    case VendorPage::Files:
        return recordPage(clients::RecordPage::Files, vendor);
    case VendorPage::Purchases:
        sql = QStringLiteral("SELECT P.Purchase_ID, P.Order_Month, P.Start_Date, P.End_Date, O.Order_ID, C.Client_Name, "
                             "R.Product_Name, P.Cost_Net, O.Order_Status, P.Remark FROM ad_Purchase P "
                             "INNER JOIN ad_Order O ON P.Order_ID = O.Order_ID "
                             "INNER JOIN crm_Client C ON O.Client_ID = C.Client_ID "
                             "INNER JOIN m_Product R ON O.Product_ID = R.Product_ID WHERE P.Vendor_ID = ? "
                             "ORDER BY P.Purchase_ID");
        break;
    case VendorPage::Payments:
        sql = QStringLiteral("SELECT Balance_ID, Balance_Date, Cost, Pay_Kind, Account_Kind, Pay_User, Remark "
                             "FROM fa_Vendor_Balance WHERE Vendor_ID = ? ORDER BY Balance_ID");
        break;
    case VendorPage::Payables:
        // Only payables with money still owed are listed. For example, 1000 + 0 - 400 = 600 is
        // shown and a fully paid 1000 + 0 - 1000 = 0 is not; the same sum comes back as Cost_Left.
        sql = QStringLiteral("SELECT ID, Purchase_ID, Deadline, Payment1, Remark, Pay_Remark, Order_Month, "
                             "Cost + Cost_Alter - Cost_Balance AS Cost_Left, Date_Num, Order_ID FROM v_VendorPaymentDetail "
                             "WHERE Vendor_ID = ? AND (Cost + Cost_Alter - Cost_Balance) > 0 ORDER BY Deadline, ID");
        break;
    case VendorPage::OwnerChanges:
        sql = QStringLiteral("SELECT * FROM sms_Vendor_Change WHERE Vendor_ID = ? ORDER BY Change_Date");
        break;
    }
    // Reached only by the four pages that set sql, and each binds the vendor id as its only
    // parameter.
    auto rs = read(sql, {vendor});
    if (!rs)
        return rs.error();
    PageRows out;
    Money total;
    for (int i = 0; i < rs->size(); ++i) {
        QHash<QString, QVariant> row;
        auto t = [&](const char* column) { return rs->text(i, QString::fromLatin1(column)); };
        auto put = [&](const char* key, const QVariant& v) { row.insert(QString::fromLatin1(key), v); };
        // Adds every money cell of the row to the page total, so each page calls it only for the
        // column it totals.
        auto money = [&](const char* key, const char* column) {
            const Money m = Money::fromVariant(rs->value(i, QString::fromLatin1(column)));
            total += m;
            put(key, m.shownValue());
        };
        switch (p) {
        case VendorPage::Info:
            break;
        case VendorPage::Contacts:
        case VendorPage::Visits:
        case VendorPage::Files:
            break;
        case VendorPage::Purchases: {
            for (const char* c : {"Purchase_ID", "Order_ID", "Client_Name", "Product_Name", "Remark"})
                put(c, t(c));
            put("Order_Month", month(t("Order_Month")));
            put("Start_Date", fmt::date(t("Start_Date")));
            put("End_Date", fmt::date(t("End_Date")));
            // An unread status shows Money's unread text. A title is used only when 0 <= status <
            // flowTitles.size(); otherwise the number is shown. With titles {录入, 预订}, status 1
            // shows 预订, while 5 or -1 shows "5" or "-1".
            const Held<int> status = rs->integer(i, QStringLiteral("Order_Status"));
            // A step without a title shows its number.
            if (status.isUnread())
                put("Order_Status", Money::unreadText());
            else
                put("Order_Status", *status >= 0 && *status < flowTitles.size() && !flowTitles.at(*status).isEmpty()
                                        ? flowTitles.at(*status)
                                        : QString::number(*status));
            money("Cost_Net", "Cost_Net");
            break;
        }
        case VendorPage::Payments:
            for (const char* c : {"Balance_ID", "Pay_Kind", "Account_Kind", "Pay_User", "Remark"})
                put(c, t(c));
            put("Balance_Date", fmt::date(t("Balance_Date")));
            money("Cost", "Cost");
            break;
        case VendorPage::Payables:
            // ID goes in as a number rather than text, unlike the other key columns.
            put("ID", rs->value(i, QStringLiteral("ID")).toLongLong());
            for (const char* c : {"Purchase_ID", "Order_ID", "Payment1", "Remark", "Pay_Remark"})
                put(c, t(c));
            put("Deadline", fmt::date(t("Deadline")));
            put("Order_Month", month(t("Order_Month")));
            put("Date_Num", heldValue(rs->integer(i, QStringLiteral("Date_Num"))));
            money("Cost_Left", "Cost_Left");
            break;
        case VendorPage::OwnerChanges:
            for (const char* c : {"User_1", "User_2", "Remark"})
                put(c, t(c));
            put("Change_Date", fmt::date(t("Change_Date")));
            break;
        }
        out.rows.push_back(std::move(row));
    }
    // Row t of this table names the label and amount keys of the totals line; t is -1 for a page
    // without money, which then gets no total. For Payments, t = 1, so labelKey is Balance_ID,
    // amountKey is Cost, and total is the sum of every Cost row.
    const char* const totals[][2] = {{"Purchase_ID", "Cost_Net"}, {"Balance_ID", "Cost"}, {"Purchase_ID", "Cost_Left"}};
    const int t = p == VendorPage::Purchases ? 0 : p == VendorPage::Payments ? 1 : p == VendorPage::Payables ? 2 : -1;
    if (t >= 0) {
        out.labelKey = QString::fromLatin1(totals[t][0]);
        out.amountKey = QString::fromLatin1(totals[t][1]);
        // The total is kept as a Money sum and converted to shown form only once, here.
        out.total = total.shownValue();
    }
    return out;
}

} // namespace k7::vendors
