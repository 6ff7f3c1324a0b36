/*
 * Brings the shared weekly-report types and helpers into the vendor namespace and binds the report
 * store to the vendor workspace tables.
 */
#pragma once
#include "clients/data/WeeklyReport.h"
#include "vendors/data/WorkspaceStore.h"

namespace k7::vendors {

using clients::LogoPlace;
using clients::WeekNumbering;
using clients::WeeklyLine;
using clients::WeeklyProgress;
using clients::WeeklyReportData;
using clients::weeklyDefaultStart;
using clients::weeklyTitle;
using clients::weekOfMonth;
using clients::writeWeeklyReport;

// The weekly report over the vendor tables.
class WeeklyReportStore : public clients::WeeklyReportStore {
public:
    // vendorWorkspaceTables() returns a static, so the base may keep the reference.
    WeeklyReportStore(Database& db, UserContext user)
        : clients::WeeklyReportStore(db, std::move(user), vendorWorkspaceTables()) {}
};

} // namespace k7::vendors
