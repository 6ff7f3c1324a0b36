#pragma once
#include "core/FilterFields.h"
#include "dialogs/FilterClause.h"
#include "dialogs/GridConditionDialog.h"

#include <memory>
#include <optional>

class QPushButton;

namespace k7::dialogs {

// The filter dialog of the list windows. It stays loaded and hidden
// between uses (its grid keeps the user's entries); only its Filter ends it.
class FilterDialog : public GridConditionDialog {
    Q_OBJECT
public:
    explicit FilterDialog(QWidget* parent = nullptr);

    std::optional<core::FilterFieldTable> vntFilterField;
    SqlFragment strOldFilter;
    QString strFilterName;
    int FormState = 0;  // 0 loaded, 1 confirmed

    void FillFilterGrid();
    bool isFilled() const { return m_filled; }

    // The grid's data rows as the clause builder reads them.
    std::vector<FilterRow> rows() const;

    QPushButton* pickButton() const { return m_pick; }

    void clearFilter();   // 重置
    void confirm() override;
    void pickValues();    // "..."
    void SetCellEditor();

protected:
    void clearConditions() override { clearFilter(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void afterEdit(int row, int column);
    bool isValueColumn(int c) const;
    QString cell(int row, const QString& key) const;

    bool m_filled = false;
    bool m_adjusting = false;
    QPushButton* m_pick;  // cmdGrid
};

// What a list window keeps for its lifetime to filter its rows:
//   filter.OldFilter = base condition ("Where 1=1 " + scope), FilterField,
//   FilterName; LoadFilter() once; ShowFilter() each time; unless
//   CancelFilter(), FilterSQL() is the new condition (bound values included).
class Filter {
public:
    explicit Filter(QWidget* parent = nullptr);
    ~Filter();
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    std::optional<core::FilterFieldTable> FilterField;
    SqlFragment OldFilter;
    QString FilterName;

    SqlFragment FilterSQL() const { return m_dialog->filterSql(); }
    bool CancelFilter() const { return m_dialog->cancelled(); }
    bool FormState() const { return m_dialog->FormState != 0; }

    void LoadFilter();
    void ShowFilter();
    FilterDialog* dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<FilterDialog> m_dialog;
};

} // namespace k7::dialogs
