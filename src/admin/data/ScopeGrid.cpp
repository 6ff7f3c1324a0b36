/*
 * Holds the nine grid specifications, built once and indexed by ScopeKind, and the row bookkeeping
 * of one grant grid apart from its widget. Each ScopeRow keeps what was read (granted) beside what
 * the user ticked. filter and setVisibleTicks act on the hidden flags. addedKeys and removedKeys
 * turn the gap between ticked and granted into the keys a save inserts or deletes. After a
 * committed save, markSaved or markCleared makes granted match what is stored again.
 */
#include "admin/data/ScopeGrid.h"

#include "platform/database/Dialect.h"

namespace k7::admin {

namespace {

ScopeColumn col(const char* key, const char* header, int twips, bool hidden = false)
{
    return {QString::fromUtf8(key), QString::fromUtf8(header), twips, hidden};
}

std::array<ScopeSpec, kScopeKinds> makeSpecs()
{
    using K = ScopeKind;
    // Entries follow the ScopeKind order, since Scope indexes this array by the enum's value.
    // Client, Company, Dept and User all use show-all switch 0. Market's key is column 1 because
    // its parent market comes first.
    return {{
        {K::Client, "Security_Client", "Client_ID", true,
         {col("Client_ID", "", 2475, true), col("Company_Name", "公司名称", 2400), col("Client_Name", "客户名称", 1680)},
         0, 1, 0},
        {K::Company, "security_Company", "Company_ID", false,
         {col("Company_ID", "", 2475, true), col("Company_Name", "公司名称", 2400)}, 0, -1, 0},
        {K::Dept, "security_Dept", "Dept_ID", false,
         {col("Dept_ID", "", 2475, true), col("Company_Name", "公司名称", 2400), col("Dept_Name", "部门名称", 1680)},
         0, 1, 0},
        {K::User, "security_User", Dialect::quote(QStringLiteral("User")), false,
         {col("User_ID", "", 2475, true), col("Company_Name", "公司名称", 2400), col("Dept_Name", "部门", 1680),
          col("User_Name", "用户名称", 900)},
         0, 1, 0},
        {K::Market, "security_City", "Market_ID", false,
         {col("Parent_Market", "上级市场", 1545), col("Market_ID", "市场代号", 1785), col("Market_Name", "城市名称", 1680)},
         1, -1, 1},
        {K::Vendor, "Security_Vendor", "Vendor_ID", true,
         {col("Vendor_ID", "", 1200, true), col("Vendor_Name", "供应商名称", 1785), col("Company_Name", "所属分公司", 1680)},
         0, -1, 2},
        {K::Media, "Security_Media", "Media_ID", false,
         {col("Media_ID", "媒体代号", 1545), col("Media_Name", "媒体名称", 1785), col("Media_Type", "媒体类型", 1680)},
         0, -1, 3},
        {K::MediaType, "Security_Media_Type", "Media_Type", false,
         {col("Media_Type", "媒体类型", 1545), col("Remark", "类型说明", 1785)}, 0, -1, 4},
        {K::Daypart, "security_Daypart", "Daypart_ID", true,
         {col("Daypart_ID", "时段代号", 1545), col("Media_Name", "媒体名称", 1785), col("Program_Name", "节目/版面", 1680)},
         0, -1, 5},
    }};
}

} // namespace

const ScopeSpec& Scope(ScopeKind kind)
{
    // Built on the first call only; every later call reads the same array.
    static const std::array<ScopeSpec, kScopeKinds> specs = makeSpecs();
    return specs[size_t(kind)];
}

// Looks up the column by key, ignoring letter case; an unknown key gives an empty string. The row
// index is used as given.
QString ScopeList::cell(int row, const QString& key) const
{
    const auto& cols = spec().columns;
    for (size_t c = 0; c < cols.size(); ++c)
        if (cols[c].key.compare(key, Qt::CaseInsensitive) == 0)
            return rows[size_t(row)].cells.value(int(c));
    return QString();
}

// Example: display Ticked with branch "A" on the client grid shows a row only if it is ticked and
// its company cell equals "a" or "A". On a grid whose companyIndex is -1, the branch is ignored.
void ScopeList::filter(ScopeDisplay display, const QString& branch)
{
    const int company = spec().companyIndex;
    const bool anyBranch = company < 0 || branch.isEmpty() || branch == kAllBranches;
    for (ScopeRow& r : rows) {
        bool show = display == ScopeDisplay::All || (display == ScopeDisplay::Ticked ? r.ticked : !r.ticked);
        if (show && !anyBranch)
            show = r.cells.value(company).compare(branch, Qt::CaseInsensitive) == 0;
        r.hidden = !show;
    }
}

void ScopeList::setVisibleTicks(bool ticked)
{
    for (ScopeRow& r : rows)
        if (!r.hidden)
            r.ticked = ticked;
}

void ScopeList::reset()
{
    for (ScopeRow& r : rows) {
        r.ticked = false;
        r.granted = false;
        r.hidden = false;
    }
}

// Only neighbouring equal names are merged, so the list is distinct only when the rows arrive
// sorted by company. An empty name is skipped but still becomes the previous one: companies A,
// empty, A give "所有", A, A.
QStringList ScopeList::branches() const
{
    QStringList out{kAllBranches};
    const int company = spec().companyIndex;
    if (company < 0)
        return out;
    QString previous;
    for (const ScopeRow& r : rows) {
        const QString name = r.cells.value(company);
        if (name != previous && !name.isEmpty())
            out << name;
        previous = name;
    }
    return out;
}

QStringList ScopeList::addedKeys() const
{
    QStringList out;
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)].ticked && !rows[size_t(i)].granted)
            out << key(i);
    return out;
}

QStringList ScopeList::removedKeys() const
{
    QStringList out;
    for (int i = 0; i < int(rows.size()); ++i)
        if (!rows[size_t(i)].ticked && rows[size_t(i)].granted)
            out << key(i);
    return out;
}

void ScopeList::markSaved()
{
    for (ScopeRow& r : rows)
        r.granted = r.ticked;
}

void ScopeList::markCleared()
{
    for (ScopeRow& r : rows)
        r.granted = false;
}

// Column 0 is the tick column; the spec's columns come after it.
bool ScopeTickHit(Qt::MouseButton button, int column, int row, int rowCount)
{
    return button == Qt::LeftButton && column == 0 && row >= 0 && row < rowCount;
}

} // namespace k7::admin
