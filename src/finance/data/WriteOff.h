#pragma once
#include "finance/data/FinanceDocuments.h"
#include "platform/money/Money.h"
#include "platform/store/Store.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace k7::receivables {

// A document whose amount is spread over open lines of one party: a client's
// receipt over receivable lines, and in the same way a payment voucher over
// payable lines. Everything that differs between the two is named here; the
// store, the spreading rules and the grid read only this.
struct WriteOffKind {
    QString documentTable;  // header rows, amount in Cost, written-off sum in Cost_Balance
    QString lineTable;      // one row per document and line: ID, Cost, Remark, Balance_Date, User_ID
    QString documentKey;    // key column of both
    QString partyColumn;    // the party, in the header and in the view
    QString view;           // the lines with their sums (alias v)
    QString sourceTable;    // the lines' own table: its rows are locked while amounts are checked
    QString dueExpression;  // what a line is owed, over v
    // Shown beside the amounts: "expression" and the key it is read as.
    struct Shown {
        QString expression;
        QString key;
        bool date = false;  // yyyymmdd shown as yyyy-mm-dd
    };
    std::vector<Shown> shown;
    // The shown key of the record a line belongs to (its order or purchase
    // order): the save holds each line to the one it was read under.
    QString heldBy;
    QString order;          // of the loaded lines, over v
    // Condition of the line picker: the line still has something open.
    QString openCondition;
    // Refusal of a line whose party is not the document's.
    QString otherPartyMessage;
    enum class Spread {
        // Every visited line is given the rest again (its own amount counted
        // in the rest); a line with nothing or less open gets that amount
        // with the stamps, and the rest stays or grows by it.
        EveryLine,
        // Only lines without an amount and with something owed take part.
        EmptyLinesOnly,
    };
    Spread spread = Spread::EveryLine;
    // Told after a load when lines left the view (%1: how many).
    QString goneMessage = QStringLiteral("有%1条核销明细的应收款已不存在,仍保留在本单中。");
    // What the written-off sums of the lines are held to, checked by every
    // save and deletion (checkLineLimits).
    std::vector<HeldLimit> limits;
    // The lines' remark, as their table holds it.
    DocumentText remark{QStringLiteral("Remark"), 200, QStringLiteral("核销备注")};
};

// The receipt's write-off onto receivable lines.
const WriteOffKind& receiptWriteOff();

struct WriteOffLine {
    qint64 id = 0;
    Money due;          // 应付金额: what the line is owed
    Money others;       // 累计核销: what other documents wrote off on it
    Money amount;       // 本期核销
    bool hasAmount = false;  // an empty cell is saved as 0 but shown empty
    QString remark;     // 核销备注
    QString userId;     // 核销人员
    QString date;       // 核销日期, yyyymmdd
    QHash<QString, QString> shown;  // by the kind's shown keys
    // Its source line left the view: kept and saved as it is, never checked.
    bool gone = false;

    Money open() const { return due - others; }
};

Money writtenOff(const std::vector<WriteOffLine>& lines);
// Document amount less the lines' sum, to the cent.
Money rest(Money documentAmount, const std::vector<WriteOffLine>& lines);

// 单笔核销 (`only` = that row) and 自动核销 (no row): gives the rest to the
// lines in order as the kind's rule says, stamping each line given an
// amount with the user and the day. False when the rest was not above zero
// and nothing was touched.
bool spreadRest(const WriteOffKind& kind, std::vector<WriteOffLine>& lines, Money documentAmount,
                std::optional<int> only, const QString& userId, const QString& today);

// The first refused line of the save check, with its message; none when the
// lines may be saved: the rest not below 0, and each line given an amount
// not above what is open on it (an amount of either sign).
struct WriteOffIssue {
    QString message;
    int row = -1;  // -1: the document as a whole
};
std::optional<WriteOffIssue> checkWriteOff(const std::vector<WriteOffLine>& lines, Money documentAmount);

// Lines of one document, read and rewritten as a whole.
class WriteOffStore : public Store {
public:
    WriteOffStore(Database& db, UserContext user, const WriteOffKind& kind)
        : Store(db, std::move(user)), m_kind(kind) {}

    Result<std::vector<WriteOffLine>> load(qint64 document) const;
    // Rewrites the document's lines and its written-off sum in one
    // transaction. A line whose amount, remark or date its columns cannot
    // hold as given is refused first (field "<row>", "<row>:Remark" or
    // "<row>:Balance_Date"), nothing written, unless the document's stored
    // line holds that value unchanged. The lines it held and holds are
    // locked and their whole written-off sums read again after the writes,
    // so no save (of this or of two documents at once, a negative amount
    // taken out included) leaves a line beyond the kind's limits; a document
    // deleted meanwhile is Missing. A line not gone when it was read is
    // written only while its ID still names the line of the order it was
    // read under (the kind's heldBy): else Changed, nothing written.
    Status save(qint64 document, const std::vector<WriteOffLine>& lines) const;

    // Lines picked for the document, in the given order, as the view has
    // them now: what the others wrote off counts whole, nothing is given yet.
    Result<std::vector<WriteOffLine>> linesFor(const std::vector<qint64>& ids) const;

    const WriteOffKind& kind() const { return m_kind; }

private:
    // Inside the save, the lines locked: each line as it was read (heldBy).
    Status linesStillRead(const std::vector<WriteOffLine>& lines) const;

    const WriteOffKind& m_kind;
};

} // namespace k7::receivables
