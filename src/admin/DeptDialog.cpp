/*
 * Builds the department form, with key and name boxes, company and parent lists and a description
 * box, loads an existing department into it and saves through DeptStore. The lists are filled from
 * the store before a record is loaded, so the loaded keys can be matched against their entries. A
 * stored key missing from a list is added to it, so a save writes the same key back. When the
 * department has sub-departments the store locks the parent list, and the store's save keeps the
 * stored parent.
 */
#include "admin/DeptDialog.h"

#include "admin/AdminUi.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::admin {

namespace {

// The boxes take fewer characters than their columns hold.
constexpr int kIdLimit = 15;
constexpr int kNameLimit = 30;
constexpr int kRemarkLimit = 50;

// The list counterpart of formBox; chopped(1) drops the caption's last character, the colon, for
// the accessible name, so "所属公司:" becomes "所属公司".
QComboBox* listBox(QWidget* parent, QGridLayout* form, const QString& name, const QString& caption, int index,
                   const char* column, int row)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("labCaption_%1").arg(index));
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setProperty("column", QString::fromLatin1(column));
    // Not editable, so the user can only pick a listed key or the blank entry.
    c->setEditable(false);
    label->setBuddy(c);
    c->setAccessibleName(caption.chopped(1));
    form->addWidget(label, row, 0);
    form->addWidget(c, row, 1);
    return c;
}

// Selects the entry of `key`; a key the list lacks is added, marked missing,
// so that a save keeps it.
void selectKey(QComboBox* list, const QString& key)
{
    // Index 0 is the blank entry FillDepartmentLists puts first, so an empty key selects it.
    if (key.isEmpty()) {
        list->setCurrentIndex(0);
        return;
    }
    int i = list->findData(key);
    // For a key "D9" the list lacks, the entry reads "D9 (已不存在)" but its data stays "D9", which is
    // what a save reads.
    if (i < 0) {
        list->addItem(DeptDialog::missingText(key), key);
        i = list->count() - 1;
    }
    list->setCurrentIndex(i);
}

} // namespace

QString DeptDialog::missingText(const QString& key)
{
    return key + QStringLiteral(" (已不存在)");
}

DeptDialog::DeptDialog(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent), m_store(Session::current().db(), currentUser())
{
    setObjectName(QStringLiteral("frmDepartment"));
    setWindowTitle(QStringLiteral("部门信息"));
    ui::BusyCursor busy;
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    m_id = formBox(page, form, 0, QStringLiteral("部门代号:*"), "Dept_ID", kIdLimit, 0);
    m_name = formBox(page, form, 1, QStringLiteral("部门名称:*"), "Dept_Name", kNameLimit, 1);
    // Each entry's data is the key itself; saveRecord reads the data, not the text.
    m_company = listBox(page, form, QStringLiteral("cboOffice"), QStringLiteral("所属公司:"), 3, "Company_ID", 2);
    m_parent = listBox(page, form, QStringLiteral("cboParent"), QStringLiteral("上级部门:"), 4, "Parent_Dept", 3);
    auto* remarkLabel = new QLabel(QStringLiteral("工作描述:"), page);
    remarkLabel->setObjectName(QStringLiteral("labCaption_2"));
    m_remark = new QPlainTextEdit(page);
    m_remark->setObjectName(QStringLiteral("txtField_2"));
    m_remark->setProperty("column", QStringLiteral("Remark"));
    m_remark->setAccessibleName(QStringLiteral("工作描述"));
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    remarkLabel->setBuddy(m_remark);
    // Aligned to the top so the caption sits beside the first line of the multi-line box.
    form->addWidget(remarkLabel, 4, 0, Qt::AlignTop);
    form->addWidget(m_remark, 4, 1);
    tabs->addTab(page, QStringLiteral("常规"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(recordButtons());
    track({m_id, m_name, m_company, m_parent, m_remark});
    if (currentUser().keyUseUpper)
        typeCapitals(m_id);
    // The description box holds at most its column's width.
    ui::limitText(m_remark, kRemarkLimit);

    // The lists are filled first because LoadDepartment selects among their entries.
    Loading loading(*this);
    FillDepartmentLists();
    if (!request.isNew())
        LoadDepartment();
}

void DeptDialog::FillDepartmentLists()
{
    m_company->clear();
    m_parent->clear();
    m_company->addItem(QString(), QString());
    m_parent->addItem(QString(), QString());
    // An empty key asks for every department as a possible parent; a real key lets the store leave
    // the department itself out or lock the list.
    auto c = m_store.choices(request().isNew() ? QString() : request().key);
    if (!c) {
        ui::critical(this, QStringLiteral("错误"), c.error().text);
        return;
    }
    for (const QString& k : c->companies)
        m_company->addItem(k, k);
    for (const QString& k : c->parents)
        m_parent->addItem(k, k);
    // A locked list holds only the blank entry.
    m_parent->setEnabled(!c->parentLocked);
}

void DeptDialog::LoadDepartment()
{
    // Read-only is set before the load result is checked, so the key stays locked even when the
    // load fails.
    m_id->setReadOnly(true);
    auto d = m_store.load(request().key);
    if (!d) {
        ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
        return;
    }
    m_id->setText(d->id);
    m_name->setText(d->name);
    m_remark->setPlainText(d->remark);
    selectKey(m_company, d->companyId);
    // A locked list has no entries but the blank one, so the stored parent is added under its
    // plain key, not marked missing; selectKey then finds it.
    if (!m_parent->isEnabled() && !d->parentId.isEmpty() && m_parent->findData(d->parentId) < 0)
        m_parent->addItem(d->parentId, d->parentId);
    selectKey(m_parent, d->parentId);
    logOrReport(this, m_store, QStringLiteral("Dept"), d->id, QStringLiteral("浏览"),
                QStringLiteral("部门信息[") + d->name + QStringLiteral("]"));
}

bool DeptDialog::saveRecord(QString& savedKey)
{
    // The lists' data, not their text, is saved, so an entry marked missing still saves its bare
    // key.
    const Dept d{m_id->text(), m_name->text(), m_company->currentData().toString(), m_parent->currentData().toString(),
                 m_remark->toPlainText()};
    ui::BusyCursor busy;
    // No separate check here: the store's save runs check itself.
    auto saved = m_store.save(d, request().isNew());
    if (!saved) {
        showError(saved.error());
        return false;
    }
    savedKey = *saved;
    logSaved(this, m_store, QStringLiteral("Dept"), savedKey, request().isNew(),
             QStringLiteral("部门信息[") + d.name.trimmed() + QStringLiteral("]"));
    return true;
}

void DeptDialog::clearForNext()
{
    // Both lists keep their choice for the next department.
    m_id->clear();
    m_name->clear();
    m_remark->clear();
}

QWidget* DeptDialog::firstField() const
{
    return m_id;
}

} // namespace k7::admin
