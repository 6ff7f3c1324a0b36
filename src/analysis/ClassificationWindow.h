#pragma once
// The client (frm0302) and vendor (frm0402) classification analyses: one
// window with two settings. The condition dialog carries the field chooser;
// each run counts the records grouped by the shown fields.
#include "analysis/AnalysisWindow.h"
#include "analysis/ConditionDialog.h"
#include "analysis/data/Classification.h"

#include <QPointer>

namespace k7::analysis {

class FieldChooser;

class ClassifyDialog : public ConditionDialog {
    Q_OBJECT
public:
    ClassifyDialog(ClassifyKind kind, QWidget* parent);
    FieldChooser* chooser() const { return m_chooser; }

protected:
    void loadExtras() override;

private:
    FieldChooser* m_chooser;
};

class ClassificationWindow : public AnalysisWindow {
    Q_OBJECT
public:
    ClassificationWindow(ClassifyKind kind, QWidget* parent = nullptr);

    ClassifyKind kind() const { return m_kind; }
    // The dialog, made (not loaded) on demand; the window's query reads it.
    ClassifyDialog* dialog();
    // Nothing before the dialog was first shown; otherwise counts with its
    // entries, fills the grid, logs "浏览" and sets the toolbar.
    void runReport();

protected:
    void askConditions() override;
    void runCommand(core::ToolbarKey key) override;
    bool fillRows() override;
    void closed() override;

private:
    void setReportColumns(const std::vector<ReportColumn>& columns);

    ClassifyKind m_kind;
    QPointer<ClassifyDialog> m_dialog;
    bool m_dialogShown = false;
};

} // namespace k7::analysis
