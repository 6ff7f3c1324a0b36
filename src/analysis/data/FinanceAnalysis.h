#pragma once
// The receivables and payables analyses: the outstanding money of audited
// lines summed over the fields of a scheme, under the condition dialog's
// conditions and the user's scope. Each analysis gives its field list and
// builds its grouped report; the frame's store runs it.
#include "analysis/data/ConditionLists.h"
#include "analysis/data/GroupedReport.h"

namespace k7 {
struct UserContext;
}

namespace k7::analysis {

// The fields of the receivables condition dialog (program "frm0607_Filter").
const FieldCatalogue& ReceivableFields();
// Audited receivable lines with money outstanding, of the clients granted to
// the user directly (all for a user who sees every client).
GroupedReport ReceivableAnalysisReport(const UserContext& user, const AnalysisConditions& conditions,
                                       const FieldList& fields);

// The fields of the payables condition dialog (program "frm0610_Filter").
const FieldCatalogue& PayableFields();
// Audited payable lines with money unpaid, of the markets the user sees
// (through the order a purchase belongs to) unless the user sees all.
GroupedReport PayableAnalysisReport(const UserContext& user, const AnalysisConditions& conditions,
                                    const FieldList& fields);

// What both build on: `amount` summed as "Cost" (shown as `name`) over the
// audited lines of `from` (the view as "v") where it is above 0, within the
// conditions' due dates and under `more`.
GroupedReport OpenMoneyReport(const QString& from, const QString& amount, const QString& name, const SqlFragment& more,
                              const AnalysisConditions& conditions, const FieldList& fields);

} // namespace k7::analysis
