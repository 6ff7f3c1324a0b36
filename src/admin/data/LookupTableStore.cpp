/*
 * Builds the unfiltered catalogue select and a Kind condition, with the kind bound as a parameter.
 */
#include "admin/data/LookupTableStore.h"

namespace k7::admin {

SqlFragment LookupTableStore::listSelect()
{
    return SqlFragment(QStringLiteral("Select * From sys_T_Table"));
}

SqlFragment LookupTableStore::kindCondition(int kind)
{
    return SqlFragment(QStringLiteral("Where Kind=? "), {kind});
}

} // namespace k7::admin
