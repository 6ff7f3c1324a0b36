#pragma once
#include "core/ChildWindow.h"
#include "lists/ListDefinition.h"
#include "platform/store/RecordRequest.h"

#include <memory>

class QMenu;

namespace k7::grid {
class Grid;
}
namespace k7::dialogs {
class Filter;
}

namespace k7::lists {

// The generic list of one program, built from its definition: rows within
// the user's scopes, optional subtotal and total rows, header sort, and the
// commands new, open, delete, filter, find, refresh, print, log and the
// column-width save.
class TemplateList : public core::ChildWindow {
    Q_OBJECT
public:
    explicit TemplateList(const QString& programId, QWidget* parent = nullptr);
    ~TemplateList() override;

    const QString& ProgramID() const { return m_programId; }
    bool isLoaded() const { return m_store != nullptr; }
    const GenericListStore* store() const { return m_store.get(); }
    grid::Grid* grid() const { return m_grid; }

    void RefreshList();
    void NewRecord();
    void OpenRecord();
    void DeleteRecord();
    void FilterList();
    void FindInList();
    void PrintList();
    void ShowRecordLog();
    void SaveColumnWidths();
    // The grid's popup menu with its items enabled from the toolbar state.
    QMenu* UpdateGridMenu();

protected:
    void runCommand(core::ToolbarKey key) override;
    void closed() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadListDefinition();
    void setStateFromRows(bool afterDelete);
    bool dataRowCurrent() const;
    QString caption() const;
    void afterDialog(const RecordResult& result);
    void showGridMenu(const QPoint& globalPos);

    QString m_programId;
    grid::Grid* m_grid;
    QMenu* m_menu = nullptr;
    std::unique_ptr<GenericListStore> m_store;
    std::unique_ptr<dialogs::Filter> m_filter;
    bool m_hasDialog = false;
};

} // namespace k7::lists
