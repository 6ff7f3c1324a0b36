#pragma once
// The condition dialog base of the analyses: the period with its presets and
// two optional dates, the area, province and city boxes, the owner,
// department and follow-up person picks. Loaded at the first asking, then
// only hidden: its entries stay as the user left them, also after 取消, and
// the window reads them as typed values.
#include "analysis/data/ConditionLists.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace k7::ui {
class DateEdit;
}

namespace k7::analysis {

// A further list of a dialog: which one and its label.
struct ConditionListDef {
    ConditionList list;
    QString label;  // "客户级别:"
};

struct ConditionLayout {
    QString form;         // "frm0302_Filter"
    QString caption;
    QString periodLabel;  // "登记日期:" or "联系时间:"
    bool area = false;        // "客户区域:"
    bool places = true;       // "所属省份:" and "所属城市:"
    bool owner = true;        // "所属人员:"
    std::vector<ConditionListDef> lists;  // after the places
    bool department = false;  // "所属部门:"
    bool follower = false;    // "跟进人员:"
    bool client = false;      // "客户名称:"
    bool vendor = false;      // "供应商:"
    // Enter in a condition box moves on; Delete or Backspace empties a pick box.
    bool followUpKeys = false;
    // Enter in a list or a pick box moves on (the keys above without the emptying).
    bool enterMovesOn = false;
    // A cancelled pick leaves its box as it was instead of emptying it.
    bool cancelKeepsPick = false;
};

enum class PickKind { User, Department, Client, Vendor };

class ConditionDialog : public QDialog {
    Q_OBJECT
public:
    ConditionDialog(const ConditionLayout& layout, QWidget* parent);

    // Loads the dialog the first time, shows it modally; true after 确定.
    bool ask();
    // Loads lists and defaults without showing (the first ask does it).
    void init();
    bool loaded() const { return m_loaded; }
    const ConditionLayout& layout() const { return m_layout; }

    AnalysisConditions conditions() const;

    // Sets the dates from a preset ("自定义" keeps them).
    void applyPeriod(int index);
    // The province box changed: the city box lists its cities.
    void refillCities();

    // Picks a user or a department: (key, name), nullopt when cancelled.
    // The pick list by default; tests put their own answer.
    std::function<std::optional<std::pair<QString, QString>>(PickKind)> pick;

    QTabWidget* tabMain;
    QComboBox* cboPeriod;
    QCheckBox* chkFrom;
    QCheckBox* chkTo;
    ui::DateEdit* dtpFrom;
    ui::DateEdit* dtpTo;
    QComboBox* cboArea = nullptr;
    QComboBox* cboProvince = nullptr;
    QComboBox* cboCity = nullptr;
    QLineEdit* txtOwner = nullptr;
    QPushButton* cmdOwner = nullptr;
    QLineEdit* txtDept = nullptr;
    QPushButton* cmdDept = nullptr;
    QLineEdit* txtFollower = nullptr;
    QPushButton* cmdFollower = nullptr;
    QLineEdit* txtClient = nullptr;
    QPushButton* cmdClient = nullptr;
    QLineEdit* txtVendor = nullptr;
    QPushButton* cmdVendor = nullptr;
    // The further lists of the layout, nullptr for one it lacks.
    QComboBox* listBox(ConditionList list) const;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    // What a dialog adds when it loads (the field chooser), after the boxes.
    virtual void loadExtras() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Guards the handlers against changes made in code.
    bool busy() const { return m_busy; }

    struct Busy {
        explicit Busy(ConditionDialog* d) : m_d(d), m_was(d->m_busy) { d->m_busy = true; }
        ~Busy() { m_d->m_busy = m_was; }
        ConditionDialog* m_d;
        bool m_was;
    };

private:
    void choosePick(QLineEdit* box, PickKind kind);
    void datesTouched();
    void setDates(const std::optional<QDate>& from, const std::optional<QDate>& to);

    ConditionLayout m_layout;
    std::vector<std::pair<ConditionList, QComboBox*>> m_lists;
    bool m_loaded = false;
    bool m_busy = false;
};

} // namespace k7::analysis
