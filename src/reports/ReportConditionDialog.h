#pragma once
// The one condition dialog of the reports, built from a ConditionForm. It is
// loaded at the first asking and then only hidden; OK checks and confirms
// its values, Cancel (and the close button) puts back the last confirmed
// ones, so what the window reads is always a set that passed OK.
#include "reports/data/ConditionForm.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace k7::ui {
class DateEdit;
}

namespace k7::reports {

class ReportConditionDialog : public QDialog {
    Q_OBJECT
public:
    ReportConditionDialog(ConditionForm form, QWidget* parent);

    // Loads the dialog the first time, shows it modally; true after OK.
    bool ask();
    // Lists and defaults, without showing (the first ask does it).
    void init();
    bool loaded() const { return m_loaded; }
    const ConditionForm& form() const { return m_form; }

    // The values of the last OK (before any, those of the load); "计算佣金及税",
    // and "包括以后" where it is no confirmed value, as they stand.
    ReportConditions conditions() const;
    // The shown name of a lookup as confirmed; empty without the lookup.
    QString confirmedName(LookupKind kind) const;

    // Picks a lookup's row (its cells, the key first); nullopt when cancelled.
    // The pick list by default; tests put their own answer.
    std::function<std::optional<QStringList>(const LookupField&)> pick;

    // The month box's value: its digits, "" when nothing is entered.
    QString monthValue() const;
    // The month box was left: a month that is none is refused with
    // "月份输入错误!" and the last good value comes back. True when it passed.
    bool leaveMonth();
    // The lookup box of `kind`; nullptr when the form has none.
    QLineEdit* lookupBox(LookupKind kind) const;
    void choose(LookupKind kind);

    QTabWidget* tabMain;
    ui::DateEdit* dtpFrom = nullptr;
    ui::DateEdit* dtpTo = nullptr;
    QLineEdit* mskMonth = nullptr;
    QComboBox* cboContractType = nullptr;
    QComboBox* cboOrderType = nullptr;
    QComboBox* cboClientCompany = nullptr;
    QComboBox* cboStatus = nullptr;
    QCheckBox* chkStatus = nullptr;
    QComboBox* cboSpot = nullptr;
    QComboBox* cboProject = nullptr;
    QCheckBox* chkDetail = nullptr;
    QCheckBox* chkTax = nullptr;
    std::vector<QLineEdit*> txtField;
    std::vector<QPushButton*> cmdHelp;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    void accept() override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the controls hold, so that Cancel can put it back.
    struct Snapshot {
        ReportConditions values;
        std::vector<QString> names;
        QString month;
        int contractType = 0, orderType = 0, clientCompany = 0, status = 0;
        int spot = 0, project = 0;
        bool includeLater = false;
        bool detail = true;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& s);
    void stateChosen();
    bool refuse(const QString& text, QWidget* focus);
    int lookupIndex(LookupKind kind) const;

    ConditionForm m_form;
    Snapshot m_confirmed;
    std::vector<QString> m_keys;  // the kept key of each lookup box
    QString m_lastGoodMonth;
    bool m_loaded = false;
    bool m_busy = false;
};

} // namespace k7::reports
