#pragma once
#include "admin/data/UserStore.h"
#include "platform/widgets/RecordDialog.h"

#include <QVector>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace k7::grid {
class Grid;
}

namespace k7::admin {

// frmUser "用户管理": one account with its switches and its nine grant grids.
class UserDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit UserDialog(const RecordRequest& request, QWidget* parent = nullptr);

    // txtField(i) of the "常规" tab (7 is the remark box, see remarkBox()).
    QLineEdit* field(int i) const { return m_txt.value(i); }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QPushButton* helpButton(int i) const { return m_help.value(i); }
    QCheckBox* activeBox() const { return m_active; }
    // Show-all switches in the order of the account's flags.
    QCheckBox* showAllBox(int i) const { return m_showAll[size_t(i)]; }
    QCheckBox* mailBox() const { return m_mail; }
    QTabWidget* tabs() const { return m_tabs; }
    QTabWidget* clientTabs() const { return m_clientTabs; }
    grid::Grid* scopeGrid(int g) const { return m_grids[size_t(g)]; }
    QComboBox* displayList(int g) const { return m_display[size_t(g)]; }
    QComboBox* branchList(int b) const { return m_branch[size_t(b)]; }
    QPushButton* selectButton(int i) const { return m_select.value(i); }
    const ScopeList& scope(int g) const { return m_lists[size_t(g)]; }

    // The pick lists of the "..." buttons: 0 group, 1 department, 2 title, 3 company.
    void pick(int which);

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneral(QWidget* page);
    QWidget* buildScopePage(int g, const QString& title);
    void FillScopeGrids(const QString& userId);
    void LoadUser();
    void showGrid(int g);
    void showTicks(int g);
    void FilterScopeGrid(int g);
    void selectAll(int g, bool tick);
    void fillBranches();
    void setScopeTabsVisible();
    UserStore::SaveRequest saveRequest() const;

    UserStore m_store;
    ScopeLists m_lists;
    QVector<QLineEdit*> m_txt;  // index 7 stays empty: the remark box is multi-line
    QPlainTextEdit* m_remark = nullptr;
    QVector<QPushButton*> m_help;
    QCheckBox* m_active = nullptr;
    std::array<QCheckBox*, 6> m_showAll{};
    std::array<QCheckBox*, 4> m_cost{};  // show/change client, show/change vendor
    QCheckBox* m_start = nullptr;
    QCheckBox* m_end = nullptr;
    QCheckBox* m_mail = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTabWidget* m_clientTabs = nullptr;
    std::array<grid::Grid*, kScopeKinds> m_grids{};
    std::array<QComboBox*, kScopeKinds> m_display{};
    std::array<QComboBox*, 3> m_branch{};
    QVector<QPushButton*> m_select;
    // Kept values of the pick boxes.
    QString m_companyId, m_groupId, m_deptId;
};

} // namespace k7::admin
