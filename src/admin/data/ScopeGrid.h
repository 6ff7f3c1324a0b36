#pragma once
#include <QString>
#include <QStringList>
#include <Qt>
#include <array>
#include <vector>

namespace k7::admin {

// The nine kinds of rows a user may be granted, in the order of the user
// dialog's grids.
enum class ScopeKind { Client, Company, Dept, User, Market, Vendor, Media, MediaType, Daypart };
inline constexpr int kScopeKinds = 9;

struct ScopeColumn {
    QString key;
    QString header;
    int twips = 0;
    bool hidden = false;
};

// What a grid shows and which table its ticks go to.
struct ScopeSpec {
    ScopeKind kind;
    QString table;      // the grant table
    QString column;     // its key column (already quoted where reserved)
    bool integerKey;    // the key column holds whole numbers
    std::vector<ScopeColumn> columns;  // after the tick column
    int keyIndex;       // which of `columns` holds the key
    int companyIndex;   // the column the branch filter compares, -1 without one
    int flagIndex;      // which show-all switch of the account hides it (0..5)
};
const ScopeSpec& Scope(ScopeKind kind);
inline ScopeKind ScopeAt(int g) { return static_cast<ScopeKind>(g); }

// The display choices of every grid, in this order.
enum class ScopeDisplay { All = 0, Ticked = 1, Unticked = 2 };
inline const QStringList kScopeDisplayItems = {QStringLiteral("全部"), QStringLiteral("已选择"),
                                                QStringLiteral("未选择")};
// The first branch choice, every company.
inline const QString kAllBranches = QStringLiteral("所有");

struct ScopeRow {
    QStringList cells;     // in the order of the grid's columns
    bool ticked = false;
    bool granted = false;  // a grant row exists, as read
    bool hidden = false;
};

// One grid's rows apart from the widget: ticks, filters and the keys a save
// writes or removes.
class ScopeList {
public:
    explicit ScopeList(ScopeKind kind = ScopeKind::Client) : m_kind(kind) {}
    ScopeKind kind() const { return m_kind; }
    const ScopeSpec& spec() const { return Scope(m_kind); }

    std::vector<ScopeRow> rows;

    QString key(int row) const { return rows[size_t(row)].cells.value(spec().keyIndex); }
    QString cell(int row, const QString& key) const;

    // Hides the rows that fail the display choice or, for a grid with a
    // branch filter, whose company differs (letter case ignored) from
    // `branch`; an empty branch or "所有" passes every row. Every row is
    // decided afresh; ticks never change.
    void filter(ScopeDisplay display, const QString& branch = QString());
    // "全部选择" / "全部清除": the visible rows only.
    void setVisibleTicks(bool ticked);
    // Every row unticked and shown, as for the next new user.
    void reset();
    // The company names of the client rows, each run of equal names once,
    // after "所有".
    QStringList branches() const;

    // What a save changes: keys to grant and keys whose grant goes.
    QStringList addedKeys() const;
    QStringList removedKeys() const;
    // After a committed save the ticks are what is stored.
    void markSaved();
    // After a save that emptied the kind's table: nothing is stored, so the
    // ticks kept in the grid are all grants to make again.
    void markCleared();

private:
    ScopeKind m_kind;
};

// A mouse press flips a tick only with the left button, over the tick
// column, on a data row (0 .. rows-1).
bool ScopeTickHit(Qt::MouseButton button, int column, int row, int rowCount);

} // namespace k7::admin
