#pragma once
#include "messages/data/NewsStore.h"
#include "shell/data/HomePageStore.h"

#include <QWidget>
#include <functional>

class QLabel;
class QSplitter;

namespace k7::grid {
class Grid;
}

namespace k7::shell {

struct HomeTile {
    int row = 0, column = 0;
    QString caption;
    QString band, tool;  // the menu command whose Change right makes the tile active
};

// frmView: the shortcut chart and the reminders and news of the signed-in user.
class HomePage : public QWidget {
    Q_OBJECT
public:
    // Call points into the main window, set by the shell.
    struct Hooks {
        // The rights tag of a menu tool ("" when none); the default reads the group's rights.
        std::function<QString(const QString& band, const QString& tool)> rights;
        // Opens a tile's window; strRights is already set where the tile asks for it.
        std::function<void(const HomeTile& tile)> openTile;
        // Opens a reminder's window (codes 1..6) with its rights.
        std::function<void(int code, const QString& rights)> openReminder;
        // Shows the news reader on an item; the default opens a window of its own.
        std::function<void(qint64 newsId)> openNews;
    };
    static Hooks& hooks();
    static const std::vector<HomeTile>& tiles();
    // Band and tool of a reminder code.
    static QPair<QString, QString> reminderTool(int code);

    explicit HomePage(QWidget* parent = nullptr);

    grid::Grid* menuGrid() const { return m_menu; }
    grid::Grid* newsGrid() const { return m_news; }
    bool tileActive(int row, int column) const;
    // The pointer over the chart: the hand over an active tile.
    void pointAt(int row, int column);
    bool handPointer() const { return m_hand; }
    // A click on the chart; acts only under the hand pointer.
    void clickCell(int row, int column);
    // A double click on the reminder grid.
    void activateEntry(int row);
    bool newsMarked(int row) const;

    void BuildShortcuts();
    // Reads the reminder counts and the news and shows them (a refresh).
    void LoadReminders();
    void ShowActivityLog();

    // The counts are read once the page has been painted the first time,
    // so that a large database does not hold up the main window.
    bool remindersReady() const { return m_countsReady; }

signals:
    void remindersLoaded();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString rightsOf(const QString& band, const QString& tool) const;
    void loadCounts();
    void fillNews();
    HomePageStore store() const;
    std::vector<Reminder> readReminders();
    void readNews();

    QLabel* m_logo;
    QSplitter* m_split;
    grid::Grid* m_menu;
    grid::Grid* m_news;
    bool m_hand = false;
    ReminderSwitches m_switches{};
    int m_startDays = 0, m_endDays = 0;
    std::vector<Reminder> m_reminders;
    std::vector<messages::NewsHeadline> m_headlines;
    bool m_countsRequested = false;
    bool m_countsReady = false;
};

} // namespace k7::shell
