#pragma once
#include "platform/database/Database.h"
#include "platform/session/UserContext.h"
#include "platform/store/RecordTable.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace k7::admin {

// "No colour of its own". The lists and other programs on the database read
// a stored 0 as no colour, so black chosen in the colour dialog is no colour
// too. Other values are red in the lowest byte, then green, then blue.
constexpr qint32 kNoColor = 0;

// One approval step. `loadedItem` is the number the step had when read
// (-1 for a step inserted since), which moves the orders standing at it.
struct FlowStep {
    Held<int> loadedItem = -1;
    QString title;
    QString remark;
    Held<int> flag = -1;  // 0 "串行", 1 "并行", -1 not chosen
    Held<qint32> color = kNoColor;
    bool lock = false, daypart = false, payment = false, booking = false;
    Held<int> deptFlag = 0, companyFlag = 0;  // set elsewhere; carried unchanged
    bool operator==(const FlowStep&) const = default;
};

// Who may handle a step: one allowed value of one of the four lists.
struct FlowParticipant {
    Held<int> item = 0;
    QString value;
    bool operator==(const FlowParticipant&) const = default;
};

enum ParticipantKind { Departments = 0, Titles = 1, Users = 2, Groups = 3 };

struct Workflow {
    std::vector<FlowStep> steps;  // by position: step i has the number i
    std::array<std::vector<FlowParticipant>, 4> participants;
    std::vector<FlowStep> asRead;  // the stored steps when loaded, for the save's re-read
};

// sys_Flow as a step is read and written: the step's number is its place
// (written by the store; read as `loadedItem`); names and remarks as typed.
const RecordTable<FlowStep>& flowStepTable();
// The participant table of a kind (sys_Flow_Dept ...); values are stored trimmed.
const RecordTable<FlowParticipant>& participantTable(ParticipantKind kind);

// Step edits that keep every participant row with its step.
// A new empty step before step k (1 <= k < size): steps k.. and their
// participants move one up. False (nothing done) before step 0 or past the end.
bool InsertStep(Workflow& flow, int k);
// Removes step k (neither the first nor the last) with its participant rows;
// later participants move one down.
bool RemoveStep(Workflow& flow, int k);

// "&H" + eight capital hexadecimal digits + "&"; empty for no colour (0).
QString ColorToHexText(qint32 color);
// The colour a cell's text names: "&H…&" hexadecimal (eight digits at most)
// or a whole number of 32 bits read whole; 0 (no colour) for empty text.
// Text that is neither is refused naming the cell's column ("状态颜色").
Result<qint32> ColorFromText(const QString& text);

class FlowStore {
public:
    enum class Problem {
        None,
        TitleEmpty,       // "流程描述不能为空!"
        FlagEmpty,        // "节点类型不能为空!"
        OrdersAtStep,     // a step removed while orders refer to it
        ChangedMeanwhile, // another user saved the workflow since it was read
        TooLong,          // a text beyond its column; its message in `error`
        Database,
    };
    struct Result {
        Problem problem = Problem::None;
        int step = -1;  // the step the problem is about (by position, or as loaded)
        DbError error;
        // TooLong: the participant kind (-1 for a step), the row in its
        // list, the column.
        int kind = -1;
        int row = -1;
        QString column;
        bool ok() const { return problem == Problem::None; }
    };

    FlowStore(Database& db, UserContext user) : m_db(db), m_user(std::move(user)) {}

    // The five tables.
    bool load(Workflow& flow, DbError* error = nullptr);
    // Whether an order stands at, is forwarded to or has handlers at step `item`.
    std::optional<bool> ordersAt(int item, DbError* error = nullptr);

    // Every step's name and node type, then every text against its column:
    // what a stored step holds unchanged (by the number it was read with),
    // or a participant value its table holds already, passes.
    Result check(const Workflow& flow);
    static QString problemText(Problem p);

    // Replaces the five tables; the orders' current and next steps and their
    // handler rows follow their steps to the new numbers; one log row. One
    // transaction, checked (check) first inside it; refused when the stored
    // steps are no longer those read.
    Result save(const Workflow& flow);

private:
    // What check() judged, which the save's statements bind.
    struct Judgement;
    Result check(const Workflow& flow, Judgement* judged);

    Database& m_db;
    UserContext m_user;
};

} // namespace k7::admin
