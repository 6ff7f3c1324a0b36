#pragma once
#include <QString>
#include <functional>
#include <memory>


namespace k7::core {

// What the export reads from a grid, as the user sees it. Rows and columns
// count from 0; the header (fixed) rows come first. Texts are as shown, in
// the column's display format already.
class GridExportSource {
public:
    virtual ~GridExportSource() = default;
    virtual int rowCount() const = 0;  // header rows included
    virtual int colCount() const = 0;
    virtual int fixedRows() const = 0;
    virtual bool colHidden(int col) const = 0;
    virtual int colWidthTwips(int col) const = 0;
    virtual bool colIsCheckBox(int col) const = 0;
    virtual bool colMerge(int col) const = 0;
    virtual bool rowMerge(int row) const = 0;
    virtual QString text(int row, int col) const = 0;
    virtual double value(int row, int col) const = 0;  // numeric value (check boxes: 0 unticked)
};

// The progress object a long export reports to.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void show(const QString& caption, long max, const QString& cancelPrompt) = 0;
    virtual void setTitle(const QString& text) = 0;
    virtual void setValue(long value) = 0;
    virtual long value() const = 0;
    virtual bool cancelled() const = 0;
};

// Makes the progress window of an export when the caller gives none. The
// program sets it to the shared progress window; unset, an export runs
// without one.
using ExportProgressFactory = std::function<std::unique_ptr<ExportProgress>()>;
ExportProgressFactory& exportProgressFactory();

// Writes the grid's visible columns from `intFirstCol` on into a new workbook
// (title, print date, header rows with their merges, data rows, borders,
// widths; one sheet "Template") and opens it in the spreadsheet program.
// Without `progress` the window of exportProgressFactory() is shown.
void ExportGridToExcel(const GridExportSource& grdSource, const QString& strTitle, int intFirstCol,
                       ExportProgress* progress = nullptr);

} // namespace k7::core
