#pragma once
// The queries of the finance document lists: one shape for every kind.
#include "core/FilterFields.h"
#include "platform/database/SqlFragment.h"
#include "platform/session/UserContext.h"
#include "finance/data/FinanceDocuments.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace k7::receivables {

// "Select P.<number>, P.<date>, ... From <table> P Inner Join crm_Client C ..."
SqlFragment financeListSelect(const DocumentKind& kind);
// The user's client scope as the list's starting condition ("Where P.Client_ID
// IN (...) "), empty for a user who sees every client.
SqlFragment financeListCondition(const UserContext& user);
// ORDER BY expression of every list column key.
QHash<QString, QString> financeListOrderBy(const DocumentKind& kind);
// A list's order keys: each of `own` sorts by itself behind `prefix` (the
// document's alias), each of `other` by the expression paired with it.
QHash<QString, QString> listOrderBy(const QString& prefix, const QStringList& own,
                                    const QList<std::pair<QString, QString>>& other);
// The filter dialog's rows of the kind.
core::FilterFieldTable financeFilterFields(const DocumentKind& kind);

} // namespace k7::receivables
