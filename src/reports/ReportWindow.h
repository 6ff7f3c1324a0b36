#pragma once
// The frame of the report windows of the analysis menu, on the list-window
// base: one read-only grid with one or two header rows, the frozen-column
// chooser under it, a condition dialog of its own (a ConditionForm), and the
// commands Filter, Refresh, Find, Print and Log. A report gives its layout,
// its condition form and its query; the frame opens it with only Filter on,
// runs the query on OK and on F5, sets the toolbar from the rows and writes
// the "浏览" log row after every run.
#include "dialogs/ListWindow.h"
#include "reports/data/ConditionForm.h"

#include <memory>

class QComboBox;
class QLabel;

namespace k7::output {
class SheetWriter;
}

namespace k7::reports {

class ReportConditionDialog;

// A column of a report's grid: headers centred, the cells left-aligned, or
// right-aligned (figures written as text).
grid::Column ReportColumn(const QString& key, const QStringList& headers, int twips, bool right = false);
// A right-aligned number column shown with `format` (empty: as it stands).
grid::Column NumberColumn(const QString& key, const QStringList& headers, int twips,
                          const QString& format = QStringLiteral("#,###.##"));

struct ReportSpec {
    QString form;       // "frm0707"
    QString caption;    // window caption
    QString programId;  // log rows and the log viewer
    int headerRows = 1;
    // The chooser lists the visible columns from 1 up to this key, by the
    // header text of row `frozenHeaderRow`; an empty key: no chooser.
    QString frozenLastKey;
    int frozenHeaderRow = 0;
    // A header click sorts the rows; totals rows stay last.
    bool sortable = false;
    enum class Print { GridWithLog, GridWithoutLog, Own };
    Print print = Print::GridWithLog;
    QString printTitle;  // empty: the caption
    // The toolbar at load: Filter alone; a report with a condition bar of
    // its own (no dialog) opens with Refresh alone.
    QString loadMask = QStringLiteral("000010000000");
    bool conditionDialog = true;
    QString browseLog;  // description of the "浏览" log row
};

class ReportWindow : public dialogs::ListWindow {
    Q_OBJECT
public:
    ReportWindow(ReportSpec spec, QWidget* parent = nullptr);
    ~ReportWindow() override;

    const ReportSpec& spec() const { return m_spec; }
    QComboBox* frozenChooser() const { return m_frozen; }
    // nullptr until the first Filter.
    ReportConditionDialog* conditionDialog() const { return m_dialog.get(); }

    // Filter: the condition dialog; on OK the report runs.
    void showConditions();
    // Refresh: the query with the confirmed conditions, the toolbar from the
    // rows, the "浏览" log row (also after a failed read).
    void runReport();
    // Print: the grid to a workbook from column 1 under the title, with the
    // "打印" log row where the report asks for one; a report with its own print overrides.
    virtual void printReport();
    // Body rows that are not totals rows.
    int dataRows() const;

protected:
    // The load step: rights with only Filter on, the layout, the chooser.
    void openReport();
    // The grid before any run (columns, header rows, merges).
    virtual void initLayout() = 0;
    virtual ConditionForm conditionForm() const = 0;
    // Refills the grid from the conditions; false when the read failed (reported).
    virtual bool query(const ReportConditions& conditions) = 0;
    // The toolbar mask after a run; by default Filter and Refresh, with Find
    // and Print when the grid holds two rows or more, totals rows included.
    virtual QString stateAfterRun() const;
    // The report's columns under its header rows; with two, column 0's
    // headers stay blank and merge down, and equal neighbours of the first
    // header row merge across. The frozen columns stay as chosen.
    void setReportColumns(std::vector<grid::Column> columns);
    // Lists the chooser's columns (done once, at load).
    void fillFrozenChooser();
    // A report's own print into its template: the run frame (a missing
    // template is told first), "没有资料可以打印!" without rows, and the "打印"
    // log row after a finished or cancelled run.
    void printTemplate(output::SheetWriter& writer, bool hasRows, const QString& key, const QString& fileBase);
    // Closing unloads the condition dialog at once.
    void closed() override;

    void runCommand(core::ToolbarKey key) override;

private:
    ReportSpec m_spec;
    QLabel* m_frozenLabel = nullptr;
    QComboBox* m_frozen = nullptr;
    std::unique_ptr<ReportConditionDialog> m_dialog;
};

} // namespace k7::reports
