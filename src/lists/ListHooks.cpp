/*
 * Holds process-wide list hooks and a registry of record dialogs keyed by upper-cased program ID.
 */
#include "lists/ListHooks.h"

namespace k7::lists {

ListHooks& listHooks()
{
    static ListHooks h;
    return h;
}

namespace {
QHash<QString, RecordDialog>& dialogs()
{
    static QHash<QString, RecordDialog> d;
    return d;
}
} // namespace

void RegisterRecordDialog(const QString& programId, RecordDialog dialog)
{
    // Upper-casing makes lookups case-insensitive; an empty dialog unregisters the ID.
    if (dialog)
        dialogs().insert(programId.toUpper(), std::move(dialog));
    else
        dialogs().remove(programId.toUpper());
}

RecordDialog FindRecordDialog(const QString& programId)
{
    // An unregistered ID gives an empty function.
    return dialogs().value(programId.toUpper());
}

} // namespace k7::lists
