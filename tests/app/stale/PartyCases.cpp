#include "app/stale/StaleRows.h"

namespace k7::test::stale {

std::vector<Case> partyCases()
{
    return {};
}

} // namespace k7::test::stale
