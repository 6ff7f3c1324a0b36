#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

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

// A plain progress window: bar, text line and 取消 (which asks the prompt first).
class ProgressWindow : public QDialog, public ExportProgress {
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    void show(const QString& caption, long max, const QString& cancelPrompt) override;
    void setTitle(const QString& text) override;
    void setValue(long value) override;
    long value() const override { return m_value; }
    bool cancelled() const override { return m_cancelled; }
    void reject() override;  // 取消, Esc and the close box

private:
    QProgressBar* m_bar;
    QLabel* m_text;
    QPushButton* m_cancel;
    QElapsedTimer m_lastPaint;
    QString m_prompt;
    long m_max = 0;
    long m_value = 0;
    bool m_cancelled = false;
};

// Writes the grid's visible columns from `intFirstCol` on into a new workbook
// (title, print date, header rows with their merges, data rows, borders,
// widths; one sheet "Template") and opens it in the spreadsheet program.
// Without `progress` a ProgressWindow is shown.
void ExportGridToExcel(const GridExportSource& grdSource, const QString& strTitle, int intFirstCol,
                       ExportProgress* progress = nullptr);

} // namespace k7::core
