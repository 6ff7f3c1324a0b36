/*
 * Shows the order's lines in a priced line grid and gives that grid's row menu the order's own
 * commands. build must run first, because every other method uses the grid and menu it creates.
 * Lines go from the document into cells through fill and fillRow. Edits come back through
 * lineEdited and readRow, and the Filling and Loading scopes keep the part's own cell writes from
 * being taken as edits. The row commands change doc().lines directly, then ask the window to
 * reload the lines and recompute totals. m_copiedRow is an index into doc().lines that copyRow,
 * pasteRow, insertRow, deleteRow and refreshPasteAction all share.
 */
#include "orders/OrderLinesPart.h"
#include "core/PickCatalogue.h"
#include "orders/OrderEditor.h"

#include "core/RowScopes.h"
#include "orders/data/OrderColumns.h"
#include "orders/data/OrderFields.h"
#include "orders/data/OrderStore.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "rates/PricedLineGrid.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace orders {

using k7::Money;
namespace grid = k7::grid;
namespace ui = k7::ui;
using Filling = k7::core::DocumentWindow::Loading;

namespace {

const QColor kSlotLine(0xC0, 0xC0, 0xFF);
const QColor kPackageLine(0xFF, 0xE0, 0xC0);
const QColor kCopyLine(192, 255, 255);

// Keys whose edit changes the order's totals; lineEdited asks the window to recompute totals only
// after one of these.
bool isTotalsKey(const QString& key)
{
    return key == "Price" || key == "Discount" || key == "GRPs" || key == "Second_GRPs" || key == "Qty" ||
           key == "Production" || key == "Production_Media";
}

} // namespace

OrderLinesPart::OrderLinesPart(OrderEditor& window) : OrderPart(window, parts::kLines) {}

// Creates the splitter and grid on `page`, sets the edit rule and signal hookups, and rebuilds the
// grid's row menu.
void OrderLinesPart::build(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    m_split = new QSplitter(Qt::Horizontal, page);
    m_split->setObjectName(QStringLiteral("labSplit"));
    m_lines = new k7::rates::PricedLineGrid(m_split);
    m_lines->setObjectName(QStringLiteral("vsgDetail"));
    m_lines->setAccessibleName(QStringLiteral("广告排期"));
    m_lines->grid()->setAccessibleName(QStringLiteral("广告排期"));
    m_split->addWidget(m_lines);
    layout->addWidget(m_split);
    // Lines keep their places: the spot rows and package items follow them.
    m_lines->grid()->setRowDragEnabled(false);

    // The current session decides which price sides the grid shows and which it lets the user
    // change; setLayout reads these switches back.
    const k7::Session& s = k7::Session::current();
    k7::rates::PriceSwitches sw;
    sw.showClient = s.blnCostShowClient;
    sw.showVendor = s.blnCostShowVendor;
    sw.changeClient = s.blnCostChangeClient;
    sw.changeVendor = s.blnCostChangeVendor;
    m_lines->setSwitches(sw);
    // A row at or past the document's line count is the entry row, editable whenever the order
    // isn't read only. For a real line, the window's edit context gets the order's system media
    // type, its status and whether the line's vendor purchase is locked, and lineCellEditable
    // decides for that cell.
    m_lines->setEditRule([this](int row, const QString& key) -> std::optional<bool> {
        const OrderDocument& d = doc();
        if (row < 0 || row >= int(d.lines.size())) return !readOnly();  // the entry row
        EditContext ctx = m_window.editContext();
        ctx.systemType = d.header.mediaTypeSys;
        ctx.orderStatus = d.header.orderStatus;
        ctx.purchaseLocked = vendorPurchaseLocked(d, d.lines[size_t(row)].vendorId);
        return lineCellEditable(d.lines[size_t(row)], key, ctx);
    });
    connect(m_lines, &k7::rates::PricedLineGrid::cellEdited, this, &OrderLinesPart::lineEdited);
    connect(m_lines, &k7::rates::PricedLineGrid::lookupRequested, this, &OrderLinesPart::lineLookup);

    // The line menu: the order's own commands over the grid's menu.
    m_menu = m_lines->rowMenu();
    // The grid's own commands know nothing of packages and group copies.
    for (QAction* a : m_menu->actions()) {
        // Kept in the menu but both hidden and disabled, so neither the menu nor a shortcut can
        // fire them.
        a->setVisible(false);
        a->setEnabled(false);
        a->setObjectName(QStringLiteral("grid_") + a->objectName());
    }
    m_menu->setTitle(QStringLiteral("时段明细"));
    m_menu->setObjectName(QStringLiteral("menuDetail"));
    // Adds an action with a UTF-8 caption and an object name, and wires it to a member slot; build
    // keeps the returned pointer so lock and refreshPasteAction can switch it.
    auto add = [this](const char* name, const char* caption, void (OrderLinesPart::*slot)()) {
        QAction* a = m_menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_ratecard = m_menu->addAction(QStringLiteral("加入时段"));
    m_ratecard->setObjectName(QStringLiteral("mnuRatecard"));
    // Rate-card and package lines are added by the window, not this part: the action only emits
    // the window's request, and only when the order isn't read only.
    connect(m_ratecard, &QAction::triggered, this, [this] {
        if (!readOnly()) emit m_window.addRatecardLinesRequested();
    });
    m_package = m_menu->addAction(QStringLiteral("加入套播"));
    m_package->setObjectName(QStringLiteral("mnuPackage"));
    connect(m_package, &QAction::triggered, this, [this] {
        if (!readOnly()) emit m_window.addPackageRequested();
    });
    m_menu->addSeparator();
    m_copy = add("mnuCopyRow", "复制行", &OrderLinesPart::copyRow);
    m_paste = add("mnuPasteRow", "粘贴行", &OrderLinesPart::pasteRow);
    m_insert = add("mnuInsertRow", "插入行", &OrderLinesPart::insertRow);
    m_delete = add("mnuDelRow", "删除行", &OrderLinesPart::deleteRow);
    m_menu->addSeparator();
    m_fix = add("mnuFixCol", "设为固定列", &OrderLinesPart::freezeColumns);
    // Paste stays off until copyRow records a row that is a real line.
    m_paste->setEnabled(false);
}

// After applySwitches, each column tied to a price side the switches don't show is also hidden;
// columns with no price side keep the layout's setting.
void OrderLinesPart::setLayout(k7::rates::LineLayout layout)
{
    const k7::rates::PriceSwitches& switches = m_lines->switches();
    k7::rates::applySwitches(layout, switches);
    for (auto& c : layout.columns)
        if (c.side != k7::rates::PriceSide::None && !switches.shows(c.side)) c.hidden = true;
    m_lines->setLineLayout(layout);
    // The line's dates are picked in the grid's date editor and kept as "yyyymmdd".
    grid::Grid* g = m_lines->grid();
    // Only a column found at an index above zero is changed; a column at index 0 or a key that
    // isn't found is left as it is.
    for (const char* key : {"Start_Date", "End_Date"})
        if (const int c = g->columnByKey(QLatin1String(key)); c > 0)
            g->changeColumn(c, [](grid::Column& col) {
                col.type = k7::grid::DataType::Date;
                col.editor = grid::Editor::Date;
                col.format = QStringLiteral("####-##-##");
            });
}

// Times and dates go into cells as stored, and every other key goes through lineText. An empty
// text becomes a null value, so the cell shows blank. The row colour is chosen in order: group
// copy first, then package, then slot; any other line gets an invalid colour, which clears the
// row's colour.
void OrderLinesPart::fillRow(int row, const OrderLine& line)
{
    for (const QString& key : lineKeys()) {
        QString text;
        if (key == "Start_Time") text = line.startTime;
        else if (key == "End_Time") text = line.endTime;
        else if (key == "Start_Date") text = line.startDate;
        else if (key == "End_Date") text = line.endDate;
        else text = lineText(line, key);
        // The daypart flag means something only on slot lines, so every other line shows it blank.
        if (key == "Daypart_Flag" && !line.isSlotLine()) text.clear();
        m_lines->putCell(row, key, text.isEmpty() ? QVariant() : QVariant(text));
    }
    m_lines->markSlotLine(row, line.isSlotLine());
    QColor back;
    if (line.isGroupCopy()) back = kCopyLine;
    else if (line.isPackageLine()) back = kPackageLine;
    else if (line.isSlotLine()) back = kSlotLine;
    m_lines->grid()->setRowColors(row, back.isValid() ? back : QColor());
}

// Both scopes are held during the fill so the cellEdited signals raised by putCell reach
// lineEdited while filling() is true, and it ignores them.
void OrderLinesPart::fill()
{
    k7::rates::PricedLineGrid::Loading loading(*m_lines);
    Filling quiet(m_window);
    const OrderDocument& d = doc();
    grid::Grid* g = m_lines->grid();
    // Cell by cell, a large order told the view of every one of its cells;
    // in one block it hears of the whole fill once, which also drops the
    // cursor, so it goes back where it stood (at most the entry row).
    const int row = g->currentRow(), column = g->currentColumn();
    {
        grid::Grid::UpdateBlock block(g);
        m_lines->setLineCount(int(d.lines.size()));
        for (int r = 0; r < int(d.lines.size()); ++r) fillRow(r, d.lines[size_t(r)]);
    }
    // The row is clamped to the new row count: if the grid now has 4 rows, a cursor that stood on
    // row 7 comes back on row 3.
    if (row >= 0 && column >= 0) g->setCurrentCell(std::min(row, g->rowCount() - 1), column);
}

// Rewrites the cells of the existing lines without changing the grid's line count or blocking
// updates, so the grid must already have a row for each line.
void OrderLinesPart::refreshRows()
{
    Filling quiet(m_window);
    k7::rates::PricedLineGrid::Loading loading(*m_lines);
    const OrderDocument& d = doc();
    for (int r = 0; r < int(d.lines.size()); ++r) fillRow(r, d.lines[size_t(r)]);
}

// Grows the document with default lines up to `row`, so an edit on the entry row appends a line.
// Each key is then copied from the grid, with dates turned into their stored form by toStoredDate.
void OrderLinesPart::readRow(int row)
{
    if (row < 0) return;
    OrderDocument& d = doc();
    while (row >= int(d.lines.size())) d.lines.emplace_back();
    OrderLine& line = d.lines[size_t(row)];
    for (const QString& key : lineKeys()) {
        const QVariant v = m_lines->value(row, key);
        if (key == "Start_Time") line.startTime = v.toString();
        else if (key == "End_Time") line.endTime = v.toString();
        else if (key == "Start_Date") line.startDate = toStoredDate(v.toString());
        else if (key == "End_Date") line.endDate = toStoredDate(v.toString());
        else setLineText(line, key, v.toString());
    }
}

void OrderLinesPart::lineEdited(int row, const QString& key)
{
    if (filling()) return;
    OrderDocument& d = doc();
    // Taken before readRow, because readRow appends the line when the entry row is edited.
    const bool newLine = row >= int(d.lines.size());
    readRow(row);
    OrderLine& line = d.lines[size_t(row)];
    {
        Filling quiet(m_window);
        if (key == "Price" || key == "Discount") {
            // The net price is recomputed from the edited price or discount and written back under
            // Filling, so the write doesn't re-enter this method; a zero net shows blank.
            line.priceNet = netPrice(line.price, line.discount);
            m_lines->putCell(row, "Price_Net", line.priceNet.isZero() ? QVariant() : QVariant(decimalText(line.priceNet)));
        } else if (key == "Price_Media" || key == "Discount_Media") {
            line.priceNetMedia = netPrice(line.priceMedia, line.discountMedia);
            m_lines->putCell(row, "Price_Net_Media",
                             line.priceNetMedia.isZero() ? QVariant() : QVariant(decimalText(line.priceNetMedia)));
        } else if (key == "Version") {
            // Versions are matched ignoring case and surrounding spaces. An unknown letter clears
            // the line's version, and a known one copies in that version's material, length and
            // type code.
            const QString letter = line.version.trimmed().toUpper();
            if (!letter.isEmpty()) {
                auto v = std::find_if(d.versions.begin(), d.versions.end(),
                                      [&](const OrderVersion& x) { return x.version.toUpper() == letter; });
                if (v == d.versions.end()) {
                    line.version.clear();
                } else {
                    line.version = v->version;
                    line.materialId = v->materialId;
                    line.length = v->length;
                    line.lengthName = v->lengthName;
                    line.lengthRemark = v->lengthRemark;
                    line.typeCode = v->typeCode;
                }
                // A changed length needs a fresh automatic approval.
                if (line.slotAutoApproved.value_or(false) && line.daypartFlag) line.daypartFlag = false;
                // Repaints the whole row so the copied version fields and the cleared flag show at
                // once.
                fillRow(row, line);
            }
        }
        // A line that came from the entry row gets kind 1, the same value pasteRow gives its copy.
        if (newLine) line.kind = 1;
    }
    changed();
    if (isTotalsKey(key)) m_window.recomputeTotals(false);
}

// Only the media and vendor cells have lookups; any other key returns after readRow without
// changing anything.
void OrderLinesPart::lineLookup(int row, const QString& key)
{
    if (readOnly()) return;
    readRow(row);
    OrderDocument& d = doc();
    OrderLine& line = d.lines[size_t(row)];
    if (key == "Media_Name" || key == "Media_ID") {
        auto a = m_window.pick(QStringLiteral("媒体资料查询"),
                               k7::core::NarrowedPickQuery(QStringLiteral("OrderMedia"), m_window.store().user(), {d.header.mediaType, d.header.marketId}), false);
        // Cancelling, an empty pick or picking the media the line already has leaves the line
        // untouched, including its vendor.
        if (!a || a->isEmpty() || a->first().value(0) == line.mediaId) return;
        line.mediaId = a->first().value(0);
        line.mediaName = a->first().value(1);
        // The vendor lookup is narrowed by the line's media id, so a new media clears the vendor
        // chosen for the old one.
        line.vendorId = 0;
        line.vendorName.clear();
    } else if (key == "Vendor_Name") {
        auto a = m_window.pick(QStringLiteral("媒体供应商查询"),
                               k7::core::MediaVendorLookupSQL(m_window.store().user(), {line.mediaId}), false);
        if (!a || a->isEmpty()) return;
        line.vendorId = a->first().value(0).toLongLong();
        line.vendorName = a->first().value(1);
    } else {
        return;
    }
    {
        Filling quiet(m_window);
        k7::rates::PricedLineGrid::Loading loading(*m_lines);
        // A lookup on the entry row has just appended a line through readRow, so the grid gains a
        // row to show it.
        if (row >= m_lines->lineCount()) m_lines->setLineCount(row + 1);
        fillRow(row, line);
    }
    changed();
}

void OrderLinesPart::rebuildVersionList()
{
    QStringList letters;
    // Lines can only choose versions that have a letter; empty ones are left out of the list.
    for (const OrderVersion& v : doc().versions)
        if (!v.version.isEmpty()) letters << v.version;
    m_lines->setChoices(QStringLiteral("Version"), letters);
}

void OrderLinesPart::lock()
{
    // Freezing columns changes only the view, so m_fix stays enabled on a locked order.
    for (QAction* a : {m_insert, m_copy, m_delete, m_ratecard, m_package, m_paste}) a->setEnabled(false);
    m_lines->setReadOnly(true);
}

void OrderLinesPart::focusCell(int row, const QString& key)
{
    m_lines->grid()->setCurrentCell(row, m_lines->grid()->columnByKey(key));
    m_lines->grid()->setFocus();
}

// --- row commands

void OrderLinesPart::refreshPasteAction()
{
    // The index is checked again here because deletes and inserts can leave m_copiedRow past the
    // last line.
    m_paste->setEnabled(!readOnly() && m_copiedRow >= 0 && m_copiedRow < int(doc().lines.size()));
}

void OrderLinesPart::refuseRow(const QString& text)
{
    ui::critical(&m_window, title(), text);
    m_lines->grid()->setFocus();
}

// Copying the entry row is allowed: it sets m_copiedRow to an index past the last line, so paste
// stays disabled.
void OrderLinesPart::copyRow()
{
    const int row = m_lines->grid()->currentRow();
    if (row < 0) return refuseRow(QStringLiteral("请选择要复制的行!"));
    if (row < int(doc().lines.size())) {
        const OrderLine& l = doc().lines[size_t(row)];
        if (l.isGroupCopy()) return refuseRow(QStringLiteral("上级市场的时段不能复制!"));
        if (l.isPackageLine()) return refuseRow(QStringLiteral("套播资料不能复制!"));
    }
    m_copiedRow = row;
    refreshPasteAction();
}

void OrderLinesPart::pasteRow()
{
    OrderDocument& d = doc();
    const int row = m_lines->grid()->currentRow();
    if (row < 0 || m_copiedRow < 0 || m_copiedRow >= int(d.lines.size())) return;
    if (row < int(d.lines.size())) {
        const OrderLine& target = d.lines[size_t(row)];
        if (target.isPackageLine()) {
            ui::information(&m_window, title(), QStringLiteral("不能覆盖套播的资料!"));
            m_lines->grid()->setFocus();
            return;
        }
        if (target.daypartFlag) {
            ui::information(&m_window, title(), QStringLiteral("不能覆盖已审核时段的资料!"));
            return;
        }
        // A line copied from another order of the group is not the window's to overwrite.
        if (target.isGroupCopy()) {
            ui::information(&m_window, title(), QStringLiteral("上级市场的时段不能覆盖!"));
            return;
        }
    }
    // The copy becomes a new line: item 0, daypart flag cleared and kind 1, whatever the source
    // held.
    OrderLine copy = d.lines[size_t(m_copiedRow)];
    copy.item = 0;
    copy.daypartFlag = false;
    copy.kind = 1;
    // Held to what the order's save writes, as a typed count is: the line
    // with its spots does not go in.
    const qint64 before = orderSpotRows(d);
    std::optional<OrderLine> replaced;
    if (row >= int(d.lines.size())) {
        d.lines.push_back(copy);
    } else {
        replaced = std::move(d.lines[size_t(row)]);
        d.lines[size_t(row)] = copy;
    }
    // A paste that raises the count above kMaxOrderSpots is undone, with the replaced line put
    // back or the appended copy popped. A paste that leaves an already too-high count the same or
    // lower goes through.
    if (const qint64 after = orderSpotRows(d); after > kMaxOrderSpots && after > before) {
        if (replaced) d.lines[size_t(row)] = std::move(*replaced);
        else d.lines.pop_back();
        return refuseRow(spotLimitMessage(after));
    }
    m_window.reloadLines();
    changed();
    if (copy.spotTotal() > 0) m_window.markSpotsChanged();
    m_window.recomputeTotals(false);
}

// Inserts a blank line above a real line. On the entry row nothing is inserted, but the copied row
// is still dropped, because an insert would shift the index it points at.
void OrderLinesPart::insertRow()
{
    OrderDocument& d = doc();
    const int row = m_lines->grid()->currentRow();
    if (row < 0) return refuseRow(QStringLiteral("请选择要插入的位置!"));
    if (row < int(d.lines.size())) {
        const OrderLine& l = d.lines[size_t(row)];
        if (l.isGroupCopy()) return refuseRow(QStringLiteral("不能在其它市场的时段上插入行!"));
        if (l.isPackageItem()) return refuseRow(QStringLiteral("不能在套播资料中插入行!"));
        d.lines.insert(d.lines.begin() + row, OrderLine{});
        changed();
        m_window.reloadLines();
    }
    m_copiedRow = -1;
    refreshPasteAction();
}

void OrderLinesPart::deleteRow()
{
    OrderDocument& d = doc();
    const int row = m_lines->grid()->currentRow();
    if (row < 0) {
        ui::critical(&m_window, title(), QStringLiteral("请选择要删除的行!"));
        return;
    }
    // The audit check comes before the confirmation question, but the group-copy and package-item
    // checks come only after the user answers yes.
    if (row >= int(d.lines.size())) return;  // the entry row holds no line
    const int status = d.header.orderStatus;
    const int daypartStep = m_window.flow().daypart;
    const OrderLine& line = d.lines[size_t(row)];
    if (lineAuditProtected(line, status, daypartStep)) {
        ui::information(&m_window, title(), QStringLiteral("时段已人工审核不能删除!"));
        return;
    }
    if (ui::question(&m_window, title(), QStringLiteral("你确定要删除该资料吗?")) != ui::Answer::Yes) return;
    if (line.isGroupCopy()) {
        ui::critical(&m_window, title(),
                     QStringLiteral("不能删除上级市场的资料!\n\r如果该节目属于可选类型,请在[收视重叠]功能中设定!"));
        return;
    }
    if (line.isPackageItem()) {
        ui::information(&m_window, title(), QStringLiteral("删除套播请选择套播的第一行!"));
        return;
    }
    int last = row;
    // A package header takes with it the following lines that have a package item, the same
    // package id and a media id. If any of those is audit-protected, the whole delete stops before
    // anything is removed.
    if (line.isPackageHeader()) {
        while (last + 1 < int(d.lines.size())) {
            const OrderLine& next = d.lines[size_t(last + 1)];
            if (next.packageItem == 0 || next.packageId != line.packageId || next.mediaId.isEmpty()) break;
            if (lineAuditProtected(next, status, daypartStep)) {
                ui::information(&m_window, title(), QStringLiteral("时段已人工审核不能删除!"));
                return;
            }
            ++last;
        }
    }
    // Erased from the last line back to the first so the indices still to be erased stay valid.
    // Only lines with a nonzero item mark the order changed, and only those with spots mark the
    // spots changed.
    for (int r = last; r >= row; --r) {
        const OrderLine& gone = d.lines[size_t(r)];
        if (gone.item != 0) {
            changed();
            if (gone.spotTotal() > 0) m_window.markSpotsChanged();
        }
        d.lines.erase(d.lines.begin() + r);
    }
    m_copiedRow = -1;
    refreshPasteAction();
    m_window.reloadLines();
    m_window.recomputeTotals(false);
    m_lines->grid()->setFocus();
}

void OrderLinesPart::freezeColumns()
{
    // Freezes every column up to the current one; with column 0 or no current column the frozen
    // columns stay as they were.
    const int c = m_lines->grid()->currentColumn();
    if (c > 0) m_lines->setFrozenColumns(c);
}

} // namespace orders
