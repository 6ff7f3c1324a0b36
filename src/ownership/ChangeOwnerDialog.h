#pragma once
#include "clients/data/PartyStore.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace k7::ownership {

// Which record changes hands: a client or a vendor, by key.
struct ChangeOwnerRequest {
    enum class Kind { Client, Vendor };
    qint64 key = 0;
    Kind kind = Kind::Client;
};

// The new owner of a saved hand-over.
struct ChangeOwnerResult {
    QString userId, userName;
};

// frmClientChange "改变所属人员": hands one client or vendor to another user
// with the reason; the owner, a history row dated by the database and the
// grant the new owner lacks are written in one transaction (the client
// dialog's own owner change). The present owner it shows is read at
// opening; the history names the one the record has when it is saved. No
// window opens it; a window handing one record over calls run().
class ChangeOwnerDialog : public QDialog {
    Q_OBJECT
public:
    ChangeOwnerDialog(const ChangeOwnerRequest& request, QWidget* parent = nullptr);

    // Modal; the new owner when saved, nullopt when cancelled.
    static std::optional<ChangeOwnerResult> run(const ChangeOwnerRequest& request, QWidget* parent = nullptr);

    QLineEdit* presentOwnerBox() const { return m_present; }
    QLineEdit* newOwnerBox() const { return m_new; }
    QPlainTextEdit* reasonBox() const { return m_reason; }
    QPushButton* pickButton() const { return m_pick; }
    QPushButton* okButton() const { return m_ok; }

    void pickOwner();
    void chooseOwner(const QString& id, const QString& name);
    // 确定: true when the hand-over was committed (the dialog then closes).
    bool save();
    const std::optional<ChangeOwnerResult>& result() const { return m_result; }

private:
    clients::PartyStore m_store;
    qint64 m_key;
    QString m_newId;
    QLineEdit* m_present;
    QLineEdit* m_new;
    QPlainTextEdit* m_reason;
    QPushButton* m_pick;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::optional<ChangeOwnerResult> m_result;
};

} // namespace k7::ownership
