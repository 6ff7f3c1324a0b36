/*
 * Extends the party dialog for clients with a "产品" page: a grid of the client's products with add
 * and delete buttons. A four-character rights string on program "Product" decides whether the page
 * is shown and whether it can be edited. The base calls the loadDetails, checkDetails,
 * detailsWriter, detailsSaved and clearDetails overrides. m_stored keeps the rows as last read so
 * that writeProducts can compare them with the grid's rows on save. Deleting a stored product
 * bypasses that save and removes it from the database at once.
 */
#include "clients/ClientDialog.h"

#include "admin/AdminUi.h"
#include "core/StoreCalls.h"
#include "core/Rights.h"
#include "lists/ListDefinition.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridRecords.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::clients {

using grid::Column;
using grid::DataType;

// Of the eight list captions the last two are empty; the name length comes from the session's
// client-name setting.
PartyForm clientForm()
{
    PartyForm f;
    f.objectName = QStringLiteral("frmClient");
    f.caption = QStringLiteral("客户信息");
    f.nameCaption = QStringLiteral("客户名称:*");
    f.groupCaption = QStringLiteral("客户集团:");
    f.factCaption = QStringLiteral("事实客户:");
    f.logoCaption = QStringLiteral("客户商标:");
    f.listCaptions = {QStringLiteral("客户级别:"), QStringLiteral("客户来源:"), QStringLiteral("客户类型:"),
                      QStringLiteral("所属行业:"), QStringLiteral("所属区域:"), QStringLiteral("客户性质:"),
                      QString(), QString()};
    f.listsBeforeProvince = 4;
    f.citiesFollowProvince = true;
    f.phoneTips = true;
    f.nameLength = Session::current().intClientNameLength;
    return f;
}

namespace {

// A product column; a typed text takes at most what its column holds.
Column col(const char* key, const char* header, int twips, DataType type = DataType::Text)
{
    Column c;
    c.key = QString::fromLatin1(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = k7::grid::twips(twips);
    c.type = type;
    // Only text columns that productTable declares get a typing limit; other types, and undeclared
    // keys, have none.
    if (const auto* declared = k7::clients::productTable().column(c.key); declared && type == DataType::Text)
        c.maxLength = declared->type.typingWidth();
    return c;
}

} // namespace

// A null string asks GetProgramRights for the signed-in user; a passed string is used as given.
ClientDialog::ClientDialog(const RecordRequest& request, QWidget* parent, QString productRights)
    : PartyDialog(std::make_unique<ClientStore>(Session::current().db(), admin::currentUser()), clientForm(), request,
                  parent),
      m_rights(productRights.isNull() ? core::GetProgramRights(QStringLiteral("Product"), this) : productRights)
{
    m_page = new QWidget;
    m_grid = new grid::Grid(m_page);
    m_grid->setObjectName(QStringLiteral("vsgDetail"));
    m_grid->setAccessibleName(QStringLiteral("产品"));
    Column fixed = col("Fixed", "", 345);
    // The hidden product ID is how deleteProduct tells stored rows (ID not 0) from rows added on
    // the page.
    Column id = col("Product_ID", "", 900, DataType::Integer);
    id.hidden = true;
    Column category = col("Category_ID", "产品类别", 1050);
    category.editor = grid::Editor::Combo;
    // When the categories cannot be read, the category combo is left without a list.
    if (auto c = clients().categories())
        category.comboList = c->join(QLatin1Char('|'));
    m_grid->setColumns({fixed, id, col("Product_Name", "产品名称", 1320), col("Brand", "品牌", 1065), category,
                        col("Link_Man", "联系人", 975), col("Tel", "电话", 1185), col("Fax", "传真", 1200),
                        col("Mail", "邮件", 1275), col("Address", "地址", 1695),
                        col("Is_Active", "是否有效", 900, DataType::Boolean), col("Remark", "备注", 900)});
    m_grid->setFixedColumns(1);
    m_grid->setStretchLastColumn(true);
    m_grid->setSortMode(grid::Grid::SortMode::None);
    // mayEdit needs a '1' as the first rights character: "1000" edits, while "0100" shows the page
    // read-only.
    m_grid->setEditable(mayEdit());
    m_add = ui::namedButton(m_page, QStringLiteral("cmdAdd"), QStringLiteral("增加"));
    m_delete = ui::namedButton(m_page, QStringLiteral("cmdDelete"), QStringLiteral("删除"));
    m_add->setEnabled(mayEdit());
    m_delete->setEnabled(mayEdit());
    auto* layout = new QVBoxLayout(m_page);
    layout->addWidget(m_grid);
    layout->addLayout(ui::buttonRow({m_delete, m_add}));
    tabs()->addTab(m_page, QStringLiteral("产品"));
    // Without any right on products the page is not there at all.
    if (m_rights == QLatin1String("0000"))
        tabs()->setTabVisible(tabs()->indexOf(m_page), false);
    connect(m_add, &QPushButton::clicked, this, &ClientDialog::addProduct);
    connect(m_delete, &QPushButton::clicked, this, &ClientDialog::deleteProduct);
    // Edits made while the dialog is loading do not count as a change of the client.
    connect(m_grid, &grid::Grid::cellChanged, this, [this] {
        if (!isLoading())
            setChanged(true);
    });
    open();
}

bool ClientDialog::productsShown() const
{
    return tabs()->isTabVisible(tabs()->indexOf(m_page));
}

void ClientDialog::showRow(int row, const Product& p)
{
    grid::putRecord(*m_grid, row, productTable(), p);
}

std::vector<Product> ClientDialog::rows() const
{
    std::vector<Product> out;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        out.push_back(grid::takeRecord(*m_grid, r, productTable()));
    return out;
}

// On a failed read, the error is shown and both the grid and m_stored keep their previous
// contents.
void ClientDialog::loadDetails(qint64 key)
{
    auto loaded = clients().products(key);
    if (!loaded) {
        ui::critical(this, QStringLiteral("错误"), loaded.error().text);
        return;
    }
    m_stored = *loaded;
    grid::Grid::UpdateBlock block(m_grid);
    grid::fillRows(*m_grid, productTable(), m_stored);
}

// The blank row is written only by the client's next save.
void ClientDialog::addProduct()
{
    if (!mayEdit())
        return;
    const int row = m_grid->addRow();
    showRow(row, Product{});
    setChanged(true);
}

void ClientDialog::deleteProduct()
{
    const int row = m_grid->currentRow();
    if (!mayEdit() || row < 0 || row >= m_grid->rowCount())
        return;
    ui::BusyCursor busy;
    const qint64 id = m_grid->value(row, QStringLiteral("Product_ID")).toLongLong();
    // Rows of a new client, and rows added but not yet saved, are only dropped from the grid.
    if (!request().isNew() && id != 0) {
        // A stored product goes at once, on its own and without a question,
        // through the same routine as the product list; a later Cancel keeps
        // it gone.
        DbError e;
        if (!lists::DeleteRecord(Session::current().db(), QStringLiteral("dt_deleteProduct_withcheck"), id, &e)) {
            core::ReportWriteError(this, windowTitle(), e);
            return;
        }
        admin::logOrReport(this, store(), QStringLiteral("Product"), QString::number(id), QStringLiteral("删除"),
                           QStringLiteral("产品[") + m_grid->text(row, QStringLiteral("Product_Name")) + QLatin1Char(']'));
        // Dropped from m_stored too, so the next save's comparison no longer counts it as stored.
        std::erase_if(m_stored, [id](const Product& p) { return p.id == Held<qint64>(id); });
    }
    // Removing a row is no change of the client.
    m_grid->removeRow(row);
}

bool ClientDialog::checkDetails()
{
    if (!mayEdit())
        return true;
    // A negative row means every product has a name; a read-only page is not checked at all.
    const int row = ClientStore::firstUnnamed(rows());
    if (row < 0)
        return true;
    tabs()->setCurrentWidget(m_page);
    ui::critical(this, windowTitle(), QStringLiteral("产品名称不能为空!"));
    m_grid->setCurrentCell(row, m_grid->columnByKey(QStringLiteral("Product_Name")));
    m_grid->setFocus();
    return false;
}

// A read-only page returns no writer, so no products are written. The lambda copies the grid rows
// now but reads m_stored when it runs.
PartyStore::Details ClientDialog::detailsWriter()
{
    if (!mayEdit())
        return {};
    return [this, current = rows()](Database&, qint64 key) {
        return clients().writeProducts(key, current, m_stored);
    };
}

void ClientDialog::detailsSaved(qint64 key)
{
    if (!mayEdit())
        return;
    // New rows now have their keys: read them back so a further save updates them.
    if (!request().isNew())
        loadDetails(key);
}

// Empties both the grid and the stored list, so the next record starts with no products.
void ClientDialog::clearDetails()
{
    m_grid->setRowCount(0);
    m_stored.clear();
}

} // namespace k7::clients
