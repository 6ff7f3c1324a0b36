#pragma once
#include "platform/store/Store.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace k7::clients {

// "客户信息": one client's master record, read-only, in the boxes of the
// client workspace and the opportunity window. The window reads the client
// (PartyWorkspaceStore::info) and hands the columns over; the panel holds
// no SQL.
class ClientInfoPanel : public QWidget {
    Q_OBJECT
public:
    // `phonePopup`: the telephone and fax boxes show their text in a frame
    // beside the pointer (the client workspace).
    explicit ClientInfoPanel(bool phonePopup = false, QWidget* parent = nullptr);

    // A box by its v_ClientInfo column (Client_Name, Create_User, Date1 …).
    QLineEdit* box(const QString& column) const { return m_boxes.value(column.toLower()); }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QCheckBox* activeBox() const { return m_active; }
    QCheckBox* factBox() const { return m_fact; }
    QFrame* phoneFrame() const { return m_tipFrame; }
    // The owner's user ID of the last client shown.
    QString ownerId() const { return m_ownerId; }

    // Shows the columns of one client, keyed in lower case as the store
    // gives them; a missing or empty column leaves its box empty.
    void fill(const QHash<QString, QString>& info);
    // Empties every box and unticks both check boxes (the owner ID stays).
    void clear();
    // Shows what the store read; a client gone meanwhile leaves the panel
    // as it was, a failed read is told.
    void fillFrom(const Result<QHash<QString, QString>>& info);
    // The panel in a scroll area, as a tab shows it.
    QWidget* scrolled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QString, QLineEdit*> m_boxes;
    QPlainTextEdit* m_remark = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_fact = nullptr;
    QFrame* m_tipFrame = nullptr;
    QLabel* m_tip = nullptr;
    QString m_ownerId;
};

} // namespace k7::clients
