#pragma once
// The field chooser without widgets: the fields a condition dialog offers,
// the field list the user edits (shown flags, sort places and kinds, row
// order) and the saved field schemes of re_Filter / re_Filter_Detail.
//
// A scheme names each field by its key; the SQL expression of a key comes
// from the dialog's catalogue here, so nothing stored is ever run as SQL.
#include "core/FilterFields.h"
#include "platform/store/Store.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace k7::analysis {

// One field a dialog offers.
struct FieldDef {
    QString key;         // alias in the query, key of the report column
    QString name;        // caption of the report column
    QString expression;  // the program's own SQL text
    bool shown = false;  // ticked in the default list
    QString format;      // display pattern, "#" a digit; empty for none
};

// The fields of one condition dialog, in their default order.
struct FieldCatalogue {
    QString programName;  // Program_Name of the dialog's schemes, e.g. "frm0302_Filter"
    std::vector<FieldDef> fields;
    // The sort kind is chosen from "未排序|升序|降序" instead of typed.
    bool kindDropDown = false;
    const FieldDef* find(const QString& key) const;
};

// A row of the field grid.
struct SchemeField {
    QString key, name, expression;
    bool shown = false;
    int place = 0;     // place in the sort list, 0 when the field does not sort
    QString kind;      // "升序" ascending, any other text descending
    QString format;
    bool operator==(const SchemeField&) const = default;
};

extern const QString kAscending;   // "升序"
extern const QString kUnsorted;    // "未排序"

// The field grid's rows and the rules of their edits. Every edit of a sort
// place or kind renumbers the places 1..n without gaps.
class FieldList {
public:
    FieldList() = default;
    explicit FieldList(const FieldCatalogue& catalogue);  // the default list
    explicit FieldList(std::vector<SchemeField> rows);

    const std::vector<SchemeField>& rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    const SchemeField& at(int row) const { return m_rows.at(size_t(row)); }

    // Renumbers the sort places 1..n in their order (the first row wins
    // among equal places).
    void renumber();
    int nextSortNumber() const;
    // "expr, expr Desc, ..." of the sorting rows in place order; empty for none.
    QString sortList() const;
    // The rows that sort, in place order.
    std::vector<const SchemeField*> sortingRows() const;
    // The places a row's drop-down offers: 1..m and "未排序".
    QStringList placeChoices(int row) const;

    // A tick; false when unticking the last shown field, which is refused.
    // Unticking clears the row's place and kind.
    bool setShown(int row, bool on);
    // A place chosen for a shown row (0 or "未排序": no sort); the other
    // sorting rows keep their order around it.
    void setPlace(int row, int place);
    // A kind typed or chosen; "未排序" takes the field out of the sort list.
    void setKind(int row, const QString& kind);
    // False (and no change) for the first row up or the last row down.
    bool moveUp(int row);
    bool moveDown(int row);

    std::vector<core::FieldSchemeRow> toSchemeRows() const;

private:
    std::vector<SchemeField> m_rows;
};

// A stored scheme's rows matched to the catalogue: the known keys take the
// catalogue's expression, the unknown ones are dropped and named.
struct MatchedScheme {
    FieldList fields;
    QStringList droppedKeys;
};
MatchedScheme MatchScheme(const FieldCatalogue& catalogue, const std::vector<core::FieldSchemeRow>& rows);

struct SchemeEntry {
    int id = 0;
    QString name;
    bool operator==(const SchemeEntry&) const = default;
};

extern const QString kDefaultSchemeName;  // "系统缺省方案"

class FieldSchemeStore : public Store {
public:
    using Store::Store;
    // The public schemes and the user's own of `program`, by ID.
    Result<std::vector<SchemeEntry>> schemes(const QString& program) const;
    // As schemes(); when none is offered, `defaults` is stored first as
    // the public scheme "系统缺省方案".
    Result<std::vector<SchemeEntry>> schemesOrDefault(const QString& program, const FieldList& defaults) const;
    // The stored rows of a scheme, in Row order.
    Result<std::vector<core::FieldSchemeRow>> fields(int schemeId) const;
    // Id 0 stores a new scheme of `owner` ("" public), another id replaces
    // that scheme's rows; gives the scheme's ID.
    Result<int> save(int schemeId, const QString& program, const QString& name, const QString& owner,
                     const FieldList& fields) const;
};

} // namespace k7::analysis
