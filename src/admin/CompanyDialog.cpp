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
const char* const kCaptions[18] = {"公司代号:*", "所属集团:", "中文名称:*", "英文名称:", "注册地址:", "营业地址:",
                                   "邮编:",      "公司帐号:", "开户名称:",  "开户银行:", "营业执照:", "联系人:",
                                   "电话号码:",  "传真号码:", "电子邮件:",  "备注:",     "税务登记号:", "邮编:"};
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
    m_boxes.resize(18);
    int row = 0;
    for (const CompanyColumn& c : companyColumns()) {
        // The postcodes stand beside their addresses.
        const bool beside = c.box == 6 || c.box == 17;
        if (beside)
            --row;
        m_boxes[static_cast<size_t>(c.box)] = formBox(page, form, c.box, QString::fromUtf8(kCaptions[c.box]), c.column,
                                                      c.limit, row, beside ? 2 : 0);
        ++row;
    }
    m_logo = new LogoBox(QStringLiteral("公司商标"),
                         QStringLiteral("JPEG 图像(*.jpg);;位图文件 (*.bmp *.dib);;GIF 图像(*.gif);;元文件 (*.wmf "
                                        "*.emf);;Icons (*.ico *.cur)"),
                         false, page);
    form->addWidget(m_logo, 0, 4, 6, 1);
    tabs->addTab(page, QStringLiteral("公司信息"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(recordButtons());
    for (QLineEdit* b : m_boxes)
        track({b});
    if (currentUser().keyUseUpper)
        typeCapitals(field(0));
    connect(m_logo, &LogoBox::changed, this, [this] { setChanged(true); });

    if (!request.isNew()) {
        Loading loading(*this);
        LoadCompany();
    }
}

void CompanyDialog::LoadCompany()
{
    auto c = m_store.load(request().key);
    field(0)->setReadOnly(true);
    if (!c) {
        ui::critical(this, windowTitle(), c.error().kind == StoreError::Kind::Missing
                                              ? c.error().text
                                              : QStringLiteral("数据已被删除,请重新查询!"));
        return;
    }
    for (const CompanyColumn& col : companyColumns())
        field(col.box)->setText((*c).*col.member);
    if (!c->logo.isEmpty()) {
        // The stored picture goes through a temporary file, deleted once shown.
        const QString path = core::SaveIconToTemp(QStringLiteral("Company"), c->id);
        QPixmap picture;
        const bool loaded = !path.isEmpty() && picture.load(path);
        m_logo->showStored(loaded ? picture : QPixmap(), loaded);
        if (!path.isEmpty())
            QFile::remove(path);
    }
    logOrReport(this, m_store, QStringLiteral("Company"), c->id, QStringLiteral("浏览"),
                QStringLiteral("公司信息 [") + c->name + QStringLiteral("]"));
}

Company CompanyDialog::fromBoxes() const
{
    Company c;
    for (const CompanyColumn& col : companyColumns())
        c.*col.member = field(col.box)->text();
    return c;
}

bool CompanyDialog::saveRecord(QString& savedKey)
{
    const Company c = fromBoxes();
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
    auto saved = m_store.save(c, request().isNew(), *logo);
    if (!saved) {
        showError(saved.error());
        return false;
    }
    savedKey = *saved;
    logSaved(this, m_store, QStringLiteral("Company"), savedKey, request().isNew(),
             QStringLiteral("公司信息 [") + c.name.trimmed() + QStringLiteral("]"));
    return true;
}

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
