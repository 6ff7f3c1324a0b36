/*
 * Shows a list of parties on the left, narrowed by scope (own or all), a today flag and a quick
 * search, and tabs on the right with the selected party's information and record grids. The
 * constructor builds the list and left pane, addInfoTab and addGridTab add pages, and finish lays
 * out the splitter, connects signals and does the first load, so it must come after all the tabs.
 * Each page has a reload mark: a new party marks every page, and only the shown tab is read when
 * the tab or toolbar state changes. New, open and delete act on the party or the current tab's
 * record, asking, calling the store and logging; m_loading holds back tab loads while the list
 * itself is being read.
 */
#include "clients/PartyWorkspace.h"

#include "clients/WeeklyReportDialog.h"
#include "core/DbHelpers.h"
#include "core/StoreCalls.h"
#include "dialogs/ListFeed.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::clients {

// A read-only column whose header is one UTF-8 text and whose width is given in twips.
grid::Column workspaceColumn(const char* key, const char* header, int twips, Qt::Alignment align)
{
    grid::Column c;
    c.key = QString::fromLatin1(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = grid::twips(twips);
    c.alignment = align;
    c.editable = false;
    return c;
}

grid::Column workspaceKeyColumn(int twips)
{
    // The hidden integer key column, with an empty header.
    grid::Column c = workspaceColumn("ID", "", twips);
    c.hidden = true;
    c.type = grid::DataType::Integer;
    return c;
}

grid::Column workspaceAmountColumn(const char* key, const char* header, int twips, const char* format)
{
    // A right-aligned number column shown with the given format.
    grid::Column c = workspaceColumn(key, header, twips, Qt::AlignRight | Qt::AlignVCenter);
    c.type = grid::DataType::Number;
    c.format = QString::fromLatin1(format);
    return c;
}

using grid::Column;
using grid::DataType;
using grid::twips;

PartyWorkspace::PartyWorkspace(PartyWorkspaceStore& store, WorkspaceTexts texts, QWidget* parent)
    : dialogs::OutlineListWindow(parent), m_store(store), m_texts(std::move(texts))
{
    const WorkspaceTables& t = m_store.tables();
    Column id;
    id.key = t.key;
    id.width = twips(1815);
    id.hidden = true;
    id.type = DataType::Integer;
    id.editable = false;
    Column name;
    name.key = t.name;
    name.headers = {m_texts.listHeader};
    name.width = twips(2670);
    name.editable = false;
    // The name column is shown and the key column hidden; selectedParty reads the key from the
    // hidden column.
    setListColumns({name, id});
    setQuery(SqlFragment(), SqlFragment(QStringLiteral("Where 1=1 ")));
    setOrderBy({{t.name, t.name}});
    if (m_texts.sortedByName)
        setOrder(t.name);
    setKeyColumn(t.key);
    setLogKeyColumn(t.key);
    grid()->setAccessibleName(m_texts.party);

    using K = core::ToolbarKey;
    // Del, Ctrl+N and Ctrl+O run the toolbar's Delete, New and Edit commands.
    addKey({Qt::Key_Delete, KeyTable::Plain, {3}, KeyAction::Command, K::Delete});
    addKey({Qt::Key_N, KeyTable::Ctrl, {1}, KeyAction::Command, K::New});
    addKey({Qt::Key_O, KeyTable::Ctrl, {2, 12}, KeyAction::Command, K::Edit});

    // Left: scope, quick search and the list; right: the tabs.
    m_left = new QWidget;
    m_left->setObjectName(QStringLiteral("fraLeft"));
    m_own = new QRadioButton(m_texts.own, m_left);
    m_own->setObjectName(QStringLiteral("optMode_0"));
    m_all = new QRadioButton(m_texts.all, m_left);
    m_all->setObjectName(QStringLiteral("optMode_1"));
    // Own scope and today are checked from the start, and these choices feed the first list query
    // that finish's load runs.
    m_own->setChecked(true);
    m_today = new QCheckBox(m_texts.today, m_left);
    m_today->setObjectName(QStringLiteral("chkToday"));
    m_today->setChecked(true);
    m_field = new QComboBox(m_left);
    m_field->setObjectName(QStringLiteral("cboFilterName"));
    m_field->setAccessibleName(QStringLiteral("查询项目"));
    m_field->addItems(t.searchCaptions);
    m_value = new QLineEdit(m_left);
    m_value->setObjectName(QStringLiteral("txtFieldValue"));
    m_value->setAccessibleName(QStringLiteral("查询内容"));
    ui::limitTyping(m_value, 20);
    // Only when Del is not meant to edit the search text is the filter installed, so that Del in
    // the box runs the window's Delete (see eventFilter).
    if (!m_texts.delEditsSearch)
        m_value->installEventFilter(this);
    m_query = ui::namedButton(m_left, QStringLiteral("cmdQuery"), QStringLiteral("查询"));
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_own);
    modes->addWidget(m_all);
    modes->addWidget(m_today);
    modes->addStretch(1);
    auto* search = new QHBoxLayout;
    search->addWidget(m_field);
    search->addWidget(m_value, 1);
    search->addWidget(m_query);
    auto* l = new QVBoxLayout(m_left);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(modes);
    l->addLayout(search);
    // The grid moves from the base layout into the left pane; finish then puts the pane and the
    // tabs into a splitter in the base layout.
    layout()->removeWidget(grid());
    l->addWidget(grid(), 1);

    // Created without a parent; it is reparented when finish adds it to the splitter.
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabMain"));
}

void PartyWorkspace::addInfoTab(QWidget* page, const QString& caption)
{
    m_tabs->addTab(page, caption);
    // The information page has no grid; it starts marked, so it is read the first time it is
    // shown.
    m_pages.push_back({TabRecord::Info, nullptr, {}, {}, true});
}

grid::Grid* PartyWorkspace::addGridTab(const QString& caption, TabRecord record, std::vector<Column> columns,
                                       const QString& fitColumn, TabWords words)
{
    auto* g = new grid::Grid;
    // The index is taken before the tab is added: with the information tab at 0, the first grid
    // tab is added when the count is 1 and is named "vsgDetail_0".
    g->setObjectName(QStringLiteral("vsgDetail_%1").arg(m_tabs->count() - 1));
    g->setAccessibleName(caption);
    Column head;
    head.width = twips(330);
    head.editable = false;
    // A narrow fixed leading column goes before the given ones, so those start at column 1.
    columns.insert(columns.begin(), head);
    g->setColumns(std::move(columns));
    g->setFixedColumns(1);
    g->setEditable(false);
    g->setSelectionMode(grid::Grid::Selection::SingleRow);
    g->setSortMode(grid::Grid::SortMode::Grid);
    g->setStretchLastColumn(true);
    connect(g, &grid::Grid::rowDoubleClicked, this, [this](int row) {
        if (row >= 0)
            runCommand(core::ToolbarKey::Edit);
    });
    m_tabs->addTab(g, caption);
    // Pages are pushed in tab order, so a tab index is also an index into m_pages; every lookup by
    // tab relies on this.
    m_pages.push_back({record, g, fitColumn, std::move(words), true});
    return g;
}

void PartyWorkspace::finish()
{
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("labSplit"));
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(m_left);
    m_split->addWidget(m_tabs);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({twips(3930), twips(8000)});
    layout()->addWidget(m_split);

    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { updateToolbarState(); });
    // A double click on the list opens the party, whatever tab is shown.
    disconnect(grid(), &grid::Grid::rowDoubleClicked, this, nullptr);
    connect(grid(), &grid::Grid::rowDoubleClicked, this, [this] { openFromList(); });
    // Toggled, not clicked: a screen reader's action checks a button without a click.
    connect(m_own, &QRadioButton::toggled, this, [this] {
        grid()->setFocus();
        if (!m_loading)
            refresh();
    });
    connect(m_today, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(m_query, &QPushButton::clicked, this, [this] { refresh(); });
    connect(m_value, &QLineEdit::returnPressed, this, [this] { refresh(); });
    if (!m_texts.popupMenu)
        grid()->setRowMenuProvider({});
    // The popup's 打印 is the weekly report.
    connect(gridMenu(), &QMenu::aboutToShow, this, [this] {
        // Enabled again each time the menu opens, since the print rights and the toolbar state can
        // change between opens.
        if (auto* a = gridMenu()->findChild<QAction*>(QStringLiteral("mnuPrint")))
            a->setEnabled(mayPrint() && (!m_texts.printInState || allows(core::ToolbarCommand::Print)));
    });
    load();
    // In display mode 1 the tabs start empty.
    if (Session::current().intDisplayMode == 1)
        clearTabs();
}

grid::Grid* PartyWorkspace::tabGrid(int tab) const
{
    // Out of range, or the information page, gives null.
    return tab >= 0 && tab < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(tab)].grid : nullptr;
}

bool PartyWorkspace::tabMarked(int tab) const
{
    return tab >= 0 && tab < static_cast<int>(m_pages.size()) && m_pages[static_cast<size_t>(tab)].reload;
}

int PartyWorkspace::currentTab() const
{
    // currentIndex is -1 with no tabs; it is clamped to 0.
    return std::max(0, m_tabs->currentIndex());
}

TabRecord PartyWorkspace::currentRecord() const
{
    const int t = currentTab();
    return t < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(t)].record : TabRecord::None;
}

qint64 PartyWorkspace::selectedParty() const
{
    // 0 when no data row is current; throughout the window 0 means no party.
    return dataRowCurrent() ? grid()->value(grid()->currentRow(), m_store.tables().key).toLongLong() : 0;
}

int PartyWorkspace::tabRow() const
{
    const grid::Grid* g = tabGrid(currentTab());
    if (!g)
        return -1;
    const int r = g->currentRow();
    // A total row or a row out of range gives -1, so edit and delete never act on the 合计 row.
    return r >= 0 && r < g->rowCount() && g->rowKind(r) == grid::RowKind::Data ? r : -1;
}

SqlFragment PartyWorkspace::listBase() const
{
    // The list's query without ordering; readList also sends it to the store to ask whether a
    // party is listed.
    return m_store.listQuery(condition(), m_today->isChecked(), m_field->currentIndex(), m_value->text(), m_own->isChecked());
}

SqlFragment PartyWorkspace::listQuery() const
{
    SqlFragment q = listBase();
    // ORDER BY is added only when the sort key is the name column, compared case-insensitively;
    // any other key adds no ordering here.
    if (orderKey().compare(m_store.tables().name, Qt::CaseInsensitive) == 0)
        q += QStringLiteral(" Order By ") + m_store.tables().name +
             (orderDescending() ? QStringLiteral(" Desc") : QStringLiteral(" Asc"));
    return q;
}

bool PartyWorkspace::readList()
{
    // The key is kept as text before the read replaces the rows.
    const QString was = selectedParty() ? QString::number(selectedParty()) : QString();
    // Holds back tab loads and radio refreshes while selection changes during the read.
    m_loading = true;
    const bool ok = dialogs::OutlineListWindow::readList();
    if (ok) {
        // The party selected before stays selected when it is still listed:
        // looked for in the rows read, read on for only when the list holds it.
        const QString& key = m_store.tables().key;
        int row = grid()->rowCount() > 0 ? 0 : -1;
        if (!was.isEmpty()) {
            int from = 0, found = -1;
            bool listed = true;
            for (;;) {
                for (int r = from; r < grid()->rowCount() && found < 0; ++r)
                    if (grid()->value(r, key).toString() == was)
                        found = r;
                if (found >= 0 || feed()->isComplete())
                    break;
                // The store is asked once, on the first pass; when it fails, the party is taken as
                // listed and the batches are read on.
                if (listed && from == 0) {
                    auto has = m_store.lists(listBase(), was.toLongLong());
                    listed = has.ok() ? *has : true;
                }
                if (!listed)
                    break;
                // Only the newly fetched rows are searched next. For example, a party in the third
                // batch takes two fetchBatch calls. A batch that adds no rows ends the search.
                from = grid()->rowCount();
                feed()->fetchBatch();
                if (grid()->rowCount() == from)
                    break;
            }
            if (found >= 0)
                row = found;
        }
        // Without a match the first row is chosen; an empty list chooses nothing.
        if (row >= 0)
            grid()->setCurrentCell(row, 1);
    }
    m_loading = false;
    return ok;
}

void PartyWorkspace::loadDetail(int)
{
    // Another party (or a new read of the list): every tab is read again.
    markAll();
    // This also reads the shown tab, through loadCurrentTab.
    updateToolbarState();
}

QString PartyWorkspace::stateMask(bool hasRows) const
{
    // Each branch gives twelve flags. l is 1 when the list has rows; d is 1 when the current tab's
    // grid has rows. The print flag follows l or d only when printInState is set, and is otherwise
    // 0.
    const QString l = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    const grid::Grid* g = tabGrid(currentTab());
    const QString d = g && g->rowCount() > 0 ? QStringLiteral("1") : QStringLiteral("0");
    const QString print = [&](const QString& rows) { return m_texts.printInState ? rows : QStringLiteral("0"); }(
        currentRecord() == TabRecord::Info || selectedParty() == 0 ? l : d);
    // Without a selected party the information tab's state stands for all.
    if (currentRecord() == TabRecord::Info || selectedParty() == 0)
        return (m_texts.newOnInfo ? QStringLiteral("1") : QStringLiteral("0")) + l + l + QStringLiteral("01") + l + QStringLiteral("0001") + print + l;
    if (currentRecord() != TabRecord::None)
        return l + d + d + QStringLiteral("01") + d + QStringLiteral("0001") + print + d;
    // A tab with no record kind leaves its first five flags off.
    return QStringLiteral("00001") + d + QStringLiteral("0001") + print + d;
}

void PartyWorkspace::updateToolbarState()
{
    if (m_loading)
        return;
    // The tab is read before the state is applied, so d counts fresh rows.
    loadCurrentTab();
    // "000010000100" is what both the information branch (with no new on info) and the last branch
    // give when the list and tab are empty; in display mode 1 it is then left as it stands.
    if (Session::current().intDisplayMode == 1 && grid()->rowCount() == 0 && toolbarState() == QLatin1String("000010000100"))
        return;
    applyState(grid()->rowCount() > 0);
}

void PartyWorkspace::markAll()
{
    for (Tab& t : m_pages)
        t.reload = true;
}

void PartyWorkspace::loadCurrentTab()
{
    if (m_loading)
        return;
    ui::BusyCursor busy;
    const qint64 party = selectedParty();
    if (party == 0) {
        // Every grid is emptied, but marks are kept, so a party chosen later is read fresh.
        clearTabs();
        return;
    }
    const int i = currentTab();
    // An unmarked tab already holds this party's rows and is not read again.
    if (i >= static_cast<int>(m_pages.size()) || !m_pages[static_cast<size_t>(i)].reload)
        return;
    if (m_pages[static_cast<size_t>(i)].record == TabRecord::Info)
        loadInfo(party);
    else
        loadTab(i, tabKey());
    // Loaded, or failed and reported: either way not read again until marked.
    m_pages[static_cast<size_t>(i)].reload = false;
}

void PartyWorkspace::loadTab(int tab, qint64 party)
{
    Tab& page = m_pages[static_cast<size_t>(tab)];
    grid::Grid* g = page.grid;
    auto rows = readTab(tab, party);
    // On a read error the message is shown and the grid keeps its old rows; the caller clears the
    // mark anyway.
    if (!rows) {
        ui::critical(this, QStringLiteral("错误"), rows.error().text);
        return;
    }
    // A delete on the tab holds its row to what the rows were read for.
    page.read = {selectedParty(), party};
    grid::Grid::UpdateBlock block(g);
    // Clearing to zero first drops the old cells before the new count is set.
    g->setRowCount(0);
    g->setRowCount(static_cast<int>(rows->rows.size()));
    for (int r = 0; r < static_cast<int>(rows->rows.size()); ++r) {
        const auto& values = rows->rows[static_cast<size_t>(r)];
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // Values whose key matches no column are skipped; Boolean columns show the value as a
            // check mark.
            const int c = g->columnByKey(it.key());
            if (c < 0)
                continue;
            if (g->column(c).type == DataType::Boolean)
                g->setChecked(r, c, it.value().toBool());
            else
                g->setValue(r, c, it.value());
        }
    }
    if (rows->hasTotal()) {
        const int t = g->addRow();
        g->setText(t, rows->labelKey, QStringLiteral("合计:"));
        g->setValue(t, rows->amountKey, rows->total);
        for (auto it = rows->moreTotals.cbegin(); it != rows->moreTotals.cend(); ++it)
            g->setValue(t, it.key(), it.value());
        // The row is marked Total so that tabRow leaves it out. Coloring starts at column 1, past
        // the fixed leading column.
        g->setRowKind(t, grid::RowKind::Total);
        g->setRowData(t, 1);
        for (int c = 1; c < g->columnCount(); ++c)
            g->setCellColors(t, c, QColor(255, 255, 192));
    }
    if (!page.fitColumn.isEmpty()) {
        const int c = g->columnByKey(page.fitColumn);
        // Only this one column's width is fitted to its contents.
        g->fitColumnWidths(c, c);
    }
}

void PartyWorkspace::clearTabs()
{
    clearInfo();
    // Marks are left as they are.
    for (const Tab& t : m_pages)
        if (t.grid)
            t.grid->setRowCount(0);
}

void PartyWorkspace::sortedByUser(int column, Qt::SortOrder order)
{
    // The base sort runs first. During the window's own list read, nothing more is done, since
    // readList reselects the party itself.
    dialogs::OutlineListWindow::sortedByUser(column, order);
    if (m_loading)
        return;
    // After a sort the current row may hold another party.
    markDetailStale();
    reloadDetail();
}

void PartyWorkspace::runCommand(core::ToolbarKey key)
{
    if (key == core::ToolbarKey::Print) {
        // Print is the weekly report; when printing is not allowed, nothing happens.
        if (mayPrint())
            openWeeklyReport();
        return;
    }
    dialogs::OutlineListWindow::runCommand(key);
}

void PartyWorkspace::openParty(bool readOnly)
{
    const qint64 party = selectedParty();
    if (party == 0)
        return;
    // The list is read again only when the dialog reports a change.
    if (runPartyDialog(RecordRequest::edit(QString::number(party), readOnly)).changed)
        refresh();
}

void PartyWorkspace::openFromList()
{
    bool may = false, readOnly = false;
    // Either the toolbar state decides, or the rights text does: its first character allows
    // changing and its second reading. For example, "01…" opens read-only, and "1…" opens for
    // editing.
    if (m_texts.listOpensByState) {
        may = allows(core::ToolbarCommand::Edit);  // Open or read-only
        readOnly = isReadOnly();
    } else {
        const bool change = rights().startsWith(QLatin1Char('1'));
        const bool read = rights().size() > 1 && rights().at(1) == QLatin1Char('1');
        may = change || read;
        readOnly = !change;
    }
    if (!may)
        return;
    if (selectedParty() == 0) {
        ui::information(this, caption(), QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    openParty(readOnly);
    // Focus goes back to the list after the dialog.
    grid()->setFocus();
}

void PartyWorkspace::newRecord()
{
    const TabRecord record = currentRecord();
    if (record == TabRecord::Info) {
        if (!m_texts.newOnInfo)
            return;
        // The new party is listed when it meets the list's conditions; the
        // selected one stays selected.
        if (runPartyDialog(RecordRequest::newRecord()).changed)
            refresh();
        return;
    }
    const qint64 party = selectedParty();
    // A record tab needs a selected party, whose key goes into the new record's hint.
    if (party == 0 || record == TabRecord::None)
        return;
    runTabRecord(currentTab(), RecordRequest::newRecord(QString::number(party)));
}

void PartyWorkspace::runTabRecord(int tab, const RecordRequest& request)
{
    const TabRecord record = m_pages[static_cast<size_t>(tab)].record;
    // Only a changed record marks its tab, reads it again and sets the toolbar; a cancel leaves
    // everything as it was.
    if (runRecordDialog(record, request).changed) {
        m_pages[static_cast<size_t>(tab)].reload = true;
        loadCurrentTab();
        applyState(grid()->rowCount() > 0);
    }
}

void PartyWorkspace::openRecord()
{
    using C = core::ToolbarCommand;
    if (!allows(C::Edit) && !allows(C::ReadOnly))
        return;
    const bool readOnly = isReadOnly();
    const TabRecord record = currentRecord();
    if (record == TabRecord::Info) {
        openParty(readOnly);
        return;
    }
    const int row = tabRow();
    if (row < 0 || record == TabRecord::None)
        return;
    const grid::Grid* g = tabGrid(currentTab());
    // The record is opened by the tab's hidden ID column.
    runTabRecord(currentTab(), RecordRequest::edit(g->value(row, QStringLiteral("ID")).toString(), readOnly));
}

bool PartyWorkspace::eventFilter(QObject* watched, QEvent* event)
{
    // Del typed in the quick-search box is the window's Delete, as anywhere.
    if (watched == m_value && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            // The Del key goes to the window's key handling. It is consumed only if accepted
            // there; otherwise the box still gets it.
            keyPressEvent(key);
            return key->isAccepted();
        }
    }
    return dialogs::OutlineListWindow::eventFilter(watched, event);
}

void PartyWorkspace::deleteRecord()
{
    // There Del may edit the search text.
    if (m_texts.delEditsSearch && m_value->hasFocus())
        return;
    ui::BusyCursor busy;
    if (selectedParty() == 0) {
        ui::information(this, caption(), QStringLiteral("请选择要删除的记录!"));
        return;
    }
    const TabRecord record = currentRecord();
    if (record == TabRecord::Info) {
        // A party delete falls through to set the toolbar, since the list has changed.
        deleteParty();
    } else if (record != TabRecord::None) {
        const int row = tabRow();
        if (row >= 0)
            deleteOnTab(currentTab(), row);
        // The state stays as it was until the tab or the party changes.
        return;
    }
    applyState(grid()->rowCount() > 0);
}

void PartyWorkspace::deleteParty()
{
    const qint64 party = selectedParty();
    // Read before the row is removed, for the question and the log.
    const QString name = grid()->text(grid()->currentRow(), m_store.tables().name);
    if (ui::question(this, caption(), QStringLiteral("您确定要删除") + m_texts.party + name + QStringLiteral("的信息吗?")) !=
        ui::Answer::Yes)
        return;
    if (Status s = m_store.deleteParty(party); !s) {
        ui::critical(this, caption(), s.error().text);
        return;
    }
    core::WriteLog(m_texts.partyLog, QString::number(party), QStringLiteral("删除"),
                   m_texts.listHeader + QLatin1Char('[') + name + QLatin1Char(']'), this);
    // The store's delete may take more than this row; the whole list is read again.
    if (!m_texts.listsParties) {
        // Its other rows go too.
        refresh();
        return;
    }
    // The row change from the removal must not load tabs; the next party's tabs are marked and
    // read just after.
    m_loading = true;
    grid()->removeRow(grid()->currentRow());
    m_loading = false;
    markDetailStale();
    reloadDetail();
}

Status PartyWorkspace::deleteTabRecord(TabRecord record, qint64 id, const TabRead& read)
{
    switch (record) {
    case TabRecord::Contact:
        // The party is the one recorded when the tab was read, not the current selection.
        return m_store.deleteContact(id, read.party);
    case TabRecord::Visit:
        return m_store.deleteVisit(id, read.party);
    case TabRecord::File:
        return m_store.deleteFile(id, read.party);
    default:
        return ok();
    }
}

void PartyWorkspace::deleteOnTab(int tab, int row)
{
    const Tab& page = m_pages[static_cast<size_t>(tab)];
    grid::Grid* g = page.grid;
    const TabRecord record = page.record;
    const qint64 id = g->value(row, QStringLiteral("ID")).toLongLong();
    const QString& who = m_texts.party;
    // The record kind's words, the column that names a record and the
    // question's closing words.
    QString word, logWord, nameKey, tail = QStringLiteral("的信息吗?");
    switch (record) {
    case TabRecord::Contact:
        word = who + QStringLiteral("联系人");
        logWord = QStringLiteral("联系人员");
        nameKey = QStringLiteral("LinkMan");
        break;
    case TabRecord::Chance:
        word = logWord = QStringLiteral("销售机会");
        nameKey = QStringLiteral("Subject");
        break;
    case TabRecord::Quote:
        word = logWord = QStringLiteral("我方报价");
        nameKey = QStringLiteral("Subject");
        break;
    case TabRecord::Visit:
        word = who + QStringLiteral("联系记录");
        logWord = QStringLiteral("联系记录");
        tail = QStringLiteral("信息吗?");
        break;
    case TabRecord::File:
        word = who + QStringLiteral("相关文档");
        logWord = QStringLiteral("相关文档");
        nameKey = QStringLiteral("File_Name");
        break;
    case TabRecord::Info:
    case TabRecord::None:
        return;
    }
    // A page's own words, when given, replace the kind's default question and log words.
    if (!page.words.question.isEmpty())
        word = page.words.question;
    if (!page.words.log.isEmpty())
        logWord = page.words.log;
    // A contact record has no name: the log takes the start of its text.
    const QString name = nameKey.isEmpty() ? QString() : g->text(row, nameKey);
    // Without a name column, the log takes the first 90 characters of the record's Remark; the
    // question then has no name.
    const QString logged = nameKey.isEmpty() ? g->text(row, QStringLiteral("Remark")).left(90) : name;
    QString question = QStringLiteral("您确定要删除") + word + name + tail;
    if (record == TabRecord::Contact && m_texts.sayVisitCount) {
        // The count is read before asking; if that read fails, nothing is asked or deleted.
        auto visits = m_store.visitCount(id);
        if (!visits) {
            ui::critical(this, caption(), visits.error().text);
            return;
        }
        // The contact's records go with it: say how many.
        if (*visits > 0)
            question += QStringLiteral("\n该联系人的%1条联系记录将一并删除。").arg(*visits);
    }
    if (ui::question(this, caption(), question) != ui::Answer::Yes)
        return;
    if (const Status done = deleteTabRecord(record, id, page.read); !done) {
        ui::critical(this, caption(), done.error().text);
        return;
    }
    // Logged under this window's program, with the selected party's key.
    core::WriteLog(programId(), QString::number(selectedParty()), QStringLiteral("删除"),
                   logWord + QLatin1Char('[') + logged + QLatin1Char(']'), this);
    // Only the grid row is removed; the tab is not read again.
    g->removeRow(row);
    // Deleting a contact also removes its contact records, so every contact-record tab is marked
    // to be read again.
    if (record == TabRecord::Contact)
        for (Tab& t : m_pages)
            if (t.record == TabRecord::Visit)
                t.reload = true;
}

void PartyWorkspace::openWeeklyReport()
{
    ui::BusyCursor busy;
    const qint64 party = selectedParty();
    bool printed = false;
    if (party == 0) {
        ui::information(this, caption(), QStringLiteral("请选择要打印销售周报的") + m_texts.party + QLatin1Char('!'));
    } else {
        WeeklyReportDialog d(m_store.tables(), party, this);
        d.exec();
        // A report counts as printed only when the dialog gives a printed path.
        printed = !d.printedPath().isEmpty();
    }
    grid()->setFocus();
    // Only a report that was made is logged.
    if (printed)
        core::WriteLog(programId(), QString(), QStringLiteral("打印"), QString(), this);
}

} // namespace k7::clients
