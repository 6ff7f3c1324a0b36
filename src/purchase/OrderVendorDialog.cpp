/*
 * Assigns a vendor and a date range to the ticked lines of one purchase order. The constructor
 * lays out the widgets and loads the order to prefill the dates. initColumns then applies the
 * media type's column settings and price visibility, and loadLines fills the grid. Ticking a line
 * spreads to its package through tick, pickVendor offers vendors narrowed by the ticked lines'
 * media, and apply sends an AssignRequest through a freshly built store and reloads. m_filling is
 * set while code writes to the grid, so the grid's change handler ignores those writes.
 */
#include "purchase/OrderVendorDialog.h"
#include "platform/widgets/DateEdit.h"

#include "core/Rights.h"
#include "dialogs/PickList.h"
#include "media/ColumnSettingsGrid.h"
#include "platform/grid/Grid.h"
#include "purchase/LineColumns.h"
#include "platform/money/Money.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::purchase {

namespace {
// A string that can't be parsed as yyyyMMdd gives an invalid QDate.
QDate day(const QString& yyyymmdd) { return QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd")); }
QString ymd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

// The line grid as designed: the tick in column 0, nothing else edited.
std::vector<grid::Column> lineColumns()
{
    using grid::twips;
    using namespace linecols;
    // Tick must stay at column 0, because setTickList uses index 0 and both loadLines and
    // initColumns start their scans at column 1.
    std::vector<grid::Column> cols = {
        {.key = "Tick", .headers = {"选择"}, .width = twips(330), .type = grid::DataType::Boolean},
    };
    appendSlotToProgramme(cols, true);
    cols.insert(cols.end(), {
        text("Position", "时段位置", 1110),
        text("Program_Type", "节目类型", 1020),
    });
    appendPlacement(cols);
    cols.insert(cols.end(), {
        text("Length_Name", "规格名称", 1275),
        text("Length_Remark", "规格描述", 1215),
        text("Type_Code", "广告带号", 1230),
    });
    appendPricesAndKeys(cols, {"Flag"});
    // Only Tick is editable; the grid-wide editable flag set later opens no other column.
    for (grid::Column& c : cols)
        c.editable = c.key == "Tick";
    return cols;
}
} // namespace

OrderVendorDialog::OrderVendorDialog(const QString& orderId, QWidget* parent) : dialogs::PickerDialog(parent), m_orderId(orderId)
{
    setObjectName(QStringLiteral("frmOrderVendor"));
    setWindowTitle(QStringLiteral("设置供应商"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    auto* outer = new QVBoxLayout(this);
    auto* fraSet = new QGroupBox(QStringLiteral("设置选项"), this);
    fraSet->setObjectName(QStringLiteral("fraSet"));
    auto* g = new QHBoxLayout(fraSet);
    auto* vendorLabel = new QLabel(QStringLiteral("选择供应商:*"));
    m_vendor = new QLineEdit;
    m_vendor->setObjectName(QStringLiteral("txtField_0"));
    m_vendor->setReadOnly(true);
    m_vendor->setAccessibleName(QStringLiteral("选择供应商:*"));
    vendorLabel->setBuddy(m_vendor);
    auto* help = new QPushButton(QStringLiteral("..."));
    help->setObjectName(QStringLiteral("cmdHelp_0"));
    help->setAccessibleName(QStringLiteral("供应商信息查询"));
    connect(help, &QPushButton::clicked, this, &OrderVendorDialog::pickVendor);
    auto* rangeLabel = new QLabel(QStringLiteral("日期范围:*"));
    m_from = new k7::ui::DateEdit;
    m_from->setObjectName(QStringLiteral("dtpDate_0"));
    m_to = new k7::ui::DateEdit;
    m_to->setObjectName(QStringLiteral("dtpDate_1"));
    for (QDateEdit* d : {m_from, m_to}) {
        d->setDisplayFormat(fmt::DateDisplay);
        d->setCalendarPopup(true);
    }
    m_from->setAccessibleName(QStringLiteral("日期范围:*"));
    m_to->setAccessibleName(QStringLiteral("结束日期"));
    rangeLabel->setBuddy(m_from);
    auto* ok = new QPushButton(QStringLiteral("设置"));
    ok->setObjectName(QStringLiteral("cmdOk"));
    connect(ok, &QPushButton::clicked, this, &OrderVendorDialog::apply);
    g->addWidget(vendorLabel);
    g->addWidget(m_vendor, 1);
    g->addWidget(help);
    g->addWidget(rangeLabel);
    g->addWidget(m_from);
    g->addWidget(new QLabel(QStringLiteral("-")));
    g->addWidget(m_to);
    g->addWidget(ok);
    outer->addWidget(fraSet);

    m_grid = new grid::Grid(this);
    m_grid->setObjectName(QStringLiteral("vsgDetail"));
    m_grid->setAccessibleName(QStringLiteral("设置供应商"));
    m_grid->setColumns(lineColumns());
    m_grid->setEditable(true);
    m_grid->setFixedColumns(0);
    setTickList(m_grid, 0);
    // Ticks written by loadLines and tick run with m_filling set, so only user edits reach tick.
    connect(m_grid, &grid::Grid::cellChanged, this, [this](int r, int c) {
        if (!m_filling && m_grid->columnKey(c) == QLatin1String("Tick"))
            tick(r, m_grid->isChecked(r, c));
    });
    outer->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    auto* frozenLabel = new QLabel(QStringLiteral("设为固定列:"));
    m_frozen = new QComboBox;
    m_frozen->setObjectName(QStringLiteral("cboFrozenCol"));
    m_frozen->setAccessibleName(QStringLiteral("设为固定列:"));
    frozenLabel->setBuddy(m_frozen);
    // Each combo item's data is a column index; with no selection, no columns are frozen.
    connect(m_frozen, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_grid->setFrozenColumns(i < 0 ? 0 : m_frozen->itemData(i).toInt()); });
    auto* close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("cmdCancel"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    bottom->addWidget(frozenLabel);
    bottom->addWidget(m_frozen);
    bottom->addStretch();
    bottom->addWidget(close);
    outer->addLayout(bottom);
    resize(900, 520);

    ui::BusyCursor busy;
    // If the order can't be loaded, the dates keep their defaults and m_order stays empty, so
    // initColumns applies no media type settings.
    auto o = store().loadOrder(m_orderId);
    if (o) {
        m_order = *o;
        m_from->setDate(day(o->startDate));
        m_to->setDate(day(o->endDate));
    }
    initColumns();
    loadLines();
}

void OrderVendorDialog::initColumns()
{
    std::vector<media::ColumnSetting> settings;
    // typed is true only when the order has a media type and its settings for the order-line grid
    // were read.
    const bool typed = m_order && !m_order->mediaTypeSys.isEmpty()
                       && media::readColumnSettings(Session::current().db(), m_order->mediaTypeSys,
                                                    media::ResourceGrid::OrderLines, settings);
    if (typed)
        media::ApplyColumnSettings(*m_grid, settings);
    // Price visibility is applied after the settings, so its choice is the one the grid ends with.
    applyPriceSwitches();
    // Without the media type's settings no column is offered for freezing.
    if (!typed)
        return;
    m_frozen->clear();
    // Offers visible columns from 1 up to and including PIB, matched case-insensitively; a hidden
    // PIB still ends the list.
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        if (!m_grid->isColumnHidden(c))
            m_frozen->addItem(m_grid->headerText(0, c), c);
        if (m_grid->columnKey(c).compare(QLatin1String("PIB"), Qt::CaseInsensitive) == 0)
            break;
    }
    // With more than two choices the third is preselected, which also fires the freeze handler.
    if (m_frozen->count() > 2)
        m_frozen->setCurrentIndex(2);
}

void OrderVendorDialog::applyPriceSwitches()
{
    // Prices stay out of sight of a user who may not see that side.
    const UserContext u = UserContext::fromSession(Session::current());
    for (const char* key : {"Price", "Discount", "Price_Net", "Production"})
        m_grid->setColumnHidden(m_grid->columnByKey(key), !u.costShowClient);
    for (const char* key : {"Price_Media", "Discount_Media", "Price_Net_Media", "Production_Media"})
        m_grid->setColumnHidden(m_grid->columnByKey(key), !u.costShowVendor);
}

// Builds a new store from the current session on each call and reads the MediaOrder program rights
// each time. The first FlowRules value is one less than the number of flow titles.
VendorAssignmentStore OrderVendorDialog::store() const
{
    UserContext u = UserContext::fromSession(Session::current());
    u.rights = core::GetProgramRights(QStringLiteral("MediaOrder"), const_cast<OrderVendorDialog*>(this));
    return VendorAssignmentStore(Session::current().db(), u,
                                 FlowRules{static_cast<int>(Session::current().strFlowTitle.size()) - 1,
                                           Session::current().intFlowPayment});
}

void OrderVendorDialog::loadLines()
{
    // The UpdateBlock batches the grid's updates until the function returns. The row count is
    // zeroed first, so a failed load leaves an empty grid.
    m_filling = true;
    grid::Grid::UpdateBlock bulk(m_grid);
    m_grid->setRowCount(0);
    auto rs = store().loadLines(m_orderId);
    if (rs) {
        m_grid->setRowCount(rs->size());
        static const QStringList zeroIsEmpty = {"Price", "Discount", "Price_Net", "Production", "Price_Media", "Discount_Media",
                                                "Price_Net_Media", "Production_Media", "Length", "Qty", "GRPs"};
        for (int r = 0; r < rs->size(); ++r) {
            m_grid->setValue(r, "Tick", 0);
            for (int c = 1; c < m_grid->columnCount(); ++c) {
                const QString key = m_grid->columnKey(c);
                // Grid columns are matched to result fields by key, and a column with no field
                // gets no value.
                const int f = rs->indexOf(key);
                if (f < 0)
                    continue;
                QVariant v = rs->value(r, f);
                const grid::DataType type = m_grid->column(c).type;
                if (type == grid::DataType::Number || type == grid::DataType::Integer) {
                    const Money m = Money::fromVariant(v);
                    // Numbers go through Money for display. A zero in the listed price, quantity,
                    // length or rating columns shows as blank, so a Qty of 0 is left empty while
                    // an n_Field1 of 0 still shows.
                    v = m.isZero() && zeroIsEmpty.contains(key) ? QVariant() : m.shownValue();
                }
                // Lines with no positive Daypart_ID show neither the daypart id nor its flag.
                if ((key == QLatin1String("Daypart_ID") || key == QLatin1String("Daypart_Flag"))
                    && rs->value(r, "Daypart_ID").toLongLong() <= 0)
                    v = QVariant();
                m_grid->setValue(r, c, v);
            }
            // Package lines get the first tint; other lines with a positive Daypart_ID get the
            // second.
            if (!rs->text(r, "Package_ID").isEmpty())
                m_grid->setRowColors(r, QColor(255, 224, 192));
            else if (rs->value(r, "Daypart_ID").toLongLong() > 0)
                m_grid->setRowColors(r, QColor(192, 192, 255));
        }
    }
    m_filling = false;
}

// Sets the tick of row and of every row that shares its non-empty Package_ID and Package_Index.
// Example: ticking a line of package P1 with index 2 ticks all P1 lines with index 2, while a line
// without a package ticks only itself.
void OrderVendorDialog::tick(int row, bool on)
{
    m_filling = true;
    const QString pkg = m_grid->text(row, "Package_ID");
    const int index = m_grid->value(row, "Package_Index").toInt();
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (r == row || (!pkg.isEmpty() && m_grid->text(r, "Package_ID") == pkg
                         && m_grid->value(r, "Package_Index").toInt() == index))
            m_grid->setValue(r, "Tick", on ? 1 : 0);
    m_filling = false;
}

void OrderVendorDialog::chooseVendor(qint64 id, const QString& name)
{
    m_vendorId = id;
    m_vendor->setText(name);
}

void OrderVendorDialog::pickVendor()
{
    // The Media_IDs of ticked rows narrow the vendor pick; with no ticked row, nothing is offered.
    QStringList media;
    for (int r : tickedRows())
        media << m_grid->text(r, "Media_ID");
    if (media.isEmpty()) {
        ui::information(this, windowTitle(), QStringLiteral("请选择需要设置的时段!"));
        return;
    }
    const auto pick = dialogs::ShowNarrowedPick(QStringLiteral("MediaVendors"), store().user(),
                                                QVariantList(media.begin(), media.end()), this);
    // Only the first picked row is used, and it needs at least an id and a name; a cancelled pick
    // keeps the previous vendor.
    if (pick && !pick->isEmpty() && pick->first().size() >= 2)
        chooseVendor(pick->first().at(0).toLongLong(), pick->first().at(1));
    m_vendor->setFocus();
}

bool OrderVendorDialog::apply()
{
    // Checks on the vendor and dates are left to the store, whose error names the field to focus.
    AssignRequest r;
    r.orderId = m_orderId;
    r.vendorId = m_vendorId;
    r.vendorName = m_vendor->text();
    r.from = ymd(m_from->date());
    r.to = ymd(m_to->date());
    // Lines are identified by their hidden Item key.
    for (int row : tickedRows())
        r.items.push_back(m_grid->value(row, "Item").toLongLong());
    ui::BusyCursor busy;
    auto done = store().assign(r);
    if (!done) {
        ui::critical(this, windowTitle(), done.error().text);
        const QString& f = done.error().field;
        if (f == QLatin1String("vendor"))
            m_vendor->setFocus();
        else if (f == QLatin1String("from"))
            m_from->setFocus();
        else if (f == QLatin1String("to"))
            m_to->setFocus();
        return false;
    }
    ui::information(this, windowTitle(), QStringLiteral("供应商设置成功!"));
    // A generation message follows the success message only when the assignment regenerated and
    // the message text is not empty.
    if (done->regenerated) {
        const QString text = GenerationMessage(done->generation, 1);
        if (!text.isEmpty())
            ui::information(this, kGenerationTitle, text);
    }
    // Reloading clears every tick and shows the updated lines.
    loadLines();
    return true;
}

} // namespace k7::purchase
