#pragma once
#include "platform/widgets/RecordDialog.h"
#include "reports/data/SalesGoals.h"

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace k7::reports {

// frmSalesGoal: one yearly sales target of a salesperson, department or
// company, the record dialog of the lists "GoalUser", "GoalDept" and "GoalCompany".
class SalesGoalDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    SalesGoalDialog(GoalKind kind, const RecordRequest& request, QWidget* parent = nullptr);

    QLineEdit* yearBox() const { return m_year; }
    QLineEdit* holderBox() const { return m_holder; }
    QToolButton* holderButton() const { return m_pick; }
    QLineEdit* monthBox(int month) const { return m_months[size_t(month - 1)]; }
    QLineEdit* companyBox(int i) const { return m_company[size_t(i)]; }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    // The holder's key, which travels beside the name box.
    const QString& holderKey() const { return m_holderKey; }
    // As the holder picker does with a chosen row.
    void setHolder(const QString& key, const QString& name);

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;

private:
    void pickHolder();
    void load();

    GoalKind m_kind;
    SalesGoalStore m_store;
    QString m_holderKey;
    SalesGoal m_loaded;  // an update writes back what the dialog does not show
    QLineEdit* m_year;
    QLineEdit* m_holder;
    QToolButton* m_pick;
    std::array<QLineEdit*, 12> m_months{};
    std::array<QLineEdit*, 3> m_company{};
    QPlainTextEdit* m_remark;
};

// Gives the dialog to the three target lists.
void registerGoalDialogs();

} // namespace k7::reports
