#pragma once
#include "core/FilterFields.h"
#include "dialogs/PickerDialog.h"
#include "platform/database/SqlFragment.h"
#include "platform/grid/GridModel.h"
#include "finance/data/FinanceLines.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace k7::dialogs {
class Filter;
class ListFeed;
}

namespace k7::receivables {

// What makes a line picker one side's: its caption, its columns, the
// statement of the request and the filter dialog's fields.
struct LinePickerSetup {
    QString objectName = QStringLiteral("frmReceiveQuery");
    int frozenColumns = 5;              // the columns that stay when scrolling sideways
    QString caption;
    QString filterTitle;
    std::vector<grid::Column> columns;  // after the tick column
    QString select;                     // "Select … From …"
    SqlFragment condition;              // the request's "Where …"
    QString order;                      // " Order By …"
    std::function<Result<core::FilterFieldTable>()> filterFields;
};

// A modal list of one party's lines: the user narrows it with the filter
// dialog, ticks lines by double click and takes them with 确定. The lines
// come back typed; 取消 and the close box return nothing.
class LinePicker : public dialogs::PickerDialog {
    Q_OBJECT
public:
    explicit LinePicker(LinePickerSetup setup, QWidget* parent = nullptr);
    ~LinePicker() override;

    grid::Grid* list() const { return m_list; }
    const SqlFragment& condition() const { return m_condition; }
    // Reads the list under the current condition; false when the read failed.
    bool reload();
    // 过滤: the filter dialog, kept for the picker's life; a confirmed
    // filter narrows the request's own condition and reloads.
    void filter();
    // The ticked lines, in list order.
    QList<FinanceLine> answer() const;

private:
    void toggle(int row);

    LinePickerSetup m_setup;
    SqlFragment m_condition;
    grid::Grid* m_list;
    dialogs::ListFeed* m_feed;
    std::unique_ptr<dialogs::Filter> m_filter;
};

// The receivable line picker ("应收款查询") for a document's request.
LinePickerSetup receivablePickerSetup(const LinePickerRequest& request);
// Shows it modally; the ticked lines, or nothing when cancelled.
std::optional<QList<FinanceLine>> pickReceivableLines(const LinePickerRequest& request, QWidget* parent);

// The IDs of the lines ticked in `pick` (one side's picker) for the party,
// the taken ones not offered; nothing when cancelled.
using LinePickFunction = std::optional<QList<FinanceLine>> (*)(const LinePickerRequest&, QWidget*);
std::optional<std::vector<qint64>> pickLineIds(LinePickFunction pick, qint64 partyId,
                                               const std::vector<qint64>& taken, LineAmountRule rule,
                                               QWidget* parent);

} // namespace k7::receivables
