#pragma once
#include "reports/ReportWindow.h"
#include "reports/data/SalesGoals.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace k7::core {
class WindowRegistry;
}

namespace k7::reports {

// frm0704, frm0705, frm0706: each month's target of a year beside the sales
// of the orders signed in that month, per salesperson, department or
// company. The condition bar replaces the condition dialog.
class AttainmentWindow : public ReportWindow {
    Q_OBJECT
public:
    AttainmentWindow(GoalKind kind, QWidget* parent = nullptr);

    QComboBox* yearList() const { return m_year; }
    // frm0704: the salesperson's name, its key beside it.
    QLineEdit* userBox() const { return m_user; }
    QToolButton* userButton() const { return m_pick; }
    // frm0705, frm0706: "所有", then the names.
    QComboBox* holderList() const { return m_holders; }
    QPushButton* queryButton() const { return m_query; }
    // As the salesperson pick does with a chosen row.
    void setUser(const QString& key, const QString& name);
    const QString& userKey() const { return m_userKey; }

protected:
    void initLayout() override;
    ConditionForm conditionForm() const override { return {}; }
    bool query(const ReportConditions& conditions) override;
    QString stateAfterRun() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickUser();

    GoalKind m_kind;
    QString m_userKey;
    QComboBox* m_year = nullptr;
    QLineEdit* m_user = nullptr;
    QToolButton* m_pick = nullptr;
    QComboBox* m_holders = nullptr;
    QPushButton* m_query = nullptr;
};

// The attainment windows to the menus, the target dialog to the target lists.
void registerTargetWindows(core::WindowRegistry& registry);

} // namespace k7::reports
