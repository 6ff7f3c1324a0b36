/*
 * Edits one medium across five tabs: general fields, vendors, monitoring codes, ad lengths and
 * covered markets. The constructor builds the widgets, fills the type and parent-market lists,
 * loads the stored record when the request names one, then sets which tabs show for the chosen
 * type. LoadMedia moves a Medium from MediaStore into the widgets; collect gathers the widgets
 * back into a Medium, which saveRecord hands to the store. The vendor and length grids each keep
 * one trailing empty entry row that is never saved, so their data rows are every row but the last.
 * The market grid has no entry row; its rows are only ticked and filtered.
 */
#include "media/MediaDialog.h"
#include "platform/session/UserContext.h"

#include "admin/AdminUi.h"
#include "core/PickCatalogue.h"
#include "core/RowScopes.h"
#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/TextLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::media {

using grid::Column;
using grid::DataType;
using grid::Grid;
using grid::twips;

namespace {

// Index of the monitoring tab, the third one build adds. typeChosen shows it only for a TV system
// type, and tabOf sends Media_Level refusals to it.
constexpr int kMonitorTab = 2;
// First entry of the parent-market list. While it is chosen, FilterMarketRows applies no parent
// filter.
const QString kAll = QStringLiteral("所有");

// Builds a column with a single header line; the width is given in twips and converted by twips().
Column col(const char* key, const char* header, int widthTwips, DataType type = DataType::Text)
{
    Column c;
    c.key = QLatin1String(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = twips(widthTwips);
    c.type = type;
    return c;
}

// An unlabelled column that is neither shown nor editable. It carries keys such as Length_ID and
// Monitor_ACN beside the visible cells.
Column hidden(const char* key, int widthTwips)
{
    Column c = col(key, "", widthTwips);
    c.hidden = true;
    c.editable = false;
    return c;
}

// The narrow unlabelled leading column of the vendor and length grids. Both grids make it their
// one fixed column.
Column marker()
{
    Column c = col("", "", 330);
    c.editable = false;
    return c;
}

// Every grid here starts editable with sorting off, so rows stay in the order they were filled.
// The trailing entry row of the vendor and length grids therefore stays last.
Grid* makeGrid(QWidget* parent, const char* name, const char* caption, std::vector<Column> columns)
{
    auto* g = new Grid(parent);
    g->setObjectName(QLatin1String(name));
    g->setAccessibleName(QString::fromUtf8(caption));
    g->setColumns(std::move(columns));
    g->setSortMode(Grid::SortMode::None);
    g->setStretchLastColumn(true);
    g->setEditable(true);
    return g;
}

// The tab of the fields a refusal names.
int tabOf(const QString& field)
{
    // Tab indexes follow the order build adds them: 0 general, 2 monitoring, 3 lengths. A refusal
    // naming any other field, or none, opens the general tab.
    if (field == QLatin1String("Media_Level"))
        return kMonitorTab;
    if (field == QLatin1String("Length"))
        return 3;
    return 0;
}

} // namespace

// Unlike the length query in import, this passes only the catalogue name and the current user,
// with no type filter.
SqlFragment vendorPickQuery()
{
    return core::PickQuery(QStringLiteral("MediaVendor"), admin::currentUser());
}

MediaDialog::MediaDialog(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent), m_store(Session::current().db(), admin::currentUser())
{
    setObjectName(QStringLiteral("frmMedia"));
    setWindowTitle(QStringLiteral("广告媒体管理"));
    ui::BusyCursor busy;
    build();
    // Loading spans the list fills and the record load. The length and market cellChanged handlers
    // check isLoading, so filling the grids here does not mark the record changed.
    Loading loading(*this);
    fillLists();
    // A new record skips the load and keeps the first type that fillLists chose.
    if (!request.isNew())
        LoadMedia();
    // Called directly because setting the type to the index already current emits no change
    // signal. Running it after the load makes the monitoring tab follow the stored type.
    typeChosen();
    m_tabs->setCurrentIndex(0);
    // Both delete buttons start out matching their grids' current rows.
    updateDeleteButton(0);
    updateDeleteButton(1);
}

void MediaDialog::build()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    // Slots 3 and 7 stay null: slot 3 is never filled, and the remark is a QPlainTextEdit named
    // txtField_7 held in m_remark. The track loop below skips the nulls.
    m_boxes.assign(14, nullptr);

    // 常规
    auto* general = new QWidget;
    auto* form = new QGridLayout(general);
    m_boxes[0] = admin::formBox(general, form, 0, QStringLiteral("媒体代号:*"), "Media_ID", 15, 0);
    auto* typeLabel = new QLabel(QStringLiteral("媒体类型:*"), general);
    m_type = new QComboBox(general);
    m_type->setObjectName(QStringLiteral("cboType"));
    m_type->setProperty("column", QStringLiteral("Media_Type"));
    m_type->setAccessibleName(QStringLiteral("媒体类型"));
    typeLabel->setBuddy(m_type);
    form->addWidget(typeLabel, 1, 0);
    form->addWidget(m_type, 1, 1);
    m_boxes[1] = admin::formBox(general, form, 1, QStringLiteral("中文名称:*"), "Media_Name", 50, 2);
    m_boxes[2] = admin::formBox(general, form, 2, QStringLiteral("英文名称:"), "English_Name", 100, 3);
    m_boxes[4] = admin::formBox(general, form, 4, QStringLiteral("所属地区:*"), "Market_ID", 0, 4);
    // The market box shows only the picked name. The key lives in its "key" property, set by
    // chooseMarket; F1 or the button beside the box picks a market.
    m_boxes[4]->setReadOnly(true);
    m_marketHelp = ui::namedButton(general, QStringLiteral("cmdHelp_1"), QStringLiteral("..."));
    m_marketHelp->setAccessibleName(QStringLiteral("所属地区查询"));
    form->addWidget(m_marketHelp, 4, 2);
    m_source = new QCheckBox(QStringLiteral("广告资源:"), general);
    m_source->setObjectName(QStringLiteral("chkSource"));
    form->addWidget(m_source, 5, 1);
    m_active = new QCheckBox(QStringLiteral("是否有效:"), general);
    m_active->setObjectName(QStringLiteral("chkActive"));
    m_active->setChecked(true);
    form->addWidget(m_active, 6, 1);
    // One display unit equals so many base units.
    auto* unitLabel = new QLabel(QStringLiteral("资源统计:"), general);
    auto* unitRow = new QHBoxLayout;
    // The unit names stop at their columns' four characters; the number of
    // units is read whole at the save.
    auto unitBox = [&](int index, const char* column, const QString& name) {
        auto* b = new QLineEdit(general);
        b->setObjectName(QStringLiteral("txtField_%1").arg(index));
        b->setProperty("column", QString::fromLatin1(column));
        b->setAccessibleName(name);
        // The column's stored kind decides the box: a text column limits typing to its width, and
        // any other kind gets a number box.
        if (const RecordColumn<Medium>* c = mediumTable().column(QString::fromLatin1(column));
            c->type.kind == ColumnKind::Text)
            ui::limitToColumn(b, c->type);
        else
            ui::markNumberBox(b);
        b->setMaximumWidth(60);
        m_boxes[size_t(index)] = b;
        return b;
    };
    unitRow->addWidget(new QLabel(QStringLiteral("1"), general));
    unitRow->addWidget(unitBox(5, "Unit_Name1", QStringLiteral("资源统计 显示单位")));
    unitRow->addWidget(new QLabel(QStringLiteral("="), general));
    unitRow->addWidget(unitBox(6, "Unit", QStringLiteral("资源统计 单位数")));
    m_boxes[6]->setAlignment(Qt::AlignRight);
    unitRow->addWidget(unitBox(8, "Unit_Name2", QStringLiteral("资源统计 基本单位")));
    unitRow->addWidget(new QLabel(QStringLiteral("例如:1分钟=60秒,1版=60A"), general));
    unitRow->addStretch();
    // The label's shortcut goes to the display-unit box, the first box of the row.
    unitLabel->setBuddy(m_boxes[5]);
    form->addWidget(unitLabel, 7, 0);
    form->addLayout(unitRow, 7, 1, 1, 2);
    auto* remarkLabel = new QLabel(QStringLiteral("备注:"), general);
    m_remark = new QPlainTextEdit(general);
    m_remark->setObjectName(QStringLiteral("txtField_7"));
    m_remark->setProperty("column", QStringLiteral("Remark"));
    m_remark->setAccessibleName(QStringLiteral("备注"));
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    remarkLabel->setBuddy(m_remark);
    form->addWidget(remarkLabel, 8, 0, Qt::AlignTop);
    form->addWidget(m_remark, 8, 1, 1, 2);
    m_tabs->addTab(general, QStringLiteral("常规"));

    // 供应商
    auto* vendorPage = new QWidget;
    auto* vendorLayout = new QVBoxLayout(vendorPage);
    Column vendorName = col("Short_Name", "公司名称", 1680);
    // The name cell gets a button editor; its click runs pickVendor for that row.
    vendorName.editor = grid::Editor::Button;
    Column vendorId = col("Vendor_ID", "公司代号", 1605);
    // The vendor key is never shown. chooseVendor and LoadMedia write it, and collect and the
    // duplicate check read it.
    vendorId.hidden = true;
    vendorId.editable = false;
    m_vendors = makeGrid(vendorPage, "vsgVendor", "供应商", {marker(), vendorId, vendorName});
    m_vendors->setFixedColumns(1);
    m_delete[0] = ui::namedButton(vendorPage, QStringLiteral("cmdDelete_0"), QStringLiteral("删除"));
    vendorLayout->addWidget(m_vendors, 1);
    vendorLayout->addLayout(ui::buttonRow({m_delete[0]}));
    m_tabs->addTab(vendorPage, QStringLiteral("供应商"));

    // 监播信息: the two measurement services' codes
    auto* monitorPage = new QWidget;
    auto* monitorLayout = new QVBoxLayout(monitorPage);
    auto* levelForm = new QGridLayout;
    m_boxes[13] = admin::formBox(monitorPage, levelForm, 13, QStringLiteral("频道级别:*"), "Media_Level", 0, 0);
    m_boxes[13]->setReadOnly(true);
    m_levelHelp = ui::namedButton(monitorPage, QStringLiteral("cmdHelp_4"), QStringLiteral("..."));
    m_levelHelp->setAccessibleName(QStringLiteral("频道级别查询"));
    levelForm->addWidget(m_levelHelp, 0, 2);
    monitorLayout->addLayout(levelForm);
    auto codeFrame = [&](const QString& title, int first, const char* firstColumn, int second,
                         const char* secondColumn) {
        auto* frame = new QGroupBox(title, monitorPage);
        auto* f = new QGridLayout(frame);
        m_boxes[size_t(first)] = admin::formBox(frame, f, first, QStringLiteral("监测机构1:"), firstColumn, 20, 0);
        m_boxes[size_t(second)] = admin::formBox(frame, f, second, QStringLiteral("监测机构2:"), secondColumn, 30, 1);
        m_boxes[size_t(first)]->setAccessibleName(title + QStringLiteral(" 监测机构1"));
        m_boxes[size_t(second)]->setAccessibleName(title + QStringLiteral(" 监测机构2"));
        monitorLayout->addWidget(frame);
    };
    codeFrame(QStringLiteral("事前评估代号"), 11, "Prebuy_ACN", 12, "Prebuy_Sofres");
    codeFrame(QStringLiteral("事后评估代号"), 10, "Postbuy_ACN", 9, "Postbuy_Sofres");
    monitorLayout->addStretch();
    m_tabs->addTab(monitorPage, QStringLiteral("监播信息"));

    // 广告规格
    auto* lengthPage = new QWidget;
    auto* lengthLayout = new QVBoxLayout(lengthPage);
    Column length = col("Length", "规格", 1005);
    length.alignment = Qt::AlignRight | Qt::AlignVCenter;
    length.keyFilter = grid::KeyFilter::Digits;
    Column lengthName = col("Length_Name", "规格名称", 2040);
    Column lengthRemark = col("Remark", "规格描述", 1500);
    // The names take at most what their columns hold.
    for (Column* c : {&lengthName, &lengthRemark})
        c->maxLength = mediaLengthTable().column(c->key)->type.typingWidth();
    m_lengths = makeGrid(lengthPage, "vsgLength", "广告规格",
                         {marker(), hidden("Length_ID", 900), length, lengthName, lengthRemark});
    m_lengths->setFixedColumns(1);
    m_lengths->setProperty("column", QStringLiteral("Length"));
    m_import = ui::namedButton(lengthPage, QStringLiteral("cmdImport"), QStringLiteral("导入规格"));
    m_delete[1] = ui::namedButton(lengthPage, QStringLiteral("cmdDelete_1"), QStringLiteral("删除"));
    lengthLayout->addWidget(m_lengths, 1);
    lengthLayout->addLayout(ui::buttonRow({m_import, m_delete[1]}));
    m_tabs->addTab(lengthPage, QStringLiteral("广告规格"));

    // 覆盖地区
    auto* marketPage = new QWidget;
    auto* marketLayout = new QVBoxLayout(marketPage);
    auto* filterRow = new QHBoxLayout;
    m_showAll = new QCheckBox(QStringLiteral("所有地区"), marketPage);
    m_showAll->setObjectName(QStringLiteral("chkShowAll"));
    m_showAll->setChecked(true);
    auto* parentLabel = new QLabel(QStringLiteral("按上级市场查看:"), marketPage);
    m_parent = new QComboBox(marketPage);
    m_parent->setObjectName(QStringLiteral("cboParentMarket"));
    m_parent->setAccessibleName(QStringLiteral("按上级市场查看"));
    parentLabel->setBuddy(m_parent);
    filterRow->addWidget(m_showAll);
    filterRow->addStretch();
    filterRow->addWidget(parentLabel);
    filterRow->addWidget(m_parent);
    // The tick box sits at column 0, which setChecked and isChecked address by index.
    Column select = col("Select", "", 330, DataType::Boolean);
    auto readOnly = [](Column c) {
        c.editable = false;
        return c;
    };
    // FilterMarketRows reads this hidden value when 所有地区 is unchecked: rows where it reads 0 are
    // hidden.
    Column monitor = hidden("Monitor_ACN", 900);
    m_markets = makeGrid(marketPage, "vsgMarket", "覆盖地区",
                         {select, monitor, readOnly(col("Parent_Market", "上级市场", 1545)),
                          readOnly(col("Market_ID", "市场代号", 1785)), readOnly(col("Market_Name", "城市名称", 1680))});
    m_select[0] = ui::namedButton(marketPage, QStringLiteral("cmdSelect_0"), QStringLiteral("全部清除"));
    m_select[1] = ui::namedButton(marketPage, QStringLiteral("cmdSelect_1"), QStringLiteral("全部选择"));
    marketLayout->addLayout(filterRow);
    marketLayout->addWidget(m_markets, 1);
    marketLayout->addLayout(ui::buttonRow({m_select[0], m_select[1]}));
    m_tabs->addTab(marketPage, QStringLiteral("覆盖地区"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(recordButtons());
    resize(560, 440);

    for (QLineEdit* b : m_boxes)
        if (b)
            track({b});
    track({m_remark, m_type, m_source, m_active});
    // For users with keyUseUpper set, the code box and unit boxes 5 and 6 go through typeCapitals.
    if (admin::currentUser().keyUseUpper)
        for (int i : {0, 5, 6})
            typeCapitals(field(i));
    // eventFilter watches the market box for F1.
    m_boxes[4]->installEventFilter(this);
    ui::limitToColumn(m_remark, mediumTable().column(QStringLiteral("Remark"))->type);

    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { typeChosen(); });
    connect(m_marketHelp, &QPushButton::clicked, this, &MediaDialog::pickMarket);
    connect(m_levelHelp, &QPushButton::clicked, this, &MediaDialog::pickLevel);
    connect(m_import, &QPushButton::clicked, this, &MediaDialog::import);
    for (int i = 0; i < 2; ++i) {
        // Index 0 acts on the vendor grid and index 1 on the length grid. Select button 1 ticks
        // every market and button 0 clears them all.
        connect(m_delete[size_t(i)], &QPushButton::clicked, this, [this, i] { deleteRow(i); });
        connect(m_select[size_t(i)], &QPushButton::clicked, this, [this, i] { setAllTicks(i == 1); });
    }
    connect(m_showAll, &QCheckBox::toggled, this, &MediaDialog::FilterMarketRows);
    connect(m_parent, &QComboBox::currentIndexChanged, this, &MediaDialog::FilterMarketRows);

    connect(m_vendors, &Grid::cellButtonClicked, this, [this](int row, int) { pickVendor(row); });
    connect(m_vendors, &Grid::cellChanged, this, [this](int row, int c) {
        // A vendor comes from the pick list only: typed text gives way to the chosen name.
        const QVariant chosen = m_vendors->rowData(row);
        m_vendors->setValue(row, c, chosen.isValid() ? chosen.toString() : QString());
    });
    connect(m_vendors, &Grid::currentCellChanged, this, [this] { updateDeleteButton(0); });
    connect(m_lengths, &Grid::currentCellChanged, this, [this] { updateDeleteButton(1); });
    connect(m_lengths, &Grid::cellChanged, this, [this](int row, int) {
        // Loads and imports set cells too. During a load they must neither mark the record changed
        // nor grow the grid.
        if (isLoading())
            return;
        setChanged(true);
        // Typing into the entry row makes it a data row with a new entry row below.
        if (row == m_lengths->rowCount() - 1)
            m_lengths->addRow();
        updateDeleteButton(1);
    });
    connect(m_markets, &Grid::cellChanged, this, [this] {
        if (!isLoading())
            setChanged(true);
    });
}

void MediaDialog::fillLists()
{
    // Types fill the list only when the store call succeeds; a failed parent-market query is
    // reported right here instead.
    if (auto types = core::Reported(this, [this] { return m_store.mediaTypes(); }))
        m_type->addItems(*types);
    // Starts on the first type so that a new record has one chosen.
    if (m_type->count() > 0)
        m_type->setCurrentIndex(0);
    m_parent->addItem(kAll);
    if (auto parents = m_store.parentMarkets())
        m_parent->addItems(*parents);
    else
        ui::critical(this, windowTitle(), parents.error().text);
    m_parent->setCurrentIndex(0);
    // Both grids start with only their empty entry row.
    m_vendors->setRowCount(1);
    m_lengths->setRowCount(1);
}

void MediaDialog::LoadMedia()
{
    auto loaded = m_store.load(request().key);
    // A Missing error means the row is gone and asks the user to query again; any other error
    // shows the store's own text. On failure every field stays empty and the key box stays
    // editable.
    if (!loaded) {
        ui::critical(this, windowTitle(), loaded.error().kind == StoreError::Kind::Missing
                                              ? QStringLiteral("数据已被删除,请重新查询!")
                                              : loaded.error().text);
        return;
    }
    const Medium& m = *loaded;
    field(0)->setText(m.id);
    field(1)->setText(m.name);
    field(2)->setText(m.englishName);
    // A stored type outside the user's list still shows, and a save keeps it.
    if (m_type->findText(m.mediaType) < 0)
        m_type->addItem(m.mediaType);
    m_type->setCurrentIndex(m_type->findText(m.mediaType));
    chooseMarket(m.marketId, m.marketName);
    m_remark->setPlainText(m.remark);
    m_active->setChecked(m.active);
    field(11)->setText(m.prebuyAcn);
    field(12)->setText(m.prebuySofres);
    field(10)->setText(m.postbuyAcn);
    field(9)->setText(m.postbuySofres);
    chooseLevel(m.level, m.levelName);
    field(5)->setText(m.unitName1);
    field(8)->setText(m.unitName2);
    field(6)->setText(m.unit);
    m_source->setChecked(m.daypart);

    // One extra row for the entry row. For example, two vendors give three rows, with rows 0 and 1
    // filled.
    m_vendors->setRowCount(static_cast<int>(m.vendors.size()) + 1);
    for (int r = 0; r < int(m.vendors.size()); ++r) {
        m_vendors->setValue(r, QStringLiteral("Vendor_ID"), m.vendors[size_t(r)].vendorId);
        m_vendors->setValue(r, QStringLiteral("Short_Name"), m.vendors[size_t(r)].name);
        // rowData keeps the chosen name, which the vendor cellChanged handler restores over typed
        // text.
        m_vendors->setRowData(r, m.vendors[size_t(r)].name);
    }
    setLengthRows(m.lengths);
    {
        // Markets get no entry row: grid rows match the coverage rows one for one.
        Grid::UpdateBlock block(m_markets);
        m_markets->setRowCount(static_cast<int>(m.coverage.size()));
        for (int r = 0; r < m_markets->rowCount(); ++r) {
            const CoverageRow& c = m.coverage[size_t(r)];
            m_markets->setChecked(r, 0, c.ticked);
            m_markets->setValue(r, QStringLiteral("Monitor_ACN"), c.monitorAcn);
            m_markets->setValue(r, QStringLiteral("Parent_Market"), c.parentMarket);
            m_markets->setValue(r, QStringLiteral("Market_ID"), c.marketId);
            m_markets->setValue(r, QStringLiteral("Market_Name"), c.marketName);
        }
    }
    admin::logOrReport(this, m_store, QStringLiteral("Media"), m.id, QStringLiteral("浏览"),
                       QStringLiteral("媒体名称[") + m.name + QStringLiteral("]"));
    // Once a record is loaded, its key can no longer be edited.
    field(0)->setReadOnly(true);
}

void MediaDialog::setLengthRows(const std::vector<MediaLength>& lengths)
{
    Grid::UpdateBlock block(m_lengths);
    // One row per length plus the trailing entry row.
    m_lengths->setRowCount(static_cast<int>(lengths.size()) + 1);
    for (int r = 0; r < int(lengths.size()); ++r) {
        const MediaLength& l = lengths[size_t(r)];
        // A key that cannot be read travels as its mark, and back as unread.
        m_lengths->setValue(r, QStringLiteral("Length_ID"), l.lengthId == Held<qint64>(0) ? QVariant() : heldValue(l.lengthId));
        m_lengths->setValue(r, QStringLiteral("Length"), l.length);
        m_lengths->setValue(r, QStringLiteral("Length_Name"), l.name);
        m_lengths->setValue(r, QStringLiteral("Remark"), l.remark);
    }
}

void MediaDialog::typeChosen()
{
    // A failed lookup leaves an empty system type, which hides the monitoring tab.
    auto sys = m_store.systemType(m_type->currentText());
    m_systemType = sys ? *sys : QString();
    // Compared upper-cased, so "tv" or "Tv" also shows the tab.
    m_tabs->setTabVisible(kMonitorTab, m_systemType.toUpper() == QLatin1String("TV"));
}

void MediaDialog::chooseMarket(const QString& id, const QString& name)
{
    field(4)->setProperty("key", id);
    field(4)->setText(name);
}

void MediaDialog::chooseLevel(const QString& level, const QString& name)
{
    field(13)->setProperty("key", level);
    field(13)->setText(name);
}

void MediaDialog::chooseVendor(int row, qint64 id, const QString& name)
{
    // Rows outside the grid are ignored without a message.
    if (row < 0 || row >= m_vendors->rowCount())
        return;
    // Only data rows are checked, and the target row is skipped. Picking the vendor already on row
    // 0 again for row 0 passes; picking it for row 2 is refused.
    for (int r = 0; r < m_vendors->rowCount() - 1; ++r) {
        if (r != row && m_vendors->value(r, QStringLiteral("Vendor_ID")).toLongLong() == id) {
            ui::critical(this, windowTitle(), QStringLiteral("媒体供应商输入重复!"));
            m_vendors->setFocus();
            return;
        }
    }
    m_vendors->setValue(row, QStringLiteral("Vendor_ID"), id);
    m_vendors->setValue(row, QStringLiteral("Short_Name"), name);
    m_vendors->setRowData(row, name);
    // Filling the entry row turns it into a data row, and addRow appends a fresh entry row.
    if (row == m_vendors->rowCount() - 1)
        m_vendors->addRow();
    setChanged(true);
    updateDeleteButton(0);
}

void MediaDialog::importLengths(const QList<QStringList>& rows)
{
    for (const QStringList& cells : rows) {
        // Rows with fewer than four cells are skipped. Cell 0, the media type, is not used.
        if (cells.size() < 4)
            continue;
        // Each accepted row goes into the current entry row, and addRow appends a new one below
        // it.
        const int r = m_lengths->rowCount() - 1;
        m_lengths->setValue(r, QStringLiteral("Length"), cells.at(1));
        m_lengths->setValue(r, QStringLiteral("Length_Name"), cells.at(2));
        m_lengths->setValue(r, QStringLiteral("Remark"), cells.at(3));
        m_lengths->addRow();
        setChanged(true);
    }
    updateDeleteButton(1);
}

void MediaDialog::import()
{
    // Standard lengths are listed per media type, so a type must be chosen first.
    if (m_type->currentText().isEmpty()) {
        ui::critical(this, windowTitle(), QStringLiteral("媒体类型不能为空!"));
        m_type->setFocus();
        return;
    }
    const SqlFragment q =
        core::PickQuery(QStringLiteral("MediaTypeLength"), admin::currentUser(), true, m_type->currentText());
    if (const auto a = dialogs::ShowComplete(QStringLiteral("选择广告规格"), q, QString(), this))
        importLengths(*a);
}

void MediaDialog::pickMarket()
{
    const auto a = dialogs::ShowAutoComplete(QStringLiteral("所属地区查询"), core::LookupListSQL(UserContext::fromSession(Session::current()), QStringLiteral("Market")),
                                             QString(), 0, this);
    // Only the first picked row is used, and it needs both an id and a name.
    if (a && !a->isEmpty() && a->first().size() >= 2)
        chooseMarket(a->first().at(0), a->first().at(1));
    // Focus returns to the market box whether or not a pick was made.
    field(4)->setFocus();
}

void MediaDialog::pickLevel()
{
    const auto a = dialogs::ShowCataloguePick(QStringLiteral("MediaLevel"), this);
    if (a && !a->isEmpty() && a->first().size() >= 2)
        chooseLevel(a->first().at(0), a->first().at(1));
    field(13)->setFocus();
}

void MediaDialog::pickVendor(int row)
{
    const auto a = dialogs::ShowAutoComplete(QStringLiteral("媒体供应商查询"), vendorPickQuery(), QString(), 0, this);
    // A cancelled or incomplete pick leaves the row as it was.
    if (a && !a->isEmpty() && a->first().size() >= 2)
        chooseVendor(row, a->first().at(0).toLongLong(), a->first().at(1));
}

void MediaDialog::FilterMarketRows()
{
    const QString parent = m_parent->currentText();
    for (int r = 0; r < m_markets->rowCount(); ++r) {
        // With parent A chosen, a row under parent B is hidden. A row under A shows, unless 所有地区
        // is unchecked and its Monitor_ACN reads 0; an empty cell also gives 0 through toInt.
        bool hide = parent != kAll && m_markets->text(r, QStringLiteral("Parent_Market")) != parent;
        if (!hide && !m_showAll->isChecked())
            hide = m_markets->value(r, QStringLiteral("Monitor_ACN")).toInt() == 0;
        m_markets->setRowHidden(r, hide);
    }
}

void MediaDialog::setAllTicks(bool on)
{
    for (int r = 0; r < m_markets->rowCount(); ++r)
        m_markets->setChecked(r, 0, on);
    // Marks the record changed even when the grid has no rows.
    setChanged(true);
}

void MediaDialog::deleteRow(int index)
{
    Grid* g = index == 0 ? m_vendors : m_lengths;
    const int row = g->currentRow();
    // Both the entry row and having no current row are refused with a message.
    if (row < 0 || row >= g->rowCount() - 1) {
        ui::critical(this, windowTitle(), QStringLiteral("请选择要删除的行!"));
    } else {
        g->removeRow(row);
        setChanged(true);
    }
    updateDeleteButton(index);
    g->setFocus();
}

void MediaDialog::updateDeleteButton(int index)
{
    Grid* g = index == 0 ? m_vendors : m_lengths;
    const int row = g->currentRow();
    // With three rows (two data rows plus the entry row), row 1 enables the button, row 2 disables
    // it and no current row (-1) enables it. With only the entry row, the button stays disabled.
    const bool dataRow = g->rowCount() > 1 && (row < 0 || row < g->rowCount() - 1);
    m_delete[size_t(index)]->setEnabled(dataRow);
}

Medium MediaDialog::collect() const
{
    Medium m;
    m.id = field(0)->text();
    m.name = field(1)->text();
    m.englishName = field(2)->text();
    m.mediaType = m_type->currentText();
    // An empty name box sends no market key, even if the property still holds one.
    m.marketId = field(4)->text().isEmpty() ? QString() : field(4)->property("key").toString();
    m.marketName = field(4)->text();
    m.remark = m_remark->toPlainText();
    // A level whose row is gone shows no name and has to be chosen again.
    m.level = field(13)->text().isEmpty() ? QString() : field(13)->property("key").toString();
    m.prebuyAcn = field(11)->text();
    m.prebuySofres = field(12)->text();
    m.postbuyAcn = field(10)->text();
    m.postbuySofres = field(9)->text();
    m.active = m_active->isChecked();
    m.daypart = m_source->isChecked();
    m.unit = field(6)->text();
    m.unitName1 = field(5)->text();
    m.unitName2 = field(8)->text();
    // The last row is the entry row and is left out.
    for (int r = 0; r < m_vendors->rowCount() - 1; ++r)
        m.vendors.push_back({m_vendors->value(r, QStringLiteral("Vendor_ID")).toLongLong(),
                             m_vendors->text(r, QStringLiteral("Short_Name"))});
    for (int r = 0; r < m_lengths->rowCount() - 1; ++r)
        m.lengths.push_back({detail::fromVariant<Held<qint64>>(m_lengths->value(r, QStringLiteral("Length_ID"))),
                             m_lengths->value(r, QStringLiteral("Length")).toString(),
                             m_lengths->value(r, QStringLiteral("Length_Name")).toString(),
                             m_lengths->value(r, QStringLiteral("Remark")).toString()});
    // Every market row is sent, ticked or not, hidden or not. Only the market id and the tick are
    // filled; the other members keep their defaults.
    for (int r = 0; r < m_markets->rowCount(); ++r)
        m.coverage.push_back({m_markets->text(r, QStringLiteral("Market_ID")), {}, {}, 0, m_markets->isChecked(r, 0)});
    return m;
}

bool MediaDialog::saveRecord(QString& savedKey)
{
    const Medium m = collect();
    ui::BusyCursor busy;
    auto saved = m_store.save(m, request().isNew());
    if (!saved) {
        const StoreError& error = saved.error();
        // Only a refusal switches tabs; other errors leave the current tab showing.
        if (error.kind == StoreError::Kind::Refused)
            m_tabs->setCurrentIndex(tabOf(error.field));
        showError(error);
        if (error.field == QLatin1String("Length")) {
            // collect reads lengths in grid order, so the index duplicateLength returns is also
            // the grid row of the clashing entry.
            if (const int twin = MediaStore::duplicateLength(m.lengths); twin >= 0)
                m_lengths->setCurrentCell(twin, m_lengths->columnByKey(QStringLiteral("Length")));
            m_lengths->setFocus();
        }
        return false;
    }
    savedKey = *saved;
    admin::logSaved(this, m_store, QStringLiteral("Media"), savedKey, request().isNew(),
                    QStringLiteral("媒体名称[") + m.name + QStringLiteral("]"));
    return true;
}

void MediaDialog::clearForNext()
{
    // Texts and kept keys empty; the type, the check boxes and the grids stay,
    // the lengths without keys so that the next medium stores its own.
    admin::clearBoxes(m_boxes, m_remark);
    chooseMarket({}, {});
    chooseLevel({}, {});
    // Clears the entry row too, which holds no key in any case.
    for (int r = 0; r < m_lengths->rowCount(); ++r)
        m_lengths->setValue(r, QStringLiteral("Length_ID"), QVariant());
}

QWidget* MediaDialog::firstField() const
{
    return field(0);
}

bool MediaDialog::eventFilter(QObject* watched, QEvent* event)
{
    // F1 in the market box opens the picker. Returning true consumes the key, so the event goes no
    // further.
    if (watched == field(4) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        pickMarket();
        return true;
    }
    return ui::RecordDialog::eventFilter(watched, event);
}

} // namespace k7::media
