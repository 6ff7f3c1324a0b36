#pragma once
#include "dialogs/ListWindow.h"
#include "platform/store/Store.h"
#include "finance/data/FinanceLines.h"

#include <QList>
#include <functional>
#include <vector>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class QTabWidget;

namespace k7::receivables {

// One detail tab of a finance lines list: the documents pointing at the
// current line, read only when the tab is shown for a line not read yet.
struct DetailTab {
    QString caption;
    QString gridName;
    std::vector<grid::Column> columns;  // after the empty fixed column
    QString totalsLabelKey;             // where "合计:" stands
    std::function<Result<Recordset>(qint64 lineId)> read;
};

// Base of the finance lines lists (receivables, payables): the lines with a
// tick column and its commands 选择/全部选择/清除选择, a totals row counted by
// the server and kept last, marked rows, the current line kept across
// reloads by its ID, and detail tabs read lazily for the current line. A
// list declares its columns, statement, totals and tabs, then calls load().
class FinanceLinesWindow : public dialogs::ListWindow {
    Q_OBJECT
public:
    explicit FinanceLinesWindow(QWidget* parent = nullptr);
    ~FinanceLinesWindow() override;

    QTabWidget* tabs() const { return m_tabs; }
    grid::Grid* detailGrid(int tab) const;  // tab 1, 2, …
    // Detail reads since the window opened, per tab (1, 2, …).
    int detailReads(int tab) const;

    // 选择 (selected rows), 全部选择 (every data row), 清除选择 (selected rows).
    void setTicks(bool on, bool allRows);
    QList<FinanceLine> tickedLineList() const;
    // The lines' key of the current data row; 0 on the totals row or none.
    qint64 currentLineId() const;
    // Brings the shown tab's details up to date.
    void showCurrentTab();
    // Shows the list tab with the list focused (after a refused selection).
    void showListTab();

    // The states chosen in the two option groups of addStateOptions().
    PaymentState paymentState() const;
    AuditState auditState() const;
    // 标记审核 and 取消审核 of the ticked lines, after the user's yes.
    void auditTicked(bool audited);
    // The lines lists log with an empty key: Ctrl+L shows the program's rows.
    QString logKey() const override { return QString(); }

protected:
    // --- declaration
    // Columns after the tick column; the list's key column is "ID".
    void setLineColumns(std::vector<grid::Column> columns);
    // The totals row: the label column, and the amount columns it sums.
    void setTotalsColumns(const QString& labelKey, const QStringList& amountKeys);
    void addDetailTab(DetailTab tab);
    // Every detail tab is read when the current line moves and after each
    // load, and a tab shown reads nothing; unset, a tab reads its current
    // line's details when it is shown.
    void setDetailsFollowRow(bool on) { m_followRow = on; }
    // The frame under the list on the first tab, for the list's options.
    QHBoxLayout* optionsRow() const { return m_optionsRow; }
    // A group of option buttons in the options frame; the first one checked.
    QButtonGroup* addOptionGroup(const QString& label, const QString& name, const QStringList& captions);
    // The two groups 付款状态 (未付款/已付/全部) and 审核状态 (已审核/未审核/全部).
    void addStateOptions();
    // What the audit questions call the lines ("应收款").
    void setAuditNoun(const QString& noun) { m_auditNoun = noun; }
    // A command button under the tabs.
    QPushButton* addCommandButton(const QString& name, const QString& caption, std::function<void()> run);

    // --- what a list supplies
    // The server's sums of the listed lines: the count and one amount per
    // amount key, under the condition of the last read.
    virtual Result<std::pair<qint64, QList<Money>>> readTotals() const = 0;
    // A row drawn in red from column 1 on (a bad debt on the line).
    virtual bool rowMarked(int row) const { Q_UNUSED(row); return false; }
    // After every load and every tab shown: the command buttons' state.
    virtual void updateButtons(bool hasRows) { Q_UNUSED(hasRows); }
    // After every load (the activity log's row).
    virtual void loaded(bool ok) { Q_UNUSED(ok); }
    // Marks the lines audited or not in the store.
    virtual Status writeAudit(const QList<FinanceLine>& lines, bool audited) const = 0;
    // Filter and Refresh; Find, Print and read-only with lines.
    QString stateMask(bool hasRows) const override;
    // The filter dialog's fields, read when it first opens; a failed read is reported.
    virtual Result<core::FilterFieldTable> readFilterFields() const = 0;
    std::optional<core::FilterFieldTable> filterFields() const override;

    bool isLoading() const { return m_loading; }
    void setLoading(bool on) { m_loading = on; }

    bool fillRows() override;
    void sortedByUser(int column, Qt::SortOrder order) override;
    void runCommand(core::ToolbarKey key) override;

private:
    struct Detail {
        DetailTab tab;
        grid::Grid* grid = nullptr;
        bool stale = true;
        int reads = 0;
    };
    void appendTotals();
    void markRow(int row);
    void loadDetail(Detail& d);
    void toggle(int row);
    void staleDetails();
    void readDetails();

    QTabWidget* m_tabs;
    QHBoxLayout* m_optionsRow;
    QHBoxLayout* m_buttons;
    std::vector<Detail> m_details;
    QButtonGroup* m_mode = nullptr;
    QButtonGroup* m_status = nullptr;
    QString m_auditNoun;
    QString m_totalsLabelKey;
    QStringList m_amountKeys;
    bool m_totalsPending = false;
    bool m_loading = false;
    bool m_followRow = false;
    bool m_filling = false;
    int m_lastRow = -1;
};

} // namespace k7::receivables
