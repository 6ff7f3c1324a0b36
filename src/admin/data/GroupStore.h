#pragma once
#include "platform/database/SqlFragment.h"
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QString>
#include <array>
#include <vector>

namespace k7::admin {

struct GroupValues {
    QString groupId, groupName, remark;
    bool active = true;
};

// sys_Group as a group is read and written; texts are stored as typed.
const RecordTable<GroupValues>& groupTable();

// The four rights of a program in the order of the rights string.
enum class Right { Change = 0, Read = 1, Print = 2, Lock = 3 };
inline constexpr int kRights = 4;

struct ProgramRights {
    QString programId, programName;
    QString include;               // which rights apply: "1" at the right's position
    std::array<int, kRights> value{};  // a non-zero number is ticked
    bool operator==(const ProgramRights&) const = default;
};

// The rights grid apart from the widget.
class RightsTable {
public:
    std::vector<ProgramRights> rows;

    static bool Included(const QString& include, Right right);
    bool editable(int row, Right right) const { return Included(rows[size_t(row)].include, right); }
    bool ticked(int row, Right right) const { return rows[size_t(row)].value[size_t(right)] != 0; }
    // A user's edit of an included cell: ticking Change clears Read and the
    // other way round; clearing changes nothing else. False when refused.
    bool edit(int row, Right right, bool tick);
    // "选择当前列": Change clears the whole Read column first (and Read the
    // Change column), then every included cell of the column is ticked.
    void selectColumn(Right right);
    // "清除当前列": the whole column, included or not.
    void clearColumn(Right right);
    // "1"/"0" in the order Change, Read, Print, Lock.
    QString rightsString(int row) const;
};

class GroupStore : public Store {
public:
    enum class Loaded { Row, Missing, Failed };
    enum class Problem {
        None, EmptyId, EmptyName, IdExists, RightsUnread, ReadFailed,
        TooLong,  // a text beyond its column: groupTable().check tells which
    };

    using Store::Store;

    // The group list's rows, and the pick list of group keys its filter offers.
    static SqlFragment listSelect();
    static QString keyHelp();

    Loaded load(const QString& groupId, GroupValues& out, DbError* error = nullptr);
    // Every program of the catalogue in its order with the group's rights
    // (none for a new group or a program added since).
    bool loadRights(const QString& groupId, RightsTable& rights, DbError* error = nullptr);
    bool logView(const QString& groupId, const QString& groupName, DbError* error = nullptr);

    // `rightsRead` false: the rights could not be read, so a save would
    // wipe them; the save is refused.
    Problem check(const GroupValues& values, bool isNew, bool rightsRead, DbError* error = nullptr);
    static QString problemText(Problem p);
    // Refuses a text its column cannot hold, naming the field and its
    // column; a value the stored group holds unchanged passes.
    Status checkColumns(const GroupValues& values, bool isNew) const;

    // Validates (check), then in one transaction checks the columns' widths
    // (TooLong with its text in `error`; ReadFailed when the stored group
    // could not be read), inserts or updates the group row and writes every
    // program's rights (updated in place, added where missing) with the log
    // row. An existing group gone meanwhile is refused.
    bool save(const GroupValues& values, const RightsTable& rights, bool isNew, bool rightsRead, Problem* problem,
              DbError* error = nullptr);

    // Deletes the group with its rights in one transaction, with the "删除"
    // log row; refused while users belong to it.
    bool remove(const QString& groupId, const QString& groupName, DbError* error = nullptr);
    // The same rows inside the caller's transaction, without the log row.
    static bool DeleteGroupRows(Database& db, const QString& groupId, DbError* error);

    static constexpr int kBatchRows = 50;
};

inline const QString kGroupInUseText = QStringLiteral("该记录已被使用,不能删除!");

} // namespace k7::admin
