#pragma once
// The client (frm0302) and vendor (frm0402) classification analyses: the
// grouped analysis counting the records per shown field, with two settings.
#include "analysis/GroupedAnalysisWindow.h"
#include "analysis/data/Classification.h"

namespace k7::analysis {

using ClassifyDialog = SchemeConditionDialog;

class ClassificationWindow : public GroupedAnalysisWindow {
    Q_OBJECT
public:
    ClassificationWindow(ClassifyKind kind, QWidget* parent = nullptr);

    ClassifyKind kind() const { return m_kind; }

private:
    ClassifyKind m_kind;
};

} // namespace k7::analysis
