#pragma once
#include <QMainWindow>

class QLabel;
class QMdiArea;

namespace k7::shell {

// The multiple-document main window "K7 Velm".
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_mdi; }
    // Status bar texts after a sign-in.
    void applyUserSession();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* m_mdi;
    QLabel* m_userName;
    QLabel* m_groupName;
};

// Writes the sign-out row and closes the connection when a user is signed in.
void SignOut(QWidget* parent);

} // namespace k7::shell
