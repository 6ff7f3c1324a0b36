#pragma once
// The client and vendor classification analyses: one grouped count with two
// settings (the source table and its joins, the conditions, the default
// fields of the condition dialog and the texts).
#include "analysis/data/ConditionLists.h"
#include "analysis/data/GroupedReport.h"
#include "platform/store/Store.h"

namespace k7::analysis {

enum class ClassifyKind { Client, Vendor };

struct ClassifySettings {
    QString form;         // "frm0302"
    QString dialogForm;   // "frm0302_Filter", the schemes' program name
    QString caption;
    QString programId;
    QString from;         // source table with its joins
    QString alias;        // of the source table
    bool area = false;    // the client area condition
    QString viewDescription;  // of the "浏览" log row
    FieldCatalogue catalogue;
};

const ClassifySettings& Classification(ClassifyKind kind);

// The grouped count of `kind` under `conditions` with the fields of `fields`.
GroupedReport ClassificationReport(ClassifyKind kind, const AnalysisConditions& conditions, const FieldList& fields);

using ClassificationStore = GroupedReportStore;

} // namespace k7::analysis
