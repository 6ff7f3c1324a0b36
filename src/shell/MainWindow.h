#pragma once
#include <QMainWindow>
#include <functional>

class QMdiArea;

namespace k7 {
class CommandBar;
}

namespace k7::shell {

class CommandRouter;

// The multiple-document main window "K7 Velm" with its menu bar, toolbar
// and status bar (one CommandBar) and the area of its child windows.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    CommandBar* commandBar() const { return m_bar; }
    QMdiArea* mdiArea() const { return m_mdi; }
    CommandRouter* router() const { return m_router; }

    // A screen of at most 10000 twips is short: icon-only buttons and short captions.
    static bool isShortScreen(double heightTwips) { return heightTwips <= 10000.0; }
    void applyScreenHeight(double heightTwips);

    // Closes every child window, the newest first; false when one refused.
    bool closeChildWindows();
    // Hides the main window, signs in again, shows the menus of the new user.
    void relogin();

    // The sign-in dialog of a re-login (tests put their own).
    std::function<void(QWidget* parent)> signInDialog;
    // Ends the program once the main window closed for good.
    std::function<void()> endProgram;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    CommandBar* m_bar;
    QMdiArea* m_mdi;
    CommandRouter* m_router;
};

// Writes the sign-out row and closes the connection when a user is signed in.
void SignOut(QWidget* parent);

} // namespace k7::shell
