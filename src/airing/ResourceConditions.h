#pragma once
// The conditions of the available and occupied resource queries: an object
// owned by its window that asks them in the modal dialog "设定条件" and keeps
// them as typed values. The dialog stays loaded between askings; Cancel (or
// Esc) brings back the values of the last confirmation.
#include <QDate>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace k7::airing {

enum class ConditionSet {
    Available,  // period, project, column, order kind, audit, step, medium, vendor
    Occupied,   // the same and company, slot key, sale type
};

// What the dialog's controls hold, by index where the entry is a list's.
struct ResourceChoices {
    QDate from, to;
    int project = 0, projectDetail = 0, booking = 0, daypartFlag = 0, status = 0;
    bool includeLater = false;
    int media = -1;
    QString vendorName, vendorId;
    int company = 0, spotType = 0;
    QString slotKey;
    bool operator==(const ResourceChoices&) const = default;
};

// The workflow step condition: that step, or with "包括以后" it or a later one.
struct StepCondition {
    int number = 0;
    bool andLater = false;
    bool operator==(const StepCondition&) const = default;
};

class ResourceConditionDialog : public QDialog {
    Q_OBJECT
public:
    ResourceConditionDialog(ConditionSet set, QWidget* parent);

    ResourceChoices choices() const;
    void setChoices(const ResourceChoices& c);
    // The vendor picker; answers the chosen row's cells, nullopt when cancelled.
    std::function<std::optional<QStringList>()> pickVendor;

    QTabWidget* tabMain;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    QComboBox* cboProject;
    QComboBox* cboProjectDetail;
    QComboBox* cboBooking;
    QComboBox* cboDaypartFlag;
    QComboBox* cboStatus;
    QCheckBox* chkStatus;
    QComboBox* cboMedia;
    QLineEdit* txtVendor;
    QPushButton* cmdHelp;
    QComboBox* cboCompany = nullptr;
    QLineEdit* txtSlot = nullptr;
    QComboBox* cboSpotType = nullptr;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

signals:
    void confirmed();
    void cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void statusChosen(int index);
    void chooseVendor();
};

class ResourceConditions : public QObject {
    Q_OBJECT
public:
    ResourceConditions(ConditionSet set, QWidget* window);
    ~ResourceConditions() override;

    // Shows the dialog modally (loading it the first time); true after OK.
    bool ask();
    // The dialog has been loaded (the window's query does nothing before).
    bool loaded() const { return m_dialog != nullptr; }
    // Loads the dialog's lists and defaults without showing it.
    void load();
    ResourceConditionDialog* dialog() const { return m_dialog.data(); }

    // The values the window queries with (those of the dialog's controls).
    QDate from() const;
    QDate to() const;
    QString mediaId() const;
    // The system media type of the medium confirmed by the last OK.
    const QString& mediaTypeSys() const { return m_mediaTypeSys; }
    QString project() const;        // empty: any
    QString projectDetail() const;  // empty: any
    int booking() const;            // 0 any, 1 正常, 2 预订单, 3 补点单
    int daypartAudit() const;       // 0 any, 1 not audited, 2 audited
    std::optional<StepCondition> step() const;  // none: any step
    QString vendorId() const;       // empty while the vendor box is empty
    QString companyId() const;      // empty: any
    QString slotKey() const;        // trimmed; empty: any
    QString spotType() const;       // empty: any

    // The choices of the last confirmation (of the loading before the first).
    const ResourceChoices& saved() const { return m_saved; }

private:
    void confirm();
    void restore();

    ConditionSet m_set;
    QWidget* m_window;
    // The window owns the dialog too; whichever goes first, no one deletes it twice.
    QPointer<ResourceConditionDialog> m_dialog;
    ResourceChoices m_saved;
    QString m_mediaTypeSys;
    bool m_confirmed = false;
};

} // namespace k7::airing
