/*
 * Holds the one installed FollowUpEditors pointer in a file-local global, read and replaced
 * without ownership.
 */
#include "finance/FollowUpEditors.h"

namespace k7::receivables {

namespace {
FollowUpEditors* g_followUpEditors = nullptr;
}

FollowUpEditors* followUpEditors()
{
    return g_followUpEditors;
}

void setFollowUpEditors(FollowUpEditors* editors)
{
    g_followUpEditors = editors;
}

} // namespace k7::receivables
