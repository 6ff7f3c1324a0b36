#pragma once
#include "platform/database/Dialect.h"
#include "platform/database/SqlFragment.h"

#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QTabWidget;

namespace k7::grid {
class Grid;
}

namespace k7::dialogs {

// The shell of a dialog that makes a condition from one grid of fields:
// the grid on its tab page, 重置 / 确定 / 关闭, and a life that outlasts
// each use. Between uses it is only hidden, so the user finds the rows as
// left; 关闭, Esc and the close box all cancel, and only end() (its owner
// is going) closes it for good. Subclasses fill the grid's columns and
// rows, edit its cells and make the condition on 确定.
class GridConditionDialog : public QDialog {
    Q_OBJECT
public:
    // The condition of the last 确定.
    const SqlFragment& filterSql() const { return m_filterSql; }
    // True after 关闭, Esc or the close box, false after 确定.
    bool cancelled() const { return m_cancelled; }
    // Lets the dialog close for good (its owner is ending).
    void end();

    grid::Grid* grid() const { return m_grid; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    virtual void confirm() = 0;  // 确定
    void reject() override;      // 关闭, Esc, the close box

protected:
    explicit GridConditionDialog(QWidget* parent);

    // 重置: empties the values, each row back to its starting kind.
    virtual void clearConditions() = 0;
    // The database the condition is written for.
    static DbDriver driver();
    // Ends a 确定 that made `condition`.
    void acceptCondition(SqlFragment condition);
    // The row of buttons, for a control placed before them.
    QHBoxLayout* buttonRow() const { return m_buttons; }
    QTabWidget* tab() const { return m_tab; }

    void closeEvent(QCloseEvent* event) override;

    grid::Grid* m_grid;

private:
    SqlFragment m_filterSql;
    bool m_cancelled = false;
    bool m_ending = false;
    QTabWidget* m_tab;
    QHBoxLayout* m_buttons;
    QPushButton* m_clear;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace k7::dialogs
