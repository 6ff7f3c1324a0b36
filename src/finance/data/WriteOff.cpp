/*
 * Spreads a receipt's amount over the open receivable lines of one client, checks that spread, and
 * reads and rewrites a document's lines. The free functions work on lines in memory: rest and
 * writtenOff give what is still unspread, spreadRest fills amounts in, and checkWriteOff finds the
 * first line that would be refused. WriteOffStore reads lines through load (a document's stored
 * lines) or linesFor (newly picked ones). Its save writes them back in one transaction: column
 * limits are checked first, then the header and lines are locked and rechecked, the rows replaced,
 * party and limits checked over the written rows, and the header's written-off sum recomputed.
 */
#include "finance/data/WriteOff.h"

#include "platform/database/Dialect.h"
#include "platform/store/RecordTable.h"

#include <algorithm>
#include <iterator>

namespace k7::receivables {

// Built once on first call and returned by reference; WriteOffStore keeps only a reference to it,
// so it must outlive every store.
const WriteOffKind& receiptWriteOff()
{
    // dueExpression and openCondition use the same Cost + Cost_Alter - Cost_Bad, and the picker
    // keeps only lines where that still exceeds Cost_Balance.
    static const WriteOffKind kind{
        .documentTable = QStringLiteral("fa_Client_Balance"),
        .lineTable = QStringLiteral("fa_Client_Balance_Detail"),
        .documentKey = QStringLiteral("Balance_ID"),
        .partyColumn = QStringLiteral("Client_ID"),
        .view = QStringLiteral("v_OrderPaymentDetail"),
        .sourceTable = QStringLiteral("ad_Order_Payment"),
        .dueExpression = QStringLiteral("v.Cost + v.Cost_Alter - v.Cost_Bad"),
        .shown = {{QStringLiteral("v.Order_ID"), QStringLiteral("Order_ID")},
                  {QStringLiteral("v.Payment1"), QStringLiteral("Payment1")},
                  {QStringLiteral("v.Deadline"), QStringLiteral("Deadline"), true},
                  {QStringLiteral("v.Client_Code"), QStringLiteral("Client_Code")},
                  {QStringLiteral("v.Cost_Invoice"), QStringLiteral("Cost_Invoice")},
                  {QStringLiteral("v.Remark"), QStringLiteral("Remark_Payment")}},
        .heldBy = QStringLiteral("Order_ID"),
        .order = QStringLiteral("v.Order_ID, v.Deadline"),
        .openCondition = QStringLiteral(" And v.Cost+v.Cost_Alter-v.Cost_Bad-v.Cost_Balance>0 "),
        .otherPartyMessage = QStringLiteral("所选订单客户必须一致!"),
        .spread = WriteOffKind::Spread::EveryLine,
        // Amounts of either sign are taken; what a line has received in all
        // stays between 0 and what it owes.
        .limits = {{receivableReceivedLimit(), QStringLiteral("核销金额不能大于未销金额!"),
                    QStringLiteral("移除订单后已收金额将大于应收金额,不能保存!"),
                    QStringLiteral("删除后已收金额将大于应收金额,不能删除该入帐单!")},
                   {receivableReceivedFloor(), QStringLiteral("核销后已收金额将超出应收金额范围,不能保存!"),
                    QStringLiteral("移除订单后已收金额将超出应收金额范围,不能保存!"),
                    QStringLiteral("删除后已收金额将超出应收金额范围,不能删除该入帐单!")}},
    };
    return kind;
}

// Sums every line's amount, gone lines included, so a gone line's stored amount still counts
// against the document.
Money writtenOff(const std::vector<WriteOffLine>& lines)
{
    Money sum;
    for (const WriteOffLine& l : lines)
        sum += l.amount;
    return sum;
}

// Example: a document of 100.00 with lines of 30.00 and 45.50 leaves 24.50; a negative result
// means the lines exceed the document.
Money rest(Money documentAmount, const std::vector<WriteOffLine>& lines)
{
    return (documentAmount - writtenOff(lines)).rounded(2);
}

bool spreadRest(const WriteOffKind& kind, std::vector<WriteOffLine>& lines, Money documentAmount,
                std::optional<int> only, const QString& userId, const QString& today)
{
    // The rest already subtracts every current amount, so lines given something before leave less
    // to spread.
    Money r = rest(documentAmount, lines);
    if (r <= Money())
        return false;
    const int n = static_cast<int>(lines.size());
    int first = 0, last = n - 1;
    // With `only`, just that row is visited; an index outside the lines returns true without
    // touching any line.
    if (only) {
        if (*only < 0 || *only >= n)
            return true;
        first = last = *only;
    }
    // Example (EveryLine, all amounts empty): document 100, line A open 30, line B open 100. A
    // gets 30 and the rest falls to 70; B gets 70 and the loop stops. A line whose open amount
    // equals the rest takes all of it, and the rest reaches 0, ending the loop.
    for (int i = first; i <= last && r > Money(); ++i) {
        WriteOffLine& l = lines[size_t(i)];
        // Gone lines are never given an amount or stamped.
        if (l.gone)
            continue;
        const Money open = l.open();
        // A line with nothing or less open takes that amount all the same,
        // giving the rest back what it takes below 0.
        if (kind.spread == WriteOffKind::Spread::EmptyLinesOnly && (!l.amount.isZero() || l.due <= Money()))
            continue;
        // Stamps go only on lines that take part, and before the amount is set.
        l.userId = userId;
        l.date = today;
        l.hasAmount = true;
        // A partial amount is given only when the rest is smaller than what is open, and nothing
        // is left after it, so the spread ends there.
        if (r < open) {
            l.amount = r;
            break;
        }
        l.amount = open;
        r -= open;
    }
    return true;
}

// What the store checks without the source lines: the rest.
static std::optional<WriteOffIssue> restIssue(const std::vector<WriteOffLine>& lines, Money documentAmount)
{
    // Row -1 marks the document as a whole; save turns it into an empty field name.
    if (rest(documentAmount, lines) < Money())
        return WriteOffIssue{QStringLiteral("核销余额不能小于0!"), -1};
    return std::nullopt;
}

std::optional<WriteOffIssue> checkWriteOff(const std::vector<WriteOffLine>& lines, Money documentAmount)
{
    // The rest is checked first, so a document spent beyond its amount is reported before any
    // single line.
    if (auto issue = restIssue(lines, documentAmount))
        return issue;
    // Only the first refused line is returned, by its index in `lines`, the same index save uses
    // as the field of its refusals.
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const WriteOffLine& l = lines[size_t(i)];
        // A line given nothing writes off nothing, whatever is open on it.
        if (!l.gone && !l.amount.isZero() && l.amount > l.open())
            return WriteOffIssue{QStringLiteral("核销金额不能大于未销金额!"), i};
    }
    return std::nullopt;
}

// A line whose amount, remark or date its columns cannot hold as given:
// never rounded or cut. A value the document's stored line holds unchanged
// passes.
// What passed only because the stored line holds it comes back in `kept`
// (by line), for the statement to bind as stored.
static std::optional<StoreError> lineEntriesIssue(Database& db, const WriteOffKind& kind, qint64 document,
                                                  const std::vector<WriteOffLine>& lines,
                                                  std::vector<KeptValues>* kept = nullptr)
{
    const QString amount = QStringLiteral("核销金额");
    const QString date = QStringLiteral("Balance_Date");
    // Sized to the lines up front so kept[i] exists for every line save later binds.
    if (kept)
        kept->assign(lines.size(), {});
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const WriteOffLine& l = lines[size_t(i)];
        // The stored row is looked up by this document's key and the line ID together, so the same
        // line stored under another document never lets a value pass.
        StoredOnce stored(db, kind.lineTable, {QStringLiteral("Cost"), kind.remark.column, date},
                          SqlFragment(QStringLiteral("%1 = ? AND ID = ?").arg(kind.documentKey), {document, l.id}));
        QString why = refusalOf(Amount(), QVariant::fromValue(l.amount), amount);
        // An amount the Amount type accepts is still refused with more than two decimals, such as
        // 12.345.
        if (why.isEmpty() && !l.amount.hasAtMostDecimals(2))
            why = NumberReading{NumberReading::Fault::Decimals, {}}.message(amount, NumberRange::amount());
        const struct {
            QString why, column, field;
            ColumnType type;
            QVariant value;
        } checks[] = {
            {why, QStringLiteral("Cost"), QString::number(i), Amount(), QVariant::fromValue(l.amount)},
            {textTooLong(l.remark, kind.remark.width, kind.remark.field), kind.remark.column,
             QStringLiteral("%1:Remark").arg(i), RawText(kind.remark.width), l.remark},
            {refusalOf(Date(), l.date, QStringLiteral("核销日期")), date, QStringLiteral("%1:%2").arg(i).arg(date), Date(),
             l.date},
        };
        // Amount, remark and date are checked in that order; the first refusal ends the whole
        // check, so later lines are not examined.
        for (const auto& c : checks)
            if (Status s = stored.refuse(c.why, c.column, c.type, c.value, c.field); !s)
                return s.error();
        if (kept)
            (*kept)[size_t(i)] = stored.kept();
    }
    return std::nullopt;
}

Result<std::vector<WriteOffLine>> WriteOffStore::load(qint64 document) const
{
    QStringList shown;
    for (const auto& s : m_kind.shown)
        shown << s.expression + QStringLiteral(" AS ") + s.key;
    // A left join: a line whose source left the view is still the document's.
    const QString sql =
        QStringLiteral("SELECT D.ID, D.Cost AS Cost_Balance, D.Remark AS Remark_Balance, D.User_ID, D.Balance_Date, "
                       "v.ID AS Line_ID, %1 AS Cost, v.Cost_Balance - D.Cost AS Cost_Pay, %2 "
                       "FROM %3 D LEFT JOIN %4 v ON v.ID = D.ID WHERE D.%5 = ? "
                       "ORDER BY CASE WHEN v.ID IS NULL THEN 1 ELSE 0 END, %6, D.ID")
            .arg(m_kind.dueExpression, shown.join(QStringLiteral(", ")), m_kind.lineTable, m_kind.view,
                 m_kind.documentKey, m_kind.order);
    auto rs = read(sql, {document});
    if (!rs)
        return rs.error();
    std::vector<WriteOffLine> lines;
    lines.reserve(size_t(rs->size()));
    for (int r = 0; r < rs->size(); ++r) {
        WriteOffLine l;
        l.id = rs->value(r, QStringLiteral("ID")).toLongLong();
        // A line whose ID no longer appears in the view has a null Line_ID and is marked gone; the
        // query sorts such lines after all others.
        l.gone = rs->value(r, QStringLiteral("Line_ID")).isNull();
        l.due = Money::fromVariant(rs->value(r, QStringLiteral("Cost")));
        // Cost_Pay is the view's whole written-off sum less this document's own stored amount: a
        // view sum of 80.00 with 30.00 stored here gives others 50.00.
        l.others = Money::fromVariant(rs->value(r, QStringLiteral("Cost_Pay")));
        l.amount = Money::fromVariant(rs->value(r, QStringLiteral("Cost_Balance")));
        // Every loaded line counts as having an amount, so a stored 0 shows as 0 rather than
        // empty.
        l.hasAmount = true;
        l.remark = rs->text(r, QStringLiteral("Remark_Balance"));
        l.userId = rs->text(r, QStringLiteral("User_ID"));
        l.date = rs->text(r, QStringLiteral("Balance_Date"));
        for (const auto& s : m_kind.shown)
            l.shown.insert(s.key, rs->text(r, s.key));
        lines.push_back(std::move(l));
    }
    return lines;
}

Result<std::vector<WriteOffLine>> WriteOffStore::linesFor(const std::vector<qint64>& ids) const
{
    QStringList shown;
    for (const auto& s : m_kind.shown)
        shown << s.expression + QStringLiteral(" AS ") + s.key;
    QHash<qint64, WriteOffLine> found;
    // IDs go in batches of at most 500 placeholders: 1200 IDs make three queries of 500, 500 and
    // 200.
    for (size_t from = 0; from < ids.size(); from += 500) {
        const size_t n = std::min(ids.size() - from, size_t(500));
        QVariantList params;
        for (size_t i = 0; i < n; ++i)
            params << ids[from + i];
        auto rs = read(QStringLiteral("SELECT v.ID, %1 AS Cost, v.Cost_Balance AS Cost_Pay, %2 FROM %3 v WHERE v.ID IN (%4)")
                           .arg(m_kind.dueExpression, shown.join(QStringLiteral(", ")), m_kind.view,
                                QStringList(qsizetype(n), QStringLiteral("?")).join(QLatin1Char(','))),
                       params);
        if (!rs)
            return rs.error();
        for (int r = 0; r < rs->size(); ++r) {
            WriteOffLine l;
            l.id = rs->value(r, QStringLiteral("ID")).toLongLong();
            l.due = Money::fromVariant(rs->value(r, QStringLiteral("Cost")));
            // Cost_Pay here is the view's whole sum, since none of it belongs to this document
            // yet; amount stays empty and hasAmount false.
            l.others = Money::fromVariant(rs->value(r, QStringLiteral("Cost_Pay")));
            for (const auto& s : m_kind.shown)
                l.shown.insert(s.key, rs->text(r, s.key));
            found.insert(l.id, std::move(l));
        }
    }
    // The result follows the order of `ids`; an ID the view lacks is dropped, and an ID given
    // twice comes back twice.
    std::vector<WriteOffLine> lines;
    for (qint64 id : ids)
        if (found.contains(id))
            lines.push_back(found.value(id));
    return lines;
}

Status WriteOffStore::linesStillRead(const std::vector<WriteOffLine>& lines) const
{
    // Without a shown column keyed heldBy there is nothing to compare, and every line passes.
    const auto shown = std::find_if(m_kind.shown.begin(), m_kind.shown.end(),
                                    [this](const WriteOffKind::Shown& s) { return s.key == m_kind.heldBy; });
    if (shown == m_kind.shown.end())
        return ok();
    // What each line was read under; a line without it is held by its party alone.
    QHash<qint64, QString> readUnder;
    // Gone lines and lines with an empty heldBy value are skipped; a repeated ID keeps the value
    // of its last line.
    for (const WriteOffLine& l : lines)
        if (!l.gone && !l.shown.value(m_kind.heldBy).isEmpty())
            readUnder.insert(l.id, l.shown.value(m_kind.heldBy));
    const QList<qint64> ids = readUnder.keys();
    for (qsizetype from = 0; from < ids.size(); from += 500) {
        const QList<qint64> part = ids.mid(from, 500);
        QVariantList params;
        for (qint64 id : part)
            params << id;
        auto rs = read(QStringLiteral("SELECT v.ID, %1 AS Held_By FROM %2 v WHERE v.ID IN (%3)")
                           .arg(shown->expression, m_kind.view, QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                       params);
        if (!rs)
            return rs.error();
        QHash<qint64, QString> now;
        for (int r = 0; r < rs->size(); ++r)
            now.insert(rs->value(r, 0).toLongLong(), rs->text(r, 1));
        // Gone since, or its ID names another order's line now.
        for (qint64 id : part)
            if (!now.contains(id) || now.value(id) != readUnder.value(id))
                return StoreError::changed();
    }
    return ok();
}

Status WriteOffStore::save(qint64 document, const std::vector<WriteOffLine>& lines) const
{
    Database& d = db();
    DbError e;
    // Every refusal below returns before tx.commit, so nothing done in this transaction is
    // committed unless every check passes.
    Transaction tx(d, &e);
    if (!tx.started())
        return StoreError::database(e);
    // Against the document's stored lines as this transaction reads them.
    std::vector<KeptValues> kept;
    // kept[i] belongs to lines[i] and is used when the rows are built below.
    if (auto issue = lineEntriesIssue(d, m_kind, document, lines, &kept))
        return *issue;
    const QString forUpdate = d.dialect().forUpdate();
    // The header first: its amount stays as read until the commit, and a
    // second save of the same document waits here.
    Recordset header;
    if (!d.select(QStringLiteral("SELECT Cost FROM %1 WHERE %2 = ?").arg(m_kind.documentTable, m_kind.documentKey) +
                      forUpdate,
                  {document}, header, &e))
        return StoreError::database(e);
    if (header.empty())
        return StoreError::missing();
    // The rest is judged against the header's Cost as read under the lock, not against an amount
    // the caller holds.
    if (const auto issue = restIssue(lines, Money::fromVariant(header.value(0, 0))))
        return StoreError::refused(issue->message, issue->row < 0 ? QString() : QString::number(issue->row));

    // before maps each line ID to what this document stored on it; after is built the same way
    // from the new lines, summing a line ID given twice.
    auto before = storedLineAmounts(d, m_kind.lineTable, m_kind.documentKey, document);
    if (!before)
        return before.error();
    LineAmounts after;
    std::vector<qint64> held;
    for (const WriteOffLine& l : lines) {
        after[l.id] += l.amount;
        held.push_back(l.id);
    }
    // The old IDs are added too, so a line taken out of the document is locked while its limits
    // are checked.
    for (auto it = before->cbegin(); it != before->cend(); ++it)
        held.push_back(it.key());
    // The lines held before and after stay locked until the commit, in key
    // order so that two documents sharing lines cannot deadlock; the sums
    // read after the lock include whatever the document saved before us
    // committed.
    if (!lockFinanceLines(d, m_kind.sourceTable, held, &e))
        return StoreError::database(e);
    // Checked only once the lines are locked, so a line cannot change its order between this check
    // and the commit.
    if (Status s = linesStillRead(lines); !s)
        return s;

    std::vector<QVariantList> rows;
    rows.reserve(lines.size());
    // Each line as judged: what only its stored line held is written back so.
    for (size_t i = 0; i < lines.size(); ++i) {
        const WriteOffLine& l = lines[i];
        // An unread amount passed only as its row holds it.
        rows.push_back({document, l.id, kept[i].bound(QStringLiteral("Cost"), Amount(4), QVariant::fromValue(l.amount)),
                        kept[i].bound(m_kind.remark.column, RawText(m_kind.remark.width), l.remark),
                        kept[i].bound(QStringLiteral("Balance_Date"), Date(), l.date), l.userId});
    }
    // The document's lines are replaced whole: all its rows are deleted, then every given line is
    // inserted, gone lines included.
    if (!d.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_kind.lineTable, m_kind.documentKey), {document},
                &e) ||
        !d.insertRows(m_kind.lineTable,
                      {m_kind.documentKey, QStringLiteral("ID"), QStringLiteral("Cost"), QStringLiteral("Remark"),
                       QStringLiteral("Balance_Date"), QStringLiteral("User_ID")},
                      rows, &e))
        return StoreError::database(e);

    // Gives the first index of an ID in `lines`, or -1 for a line that was only among the stored
    // ones.
    const auto rowOf = [&lines](qint64 id) {
        int row = 0;
        while (row < static_cast<int>(lines.size()) && lines[size_t(row)].id != id)
            ++row;
        return row < static_cast<int>(lines.size()) ? row : -1;
    };
    Recordset other;
    // Runs after the insert, so it sees the new rows: any line whose party in the view differs
    // from the header's refuses the save, naming the first such row.
    if (!d.select(QStringLiteral("SELECT D.ID FROM %1 D INNER JOIN %2 v ON v.ID = D.ID INNER JOIN %3 B ON B.%4 = D.%4 "
                                 "WHERE D.%4 = ? AND v.%5 <> B.%5")
                      .arg(m_kind.lineTable, m_kind.view, m_kind.documentTable, m_kind.documentKey, m_kind.partyColumn),
                  {document}, other, &e))
        return StoreError::database(e);
    if (!other.empty())
        return StoreError::refused(m_kind.otherPartyMessage,
                                   QString::number(rowOf(other.value(0, QStringLiteral("ID")).toLongLong())));
    // The line's whole written-off sum, every document's amounts included.
    if (Status held = checkLineLimits(d, m_kind.limits, *before, after, false,
                                      [&rowOf](qint64 id) { return QString::number(rowOf(id)); });
        !held)
        return held.error();
    // The document's written-off sum is made of its lines: with a line's
    // amount that cannot be read (kept as stored) it stays as stored while
    // every line's amount does; made anew, it is refused naming that line.
    const auto unread = std::find_if(lines.begin(), lines.end(), [](const WriteOffLine& l) { return l.amount.isUnread(); });
    // summed is false when any line's amount is unread; then the save goes on only if no line's
    // total changed, and Cost_Balance is left as stored.
    const bool summed = unread == lines.end();
    if (!summed && after != *before)
        return StoreError::refused(unreadRefusal(QStringLiteral("核销金额")),
                                   QString::number(std::distance(lines.begin(), unread)));
    // COALESCE makes a document left with no lines hold 0 rather than NULL.
    if ((summed && !d.exec(QStringLiteral("UPDATE %1 SET Cost_Balance = COALESCE((SELECT SUM(Cost) FROM %2 WHERE %2.%3 = %1.%3), 0) "
                                          "WHERE %3 = ?")
                               .arg(m_kind.documentTable, m_kind.lineTable, m_kind.documentKey),
                           {document}, &e)) ||
        !tx.commit(&e))
        return StoreError::database(e);
    return ok();
}

} // namespace k7::receivables
