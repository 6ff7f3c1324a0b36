/*
 * Builds and checks selections of finance lines. addMissing merges more lines into a selection
 * without repeating an ID, and selectionProblem tests ticked lines before a document starts from
 * them.
 */
#include "finance/data/FinanceLines.h"

#include <QSet>

namespace k7::receivables {

QList<qint64> FinanceLineSelection::ids() const
{
    QList<qint64> out;
    out.reserve(lines.size());
    for (const FinanceLine& line : lines)
        out.append(line.id);
    return out;
}

void FinanceLineSelection::addMissing(const QList<FinanceLine>& more)
{
    // Seeded with the IDs already held, so a line already present, or repeated within `more`, is
    // added once.
    QSet<qint64> held;
    for (const FinanceLine& line : lines)
        held.insert(line.id);
    for (const FinanceLine& line : more) {
        if (held.contains(line.id))
            continue;
        held.insert(line.id);
        // The party is set only on an empty selection that has none, so later lines never
        // overwrite it.
        if (partyId == 0 && lines.isEmpty()) {
            partyId = line.partyId;
            partyName = line.partyName;
        }
        lines.append(line);
    }
}

QString selectionProblem(const QList<FinanceLine>& ticked, SelectionPurpose purpose)
{
    if (ticked.isEmpty())
        return QStringLiteral("订单选择不能为空!");
    const qint64 party = ticked.first().partyId;
    for (const FinanceLine& line : ticked) {
        if (line.partyId != party)
            return QStringLiteral("所选订单客户必须一致!");
        if (!line.audited)
            return QStringLiteral("订单应收款未审核!");
        if (purpose == SelectionPurpose::Outstanding && line.costLeft.isZero())
            return QStringLiteral("订单未付金额不能为0!");
        if (purpose == SelectionPurpose::Invoice && line.notInvoiced().isZero())
            return QStringLiteral("订单未开票金额不能为0!");
    }
    return {};
}

} // namespace k7::receivables
