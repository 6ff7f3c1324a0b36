/*
 * Builds the home page: a drawn banner above a splitter, with a 12 by 12 shortcut grid of tiles
 * and arrows on the left and a news grid of reminders and announcements on the right. Tiles come
 * from the command table's tile places. Each tile gets cell data "1" or "0" from its tool's
 * rights, and only "1" cells show a hand cursor and open on click. Announcements load in the
 * constructor, while reminder counts wait for the news viewport's first paint and then run through
 * a queued loadCounts; LoadReminders reloads both. Opening tiles, news and reminders goes through
 * the static hooks when they are set.
 */
#include "shell/HomePage.h"

#include "core/StoreCalls.h"
#include "core/Rights.h"
#include "messages/LogViewer.h"
#include "messages/NewsEditor.h"
#include "messages/data/NewsStore.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "shell/Commands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::shell {

namespace {

// Flag value of announcement rows in the news grid. Reminder rows carry their reminder code, and
// activateEntry accepts codes from 1 up to this value.
constexpr int kNewsFlag = 7;

// Our own pictures, drawn once: tile icons, arrows, the NEW marker, the banner.
QPixmap tileIcon(int index)
{
    // Five colours cycle by tile index, so tiles 0 and 5 share a colour.
    static const QColor colors[] = {QColor(0x3b, 0x82, 0xc4), QColor(0x2f, 0x9e, 0x6e), QColor(0xe0, 0x8e, 0x2b),
                                    QColor(0x8b, 0x5c, 0xc7), QColor(0xc9, 0x4c, 0x4c)};
    QPixmap pm(50, 45);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colors[index % 5]);
    p.drawRoundedRect(QRectF(7, 2, 36, 36), 8, 8);
    p.setBrush(Qt::white);
    // A sheet with lines: a document for every kind of work.
    p.drawRect(QRectF(16, 9, 18, 22));
    p.setPen(QPen(colors[index % 5], 2));
    // Even indexes draw three lines on the sheet and odd indexes draw four.
    for (int i = 0; i < 3 + index % 2; ++i)
        p.drawLine(QPointF(19, 14 + i * 5), QPointF(31, 14 + i * 5));
    return pm;
}

QPixmap arrow(int kind)  // 0 right, 1 down, 2 left
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(16, 16);
    // Rotating about the centre turns the one right-pointing shape down (90) or left (180).
    p.rotate(kind == 1 ? 90 : kind == 2 ? 180 : 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x60, 0x7d, 0x9b));
    QPainterPath path;
    path.addRect(-12, -3, 14, 6);
    path.moveTo(2, -9);
    path.lineTo(13, 0);
    path.lineTo(2, 9);
    path.closeSubpath();
    p.drawPath(path);
    return pm;
}

QPixmap newMarker()
{
    QPixmap pm(24, 11);
    pm.fill(QColor(0xd9, 0x23, 0x23));
    QPainter p(&pm);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("NEW"));
    return pm;
}

QPixmap banner()
{
    QPixmap pm(1500, 62);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 1500, 0);
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    g.setColorAt(1, QColor(0x9c, 0xc3, 0xe6));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 70), 3));
    QPainterPath wave;
    wave.moveTo(0, 44);
    for (int x = 0; x <= 1500; x += 150)
        wave.quadTo(x + 75, x % 300 ? 30 : 58, x + 150, 44);
    p.drawPath(wave);
    return pm;
}

} // namespace

HomePage::Hooks& HomePage::hooks()
{
    // A single static instance shared by every home page; empty functions mean the fallback paths
    // are used.
    static Hooks h;
    return h;
}

const std::vector<HomeTile>& HomePage::tiles()
{
    // Built once, one tile per captioned place in table order; a command with two places gives two
    // tiles.
    static const std::vector<HomeTile> t = [] {
        std::vector<HomeTile> out;
        for (const Command& c : Commands())
            for (const TilePlace& p : c.tiles)
                if (p.caption)
                    out.push_back({p.row, p.column, QString::fromUtf8(p.caption), c.bandName(), c.toolName()});
        return out;
    }();
    return t;
}

// Maps a reminder code to the band and tool whose rights govern it. Codes 4 to 6 share the order
// tool, and any other code gives an empty pair.
QPair<QString, QString> HomePage::reminderTool(int code)
{
    switch (code) {
    case 1: return {"menuCRM", "mnuCRM"};
    case 2: return {"menuFinance", "mnuReceiveQuery"};
    case 3: return {"menuFinance", "mnuPayQuery"};
    case 4:
    case 5:
    case 6: return {"menuImplement", "mnuOrder"};
    default: return {};
    }
}

HomePage::HomePage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmView"));
    // No caption shows, but a screen reader names the page after the command that opens it.
    setAccessibleName(QStringLiteral("导航栏"));
    // The wait cursor covers building the grids and the first store reads, and is restored at the
    // end of the constructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("picLogo"));
    m_logo->setPixmap(banner());
    m_logo->setFixedHeight(62);
    // The Ignored horizontal policy lets the page shrink below the 1500 px banner; the label then
    // clips the picture.
    m_logo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_menu = new grid::Grid;
    m_menu->setObjectName(QStringLiteral("vsgMenu"));
    m_menu->setAccessibleName(QStringLiteral("快捷入口"));
    m_news = new grid::Grid;
    m_news->setObjectName(QStringLiteral("vsgNews"));
    m_news->setAccessibleName(QStringLiteral("系统消息和公告通知"));
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("labSplit"));
    m_split->setHandleWidth(grid::twips(90));
    m_split->addWidget(m_menu);
    m_split->addWidget(m_news);
    // When the splitter grows, the shortcut grid takes the extra width and the news grid keeps its
    // size.
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_logo);
    layout->addWidget(m_split, 1);
    BuildShortcuts();
    // News now, the counts after the first paint.
    readNews();
    fillNews();
    // Paint events of this viewport trigger the deferred count load in eventFilter.
    m_news->view()->viewport()->installEventFilter(this);
    QApplication::restoreOverrideCursor();
}

QString HomePage::rightsOf(const QString& band, const QString& tool) const
{
    // The hook takes precedence over the store. Without it, the tool's program is looked up, and a
    // failed or empty lookup gives an empty string, which callers treat as no rights.
    if (hooks().rights)
        return hooks().rights(band, tool);
    QWidget* parent = const_cast<HomePage*>(this);
    const auto program = core::Reported(parent, [&] { return store().programOfTool(band, tool); });
    return program && !program->isEmpty() ? core::GetProgramRights(program.value(), parent) : QString();
}

void HomePage::BuildShortcuts()
{
    using grid::twips;
    {
        grid::Grid::UpdateBlock block(m_menu);
        m_menu->setHeaderRowCount(0);
        std::vector<grid::Column> cols;
        // Twelve columns keyed C0 to C11, all the same width; row 0 and column 0 are hidden below
        // and never hold tiles.
        for (int c = 0; c < 12; ++c)
            cols.push_back({.key = QStringLiteral("C%1").arg(c), .width = twips(900),
                            .alignment = Qt::AlignHCenter | Qt::AlignBottom});
        m_menu->setColumns(std::move(cols));
        m_menu->setEditable(false);
        m_menu->setSortMode(grid::Grid::SortMode::None);
        m_menu->setRowCount(12);
    }
    // A screen counts as small when its height times 15 is at most 10000, that is 666 px or less,
    // with 768 assumed when there is no screen. Small screens also hide columns 1 and 11 and
    // narrow the news pane.
    const bool small = (screen() ? screen()->geometry().height() : 768) * 15 <= 10000;
    m_menu->setColumnHidden(0, true);
    m_menu->setRowHidden(0, true);
    if (small) {
        m_menu->setColumnHidden(1, true);
        m_menu->setColumnHidden(11, true);
    }
    for (int r = 0; r < 12; ++r) {
        // Rows 0, 1 and 11 are thin margins (200). Between them, odd rows hold arrows (500) and
        // even rows hold tiles (1000), so row 4 gets 1000 and row 5 gets 500.
        const int h = (r == 0 || r == 1 || r == 11) ? 200 : r % 2 ? 500 : 1000;
        m_menu->view()->setRowHeight(r, twips(h));
    }
    // Each entry is an arrow's row, column and direction: 0 right, 1 down, 2 left.
    const int arrows[][3] = {{2, 3, 0}, {2, 5, 0}, {6, 7, 0}, {6, 9, 0}, {3, 6, 1}, {5, 6, 1}, {7, 4, 1},
                             {7, 6, 1}, {7, 10, 1}, {9, 6, 1}, {6, 3, 2}, {6, 5, 2}};
    for (const auto& a : arrows)
        m_menu->setCellPicture(a[0], a[1], arrow(a[2]), Qt::AlignCenter);
    int index = 0;
    for (const HomeTile& t : tiles()) {
        // Icons are numbered in tiles() order, so tile colours follow the table order.
        m_menu->setCellPicture(t.row, t.column, tileIcon(index++), Qt::AlignHCenter | Qt::AlignTop);
        m_menu->setText(t.row, m_menu->columnKey(t.column), t.caption);
    }
    // Cells are matched to tiles by caption text; cell data "1" marks a tile whose rights start
    // with '1', and tileActive reads it back.
    for (int r = 1; r < 12; ++r) {
        for (int c = 1; c < 12; ++c) {
            for (const HomeTile& t : tiles()) {
                if (m_menu->text(r, c) != t.caption)
                    continue;
                const QString rights = rightsOf(t.band, t.tool);
                m_menu->setCellData(r, c, rights.startsWith(QLatin1Char('1')) ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            }
        }
    }
    const int newsWidth = twips(small ? 3000 : 5000);
    // The news pane gets a fixed width and the shortcuts get the rest, clamped at zero while the
    // page is still narrower.
    m_split->setSizes({qMax(0, width() - newsWidth), newsWidth});
    // Mouse tracking delivers moves without a pressed button, so the hand cursor follows hovering.
    m_menu->view()->viewport()->setMouseTracking(true);
    m_menu->view()->viewport()->installEventFilter(this);
    m_menu->view()->installEventFilter(this);
    m_news->view()->installEventFilter(this);

    const auto ahead = core::Reported(this, [this] { return store().lookAhead(); });
    // The look-ahead days fall back to 0, and the switches to their defaults, when the store read
    // yields nothing.
    m_startDays = ahead ? ahead->startDays : 0;
    m_endDays = ahead ? ahead->endDays : 0;
    const auto switches = core::Reported(this, [this] { return store().switches(); });
    m_switches = switches ? switches.value() : ReminderSwitches{};

    m_news->setHeaderRowCount(0);
    // The Tree column draws the outline. Flag holds the reminder code or kNewsFlag, and ID holds
    // the announcement id; both stay hidden.
    m_news->setColumns({{.key = "Tree", .width = twips(330), .alignment = Qt::AlignCenter},
                        {.key = "Flag", .width = twips(735), .hidden = true},
                        {.key = "ID", .width = twips(720), .hidden = true},
                        {.key = "Title", .width = twips(1680)}});
    m_news->setEditable(false);
    m_news->setSortMode(grid::Grid::SortMode::None);
    m_news->setSelectionMode(grid::Grid::Selection::SingleRow);
    m_news->setStretchLastColumn(true);
    m_news->setOutlineColumn(0);
    // Only entry rows (Flag above 0) get a tooltip with their title; group rows have no Flag text,
    // which converts to 0.
    m_news->setToolTipProvider([this](int row, int) {
        return m_news->text(row, "Flag").toInt() > 0 ? m_news->text(row, "Title") : QString();
    });
    // UniqueConnection keeps a repeated BuildShortcuts call from connecting the double-click
    // twice.
    connect(m_news, &grid::Grid::rowDoubleClicked, this, &HomePage::activateEntry, Qt::UniqueConnection);
}

HomePageStore HomePage::store() const
{
    return core::SessionStore<HomePageStore>();
}

std::vector<Reminder> HomePage::readReminders()
{
    const QString today = Session::current().strToday;
    // The count function handed to remindersOf queries the store per code, with today's date and
    // the stored look-ahead days.
    return HomePageStore::remindersOf(m_switches, [&](int code) {
        return core::Reported(this, [&] { return store().count(code, today, m_startDays, m_endDays); });
    });
}

void HomePage::readNews()
{
    const auto news = core::Reported(this, [] {
        return core::SessionStore<messages::NewsStore>().current(Session::current().strToday);
    });
    if (news)
        m_headlines = news.value();
}

void HomePage::LoadReminders()
{
    // Setting the flag stops a later first paint from queuing loadCounts again. The headlines are
    // cleared before the reread, so a failed read leaves the list empty.
    m_countsRequested = true;
    m_reminders = readReminders();
    m_countsReady = true;
    m_headlines.clear();
    readNews();
    fillNews();
    emit remindersLoaded();
}

void HomePage::loadCounts()
{
    // Ignores the queued call when LoadReminders has already loaded the counts.
    if (m_countsReady)
        return;
    m_reminders = readReminders();
    m_countsReady = true;
    fillNews();
    emit remindersLoaded();
}

void HomePage::fillNews()
{
    grid::Grid::UpdateBlock block(m_news);
    m_news->clearRows();
    const QColor face = palette().color(QPalette::Button);
    auto group = [&](const QString& caption) {
        const int r = m_news->addRow();
        m_news->setRowOutline(r, 1, true);
        m_news->setText(r, "Title", caption);
        m_news->setRowColors(r, face);
    };
    auto entry = [&](int code, const QString& text) {
        const int r = m_news->addRow();
        m_news->setRowOutline(r, 2);
        m_news->setText(r, "Flag", QString::number(code));
        m_news->setText(r, "Title", QStringLiteral("    ") + text);
        return r;
    };
    // The system-message header appears only when some switch equals 1, while the announcement
    // header below always appears, even with no headlines.
    if (std::find(m_switches.begin(), m_switches.end(), 1) != m_switches.end())
        group(QStringLiteral("系统消息"));
    for (const Reminder& r : m_reminders)
        entry(r.code, r.text);
    group(QStringLiteral("公告通知"));
    for (const auto& n : m_headlines) {
        const int r = entry(kNewsFlag, n.title);
        m_news->setValue(r, "ID", n.id);
        // Unread announcements carry the NEW picture in their Title cell; newsMarked reads that
        // picture back.
        if (!n.read)
            m_news->setCellPicture(r, m_news->columnByKey("Title"), newMarker(), Qt::AlignRight | Qt::AlignVCenter);
    }
}

bool HomePage::newsMarked(int row) const
{
    return !m_news->model()->index(row, m_news->columnByKey("Title")).data(grid::PictureRole).isNull();
}

bool HomePage::tileActive(int row, int column) const
{
    // Rows and columns 0 and 1 never count, being the hidden and margin ones.
    return row > 1 && column > 1 && m_menu->cellData(row, column).toString() == QLatin1String("1");
}

void HomePage::pointAt(int row, int column)
{
    const bool hand = tileActive(row, column);
    // The cursor changes only on a transition, not on every mouse move.
    if (hand != m_hand) {
        m_hand = hand;
        m_menu->view()->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void HomePage::clickCell(int row, int column)
{
    // m_hand must also be set, so a release without a preceding hover over an active tile does
    // nothing.
    if (!m_hand || !tileActive(row, column))
        return;
    Session& s = Session::current();
    const QString caption = m_menu->text(row, column);
    for (const HomeTile& t : tiles()) {
        if (t.caption != caption)
            continue;
        // Client registration and order entry open for a new record (their
        // windows take that from the tile); the others take the tool's rights.
        if (caption != QStringLiteral("客户登记") && caption != QStringLiteral("录入订单")) {
            const QString tag = rightsOf(t.band, t.tool);
            s.strRights = tag.isEmpty() ? QStringLiteral("0000") : tag;
        }
        if (hooks().openTile)
            hooks().openTile(t);
        break;
    }
    QApplication::processEvents();
}

void HomePage::activateEntry(int row)
{
    // Rejects out-of-range rows and rows whose Flag is not a number from 1 to kNewsFlag, such as
    // group headers.
    if (row < 0 || row >= m_news->rowCount())
        return;
    bool ok = false;
    const int code = m_news->text(row, "Flag").toInt(&ok);
    if (!ok || code < 1 || code > kNewsFlag)
        return;
    if (code == kNewsFlag) {
        // Clearing the picture drops the NEW marker at once.
        m_news->setCellPicture(row, m_news->columnByKey("Title"), QPixmap());
        const qint64 id = m_news->value(row, "ID").toLongLong();
        for (auto& n : m_headlines)
            if (n.id == id)
                n.read = true;  // stays unmarked when the counts fill the grid again
        if (hooks().openNews) {
            hooks().openNews(id);
        } else {
            // One shared reader: WA_DeleteOnClose deletes it on close, the QPointer turns null,
            // and the next announcement creates a new reader.
            static QPointer<messages::NewsReader> reader;
            if (!reader) {
                reader = new messages::NewsReader;
                reader->setAttribute(Qt::WA_DeleteOnClose);
            }
            reader->LoadNewsItem(id);
            reader->show();
            reader->raise();
        }
        return;
    }
    const auto tool = reminderTool(code);
    QString tag = rightsOf(tool.first, tool.second);
    if (tag.isEmpty())
        tag = QStringLiteral("0000");
    // Without rights to the governing tool, the reminder does nothing and the session rights stay
    // as they were.
    if (tag == QLatin1String("0000"))
        return;
    Session::current().strRights = tag;
    if (hooks().openReminder)
        hooks().openReminder(code, tag);
}

void HomePage::ShowActivityLog()
{
    messages::LogViewer viewer(this, QString());
    // Modal: blocks until the viewer is closed.
    viewer.exec();
}

void HomePage::keyPressEvent(QKeyEvent* e)
{
    // Only Ctrl, Shift and Alt are compared, so the keypad or Meta flags do not keep Ctrl+L from
    // matching.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier) {
        if (e->key() == Qt::Key_L)
            ShowActivityLog();
        return;  // Ctrl+N, O, S, F and P do nothing here
    }
    if (e->key() == Qt::Key_Escape)
        close();
}

bool HomePage::eventFilter(QObject* o, QEvent* e)
{
    // The first paint of the news viewport queues loadCounts, so the page shows before the counts
    // are read; m_countsRequested stops any further queuing.
    if (e->type() == QEvent::Paint && o == m_news->view()->viewport() && !m_countsRequested) {
        m_countsRequested = true;
        QMetaObject::invokeMethod(this, &HomePage::loadCounts, Qt::QueuedConnection);
    }
    if (e->type() == QEvent::KeyPress && (o == m_menu->view() || o == m_news->view())) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Ctrl combinations and Escape in either grid go to the page's own key handling and are
        // consumed, never reaching the grid.
        if (k->modifiers() & Qt::ControlModifier || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
    }
    if (o == m_menu->view()->viewport()) {
        if (e->type() == QEvent::MouseMove) {
            const auto pos = static_cast<QMouseEvent*>(e)->position().toPoint();
            // Viewport coordinates are mapped to the grid widget before cellAt.
            const auto cell = m_menu->cellAt(m_menu->view()->viewport()->mapTo(m_menu, pos));
            pointAt(cell.first, cell.second);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            const auto pos = static_cast<QMouseEvent*>(e)->position().toPoint();
            const auto cell = m_menu->cellAt(m_menu->view()->viewport()->mapTo(m_menu, pos));
            clickCell(cell.first, cell.second);
        }
    }
    // All other events pass on unfiltered.
    return QWidget::eventFilter(o, e);
}

} // namespace k7::shell
