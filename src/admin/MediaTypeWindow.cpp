/*
 * Edits three linked levels of media classification, one editable grid per tab, where each level's
 * rows hang under the current row of the level before. Every grid ends with a blank row for typing
 * new entries. Starting an edit sets m_changed, and a changed cell marks its row with Status 1.
 * Loading a page clears it and all later pages, and enables the next tab only when rows exist.
 * Switching tabs with unsaved edits returns to the old tab and asks whether to save; m_switching
 * stops the re-entrant signal.
 */
#include "admin/MediaTypeWindow.h"

#include "admin/AdminUi.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace k7::admin {

namespace {
const char* const kNames[3] = {"媒体类型", "媒体分类", "版面类别"};
// Page 0 uses Media_Type1 and page 2 uses Media_Type3; the same page + 1 numbering names the store
// level.
QString keyCol(int page) { return QStringLiteral("Media_Type%1").arg(page + 1); }
QString nameCol(int page) { return QStringLiteral("Media_Type_Name%1").arg(page + 1); }
} // namespace

MediaTypeWindow::MediaTypeWindow(QWidget* parent)
    : ui::RecordDialog(parent), m_store(Session::current().db(), currentUser())
{
    setObjectName(QStringLiteral("frmMediaType"));
    setWindowTitle(QStringLiteral("媒体类型/媒体分类/版面类别定义"));
    ui::BusyCursor busy;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    for (int page = 0; page < 3; ++page) {
        auto* g = new grid::Grid(this);
        g->setObjectName(QStringLiteral("vsgDetail_%1").arg(page));
        g->setAccessibleName(QString::fromUtf8(kNames[page]));
        std::vector<grid::Column> cols;
        cols.push_back({.key = QStringLiteral("Item"), .headers = {QString()}, .width = grid::twips(345),
                        .alignment = Qt::AlignCenter, .editable = false});
        cols.push_back({.key = QStringLiteral("Status"), .headers = {QString()}, .width = grid::twips(900),
                        .hidden = true, .editable = false});
        cols.push_back({.key = keyCol(page), .headers = {QString()}, .width = grid::twips(900), .hidden = true,
                        .editable = false});
        // Only pages 1 and 2 get a hidden Parent column holding the key of the row they hang
        // under.
        if (page > 0)
            cols.push_back({.key = QStringLiteral("Parent"), .headers = {QString()}, .width = grid::twips(900),
                            .hidden = true, .editable = false});
        cols.push_back({.key = nameCol(page), .headers = {QString::fromUtf8(kNames[page])},
                        .width = grid::twips(1530), .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                        .maxLength = mediaTypeTable(page + 1).column(nameCol(page))->type.typingWidth()});
        g->setColumns(std::move(cols));
        g->setFixedColumns(1);
        g->setStretchLastColumn(true);
        g->setEditable(true);
        g->setSelectionMode(grid::Grid::Selection::Cells);
        // An edit that starts counts as a change; typing into the blank row adds the next one.
        g->setEditGuard([this, g](int row, int) {
            m_changed = true;
            // Adding the row on a zero timer lets the edit start on the current last row before
            // the grid grows.
            if (row == g->rowCount() - 1)
                QTimer::singleShot(0, g, [g] { g->addRow(); });
            return true;
        });
        // Status 1 marks a row as changed; SaveMediaTypeGrid passes it to the store and clears it
        // after a good save.
        connect(g, &grid::Grid::cellChanged, this, [g](int row, int) { g->setValue(row, QStringLiteral("Status"), 1); });
        m_grids[page] = g;
        m_tabs->addTab(g, QString::fromUtf8(kNames[page]));
    }
    m_ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("保存"));
    m_del = ui::namedButton(this, QStringLiteral("cmdDel"), QStringLiteral("删除"));
    m_cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("关闭"));
    for (QPushButton* b : {m_ok, m_del, m_cancel})
        b->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(ui::buttonRow({m_ok, m_del, m_cancel}));
    connect(m_ok, &QPushButton::clicked, this, &MediaTypeWindow::save);
    connect(m_del, &QPushButton::clicked, this, &MediaTypeWindow::deleteEntry);
    connect(m_cancel, &QPushButton::clicked, this, &MediaTypeWindow::reject);
    connect(m_tabs, &QTabWidget::currentChanged, this, &MediaTypeWindow::pageChanged);
    setFixedSize(460, 360);
    LoadMediaTypeGrid(0);
}

bool MediaTypeWindow::isEntryRow(int page, int row) const
{
    const grid::Grid* g = m_grids[page];
    // The last row is the blank row and never an entry: with 3 rows, only rows 0 and 1 are
    // entries.
    return row >= 0 && row < g->rowCount() - 1;
}

QString MediaTypeWindow::parentKey(int page) const
{
    if (page == 0)
        return {};
    const grid::Grid* above = m_grids[page - 1];
    const int r = above->currentRow();
    // With no current entry above there is no parent, and an empty key makes the page load
    // nothing.
    if (!isEntryRow(page - 1, r))
        return {};
    return above->value(r, keyCol(page - 1)).toString();
}

void MediaTypeWindow::LoadMediaTypeGrid(int page)
{
    // Later pages are cleared too, so they never show children of a row that is no longer current.
    for (int p = page; p < 3; ++p)
        m_grids[p]->setRowCount(0);
    grid::Grid* g = m_grids[page];
    const int remembered = page < 2 ? g->currentRow() : -1;
    m_changed = false;
    const QString parent = parentKey(page);
    bool present = false;
    // A lower page without a parent loads nothing and keeps zero rows, not even the blank row.
    if (page == 0 || !parent.isEmpty()) {
        auto rows = m_store.load(page + 1, parent);
        if (!rows) {
            ui::critical(this, QStringLiteral("错误"), rows.error().text);
        } else {
            grid::Grid::UpdateBlock block(g);
            // The one extra row is the blank row for new entries.
            g->setRowCount(static_cast<int>(rows->size()) + 1);
            for (int r = 0; r < static_cast<int>(rows->size()); ++r) {
                const MediaTypeEntry& e = (*rows)[static_cast<size_t>(r)];
                g->setValue(r, keyCol(page), e.key);
                g->setValue(r, nameCol(page), e.name);
                if (page > 0)
                    g->setValue(r, QStringLiteral("Parent"), parent);
            }
            present = !rows->empty();
        }
        // The remembered row is kept when it is still an entry row, else the first row is chosen;
        // page 2 selects nothing.
        if (present && page < 2)
            g->setCurrentCell(remembered >= 0 && remembered < g->rowCount() - 1 ? remembered : 0,
                              g->columnByKey(nameCol(page)));
    }
    // Page 0 decides tab 1 and disables tab 2 until page 1 loads with rows.
    if (page == 0) {
        m_tabs->setTabEnabled(1, present);
        m_tabs->setTabEnabled(2, false);
    } else if (page == 1) {
        m_tabs->setTabEnabled(2, present);
    }
    // m_changed is reset after filling as well as before, so the load itself never counts as an
    // edit.
    m_changed = false;
}

bool MediaTypeWindow::SaveMediaTypeGrid(int page)
{
    grid::Grid* g = m_grids[page];
    std::vector<MediaTypeEntry> entries;
    // Every row but the blank one is sent, changed or not; the Status flag tells the store which
    // ones to write.
    for (int r = 0; r < g->rowCount() - 1; ++r)
        entries.push_back({g->value(r, keyCol(page)).toString(), g->value(r, nameCol(page)).toString(),
                           g->value(r, QStringLiteral("Status")).toInt() == 1});
    ui::BusyCursor busy;
    auto written = m_store.save(page + 1, parentKey(page), entries);
    if (!written) {
        ui::information(this, windowTitle(), written.error().text);
        // After the message, a lost connection also calls the handler when one is set.
        if (written.error().connectionLost && connectionLostHandler())
            connectionLostHandler()(this);
        return false;
    }
    for (int r = 0; r < g->rowCount(); ++r)
        g->setValue(r, QStringLiteral("Status"), QVariant());
    m_changed = false;
    // A save that wrote no rows stays silent.
    if (*written > 0)
        ui::information(this, windowTitle(), QStringLiteral("修改保存成功!"));
    return true;
}

bool MediaTypeWindow::saveChanges()
{
    return SaveMediaTypeGrid(m_tabs->currentIndex());
}

void MediaTypeWindow::save()
{
    // Without an edit since the last load, save does nothing.
    if (!m_changed)
        return;
    const int page = m_tabs->currentIndex();
    SaveMediaTypeGrid(page);
    // The page reloads whether or not the save succeeded, so the grid shows what the store holds.
    LoadMediaTypeGrid(page);
}

void MediaTypeWindow::deleteEntry()
{
    const int page = m_tabs->currentIndex();
    grid::Grid* g = m_grids[page];
    const int row = g->currentRow();
    if (row < 0 || row >= g->rowCount())
        return;
    const QString key = g->value(row, keyCol(page)).toString();
    if (key.isEmpty()) {
        // An unsaved entry or the blank row: only the grid row goes (a blank row stays last).
        if (row < g->rowCount() - 1)
            g->removeRow(row);
        return;
    }
    if (ui::question(this, windowTitle(), QStringLiteral("您确定要删除该记录吗?"), ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    ui::BusyCursor busy;
    // The delete is addressed by level, parent key and entry key.
    if (Status s = m_store.remove(page + 1, parentKey(page), key); !s) {
        ui::critical(this, windowTitle(), s.error().text);
        return;
    }
    g->removeRow(row);
}

void MediaTypeWindow::pageChanged(int page)
{
    // setCurrentIndex below fires currentChanged again; the flag makes that call return at once.
    if (m_switching)
        return;
    if (!m_changed) {
        m_lastTab = page;
        LoadMediaTypeGrid(page);
        return;
    }
    const int left = m_lastTab;
    m_switching = true;
    // Going back to the tab that holds the edits before asking makes Yes save that page.
    m_tabs->setCurrentIndex(left);
    switch (ui::question(this, windowTitle(), QStringLiteral("数据已被修改,是否保存其修改的内容?"),
                         ui::Buttons::YesNoCancel, ui::Answer::Yes)) {
    case ui::Answer::Yes:
        if (SaveMediaTypeGrid(left))
            LoadMediaTypeGrid(left);
        break;
    // No drops the edits by reloading; Cancel keeps them. In every case the window stays on the
    // old tab, so the user must switch again.
    case ui::Answer::No: LoadMediaTypeGrid(left); break;
    default: break;
    }
    m_switching = false;
}

} // namespace k7::admin
