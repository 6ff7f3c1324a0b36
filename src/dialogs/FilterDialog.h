#pragma once
#include "core/FilterFields.h"
#include "dialogs/FilterClause.h"

#include <QDialog>
#include <memory>
#include <optional>

class QPushButton;
class QTabWidget;

namespace k7::grid {
class Grid;
}

namespace k7::dialogs {

// The filter dialog of the list windows. It stays loaded and hidden
// between uses (its grid keeps the user's entries); only its Filter ends it.
class FilterDialog : public QDialog {
    Q_OBJECT
public:
    explicit FilterDialog(QWidget* parent = nullptr);

    std::optional<core::FilterFieldTable> vntFilterField;
    SqlFragment strOldFilter;
    QString strFilterName;
    SqlFragment strFilterSQL;
    bool CancelFilter = false;
    int FormState = 0;  // 0 loaded, 1 confirmed, 2 ending

    void FillFilterGrid();
    bool isFilled() const { return m_filled; }

    // The grid's data rows as the clause builder reads them.
    std::vector<FilterRow> rows() const;

    grid::Grid* grid() const { return m_grid; }
    QPushButton* pickButton() const { return m_pick; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void clearFilter();   // 重置
    void confirm();       // 确定
    void reject() override;  // 关闭, Esc, the close box
    void pickValues();    // "..."
    void SetCellEditor();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void afterEdit(int row, int column);
    bool isValueColumn(int c) const;
    QString cell(int row, const QString& key) const;

    bool m_filled = false;
    bool m_adjusting = false;
    grid::Grid* m_grid;
    QTabWidget* m_tab;
    QPushButton* m_pick;  // cmdGrid
    QPushButton* m_clear;
    QPushButton* m_ok;
    QPushButton* m_cancel;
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

    SqlFragment FilterSQL() const { return m_dialog->strFilterSQL; }
    bool CancelFilter() const { return m_dialog->CancelFilter; }
    bool FormState() const { return m_dialog->FormState != 0; }

    void LoadFilter();
    void ShowFilter();
    FilterDialog* dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<FilterDialog> m_dialog;
};

} // namespace k7::dialogs
