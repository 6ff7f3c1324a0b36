#pragma once
#include "platform/store/Store.h"

namespace k7::core {

// Today's date, week-day letters, name lengths, system options and workflow
// steps into the session; starts the message timer when checks are on.
// A table that cannot be read leaves its part as it was and the rest is
// still loaded; the first failure comes back unshown.
Status LoadSystemSettings();

} // namespace k7::core
