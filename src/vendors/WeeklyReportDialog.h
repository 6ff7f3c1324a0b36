#pragma once
#include "clients/WeeklyReportDialog.h"

namespace k7::vendors {

// frm0401_Print: the shared dialog over the vendor tables.
using clients::WeeklyReportDialog;

} // namespace k7::vendors
