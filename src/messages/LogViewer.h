#pragma once
#include "messages/data/LogStore.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QDateEdit;
class QCheckBox;

namespace k7::grid {
class Grid;
}
namespace k7::dialogs {
class ListFeed;
}

namespace k7::messages {

// frmViewLog "查看日志": the activity log of one program and key, or of all.
class LogViewer : public QDialog {
    Q_OBJECT
public:
    // An empty program ID lists all programs; with both set the rows show at once.
    explicit LogViewer(QWidget* parent = nullptr, const QString& programId = {}, const QString& key = {});

    grid::Grid* logGrid() const { return m_grid; }
    QComboBox* programList() const { return m_program; }
    QComboBox* actionList() const { return m_action; }
    QLineEdit* keyEdit() const { return m_key; }
    QLineEdit* userEdit() const { return m_user; }
    QPushButton* showButton() const { return m_ok; }
    QCheckBox* dateCheck(int i) const { return m_dateOn[i]; }
    QDateEdit* dateEdit(int i) const { return m_date[i]; }
    bool filtersChanged() const { return m_changed; }
    QString userId() const { return m_userId; }
    void setUser(const QString& id, const QString& name);

    LogFilter filter() const;
    void ListLogRows();
    void show_();  // "显示"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pickUser();

    QComboBox* m_program;
    QStringList m_programIds;
    QLineEdit* m_key;
    QComboBox* m_action;
    QLineEdit* m_user;
    QString m_userId;
    QCheckBox* m_dateOn[2];
    QDateEdit* m_date[2];
    grid::Grid* m_grid;
    dialogs::ListFeed* m_feed;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_changed = false;
};

// The viewer on a program (empty: all) and a key, shown modally.
void ShowLogViewer(QWidget* parent, const QString& programId, const QString& key);

} // namespace k7::messages
