/*
 * Declares the lookup-table editor dialog; its accessors expose the grid and buttons so callers
 * can drive the dialog directly, and save, deleteRow and reject are public so they can be called
 * as well as reached through the buttons.
 */
#pragma once
#include "dialogs/data/SummaryStore.h"

#include <QDialog>
#include <QStringList>

class QPushButton;

namespace k7::grid {
class Grid;
}

namespace k7::dialogs {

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

    SummaryTable m_data;
    QString m_table, m_title;
    // Forced true when the open key is malformed or the table fails to load.
    bool m_readOnly;
    bool m_changed = false;
    grid::Grid* m_grid;
    QPushButton* m_ok;
    QPushButton* m_del;
    QPushButton* m_cancel;
};

} // namespace k7::dialogs
