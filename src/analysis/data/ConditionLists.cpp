/*
 * Reads the lists that the analysis condition dialogs offer from their lookup tables. Each reader
 * passes a failed read's error through unchanged and otherwise maps the rows in the database's
 * order.
 */
#include "analysis/data/ConditionLists.h"

namespace k7::analysis {

namespace {

// The first column becomes the integer code and the second the shown name.
Result<std::vector<CodeName>> codeNames(const Result<Recordset>& rs)
{
    if (!rs)
        return rs.error();
    std::vector<CodeName> out;
    // Reserved once from the row count, so the loop never reallocates.
    out.reserve(size_t(rs->size()));
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->value(i, 0).toInt(), rs->text(i, 1)});
    return out;
}

} // namespace

Result<std::vector<CodeName>> ConditionListStore::provinces() const
{
    return codeNames(read(QStringLiteral("SELECT Province, Province_Name FROM m_Province")));
}

Result<std::vector<CodeName>> ConditionListStore::cities(int province) const
{
    // The province is bound as a parameter, not written into the text.
    return codeNames(read(QStringLiteral("SELECT City, City_Name FROM m_City WHERE Province=?"), {province}));
}

Result<QStringList> ConditionListStore::clientAreas() const
{
    return readColumn(QStringLiteral("SELECT Client_Area FROM t_Client_Area"));
}

Result<std::vector<ListEntry>> ConditionListStore::entries(ConditionList list) const
{
    // The company list holds company codes, which the lines carry, with their names.
    if (list == ConditionList::Company) {
        // Company codes stay text, unlike province and city codes.
        const auto rs = read(QStringLiteral("SELECT Company_ID, Company_Name FROM m_Company"));
        if (!rs)
            return rs.error();
        std::vector<ListEntry> out;
        for (int i = 0; i < rs->size(); ++i)
            out.push_back({rs->text(i, 0), rs->text(i, 0) + QLatin1Char(' ') + rs->text(i, 1)});
        return out;
    }
    // For the other lists, each maps to one single-column table.
    const char* sql = "";
    switch (list) {
    case ConditionList::ClientLevel: sql = "SELECT Client_Level FROM t_Client_Level"; break;
    case ConditionList::ClientType: sql = "SELECT Client_Type FROM t_Client_Type"; break;
    case ConditionList::ClientTrade: sql = "SELECT Client_Trade FROM t_Client_Trade"; break;
    case ConditionList::ClientKind: sql = "SELECT Client_Kind FROM t_Client_Kind"; break;
    case ConditionList::ClientSource: sql = "SELECT Client_Source FROM t_Client_Source"; break;
    case ConditionList::VendorPayment: sql = "SELECT Payment1 FROM t_Vendor_Payment1"; break;
    // The company list returned above; the case keeps the switch complete.
    case ConditionList::Company: break;
    }
    const auto values = readColumn(QLatin1String(sql));
    if (!values)
        return values.error();
    std::vector<ListEntry> out;
    for (const QString& v : *values)
        out.push_back({v, v});
    return out;
}

} // namespace k7::analysis
