#include "app/stale/StaleRows.h"

namespace k7::test::stale {

std::vector<Case> airingCases()
{
    return {};
}

} // namespace k7::test::stale
