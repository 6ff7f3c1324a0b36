/*
 * Supplies the SQL pieces and the store operations behind two vendor windows. The pieces are a
 * select over sms_Vendor, the active-only opening condition, an audited or awaiting-audit tab
 * condition that follows it, and a keyword condition on the vendor name. VendorCheckStore checks
 * the user's rights text before any change, builds the filter dialog's rows with the level list
 * read from the database, and sets Checked_Flag for the marked vendors through
 * core::ChangeMarkedRows.
 */
#include "analysis/data/VendorCheck.h"

#include "core/DbHelpers.h"
#include "core/MarkedRows.h"

namespace k7::analysis {

SqlFragment vendorCheckSelect()
{
    return SqlFragment(
        QStringLiteral("Select Vendor_ID, Vendor_Name, Add_Invoice, Vendor_Level, Remark, Is_Active From sms_Vendor"));
}

SqlFragment vendorCheckCondition()
{
    return SqlFragment(QStringLiteral("Where Is_Active=1 "));
}

QHash<QString, QString> vendorCheckOrderBy()
{
    QHash<QString, QString> out;
    // Each sortable key maps to the column of the same name.
    for (const char* key : {"Vendor_ID", "Vendor_Name", "Add_Invoice", "Vendor_Level", "Is_Active", "Remark"})
        out.insert(QLatin1String(key), QLatin1String(key));
    return out;
}

SqlFragment vendorAuditTabCondition(int tab)
{
    // Tab 0 selects audited vendors; any other value selects vendors awaiting audit. The leading "
    // And" lets this text follow the Where condition directly.
    return SqlFragment(tab == 0 ? QStringLiteral(" And Checked_Flag=1 ") : QStringLiteral(" And Checked_Flag=0 "));
}

SqlFragment vendorNameCondition(const QString& text, const Dialect& dialect)
{
    return core::KeywordCondition(QStringLiteral("Vendor_Name"), text, dialect);
}

bool VendorCheckStore::mayChange() const
{
    // The rights text must be exactly four characters, with '1' first and anything but '1' second.
    // For example, "1000" may change, while "1100" and "100" may not.
    return user().rights.size() == 4 && user().rights.at(0) == QLatin1Char('1') && user().rights.at(1) != QLatin1Char('1');
}

Result<core::FilterFieldTable> VendorCheckStore::filterFields(VendorCheckView view) const
{
    // If reading the levels fails, that error is returned and no fields are built.
    auto levels = core::ReadComboList(db(), QStringLiteral("SELECT Vendor_Level FROM t_Vendor_Level"), {}, 0, false);
    if (!levels)
        return levels.error();
    const QString text = QStringLiteral("STRING");
    core::FilterFieldTable fields;
    // Only the audit view offers the numeric vendor ID field; both views offer name and level.
    if (view == VendorCheckView::Audit)
        fields << core::FilterFieldRow(QStringLiteral("Vendor_ID"), QStringLiteral("供应商代号"), QStringLiteral("NUMBER"));
    fields << core::FilterFieldRow(QStringLiteral("Vendor_Name"), QStringLiteral("供应商名称"), text, {}, {},
                                   QStringLiteral("包含"));
    fields << core::FilterFieldRow(QStringLiteral("Vendor_Level"), QStringLiteral("供应商级别"), text, *levels);
    return fields;
}

Status VendorCheckStore::setChecked(const QList<qint64>& vendors, bool checked) const
{
    // Rights are checked before the selection, so a user without rights sees the rights message
    // even when nothing is selected.
    if (!mayChange())
        return StoreError::refused(QStringLiteral("您没有修改的权限!"));
    if (vendors.isEmpty())
        return StoreError::refused(QStringLiteral("请选择要设定的供应商!"));
    const QString head = checked ? QStringLiteral("设定已审核[") : QStringLiteral("设定未审核[");
    const core::MarkedChange change{
        {QStringLiteral("sms_Vendor"), QStringLiteral("Vendor_ID"), QStringLiteral("Vendor_Name")},
        QStringLiteral("Checked_Flag = ?"),
        {checked ? 1 : 0},
        QStringLiteral("VendorCheck"),
        [&](const QString& name) { return head + name + QStringLiteral("]"); },
        {}};
    return core::ChangeMarkedRows(db(), user(), change, vendors);
}

} // namespace k7::analysis
