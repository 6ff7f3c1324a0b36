/*
 * Declares the sign-in dialog. signedIn() tells the caller whether any OK press signed in, and the
 * accessors expose its three input boxes.
 */
#pragma once
#include "core/SignIn.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace k7::core {

// The sign-in dialog ("登录系统").
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(QWidget* parent = nullptr);
    bool signedIn() const { return m_signedIn; }

    QLineEdit* userIdBox() const { return m_user; }
    QLineEdit* passwordBox() const { return m_password; }
    QLineEdit* databaseLine() const { return m_database; }

public slots:
    void onOk();
    void onSettings();

private:
    void focusField(SignIn::Field f);
    void showDatabaseLine(const QString& line);
    // One SignIn serves every OK press of this dialog.
    SignIn m_signIn;
    // Set by the first attempt that signs in and never cleared.
    bool m_signedIn = false;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_database;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_settings;
};

} // namespace k7::core
