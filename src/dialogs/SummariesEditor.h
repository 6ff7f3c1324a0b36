#pragma once
#include <QDialog>
#include <QStringList>

class QPushButton;

namespace k7::grid {
class Grid;
}

namespace k7::dialogs {

// Reading and rewriting one lookup table of the catalogue (sys_T_Table).
// Only catalogued one-column tables are read or written.
class SummaryStore {
public:
    // False (with nothing read) for a table the catalogue does not list or
    // that has more columns than its value column.
    bool load(const QString& table, QWidget* parent = nullptr);
    const QString& column() const { return m_column; }
    const QStringList& values() const { return m_values; }
    // Deletes every row and writes `values` trimmed, in one transaction;
    // reports a failure under `title`.
    bool save(const QStringList& values, const QString& title, QWidget* parent = nullptr);

    // The message of the first empty or repeated value and its index; -1 when all pass.
    static int check(const QStringList& values, const QString& title, QString* message);

private:
    QString m_table;
    QString m_column;
    QStringList m_values;
};

// Edits the values of one lookup table; opened on "table TAB title".
class SummariesEditor : public QDialog {
    Q_OBJECT
public:
    SummariesEditor(const QString& openKey, bool readOnly, QWidget* parent = nullptr);

    grid::Grid* list() const { return m_grid; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* deleteButton() const { return m_del; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool isReadOnly() const { return m_readOnly; }
    bool changed() const { return m_changed; }

    bool save();
    void deleteRow();
    void reject() override;

private:
    QStringList values() const;
    void ensureEmptyLast();

    SummaryStore m_store;
    QString m_table, m_title;
    bool m_readOnly;
    bool m_changed = false;
    grid::Grid* m_grid;
    QPushButton* m_ok;
    QPushButton* m_del;
    QPushButton* m_cancel;
};

} // namespace k7::dialogs
