#include "app/stale/StaleRows.h"

namespace k7::test::stale {

std::vector<Case> purchaseCases()
{
    return {};
}

} // namespace k7::test::stale
