/*
 * Keeps the field schemes of the analysis condition dialogs. A FieldCatalogue lists the fields a
 * report may use; a FieldList holds the fields of one scheme with their shown flag, sort place and
 * direction; FieldSchemeStore reads and writes schemes in re_Filter. A FieldList comes from the
 * catalogue's defaults or from stored rows matched against the catalogue. It is edited through
 * setShown, setPlace, setKind and the moves, then turned back into rows for saving. After every
 * change, the sort places of sorted rows stay 1..n with no gaps.
 */
#include "analysis/data/FieldSchemes.h"

#include "core/FieldSchemeWrite.h"
#include "platform/database/Dialect.h"
#include "platform/database/KeyAllocator.h"

#include <algorithm>

namespace k7::analysis {

const QString kAscending = QStringLiteral("升序");
const QString kUnsorted = QStringLiteral("未排序");
const QString kDefaultSchemeName = QStringLiteral("系统缺省方案");

// Keys match without regard to case; the first match wins, and none gives nullptr.
const FieldDef* FieldCatalogue::find(const QString& key) const
{
    for (const FieldDef& f : fields)
        if (f.key.compare(key, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

FieldList::FieldList(const FieldCatalogue& catalogue)
{
    for (const FieldDef& f : catalogue.fields)
        m_rows.push_back({f.key, f.name, f.expression, f.shown, 0, QString(), f.format});
}

// Stored places may have gaps or repeats, so they are renumbered at once.
FieldList::FieldList(std::vector<SchemeField> rows) : m_rows(std::move(rows))
{
    renumber();
}

// Example: places 3, 0, 3, 7 become 1, 0, 2, 3; a stable sort keeps equal places in row order, and
// negatives become 0.
void FieldList::renumber()
{
    std::vector<SchemeField*> sorting;
    for (SchemeField& f : m_rows)
        if (f.place > 0)
            sorting.push_back(&f);
        else
            f.place = 0;
    std::stable_sort(sorting.begin(), sorting.end(),
                     [](const SchemeField* a, const SchemeField* b) { return a->place < b->place; });
    int n = 0;
    for (SchemeField* f : sorting)
        f->place = ++n;
}

// With three sorted rows the next place is 4.
int FieldList::nextSortNumber() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const SchemeField& f) { return f.place > 0; })) + 1;
}

std::vector<const SchemeField*> FieldList::sortingRows() const
{
    std::vector<const SchemeField*> out;
    for (const SchemeField& f : m_rows)
        if (f.place > 0)
            out.push_back(&f);
    std::stable_sort(out.begin(), out.end(),
                     [](const SchemeField* a, const SchemeField* b) { return a->place < b->place; });
    return out;
}

// The ascending kind uses the bare expression and any other kind adds " Desc", e.g.
// "substr(C.Create_Date,1,6),C.Client_Source Desc".
QString FieldList::sortList() const
{
    QStringList parts;
    for (const SchemeField* f : sortingRows())
        parts << (f->kind == kAscending ? f->expression : f->expression + QStringLiteral(" Desc"));
    return parts.join(QLatin1Char(','));
}

// With two sorted rows, a sorted row is offered 1, 2 and an unsorted one 1, 2, 3; 未排序 always comes
// last.
QStringList FieldList::placeChoices(int row) const
{
    const int m = at(row).place > 0 ? nextSortNumber() - 1 : nextSortNumber();
    QStringList out;
    for (int i = 1; i <= m; ++i)
        out << QString::number(i);
    out << kUnsorted;
    return out;
}

bool FieldList::setShown(int row, bool on)
{
    SchemeField& f = m_rows.at(size_t(row));
    if (on) {
        f.shown = true;
        return true;
    }
    // The last shown field cannot be hidden; false tells the caller that nothing changed.
    const bool another = std::any_of(m_rows.begin(), m_rows.end(),
                                     [&](const SchemeField& o) { return &o != &f && o.shown; });
    if (!another)
        return false;
    f.shown = false;
    // A hidden field also loses its sort, and the rows after it close up.
    f.place = 0;
    f.kind.clear();
    renumber();
    return true;
}

void FieldList::setPlace(int row, int v)
{
    SchemeField& f = m_rows.at(size_t(row));
    const int o = f.place;
    // A place of zero or less unsorts the row.
    if (v <= 0) {
        f.place = 0;
        f.kind.clear();
        renumber();
        return;
    }
    if (f.kind.isEmpty())
        f.kind = kAscending;
    for (SchemeField& other : m_rows) {
        if (&other == &f || other.place == 0)
            continue;
        // A newly sorted row pushes places v and above up one; e.g. with others at 1, 2, 3,
        // placing at 2 makes them 1, 3, 4.
        if (o == 0) {
            if (other.place >= v)
                ++other.place;
        } else if (o >= v) {
            if (other.place >= v && other.place <= o - 1)
                ++other.place;
        } else if (other.place >= o + 1 && other.place <= v) {
            --other.place;
        }
    }
    f.place = v;
    // A place past the end is pulled back, e.g. 9 among two others becomes 3.
    renumber();
}

void FieldList::setKind(int row, const QString& kind)
{
    SchemeField& f = m_rows.at(size_t(row));
    f.kind = kind;
    // Choosing 未排序 clears both the kind and the place; any other kind keeps the current place,
    // even 0.
    if (kind == kUnsorted) {
        f.kind.clear();
        f.place = 0;
    }
    renumber();
}

bool FieldList::moveUp(int row)
{
    if (row <= 0 || row >= size())
        return false;
    // Only row order changes; the sort places move with their rows.
    std::swap(m_rows[size_t(row)], m_rows[size_t(row - 1)]);
    return true;
}

bool FieldList::moveDown(int row)
{
    if (row < 0 || row >= size() - 1)
        return false;
    std::swap(m_rows[size_t(row)], m_rows[size_t(row + 1)]);
    return true;
}

std::vector<core::FieldSchemeRow> FieldList::toSchemeRows() const
{
    std::vector<core::FieldSchemeRow> out;
    for (const SchemeField& f : m_rows) {
        core::FieldSchemeRow r;
        r.fieldId = f.expression;
        r.name = f.name;
        r.key = f.key;
        // Unsorted rows store an empty order id, and shown rows store flag 1.
        r.orderId = f.place > 0 ? QString::number(f.place) : QString();
        r.orderKind = f.kind;
        r.flag = f.shown ? 1 : 0;
        r.format = f.format;
        out.push_back(r);
    }
    return out;
}

MatchedScheme MatchScheme(const FieldCatalogue& catalogue, const std::vector<core::FieldSchemeRow>& rows)
{
    std::vector<SchemeField> fields;
    QStringList dropped;
    for (const core::FieldSchemeRow& r : rows) {
        // Rows whose key is no longer in the catalogue are left out and named in dropped.
        const FieldDef* def = catalogue.find(r.key);
        if (!def) {
            dropped << r.key;
            continue;
        }
        // The stored expression is never used: the key's own expression is.
        // Any flag but 0 shows the field, one that cannot be read too.
        fields.push_back({def->key, r.name, def->expression, r.flag != Held<int>(0), r.orderId.trimmed().toInt(), r.orderKind,
                          r.format});
    }
    return {FieldList(std::move(fields)), dropped};
}

Result<std::vector<SchemeEntry>> FieldSchemeStore::schemes(const QString& program) const
{
    // Lists shared schemes (empty User_ID) and the user's own, oldest ID first.
    const auto rs = read(QStringLiteral("SELECT ID, Filter_Name FROM re_Filter WHERE Program_Name=? "
                                        "AND (User_ID='' OR User_ID=?) ORDER BY ID"),
                         {program, user().userId});
    if (!rs)
        return rs.error();
    std::vector<SchemeEntry> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->value(i, 0).toInt(), rs->text(i, 1)});
    return out;
}

Result<std::vector<SchemeEntry>> FieldSchemeStore::schemesOrDefault(const QString& program,
                                                                    const FieldList& defaults) const
{
    auto list = schemes(program);
    // A failed read or an existing scheme is returned as it is.
    if (!list || !list->empty())
        return list;
    // Two first openings at once make one default: the check runs again
    // under the lock that the new scheme's key is taken under.
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    const QString lock = db().dialect().transactionLock();
    // The lock statement runs only when the dialect gives one.
    if (!lock.isEmpty() && !db().exec(lock, {KeyAllocator::lockKey(QStringLiteral("re_Filter"))}, &e))
        return StoreError::database(e);
    list = schemes(program);
    if (!list)
        return list;
    // The default is written only if no other opening wrote one while this one waited for the
    // lock.
    if (list->empty()) {
        const Result<int> saved =
            core::WriteFieldScheme(db(), 0, program, kDefaultSchemeName, QString(), defaults.toSchemeRows());
        if (!saved)
            return saved.error();
    }
    if (!tx.commit(&e))
        return StoreError::database(e);
    // Read again so the caller gets the new default with its ID.
    return schemes(program);
}

Result<std::vector<core::FieldSchemeRow>> FieldSchemeStore::fields(int schemeId) const
{
    // Rows come in their stored order; the dialect quotes the Row column name.
    const SqlFragment q = core::fieldSchemeRowTable().select({QStringLiteral("ID=?"), {schemeId}})
        + (QStringLiteral(" ORDER BY ") + Dialect::quote(QStringLiteral("Row")));
    const auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    return core::fieldSchemeRowTable().readAll(*rs);
}

Result<int> FieldSchemeStore::save(int schemeId, const QString& program, const QString& name, const QString& owner,
                                   const FieldList& fields) const
{
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // schemesOrDefault passes 0 for the new default scheme; the header and rows are written in one
    // transaction.
    const Result<int> id = core::WriteFieldScheme(db(), schemeId, program, name, owner, fields.toSchemeRows());
    if (!id)
        return id;
    if (!tx.commit(&e))
        return StoreError::database(e);
    return id;
}

} // namespace k7::analysis
