#pragma once
#include "airing/data/PageBoard.h"
#include "airing/data/PagePrint.h"
#include "core/ChildWindow.h"
#include "platform/session/UserContext.h"

#include <QString>
#include <functional>

class QAction;
class QMimeData;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;

namespace k7::grid {
class Grid;
}

namespace k7::airing {

class PageGrid;

// Page make-up (frm0212): the ads of one newspaper or magazine page and date
// on the left, the page's modules on the right; the user merges free modules
// into blocks, drags ads onto empty blocks, takes them off and saves each
// placed ad's block on its spot. Empty blocks are never stored.
class PageMakeupWindow : public core::ChildWindow {
    Q_OBJECT
public:
    explicit PageMakeupWindow(QWidget* parent = nullptr);

    QComboBox* mediaBox() const { return m_media; }
    QComboBox* pageBox() const { return m_page; }
    QDateEdit* dateBox() const { return m_date; }
    QPushButton* queryButton() const { return m_query; }
    grid::Grid* adList() const { return m_ads; }
    PageGrid* pageGrid() const { return m_grid; }
    QMenu* gridMenu() const { return m_menu; }
    QAction* mergeAction() const { return m_merge; }
    QAction* cancelMergeAction() const { return m_cancel; }
    QAction* deleteAction() const { return m_delete; }
    const PageBoard& board() const { return m_board; }
    bool hasChanges() const { return m_dirty; }
    QString loadedDate() const { return m_loadedDate; }

    void LoadConditionLists();
    void LoadPageList();
    void LoadPageLayout();
    bool SavePageLayout();
    void PrintPageLayout();

    // The commands of the grid menu.
    void mergeSelection();
    void cancelMerge(int block);
    void takeOff(int block);
    // Puts the ad of list row `adRow` into empty block `block` (the drop).
    bool placeAd(int adRow, int block);
    // Sets the menu's commands for a block (0: the free modules).
    void prepareMenu(int block);
    // The drag of an ad list row, as the list hands it to the page.
    QMimeData* dragData(int adRow) const;

    // The print's input as the window holds it now.
    PagePrintJob printJob() const;
    // The progress window of the print; tests put their own.
    static std::function<output::RunProgress*()>& progressFactory();

protected:
    void runCommand(core::ToolbarKey key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UserContext user() const;
    void setMaskAt(int position, bool on);
    void drawAd(int adRow, int block);
    QString adText(int adRow) const;
    void markPlaced(int adRow, const PageBlock* b);
    int adRows() const;

    QComboBox* m_media;
    QComboBox* m_mediaIds;
    QComboBox* m_page;
    QDateEdit* m_date;
    QPushButton* m_query;
    grid::Grid* m_ads;
    PageGrid* m_grid;
    QMenu* m_menu;
    QAction* m_merge;
    QAction* m_cancel;
    QAction* m_delete;
    PageBoard m_board;
    QString m_mask = QStringLiteral("000000000100");
    QString m_loadedDate;
    bool m_dirty = false;
    bool m_loading = false;
    int m_menuBlock = 0;
};

} // namespace k7::airing
