#include "app/stale/StaleRows.h"

namespace k7::test::stale {

std::vector<Case> mediaCases()
{
    return {};
}

} // namespace k7::test::stale
