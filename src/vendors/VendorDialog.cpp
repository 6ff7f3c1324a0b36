#include "vendors/VendorDialog.h"

#include "admin/AdminUi.h"
#include "dialogs/PickList.h"
#include "media/data/MediaStore.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::vendors {

using grid::Column;

clients::PartyForm vendorForm()
{
    clients::PartyForm f;
    f.objectName = QStringLiteral("frmVendor");
    f.caption = QStringLiteral("供应商信息");
    f.nameCaption = QStringLiteral("供应商名称:*");
    f.groupCaption = QStringLiteral("供应商集团:");
    f.factCaption = QStringLiteral("事实供应商:");
    f.logoCaption = QStringLiteral("供应商商标:");
    f.listCaptions = {QStringLiteral("供应商级别:"), QStringLiteral("供应商来源:"), QStringLiteral("供应商类型:"), QString(),
                      QString()};
    f.listsBeforeProvince = 3;
    f.citiesFollowProvince = false;
    f.phoneTips = false;
    f.nameLength = Session::current().intVendorNameLength;
    return f;
}

VendorDialog::VendorDialog(const RecordRequest& request, QWidget* parent)
    : clients::PartyDialog(std::make_unique<VendorStore>(Session::current().db(), admin::currentUser()), vendorForm(),
                           request, parent)
{
    m_page = new QWidget;
    m_grid = new grid::Grid(m_page);
    m_grid->setObjectName(QStringLiteral("vsgDetail"));
    m_grid->setAccessibleName(QStringLiteral("媒体"));
    Column fixed;
    fixed.width = grid::twips(345);
    Column code;
    code.key = QStringLiteral("Media_ID");
    code.headers = {QStringLiteral("媒体代号")};
    code.width = grid::twips(2565);
    code.editor = grid::Editor::Button;
    code.maxLength = media::mediumTable().column(QStringLiteral("Media_ID"))->type.typingWidth();
    Column name;
    name.key = QStringLiteral("Media_Name");
    name.headers = {QStringLiteral("媒体名称")};
    name.width = grid::twips(900);
    name.editable = false;
    m_grid->setColumns({fixed, code, name});
    m_grid->setFixedColumns(1);
    m_grid->setStretchLastColumn(true);
    m_grid->setSortMode(grid::Grid::SortMode::None);
    m_grid->setEditable(true);
    m_add = ui::namedButton(m_page, QStringLiteral("cmdAdd"), QStringLiteral("增加"));
    m_delete = ui::namedButton(m_page, QStringLiteral("cmdDelete"), QStringLiteral("删除"));
    auto* layout = new QVBoxLayout(m_page);
    layout->addWidget(m_grid);
    layout->addLayout(ui::buttonRow({m_add, m_delete}));
    tabs()->addTab(m_page, QStringLiteral("媒体"));
    connect(m_add, &QPushButton::clicked, this, &VendorDialog::addRow);
    connect(m_delete, &QPushButton::clicked, this, &VendorDialog::deleteRow);
    connect(m_grid, &grid::Grid::cellButtonClicked, this, [this](int row, int c) {
        if (m_grid->columnKey(c).compare(QLatin1String("Media_ID"), Qt::CaseInsensitive) == 0)
            pickMedium(row);
    });
    connect(m_grid, &grid::Grid::cellChanged, this, [this](int row, int c) {
        if (m_grid->columnKey(c).compare(QLatin1String("Media_ID"), Qt::CaseInsensitive) == 0)
            typed(row);
    });
    connect(m_grid, &grid::Grid::currentCellChanged, this, [this] { updateDeleteButton(); });
    if (request.isNew()) {
        m_grid->setRowCount(1);
        updateDeleteButton();
    }
    open();
}

void VendorDialog::loadDetails(qint64 key)
{
    auto media = vendors().media(key);
    if (!media) {
        ui::critical(this, QStringLiteral("错误"), media.error().text);
        return;
    }
    grid::Grid::UpdateBlock block(m_grid);
    m_grid->setRowCount(static_cast<int>(media->size()) + 1);
    for (size_t i = 0; i < media->size(); ++i) {
        m_grid->setText(static_cast<int>(i), QStringLiteral("Media_ID"), (*media)[i].code);
        m_grid->setText(static_cast<int>(i), QStringLiteral("Media_Name"), (*media)[i].name);
    }
    m_grid->setCurrentCell(0, 1);
    updateDeleteButton();
}

int VendorDialog::rowOf(const QString& code, int except) const
{
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (r != except && m_grid->text(r, QStringLiteral("Media_ID")).trimmed() == code.trimmed())
            return r;
    return -1;
}

void VendorDialog::pickMedium(int row)
{
    const auto a = dialogs::ShowNarrowedPick(QStringLiteral("VendorMedium"), vendors().user(), {}, this);
    if (a && !a->isEmpty() && !a->first().isEmpty())
        chooseMedium(row, a->first().first());
}

bool VendorDialog::chooseMedium(int row, const QString& code)
{
    if (row < 0 || row >= m_grid->rowCount())
        return false;
    if (rowOf(code) >= 0) {
        ui::critical(this, windowTitle(), QStringLiteral("媒体输入重复!"));
        m_grid->setFocus();
        return false;
    }
    auto name = vendors().mediumName(code);
    m_grid->setText(row, QStringLiteral("Media_ID"), code.trimmed());
    m_grid->setText(row, QStringLiteral("Media_Name"), name ? *name : QString());
    if (row == m_grid->rowCount() - 1)
        m_grid->addRow();
    if (!isLoading())
        setChanged(true);
    updateDeleteButton();
    return true;
}

void VendorDialog::typed(int row)
{
    const QString code = m_grid->text(row, QStringLiteral("Media_ID")).trimmed();
    if (!isLoading())
        setChanged(true);
    if (code.isEmpty()) {
        m_grid->setText(row, QStringLiteral("Media_Name"), QString());
        return;
    }
    if (rowOf(code, row) >= 0) {
        ui::critical(this, windowTitle(), QStringLiteral("媒体输入重复!"));
        m_grid->setText(row, QStringLiteral("Media_ID"), QString());
        m_grid->setText(row, QStringLiteral("Media_Name"), QString());
        return;
    }
    // A typed code shows its medium's name; an unknown one is refused at the save.
    auto name = vendors().mediumName(code);
    m_grid->setText(row, QStringLiteral("Media_Name"), name ? *name : QString());
    if (name && row == m_grid->rowCount() - 1)
        m_grid->addRow();
    updateDeleteButton();
}

void VendorDialog::addRow()
{
    m_grid->addRow();
    updateDeleteButton();
}

void VendorDialog::deleteRow()
{
    const int row = m_grid->currentRow();
    // The entry row stays.
    if (row < 0 || row >= m_grid->rowCount() - 1)
        return;
    ui::BusyCursor busy;
    m_grid->removeRow(row);
    setChanged(true);
    updateDeleteButton();
}

void VendorDialog::updateDeleteButton()
{
    const int row = m_grid->currentRow();
    m_delete->setEnabled(row >= 0 && row < m_grid->rowCount() - 1);
}

QStringList VendorDialog::codes() const
{
    QStringList out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QString code = m_grid->text(r, QStringLiteral("Media_ID")).trimmed();
        if (!code.isEmpty())
            out << code;
    }
    return out;
}

bool VendorDialog::checkDetails()
{
    const Status s = vendors().checkMedia(codes());
    if (s)
        return true;
    tabs()->setCurrentWidget(m_page);
    showError(s.error());
    m_grid->setFocus();
    return false;
}

clients::PartyStore::Details VendorDialog::detailsWriter()
{
    return [this, list = codes()](Database&, qint64 key) { return vendors().writeMedia(key, list); };
}

void VendorDialog::clearDetails()
{
    // Down to the header; 增加 gives the next entry row.
    m_grid->setRowCount(0);
    updateDeleteButton();
}

RecordResult runVendorContact(const RecordRequest& request, QWidget* parent)
{
    clients::ContactDialog d(vendorContactKind(), request, parent);
    d.setObjectName(QStringLiteral("frmVendorContact"));
    return d.run();
}

RecordResult runVendorVisit(const RecordRequest& request, QWidget* parent)
{
    clients::VisitForm form;
    form.pickedLists = true;
    clients::VisitDialog d(vendorVisitKind(), request, 0, parent, form);
    d.setObjectName(QStringLiteral("frmVendorVisit"));
    return d.run();
}

RecordResult runVendorFile(const RecordRequest& request, QWidget* parent)
{
    clients::DocumentDialog d(vendorDocumentKind(), request, 0, parent);
    d.setObjectName(QStringLiteral("frmVendorFile"));
    return d.run();
}

} // namespace k7::vendors
