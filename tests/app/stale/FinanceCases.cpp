#include "app/stale/StaleRows.h"

namespace k7::test::stale {

std::vector<Case> financeCases()
{
    return {};
}

} // namespace k7::test::stale
