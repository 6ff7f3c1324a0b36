/*
 * Holds the client and vendor classification settings and turns a dialog's conditions into the
 * source and WHERE part of a grouped report. Both settings are built once, on first use, and
 * handed out by reference. ClassificationReport prefixes each condition column with the kind's
 * table alias and joins the set conditions with AND; conditions left empty add nothing.
 */
#include "analysis/data/Classification.h"

namespace k7::analysis {

namespace {

// Fields are hidden and have no format unless given.
FieldDef field(const char* key, const char* name, const QString& expression, bool shown = false,
               const QString& format = QString())
{
    return {QLatin1String(key), QString::fromUtf8(name), expression, shown, format};
}

ClassifySettings clientSettings()
{
    ClassifySettings s;
    s.form = QStringLiteral("frm0302");
    s.dialogForm = QStringLiteral("frm0302_Filter");
    s.caption = QStringLiteral("客户分类分析");
    s.programId = QStringLiteral("ClientAnalysis");
    s.from = QStringLiteral("crm_Client C LEFT JOIN m_Province P ON C.Province=P.Province "
                            "LEFT JOIN m_City M ON C.City=M.City");
    s.alias = QStringLiteral("C");
    s.area = true;
    s.viewDescription = QStringLiteral("查看客户分类分析报表");
    // Schemes are stored under the dialog's form name, here frm0302_Filter.
    s.catalogue.programName = s.dialogForm;
    s.catalogue.fields = {
        field("Create_Month", "登记月份", QStringLiteral("substr(C.Create_Date,1,6)"), true, QStringLiteral("####-##")),
        field("Client_Area", "客户区域", QStringLiteral("C.Client_Area")),
        field("Province_Name", "省份", QStringLiteral("P.Province_Name")),
        field("City_Name", "城市", QStringLiteral("M.City_Name")),
        field("Client_Level", "客户等级", QStringLiteral("C.Client_Level")),
        field("Client_Source", "客户来源", QStringLiteral("C.Client_Source"), true),
        field("Client_Type", "客户类型", QStringLiteral("C.Client_Type")),
        field("Client_Kind", "客户性质", QStringLiteral("C.Client_Kind")),
        field("Client_Trade", "所属行业", QStringLiteral("C.Client_Trade")),
    };
    return s;
}

// The vendor settings leave area false, so ClassificationReport never adds an area condition for
// vendors.
ClassifySettings vendorSettings()
{
    ClassifySettings s;
    s.form = QStringLiteral("frm0402");
    s.dialogForm = QStringLiteral("frm0402_Filter");
    s.caption = QStringLiteral("供应商分类分析");
    s.programId = QStringLiteral("VendorAnalysis");
    s.from = QStringLiteral("sms_Vendor V LEFT JOIN m_Province P ON V.Province=P.Province "
                            "LEFT JOIN m_City M ON V.City=M.City");
    s.alias = QStringLiteral("V");
    s.viewDescription = QStringLiteral("查看供应商分类分析报表");
    s.catalogue.programName = s.dialogForm;
    s.catalogue.fields = {
        field("Create_Month", "登记月份", QStringLiteral("substr(V.Create_Date,1,6)"), true, QStringLiteral("####-##")),
        field("Province_Name", "省份", QStringLiteral("P.Province_Name")),
        field("City_Name", "城市", QStringLiteral("M.City_Name")),
        field("Vendor_Level", "供应商等级", QStringLiteral("V.Vendor_Level")),
        field("Vendor_Source", "供应商来源", QStringLiteral("V.Vendor_Source"), true),
        field("Vendor_Type", "供应商类型", QStringLiteral("V.Vendor_Type")),
    };
    return s;
}

} // namespace

const ClassifySettings& Classification(ClassifyKind kind)
{
    // Function-local statics are built once, on the first call, and later calls return the same
    // objects.
    static const ClassifySettings client = clientSettings();
    static const ClassifySettings vendor = vendorSettings();
    // Any kind but Client gets the vendor settings.
    return kind == ClassifyKind::Client ? client : vendor;
}

GroupedReport ClassificationReport(ClassifyKind kind, const AnalysisConditions& c, const FieldList& fields)
{
    const ClassifySettings& s = Classification(kind);
    // "C." for clients and "V." for vendors, matching the alias in from.
    const QString a = s.alias + QLatin1Char('.');
    SqlFragment where;
    // Each condition carries one parameter and joins the earlier ones with AND.
    const auto add = [&](const QString& text, const QVariant& value) {
        where = where.andWith(SqlFragment(text, {value}));
    };
    // Registration dates are "yyyymmdd" texts.
    if (c.from)
        add(a + QStringLiteral("Create_Date>=?"), c.from->toString(QStringLiteral("yyyyMMdd")));
    if (c.to)
        add(a + QStringLiteral("Create_Date<=?"), c.to->toString(QStringLiteral("yyyyMMdd")));
    // The area condition is used only when the settings allow it and an area is chosen.
    if (s.area && !c.area.isEmpty())
        add(a + QStringLiteral("Client_Area=?"), c.area);
    if (c.province)
        add(a + QStringLiteral("Province=?"), *c.province);
    if (c.city)
        add(a + QStringLiteral("City=?"), *c.city);
    // The owner condition compares the record's Create_User.
    if (!c.ownerId.isEmpty())
        add(a + QStringLiteral("Create_User=?"), c.ownerId);
    // With no condition set, where stays empty.
    GroupedReport r;
    r.from = s.from;
    r.where = where;
    r.fields = fields;
    return r;
}

} // namespace k7::analysis
