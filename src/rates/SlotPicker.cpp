/*
 * Shows a tickable list of the slot choices read for a medium, vendor and year, with captions and
 * hidden columns taken from the caller's line grid, and keeps the ticked ones. Row r of the list
 * holds m_slots[r], so accept maps ticked rows back to choices by index. insertSlotLines then
 * writes chosen slots into a priced line grid as slot lines.
 */
#include "rates/SlotPicker.h"

#include "platform/grid/Grid.h"
#include "platform/widgets/Widgets.h"
#include "rates/PricedLineGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::rates {

using grid::Column;
using grid::DataType;
using grid::twips;

namespace {

// Every column built here is read-only, and widths are given in twips; the tick column is made
// editable after.
Column col(const QString& key, const QString& caption, int width, DataType type = DataType::Text)
{
    Column c;
    c.key = key;
    c.headers = {caption};
    c.width = twips(width);
    c.type = type;
    c.editable = false;
    return c;
}

} // namespace

SlotPicker::SlotPicker(Database& db, const PricedLineGrid& caller, const QString& mediaId, int vendorId, int year, QWidget* parent)
    : dialogs::PickerDialog(parent), m_list(new grid::Grid(this))
{
    setObjectName(QStringLiteral("frmRateCardDaypartAdd"));
    setWindowTitle(QStringLiteral("选择广告时段（版面）"));
    resize(900, 480);
    std::vector<Column> cols;
    Column tick = col(QStringLiteral("Pick"), QString(), 330, DataType::Boolean);
    tick.editable = true;
    cols.push_back(tick);
    cols.push_back(col(QStringLiteral("Daypart_ID"), QStringLiteral("时段代号"), 855));
    Column start = col(QStringLiteral("Start_Time"), QStringLiteral("开始时间"), 810, DataType::Time);
    start.format = QStringLiteral("##:##");
    cols.push_back(start);
    // The end column copies the start's type, width and format, changing only key and caption.
    Column end = start;
    end.key = QStringLiteral("End_Time");
    end.headers = {QStringLiteral("结束时间")};
    cols.push_back(end);
    cols.push_back(col(QStringLiteral("Media_ID"), QStringLiteral("媒体代号"), 1200));
    cols.push_back(col(QStringLiteral("Program_Name"), QStringLiteral("节目名称"), 1770));
    cols.push_back(col(QStringLiteral("Program_Type"), QStringLiteral("节目类型"), 1020));
    cols.push_back(col(QStringLiteral("Position"), QStringLiteral("时段位置"), 900));
    cols.push_back(col(QStringLiteral("Project"), QStringLiteral("项目"), 1200));
    cols.push_back(col(QStringLiteral("Project_Detail"), QStringLiteral("栏目"), 1200));
    cols.push_back(col(QStringLiteral("Dayofweek"), QStringLiteral("播出星期"), 1200));
    // The ten description columns are captioned 说明1 to 说明10: five text columns, then five
    // right-aligned numbers.
    for (int i = 1; i <= 5; ++i)
        cols.push_back(col(QStringLiteral("c_Field%1").arg(i), QStringLiteral("说明%1").arg(i), 1200));
    for (int i = 1; i <= 5; ++i) {
        Column n = col(QStringLiteral("n_Field%1").arg(i), QStringLiteral("说明%1").arg(i + 5), 1200, DataType::Number);
        n.alignment = Qt::AlignRight | Qt::AlignVCenter;
        cols.push_back(n);
    }
    cols.push_back(col(QStringLiteral("Vendor_Code"), QStringLiteral("供应商编号"), 1500));
    cols.push_back(col(QStringLiteral("Remark"), QStringLiteral("备注"), 1500));
    // The caller's captions and hidden columns carry over.
    for (Column& c : cols) {
        // The caller's header row 0 gives the caption; an index of zero or below leaves the column
        // as built here.
        const int theirs = caller.grid()->columnByKey(c.key);
        if (c.key == QLatin1String("Pick") || theirs <= 0)
            continue;
        c.headers = {caller.grid()->headerText(0, theirs)};
        c.hidden = caller.grid()->isColumnHidden(theirs);
    }
    m_list->setObjectName(QStringLiteral("vsgDaypart"));
    m_list->setAccessibleName(QStringLiteral("时段（版面）选择"));
    m_list->setColumns(std::move(cols));
    m_list->setEditable(true);
    // No sorting, so the row order stays that of m_slots, which accept relies on.
    m_list->setSortMode(grid::Grid::SortMode::None);
    // Column 0 is the tick column.
    setTickList(m_list, 0);

    // A failed read is told as such, not shown as a medium without slots.
    DbError error;
    // The list is still built after a failed read; the caller is to check loaded() before showing
    // it.
    m_loaded = readSlotChoices(db, mediaId, vendorId, year, m_slots, &error);
    if (!m_loaded)
        reportReadFailure(parent, error);
    {
        grid::Grid::UpdateBlock bulk(m_list);
        m_list->setRowCount(int(m_slots.size()));
        for (int r = 0; r < int(m_slots.size()); ++r) {
            // Each row starts unticked, then every key of the choice fills the column of that key.
            m_list->setValue(r, QStringLiteral("Pick"), 0);
            for (auto it = m_slots[size_t(r)].cbegin(); it != m_slots[size_t(r)].cend(); ++it)
                m_list->setValue(r, it.key(), it.value());
        }
    }
    if (!m_slots.empty())
        m_list->setCurrentCell(0, 1);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabDaypart"));
    auto* page = new QWidget(tabs);
    auto* pageLay = new QVBoxLayout(page);
    pageLay->addWidget(m_list);
    auto* all = ui::namedButton(page, QStringLiteral("cmdSelectAll"), QStringLiteral("全部选择"));
    auto* none = ui::namedButton(page, QStringLiteral("cmdUnselectAll"), QStringLiteral("全部清除"));
    auto* other = ui::namedButton(page, QStringLiteral("cmdSelectOther"), QStringLiteral("反向选择"));
    pageLay->addLayout(ui::buttonRow({all, none, other}));
    tabs->addTab(page, QStringLiteral("时段（版面）选择"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tabs);
    lay->addLayout(ui::buttonRow({okButton(), cancelButton()}));
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(other, &QPushButton::clicked, this, &SlotPicker::tickOthers);
    connect(okButton(), &QPushButton::clicked, this, &SlotPicker::accept);
}

void SlotPicker::accept()
{
    m_chosen.clear();
    // Ticked row numbers index m_slots directly, which holds because the list is never sorted.
    for (int r : tickedRows())
        m_chosen.push_back(m_slots[size_t(r)]);
    QDialog::accept();
}

void insertSlotLines(PricedLineGrid& lines, const std::vector<SlotChoice>& chosen, bool withMedia)
{
    // Each slot goes in at the same row, last first, so they keep their order: A, B, C at row 4 go
    // in as C, then B above it, then A, ending as A, B, C on rows 4 to 6.
    const int at = lines.insertionRow();
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        lines.insertLine(at);
        lines.markSlotLine(at, true);
        for (const QString& k : slotColumns()) {
            if (!withMedia && k == QLatin1String("Media_ID"))
                continue;
            const QVariant v = it->value(k);
            const bool zero = k.startsWith(QLatin1String("n_Field")) && v.toDouble() == 0;
            // Empty values and zero n_Field numbers are written as null, leaving the cell blank.
            lines.setCell(at, k, zero || v.toString().isEmpty() ? QVariant() : v);
        }
    }
}

} // namespace k7::rates
