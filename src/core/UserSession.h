#pragma once
#include <QDate>
#include <QString>

class QWidget;

namespace k7::core {

// After every sign-in: the user's values, menus and status bar (through the
// shell's hook), the password-age check with the change dialog.
void InitUserSession(QWidget* parent = nullptr);

// Loads name, group, scope flags and price switches; false when unreadable.
bool LoadUserValues(QWidget* parent = nullptr);

// The password-age message for the stored status and date, or "" when the
// password may stay: initial (status 0), no valid date, or older than 100 days.
QString PasswordAgeMessage(int pwStatus, const QString& pwDate, const QDate& today);

} // namespace k7::core
