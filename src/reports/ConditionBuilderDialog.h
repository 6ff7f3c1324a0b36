#pragma once
// The condition builder of a report: one grid row per field the report
// hands in, each with a kind (区间, 等于, 近似, 包含) and up to two values;
// 确定 makes the report's condition, 关闭, Esc and the close box leave it.
// The report keeps one builder for its lifetime: between uses it is only
// hidden, so the user finds the rows and the check box as left.
#include "dialogs/GridConditionDialog.h"
#include "reports/data/ConditionBuilder.h"

class QCheckBox;

namespace k7::reports {

class ConditionBuilderDialog : public dialogs::GridConditionDialog {
    Q_OBJECT
public:
    ConditionBuilderDialog(std::vector<BuilderField> fields, SqlFragment oldFilter, const QString& caption,
                           QWidget* parent = nullptr);

    // Modal; true after 确定, false after 关闭, Esc or the close box.
    bool ask();
    // 计算佣金及税, read by the report at every run.
    bool tax() const;
    // The rows as the user left them.
    std::vector<BuilderRow> rows() const;
    QCheckBox* taxBox() const { return m_tax; }

    void clearRows();         // 重置
    void confirm() override;

protected:
    void clearConditions() override { clearRows(); }

private:
    void prepareCell(int row, int column);
    void afterEdit(int row, int column);
    QString cell(int row, const char* key) const;

    std::vector<BuilderField> m_fields;
    SqlFragment m_oldFilter;
    QCheckBox* m_tax;
};

} // namespace k7::reports
