#pragma once
// The grouped analyses on the frame: a condition dialog that carries the
// field chooser, one grouped statement per run (a count or a sum over the
// shown fields), a "浏览" log row after each run. An analysis gives its
// dialog layout, its field list, the columns before the first run and the
// builder of its report.
#include "analysis/AnalysisWindow.h"
#include "analysis/ConditionDialog.h"
#include "analysis/data/GroupedReport.h"
#include "platform/grid/GridModel.h"

#include <QPointer>
#include <functional>

namespace k7 {
struct UserContext;
}

namespace k7::analysis {

class FieldChooser;

struct GroupedAnalysisSpec {
    QString form;  // a row of FrameTable()
    ConditionLayout layout;
    FieldCatalogue catalogue;
    QString viewDescription;  // of the "浏览" log row
    std::vector<grid::Column> firstColumns;  // the layout before the first run
    std::function<GroupedReport(const UserContext&, const AnalysisConditions&, const FieldList&)> report;
};

// A column of an analysis grid: a field (1500 twips, left) or the aggregate
// (1000 twips, right, with its picture).
grid::Column AnalysisColumn(const QString& key, const QString& name, bool aggregate, const QString& format = QString(),
                            int twips = 0, bool hidden = false);

class SchemeConditionDialog : public ConditionDialog {
    Q_OBJECT
public:
    SchemeConditionDialog(const ConditionLayout& layout, const FieldCatalogue& catalogue, QWidget* parent);
    FieldChooser* chooser() const { return m_chooser; }

protected:
    void loadExtras() override;

private:
    FieldChooser* m_chooser;
};

class GroupedAnalysisWindow : public AnalysisWindow {
    Q_OBJECT
public:
    explicit GroupedAnalysisWindow(GroupedAnalysisSpec spec, QWidget* parent = nullptr);

    // The dialog, made (not loaded) on demand; the window's query reads it.
    SchemeConditionDialog* dialog();
    // Nothing before the dialog was first shown; otherwise runs the report
    // with its entries, fills the grid, logs "浏览" and sets the toolbar.
    void runReport();
    // The report of the dialog's present entries for the signed-in user.
    GroupedReport report() const;

protected:
    void askConditions() override;
    void runCommand(core::ToolbarKey key) override;
    bool fillRows() override;
    void closed() override;

private:
    GroupedAnalysisSpec m_spec;
    QPointer<SchemeConditionDialog> m_dialog;
    bool m_dialogShown = false;
};

} // namespace k7::analysis
