/*
 * Builds the company form from a table of boxes, binds it to the Company record, loads an existing
 * company with its stored logo, and saves through CompanyStore. The constructor lays out eighteen
 * text boxes and the logo box, binds them once they sit under the dialog, and loads only when the
 * request is not new. A save runs fromBoxes, the store check, the logo read, the store save and
 * then the log row; any failing step shows its error and returns false.
 */
#include "admin/CompanyDialog.h"

#include "admin/AdminUi.h"
#include "admin/LogoBox.h"
#include "core/output/Logos.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::admin {

namespace {
// The boxes in the order they stand, each with its caption; a box's number
// names its controls (txtField_n, labCaption_n).
struct CompanyBox {
    // The box number is both the slot in m_boxes and the suffix of the object names, so it need
    // not follow the order in the list.
    int box;
    const char* column;
    const char* caption;
};
// Listed in display order. Postcode_Register (6) follows Add_Register (4) and Postcode_Invoice
// (17) follows Add_Invoice (5), which is why the numbers run out of sequence.
const CompanyBox kCompanyBoxes[] = {
    {0, "Company_ID", "公司代号:*"},        {1, "Company_Group", "所属集团:"},
    {2, "Company_Name", "中文名称:*"},      {3, "English_Name", "英文名称:"},
    {4, "Add_Register", "注册地址:"},       {6, "Postcode_Register", "邮编:"},
    {5, "Add_Invoice", "营业地址:"},        {17, "Postcode_Invoice", "邮编:"},
    {7, "Account_ID", "公司帐号:"},         {8, "Account_Name", "开户名称:"},
    {9, "Bank_Name", "开户银行:"},          {16, "Tax_No", "税务登记号:"},
    {10, "Business_Licence", "营业执照:"},  {11, "Corporation", "联系人:"},
    {12, "Tel", "电话号码:"},               {13, "Fax", "传真号码:"},
    {14, "Mail", "电子邮件:"},              {15, "Description", "备注:"},
};
} // namespace

CompanyDialog::CompanyDialog(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent), m_store(Session::current().db(), currentUser())
{
    setObjectName(QStringLiteral("frmCompany"));
    setWindowTitle(QStringLiteral("公司信息"));
    ui::BusyCursor busy;
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    // Numbers run 0 to 17 and the list uses each exactly once, so every slot gets a box.
    m_boxes.resize(18);
    int row = 0;
    for (const CompanyBox& c : kCompanyBoxes) {
        // The postcodes stand beside their addresses.
        const bool beside = c.box == 6 || c.box == 17;
        // Stepping back puts a postcode on its address's row: Add_Register lands on row 4 and
        // leaves row at 5, the postcode goes back to row 4 in columns 2 and 3, and row returns to
        // 5 for Add_Invoice.
        if (beside)
            --row;
        // The lookup can return null; the width is then 0 and the box takes any length.
        const RecordColumn<Company>* column = companyTable().column(QString::fromLatin1(c.column));
        m_boxes[static_cast<size_t>(c.box)] = formBox(page, form, c.box, QString::fromUtf8(c.caption), c.column,
                                                      column ? column->type.typingWidth() : 0, row, beside ? 2 : 0);
        ++row;
    }
    m_logo = new LogoBox(QStringLiteral("公司商标"),
                         QStringLiteral("JPEG 图像(*.jpg);;位图文件 (*.bmp *.dib);;GIF 图像(*.gif);;元文件 (*.wmf "
                                        "*.emf);;Icons (*.ico *.cur)"),
                         false, page);
    // The logo spans rows 0 to 5 in column 4, to the right of the postcode columns.
    form->addWidget(m_logo, 0, 4, 6, 1);
    tabs->addTab(page, QStringLiteral("公司信息"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(recordButtons());
    // Bound once the page is under the dialog: the boxes are found by their column.
    m_fields.emplace(companyTable(), this);
    for (QLineEdit* b : m_boxes)
        track({b});
    // Only the company code (box 0) is forced to capitals.
    if (currentUser().keyUseUpper)
        typeCapitals(field(0));
    // The logo has no text box to track, so its changes mark the record changed here.
    connect(m_logo, &LogoBox::changed, this, [this] { setChanged(true); });

    if (!request.isNew()) {
        // A new company opens empty; only an existing one is loaded, inside the Loading scope.
        Loading loading(*this);
        LoadCompany();
    }
}

void CompanyDialog::LoadCompany()
{
    auto c = m_store.load(request().key);
    // The key box is made read-only before the result is checked, so it stays locked even when the
    // load fails.
    field(0)->setReadOnly(true);
    if (!c) {
        ui::critical(this, windowTitle(), c.error().kind == StoreError::Kind::Missing
                                              ? c.error().text
                                              : QStringLiteral("数据已被删除,请重新查询!"));
        return;
    }
    m_fields->fill(*c);
    if (!c->logo.isEmpty()) {
        // The stored picture goes through a temporary file, deleted once shown.
        const QString path = core::SaveIconToTemp(QStringLiteral("Company"), c->id);
        QPixmap picture;
        const bool loaded = !path.isEmpty() && picture.load(path);
        m_logo->showStored(loaded ? picture : QPixmap(), loaded);
        // The temporary file is removed whether or not the picture loaded.
        if (!path.isEmpty())
            QFile::remove(path);
    }
    // Only a successful load writes the "浏览" log row.
    logOrReport(this, m_store, QStringLiteral("Company"), c->id, QStringLiteral("浏览"),
                QStringLiteral("公司信息 [") + c->name + QStringLiteral("]"));
}

Result<Company> CompanyDialog::fromBoxes() const
{
    Company c;
    // A failed collect returns its error instead of a partly filled record.
    if (Status s = m_fields->collect(c); !s)
        return s.error();
    return c;
}

bool CompanyDialog::saveRecord(QString& savedKey)
{
    const Result<Company> typed = fromBoxes();
    if (!typed) {
        showError(typed.error());
        return false;
    }
    const Company& c = *typed;
    // save runs this check again itself; calling it here first refuses a bad record before the
    // logo file is read.
    if (Status s = m_store.check(c, request().isNew()); !s) {
        showError(s.error());
        return false;
    }
    ui::BusyCursor busy;
    auto logo = m_logo->forSave();
    if (!logo) {
        showError(logo.error());
        return false;
    }
    // The store leaves the stored logo untouched when the optional is empty and clears it when the
    // bytes are empty.
    auto saved = m_store.save(c, request().isNew(), *logo);
    if (!saved) {
        showError(saved.error());
        return false;
    }
    // The store returns the id as typed, so savedKey carries any blanks the user left.
    savedKey = *saved;
    logSaved(this, m_store, QStringLiteral("Company"), savedKey, request().isNew(),
             QStringLiteral("公司信息 [") + c.name.trimmed() + QStringLiteral("]"));
    return true;
}

// Empties all eighteen text boxes; the key box's read-only state is left as it was.
void CompanyDialog::clearForNext()
{
    // The logo stays: the next company takes it unless the user changes it.
    clearBoxes(m_boxes);
}

QWidget* CompanyDialog::firstField() const
{
    return field(0);
}

} // namespace k7::admin
