#pragma once
// The condition builder of a report: one grid row per field the report
// hands in, each with a kind (区间, 等于, 近似, 包含) and up to two values;
// 确定 makes the report's condition, 关闭, Esc and the close box leave it.
// The report keeps one builder for its lifetime: between uses it is only
// hidden, so the user finds the rows and the check box as left.
#include "reports/data/ConditionBuilder.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace k7::grid {
class Grid;
}

namespace k7::reports {

class ConditionBuilderDialog : public QDialog {
    Q_OBJECT
public:
    ConditionBuilderDialog(std::vector<BuilderField> fields, SqlFragment oldFilter, const QString& caption,
                           QWidget* parent = nullptr);

    // Modal; true after 确定, false after 关闭, Esc or the close box.
    bool ask();
    // The condition of the last 确定.
    const SqlFragment& filterSql() const { return m_filterSql; }
    bool cancelled() const { return m_cancelled; }
    // 计算佣金及税, read by the report at every run.
    bool tax() const;
    // The rows as the user left them.
    std::vector<BuilderRow> rows() const;
    // Lets the dialog close for good (its report is closing).
    void end();

    grid::Grid* grid() const { return m_grid; }
    QCheckBox* taxBox() const { return m_tax; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void clearRows();         // 重置
    void confirm();           // 确定
    void reject() override;   // 关闭, Esc

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void prepareCell(int row, int column);
    void afterEdit(int row, int column);
    QString cell(int row, const char* key) const;

    std::vector<BuilderField> m_fields;
    SqlFragment m_oldFilter;
    SqlFragment m_filterSql;
    bool m_cancelled = false;
    bool m_ending = false;
    grid::Grid* m_grid;
    QCheckBox* m_tax;
    QPushButton* m_clear;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace k7::reports
