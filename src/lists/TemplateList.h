#pragma once
#include "dialogs/ListWindow.h"
#include "lists/ListDefinition.h"
#include "platform/store/RecordRequest.h"

#include <memory>

class QMenu;

namespace k7::lists {

// The generic list of one program, built from its definition: rows within
// the user's scopes, optional subtotal and total rows, header sort, and the
// commands new, open, delete, filter, find, refresh, print, log and the
// column-width save. The shared list behaviour comes from ListWindow.
class TemplateList : public dialogs::ListWindow {
    Q_OBJECT
public:
    explicit TemplateList(const QString& programId, QWidget* parent = nullptr);
    ~TemplateList() override;

    const QString& ProgramID() const { return m_programId; }
    bool isLoaded() const { return m_store != nullptr; }
    const GenericListStore* store() const { return m_store.get(); }
    void RefreshList() { refresh(); }
    void NewRecord();
    void OpenRecord();
    void DeleteRecord();
    void FilterList() { filter(); }
    void FindInList() { find(); }
    void PrintList();
    void ShowRecordLog() { showLog(); }
    void SaveColumnWidths();
    // The grid's popup menu with its items enabled from the toolbar state.
    QMenu* UpdateGridMenu() { return gridMenu(); }

protected:
    void newRecord() override { NewRecord(); }
    void openRecord() override { OpenRecord(); }
    void deleteRecord() override { DeleteRecord(); }
    QString stateMask(bool hasRows) const override;
    bool fillRows() override;
    SqlFragment listQuery() const override;
    std::optional<core::FilterFieldTable> filterFields() const override;
    void sortedByUser(int column, Qt::SortOrder order) override;
    void runCommand(core::ToolbarKey key) override;
    void closed() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadListDefinition();
    void setStateFromRows(bool afterDelete);
    void afterDialog(const RecordResult& result);

    QString m_programId;
    grid::Grid* m_grid;
    std::unique_ptr<GenericListStore> m_store;
    bool m_hasDialog = false;
};

} // namespace k7::lists
