/*
 * Runs the page make-up window: pick a medium, a page and a date, load that page's module grid and
 * its ads, merge modules into blocks, drop ads onto them and save. m_ads holds one row per ad,
 * with hidden columns for its placement (c1..c4) and a Flag. m_board (a PageBoard) holds the
 * blocks and which module belongs to which, and m_grid (a PageGrid) shows both. Each edit changes
 * m_board first, then brings m_grid and the ad row into line. Placing or removing an ad sets Flag
 * to "1" and m_dirty. SavePageLayout sends only the flagged rows, against the date last loaded;
 * print builds a PagePrintJob from the same rows.
 */
#include "airing/PageMakeupWindow.h"

#include "airing/PageGrid.h"
#include "airing/data/Airing.h"
#include "airing/data/PageStore.h"
#include "core/Hooks.h"
#include "core/StoreCalls.h"
#include "dialogs/FindDialog.h"
#include "output/OutputDialogs.h"
#include "output/data/OutputRun.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/DateEdit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDrag>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::airing {

using grid::twips;

namespace {

const QString kPageCaption = QStringLiteral("广告划版管理");
const QString kOverlap = QStringLiteral("选择错误,不能合并当前选定区域!");

QString adCellText(const QVariant& v)
{
    // Invalid and null values both read as an empty string.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

std::function<output::RunProgress*()>& PageMakeupWindow::progressFactory()
{
    // One factory serves every window of this class; while it is empty, PrintPageLayout falls back
    // to output::SharedRunProgress.
    static std::function<output::RunProgress*()> make;
    return make;
}

PageMakeupWindow::PageMakeupWindow(QWidget* parent) : core::ChildWindow(parent)
{
    setObjectName(QStringLiteral("frm0212"));
    setWindowTitle(kPageCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The wait cursor covers the loading of the condition lists and is restored at the end of the
    // constructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // While m_loading is set, the media combo's handler does nothing, so filling the lists here
    // triggers no page reloads of its own.
    m_loading = true;

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraQuery"));
    auto* conditions = new QHBoxLayout(frame);
    auto* mediaLabel = new QLabel(QStringLiteral("媒体名称:"), frame);
    m_media = new QComboBox(frame);
    m_media->setObjectName(QStringLiteral("cboMedia"));
    mediaLabel->setBuddy(m_media);
    m_media->view()->setAccessibleName(QStringLiteral("媒体名称"));
    // A hidden twin of m_media: entry i holds the id of the medium named at entry i of m_media,
    // and the two are kept at the same index.
    m_mediaIds = new QComboBox(frame);
    m_mediaIds->setObjectName(QStringLiteral("cboMedia_1"));
    m_mediaIds->setAccessibleName(QStringLiteral("媒体代号"));
    m_mediaIds->view()->setAccessibleName(QStringLiteral("媒体代号"));
    m_mediaIds->hide();
    auto* pageLabel = new QLabel(QStringLiteral("版面:"), frame);
    m_page = new QComboBox(frame);
    m_page->setObjectName(QStringLiteral("cboDaypart"));
    pageLabel->setBuddy(m_page);
    m_page->view()->setAccessibleName(QStringLiteral("版面"));
    auto* dateLabel = new QLabel(QStringLiteral("刊登日期:"), frame);
    m_date = new ui::DateEdit(frame);
    m_date->setObjectName(QStringLiteral("dtpShowDate"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    dateLabel->setBuddy(m_date);
    m_query = new QPushButton(QStringLiteral("查询"), frame);
    m_query->setObjectName(QStringLiteral("cmdQuery"));
    conditions->addWidget(mediaLabel);
    conditions->addWidget(m_media, 1);
    conditions->addWidget(m_mediaIds);
    conditions->addWidget(pageLabel);
    conditions->addWidget(m_page, 1);
    conditions->addWidget(dateLabel);
    conditions->addWidget(m_date);
    conditions->addWidget(m_query);

    m_ads = new grid::Grid(this);
    m_ads->setObjectName(QStringLiteral("vsgMain"));
    m_ads->setAccessibleName(QStringLiteral("广告"));
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    // Hidden columns c1..c4 hold the ad's placement and Flag its save state, while Item and ID are
    // sent back on save. Only the first column and the last five show.
    m_ads->setColumns({
        {.key = "", .headers = {""}, .width = twips(330)},
        {.key = "c1", .headers = {""}, .width = twips(900), .hidden = true},
        {.key = "c2", .headers = {""}, .width = twips(900), .hidden = true},
        {.key = "c3", .headers = {""}, .width = twips(900), .hidden = true},
        {.key = "c4", .headers = {""}, .width = twips(900), .hidden = true},
        {.key = "Item", .headers = {"Item"}, .width = twips(900), .hidden = true},
        {.key = "ID", .headers = {"ID"}, .width = twips(900), .hidden = true},
        {.key = "Flag", .headers = {""}, .width = twips(900), .hidden = true},
        {.key = "Daypart_ID", .headers = {"时段代号"}, .width = twips(900), .hidden = true},
        {.key = "Order_ID", .headers = {"客户单号"}, .width = twips(885), .alignment = left, .hidden = true},
        {.key = "Order_Remark", .headers = {"订位说明"}, .width = twips(1020), .alignment = left, .hidden = true},
        {.key = "Program_Name", .headers = {"版面"}, .width = twips(1320), .alignment = left, .hidden = true},
        {.key = "Length_Name", .headers = {"规格"}, .width = twips(900), .alignment = left},
        {.key = "Position", .headers = {"位置"}, .width = twips(780), .alignment = centre},
        {.key = "PIB", .headers = {"颜色"}, .width = twips(705), .alignment = left},
        {.key = "Product_Name", .headers = {"广告产品"}, .width = twips(1620), .alignment = left},
        {.key = "Material_Name", .headers = {"发布内容"}, .width = twips(1350), .alignment = left},
    });
    m_ads->setFixedColumns(1);
    m_ads->setEditable(false);
    m_ads->setSelectionMode(grid::Grid::Selection::SingleRow);
    {
        QHeaderView* h = m_ads->view()->horizontalHeader();
        // The header is made 20% taller than it asks for.
        h->setFixedHeight(static_cast<int>(h->sizeHint().height() * 1.2));
    }
    // The filter catches right presses on the list, which start an ad drag (see eventFilter).
    m_ads->view()->viewport()->installEventFilter(this);

    m_grid = new PageGrid(this);
    // A block takes a drop only when it exists on the board and holds no ad yet.
    m_grid->setDropGuard([this](int n) {
        const PageBlock* b = m_board.block(n);
        return b && b->adRow < 0;
    });

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splitMain"));
    split->addWidget(m_ads);
    split->addWidget(m_grid);
    split->setStretchFactor(1, 1);
    // The list starts as wide as the sum of its visible column widths plus 24 pixels, and the page
    // grid stretches to take the rest.
    split->setSizes({twips(330 + 900 + 780 + 705 + 1620 + 1350) + 24, 600});
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(frame);
    lay->addWidget(split, 1);

    m_menu = new QMenu(QStringLiteral("网格"), this);
    m_menu->setObjectName(QStringLiteral("menuGrid"));
    m_merge = m_menu->addAction(QStringLiteral("设置合并"), this, &PageMakeupWindow::mergeSelection);
    m_merge->setObjectName(QStringLiteral("mnuMerge"));
    // Cancel and delete act on m_menuBlock, which prepareMenu sets just before the menu pops up.
    m_cancel = m_menu->addAction(QStringLiteral("取消合并"), this, [this] { cancelMerge(m_menuBlock); });
    m_cancel->setObjectName(QStringLiteral("mnuCancelMerge"));
    m_delete = m_menu->addAction(QStringLiteral("删除上版"), this, [this] { takeOff(m_menuBlock); });
    m_delete->setObjectName(QStringLiteral("mnuDelete"));

    connect(m_grid, &PageGrid::freeMenuRequested, this, [this](const QPoint& at) {
        // Block number 0 means the menu was opened over free modules.
        prepareMenu(0);
        m_menu->popup(at);
    });
    connect(m_grid, &PageGrid::blockMenuRequested, this, [this](int n, const QPoint& at) {
        prepareMenu(n);
        m_menu->popup(at);
    });
    connect(m_grid, &PageGrid::adDropped, this, [this](int n, int adRow) { placeAd(adRow, n); });
    connect(m_media, &QComboBox::activated, this, [this](int i) {
        if (m_loading)
            return;
        // The hidden id combo follows the chosen name by index before the pages are read.
        m_mediaIds->setCurrentIndex(i);
        LoadPageList();
    });
    connect(m_query, &QPushButton::clicked, this, &PageMakeupWindow::LoadPageLayout);

    // The toolbar starts with this fixed mask; LoadPageLayout replaces it after each query.
    initToolbar(QStringLiteral("000000000100"));
    LoadConditionLists();
    m_dirty = false;
    m_loading = false;
    QApplication::restoreOverrideCursor();
}

UserContext PageMakeupWindow::user() const
{
    UserContext u = UserContext::fromSession(Session::current());
    // The session's user context, with this window's own rights in place of the session's.
    u.rights = rights();
    return u;
}

void PageMakeupWindow::setMaskAt(int position, bool on)
{
    // position is 1-based: setMaskAt(4, …) changes m_mask[3].
    m_mask[position - 1] = on ? QLatin1Char('1') : QLatin1Char('0');
    setToolbarMask(m_mask);
}

int PageMakeupWindow::adRows() const
{
    return m_ads->rowCount();
}

void PageMakeupWindow::LoadConditionLists()
{
    // Both media combos are refilled together, entry for entry, so their indexes keep matching.
    m_media->clear();
    m_mediaIds->clear();
    PageStore store(Session::current().db(), user());
    const auto media = core::Reported(this, [&] { return store.media(); });
    if (media)
        for (const PageChoice& m : *media) {
            m_media->addItem(m.name);
            m_mediaIds->addItem(m.id);
        }
    // Pages are loaded only when at least one medium was read; otherwise the page combo is not
    // touched.
    if (m_media->count() > 0) {
        m_media->setCurrentIndex(0);
        m_mediaIds->setCurrentIndex(0);
        LoadPageList();
    }
    // The session's day arrives as yyyyMMdd, and the system date is used if it does not parse; the
    // default publication date is a week after it.
    const QDate today = QDate::fromString(Session::current().strToday, QStringLiteral("yyyyMMdd"));
    m_date->setDate((today.isValid() ? today : QDate::currentDate()).addDays(7));
}

void PageMakeupWindow::LoadPageList()
{
    m_page->clear();
    const QString mediaId = m_mediaIds->currentText();
    // With no medium chosen, the page combo stays empty.
    if (mediaId.isEmpty())
        return;
    PageStore store(Session::current().db(), user());
    const auto pages = core::Reported(this, [&] { return store.pages(mediaId); });
    if (!pages)
        return;
    for (const PageChoice& p : *pages)
        m_page->addItem(p.name, p.id);
    if (m_page->count() > 0)
        m_page->setCurrentIndex(0);
}

QString PageMakeupWindow::adText(int adRow) const
{
    auto v = [&](const char* key) { return adCellText(m_ads->value(adRow, QLatin1String(key))); };
    // pageAdText receives '\r' as its last argument, and PageBlockLabel::setAd turns every '\r'
    // into a line break.
    return pageAdText(v("Product_Name"), v("Material_Name"), v("Length_Name"), v("PIB"), QLatin1Char('\r'));
}

void PageMakeupWindow::drawAd(int adRow, int block)
{
    const PageBlock* b = m_board.block(block);
    if (!b)
        return;
    // An adRow of -1 draws the block empty; showBlock replaces any label already over it.
    m_grid->showBlock(block, b->c1, b->c2, b->c3, b->c4, adRow >= 0 ? adText(adRow) : QString());
}

void PageMakeupWindow::LoadPageLayout()
{
    // The date is read before loading and afterwards kept as m_loadedDate.
    const QString date = m_date->date().toString(QStringLiteral("yyyyMMdd"));
    {
        // UpdateBlock and the disabled grid updates hold repaints off until the whole page is
        // rebuilt.
        grid::Grid::UpdateBlock bulk(m_ads);
        m_grid->setUpdatesEnabled(false);
        m_grid->clearPage();
        m_ads->setRowCount(0);
        // Everything from the previous page is cleared before the new one is read, so a failed
        // read leaves an empty page.
        m_board.reset(0, 0);
        const QString daypartId = m_page->currentIndex() >= 0 ? m_page->currentData().toString() : QString();
        if (!daypartId.isEmpty()) {
            PageStore store(Session::current().db(), user());
            const auto layout = core::Reported(this, [&] { return store.load(daypartId, date); });
            // Store errors of any kind other than Database get an information box here; Database
            // errors get none at this point.
            if (!layout && layout.error().kind != StoreError::Kind::Database)
                ui::information(this, kPageCaption, layout.error().text);
            if (layout) {
                if (layout->sized) {
                    m_grid->setPage(layout->rows, layout->cols);
                    m_board.reset(layout->rows, layout->cols);
                }
                const auto& ads = layout->ads;
                m_ads->setRowCount(static_cast<int>(ads.size()));
                for (int r = 0; r < static_cast<int>(ads.size()); ++r) {
                    const PageAd& a = ads[static_cast<size_t>(r)];
                    m_ads->setValue(r, QStringLiteral("Item"), a.item);
                    m_ads->setValue(r, QStringLiteral("Order_ID"), a.orderId);
                    m_ads->setValue(r, QStringLiteral("Product_Name"), a.productName);
                    m_ads->setValue(r, QStringLiteral("Length_Name"), a.lengthName);
                    m_ads->setValue(r, QStringLiteral("Material_Name"), a.materialName);
                    m_ads->setValue(r, QStringLiteral("Position"), a.position);
                    m_ads->setValue(r, QStringLiteral("PIB"), a.pib);
                    m_ads->setValue(r, QStringLiteral("ID"), a.id);
                    // An ad gets a block only on a sized page, and only when its stored placement
                    // lies within that page; the other ads stay in the list unplaced.
                    if (!layout->sized || !placedOnPage(a.c1, a.c2, a.c3, a.c4, layout->rows, layout->cols))
                        continue;
                    // addStored returns the new block's number, and the block records the ad's row
                    // r.
                    const int n = m_board.addStored(a.c1, a.c2, a.c3, a.c4, r);
                    markPlaced(r, m_board.block(n));
                    // An empty Flag marks a placement that came from the store and has not changed
                    // since.
                    m_ads->setValue(r, QStringLiteral("Flag"), QString());
                    drawAd(r, n);
                }
                // Each module then shows its block's number, or nothing when it is free.
                for (int row = 1; row <= m_board.rows(); ++row)
                    for (int col = 1; col <= m_board.cols(); ++col) {
                        const int n = m_board.moduleBlock(row, col);
                        m_grid->setModule(row, col, n ? QString::number(n) : QString());
                    }
            }
        }
        m_grid->setUpdatesEnabled(true);
    }
    // Save writes against this date, so changing the date box without a new query does not move
    // the save to another day.
    m_loadedDate = date;
    m_dirty = false;
    const bool any = adRows() > 0;
    // Only positions 6 and 11 of the mask depend on the query, both on whether any ad was listed.
    // Position 4 is later switched by setMaskAt as the page is changed or saved.
    m_mask = QStringLiteral("000000000000");
    m_mask[5] = any ? QLatin1Char('1') : QLatin1Char('0');
    m_mask[10] = any ? QLatin1Char('1') : QLatin1Char('0');
    setToolbarMask(m_mask);
}

void PageMakeupWindow::markPlaced(int adRow, const PageBlock* b)
{
    // With a null block, all four placement cells are set to null, which toInt later reads back as
    // 0.
    const char* keys[] = {"c1", "c2", "c3", "c4"};
    const int values[] = {b ? b->c1 : 0, b ? b->c2 : 0, b ? b->c3 : 0, b ? b->c4 : 0};
    for (int i = 0; i < 4; ++i)
        m_ads->setValue(adRow, QLatin1String(keys[i]), b ? QVariant(values[i]) : QVariant());
}

void PageMakeupWindow::prepareMenu(int block)
{
    m_menuBlock = block;
    const PageBlock* b = block ? m_board.block(block) : nullptr;
    // Merge is offered only over free modules, delete only on a block that holds an ad, and cancel
    // only on an empty block.
    m_merge->setEnabled(block == 0);
    m_delete->setEnabled(b && b->adRow >= 0);
    m_cancel->setEnabled(b && b->adRow < 0);
}

void PageMakeupWindow::mergeSelection()
{
    int top = 0, left = 0, bottom = 0, right = 0;
    // The selection is taken as its bounding rectangle; with nothing selected, all four values are
    // 0 and go to the board as they are.
    m_grid->selectedRange(&top, &left, &bottom, &right);
    int n = 0;
    m_grid->setUpdatesEnabled(false);
    // On Made, n receives the number of the new block.
    const PageBoard::Merge made = m_board.merge(top, left, bottom, right, &n);
    if (made == PageBoard::Merge::Made) {
        const PageBlock* b = m_board.block(n);
        // Every module of the new block shows its number, and an empty label is laid over them.
        for (int r = b->c1; r <= b->c3; ++r)
            for (int c = b->c2; c <= b->c4; ++c)
                m_grid->setModule(r, c, QString::number(n));
        drawAd(-1, n);
        m_grid->clearSelection();
    }
    m_grid->setUpdatesEnabled(true);
    // The overlap message waits until the grid repaints again; other results show no message.
    if (made == PageBoard::Merge::Overlap)
        ui::information(this, kPageCaption, kOverlap);
}

void PageMakeupWindow::cancelMerge(int block)
{
    const PageBlock* b = m_board.block(block);
    if (!b)
        return;
    // The placement is copied first, so the modules can still be walked after the board drops the
    // block.
    const PageBlock was = *b;
    if (!m_board.cancelMerge(block))
        return;
    // Only modules the board now reports as free are blanked.
    for (int r = was.c1; r <= was.c3; ++r)
        for (int c = was.c2; c <= was.c4; ++c)
            if (m_board.moduleBlock(r, c) == 0)
                m_grid->setModule(r, c, QString());
    // No ad row changes here, so neither Flag nor m_dirty is touched.
    m_grid->hideBlock(block);
}

void PageMakeupWindow::takeOff(int block)
{
    const PageBlock* b = m_board.block(block);
    if (!b)
        return;
    const PageBlock was = *b;
    // The board returns the row of the ad it removed, or -1 when the block held none, in which
    // case nothing changes.
    const int adRow = m_board.takeOff(block);
    if (adRow < 0)
        return;
    for (int r = was.c1; r <= was.c3; ++r)
        for (int c = was.c2; c <= was.c4; ++c)
            if (m_board.moduleBlock(r, c) == 0)
                m_grid->setModule(r, c, QString());
    markPlaced(adRow, nullptr);
    // The ad row keeps Flag "1" with a null placement, so the next save sends it with zeros for
    // c1..c4.
    m_ads->setValue(adRow, QStringLiteral("Flag"), QStringLiteral("1"));
    m_grid->hideBlock(block);
    m_dirty = true;
    // Position 4 of the toolbar mask stays on while the page has unsaved changes.
    setMaskAt(4, true);
}

bool PageMakeupWindow::placeAd(int adRow, int block)
{
    if (adRow < 0 || adRow >= adRows())
        return false;
    // 0 when the ad is not on any block yet.
    const int former = m_board.blockOfAd(adRow);
    if (!m_board.drop(adRow, block))
        return false;
    // An ad moved from another block leaves that block drawn empty.
    if (former)
        drawAd(-1, former);
    drawAd(adRow, block);
    markPlaced(adRow, m_board.block(block));
    m_ads->setValue(adRow, QStringLiteral("Flag"), QStringLiteral("1"));
    m_dirty = true;
    setMaskAt(4, true);
    return true;
}

QMimeData* PageMakeupWindow::dragData(int adRow) const
{
    return pageAdMimeData(adRow, adText(adRow));
}

// A right press on an ad's row drags it towards the page.
bool PageMakeupWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ads->view()->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            const int row = m_ads->view()->rowAt(me->position().toPoint().y());
            if (row >= 0 && row < adRows()) {
                // exec runs the drag to its end before returning; a drop on a block reaches
                // placeAd through PageGrid::adDropped in the meantime.
                auto* drag = new QDrag(m_ads);
                drag->setMimeData(dragData(row));
                drag->exec(Qt::CopyAction);
                // Returning true consumes the press, so the list does not also handle it.
                return true;
            }
        }
    }
    return core::ChildWindow::eventFilter(watched, event);
}

bool PageMakeupWindow::SavePageLayout()
{
    // With nothing to save this returns false without touching the store.
    if (!m_dirty)
        return false;
    std::vector<PagePlacement> changed;
    for (int r = 0; r < adRows(); ++r) {
        // Only rows flagged "1" (placed, moved or taken off since the last load or save) go to the
        // store.
        if (adCellText(m_ads->value(r, QStringLiteral("Flag"))) != QLatin1String("1"))
            continue;
        auto n = [&](const char* key) { return m_ads->value(r, QLatin1String(key)).toInt(); };
        // Each change carries Order_ID, Item, ID and the four placement numbers; an ad that was
        // taken off sends zeros.
        changed.push_back({adCellText(m_ads->value(r, QStringLiteral("Order_ID"))),
                           m_ads->value(r, QStringLiteral("Item")).toLongLong(), n("ID"), n("c1"), n("c2"), n("c3"),
                           n("c4")});
    }
    const Status saved = PageStore(Session::current().db(), user()).save(m_loadedDate, changed);
    if (!saved) {
        // On failure the flags and m_dirty stay set, so the same changes can be saved again.
        ui::critical(this, kPageCaption, saved.error().text);
        return false;
    }
    for (int r = 0; r < adRows(); ++r)
        m_ads->setValue(r, QStringLiteral("Flag"), QStringLiteral("0"));
    m_dirty = false;
    setMaskAt(4, false);
    ui::information(this, kPageCaption, QStringLiteral("修改保存成功!"));
    return true;
}

PagePrintJob PageMakeupWindow::printJob() const
{
    PagePrintJob job;
    job.caption = kPageCaption;
    // The print job records whether the page on view has unsaved changes.
    job.unsaved = m_dirty;
    job.rows = m_board.rows();
    job.cols = m_board.cols();
    job.mediaText = m_media->currentText();
    job.pageText = m_page->currentText();
    // Every listed ad goes in, placed or not; an unplaced ad has 0 for all four placement numbers.
    for (int r = 0; r < adRows(); ++r) {
        auto v = [&](const char* key) { return adCellText(m_ads->value(r, QLatin1String(key))); };
        auto n = [&](const char* key) { return m_ads->value(r, QLatin1String(key)).toInt(); };
        job.ads.push_back({n("c1"), n("c2"), n("c3"), n("c4"), v("Product_Name"), v("Material_Name"),
                           v("Length_Name"), v("PIB")});
    }
    return job;
}

void PageMakeupWindow::PrintPageLayout()
{
    // The class factory is used when set; otherwise the shared progress is taken over and freed
    // with this unique_ptr.
    std::unique_ptr<output::RunProgress> progress(progressFactory() ? progressFactory()() : output::SharedRunProgress().release());
    // Lets pending events run, such as showing the progress, before printing starts.
    QApplication::processEvents();
    printPageLayout(printJob(), progress.get());
}

void PageMakeupWindow::runCommand(core::ToolbarKey key)
{
    switch (key) {
    case core::ToolbarKey::Save:
        SavePageLayout();
        break;
    case core::ToolbarKey::Find:
        // Find is offered only when the list has ads.
        if (adRows() > 0) {
            dialogs::FindDialog dlg(this);
            dlg.IniForm(*m_ads, 1);
            dlg.exec();
        }
        break;
    case core::ToolbarKey::Print:
        PrintPageLayout();
        break;
    case core::ToolbarKey::Log: {
        const int r = m_ads->currentRow();
        // The log is keyed by the medium's id, and only when an ad row is current; otherwise the
        // key is empty.
        const QString key = r >= 0 && r < adRows() ? m_mediaIds->currentText() : QString();
        // Nothing happens when no log viewer hook is installed.
        if (core::hooks().showLog)
            core::hooks().showLog(this, kPageProgram, key);
        break;
    }
    default:
        break;
    }
}

} // namespace k7::airing
