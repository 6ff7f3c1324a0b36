/*
 * Wraps definition reading and record deletion for list windows, reporting each failure to the
 * user.
 */
#include "lists/ListDefinition.h"

#include "core/DbHelpers.h"
#include "core/StoreCalls.h"

namespace k7::lists {

LoadResult LoadDefinition(const QString& programId, ListDefinition& out, bool withFilters, QWidget* parent)
{
    // out is reset first, so a failed read leaves a default definition.
    out = ListDefinition();
    const auto read = core::Reported(
        parent, [&] { return ReadDefinition(Session::current().db(), programId, withFilters); });
    if (read) {
        out = read.value();
        return LoadResult::Loaded;
    }
    // Only a Missing error keeps the program ID; any other failure was already reported through
    // core::Reported.
    if (read.error().kind != StoreError::Kind::Missing)
        return LoadResult::Failed;
    out.programId = programId;
    return LoadResult::Missing;
}

bool DeleteListRecord(const GenericListStore& store, const QString& keyText, const QString& description,
                      QWidget* parent)
{
    const ListDefinition& d = store.definition();
    const Status removed = store.remove(Session::current().db(), keyText);
    if (!removed) {
        core::ReportWriteError(parent, d.programName, removed.error());
        return false;
    }
    // The log row is written only after the delete succeeded.
    core::WriteLog(d.programId, keyText, QStringLiteral("删除"), description, parent);
    return true;
}

} // namespace k7::lists
