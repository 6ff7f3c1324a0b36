#include "analysis/data/ConditionLists.h"

namespace k7::analysis {

namespace {

Result<std::vector<CodeName>> codeNames(const Result<Recordset>& rs)
{
    if (!rs)
        return rs.error();
    std::vector<CodeName> out;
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
    return codeNames(read(QStringLiteral("SELECT City, City_Name FROM m_City WHERE Province=?"), {province}));
}

Result<QStringList> ConditionListStore::clientAreas() const
{
    return readColumn(QStringLiteral("SELECT Client_Area FROM t_Client_Area"));
}

} // namespace k7::analysis
