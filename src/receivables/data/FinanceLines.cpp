/*
 * Holds a selection of finance lines kept unique by id. `ids()` lists them in order, and
 * `addMissing` appends only unseen lines.
 */
#include "receivables/data/FinanceLines.h"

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
    // Ids seen are tracked, so duplicates within `more` are also added once.
    QSet<qint64> held;
    for (const FinanceLine& line : lines)
        held.insert(line.id);
    for (const FinanceLine& line : more) {
        if (held.contains(line.id))
            continue;
        held.insert(line.id);
        // The party comes from the first line added to an empty selection that has no party yet.
        if (partyId == 0 && lines.isEmpty()) {
            partyId = line.partyId;
            partyName = line.partyName;
        }
        lines.append(line);
    }
}

} // namespace k7::receivables
