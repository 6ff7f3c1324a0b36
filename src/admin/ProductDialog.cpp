/*
 * Edits one product in a single-tab form. The constructor lays out indexed line boxes, binds them
 * to the Product columns through a record binding, and loads the stored product unless the request
 * is new. The client and category boxes are read-only and are filled only by pickers, opened from
 * their ... buttons or by F1. On save the binding collects the typed fields, the client's key and
 * name are added from the client box, and the store checks and writes the row, returning the key
 * that is logged.
 */
#include "admin/ProductDialog.h"

#include "admin/AdminUi.h"
#include "core/RowScopes.h"
#include "dialogs/PickList.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::admin {

ProductDialog::ProductDialog(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent), m_store(Session::current().db(), currentUser())
{
    setObjectName(QStringLiteral("frmProduct"));
    setWindowTitle(QStringLiteral("产品管理"));
    ui::BusyCursor busy;
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    // Slots are filled out of order below: the third argument of formBox is the control-array
    // index and the last is the form row, so box 8 (client) sits on row 2 beside its ... button.
    m_boxes.assign(11, nullptr);
    // Each typed box takes what its column holds.
    const auto width = [](const char* column) {
        return productTable().column(QString::fromLatin1(column))->type.typingWidth();
    };
    m_boxes[0] = formBox(page, form, 0, QStringLiteral("产品代号:*"), "Product_ID", 15, 0);
    // The key box and its label are hidden, because the key comes from the store and not from
    // typing.
    form->itemAtPosition(0, 0)->widget()->hide();
    m_boxes[0]->hide();
    m_boxes[1] = formBox(page, form, 1, QStringLiteral("产品名称:*"), "Product_Name", width("Product_Name"), 1);
    // The client box gets no typing width, because it is read-only and shows a name rather than
    // the Client_ID it is labelled with.
    m_boxes[8] = formBox(page, form, 8, QStringLiteral("所属客户:*"), "Client_ID", 0, 2);
    m_boxes[10] = formBox(page, form, 10, QStringLiteral("产品类别:"), "Category_ID", width("Category_ID"), 3);
    m_boxes[2] = formBox(page, form, 2, QStringLiteral("产品品牌:"), "Brand", width("Brand"), 4);
    m_boxes[3] = formBox(page, form, 3, QStringLiteral("联系人:"), "Link_Man", width("Link_Man"), 5);
    m_boxes[9] = formBox(page, form, 9, QStringLiteral("电话号码:"), "Tel", width("Tel"), 6);
    m_boxes[5] = formBox(page, form, 5, QStringLiteral("传真号码:"), "Fax", width("Fax"), 7);
    m_boxes[6] = formBox(page, form, 6, QStringLiteral("电子邮件:"), "Mail", width("Mail"), 8);
    m_active = new QCheckBox(QStringLiteral("是否有效:"), page);
    m_active->setObjectName(QStringLiteral("chkActive"));
    m_active->setChecked(true);
    form->addWidget(m_active, 9, 1);
    m_boxes[4] = formBox(page, form, 4, QStringLiteral("中文地址:"), "Address", width("Address"), 10);
    m_boxes[7] = formBox(page, form, 7, QStringLiteral("备注:"), "Remark", width("Remark"), 11);
    m_boxes[8]->setReadOnly(true);
    m_boxes[10]->setReadOnly(true);
    m_help[0] = ui::namedButton(page, QStringLiteral("cmdHelp_0"), QStringLiteral("..."));
    m_help[1] = ui::namedButton(page, QStringLiteral("cmdHelp_1"), QStringLiteral("..."));
    m_help[0]->setAccessibleName(QStringLiteral("客户查询"));
    m_help[1]->setAccessibleName(QStringLiteral("产品类别查询"));
    form->addWidget(m_help[0], 2, 2);
    form->addWidget(m_help[1], 3, 2);
    tabs->addTab(page, QStringLiteral("常规"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(recordButtons());
    for (QLineEdit* b : m_boxes)
        track({b});
    track({m_active});
    // The client box shows the client's name; its key travels beside it.
    m_fields.emplace(productTable(), this);
    // Client_ID is unbound so the binding leaves the client box alone: the box holds the name, and
    // the key rides in its "key" property, which chooseClient sets and saveRecord reads.
    m_fields->unbind(QStringLiteral("Client_ID"));
    m_fields->bind(QStringLiteral("Is_Active"), m_active);
    // The filter lets F1 on either read-only box open its picker, as handled in eventFilter.
    m_boxes[8]->installEventFilter(this);
    m_boxes[10]->installEventFilter(this);
    connect(m_help[0], &QPushButton::clicked, this, &ProductDialog::pickClient);
    connect(m_help[1], &QPushButton::clicked, this, &ProductDialog::pickCategory);

    if (!request.isNew()) {
        Loading loading(*this);
        LoadProduct();
    }
}

void ProductDialog::LoadProduct()
{
    auto p = m_store.load(request().key);
    if (!p) {
        // The store also answers missing for a key that is not a number, so this message covers
        // that case too, and the boxes stay as built.
        ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
        return;
    }
    m_fields->fill(*p);
    // A client key that cannot be read names no client (the store gave none).
    chooseClient(p->clientId.isHeld() ? *p->clientId : 0, p->clientName);
    logOrReport(this, m_store, QStringLiteral("Product"), p->id, QStringLiteral("浏览"),
                QStringLiteral("产品信息[") + p->name + QStringLiteral("]"));
}

void ProductDialog::chooseClient(qint64 id, const QString& name)
{
    // An empty name stores key 0, so chooseClient(42, "") leaves no client, and the store's check
    // then refuses the save with 客户不能为空.
    field(8)->setProperty("key", name.isEmpty() ? 0 : id);
    field(8)->setText(name);
}

void ProductDialog::chooseCategory(const QString& category)
{
    field(10)->setText(category);
}

void ProductDialog::pickClient()
{
    const auto a = dialogs::ShowAutoComplete(QStringLiteral("客户查询"), core::LookupListSQL(currentUser(), QStringLiteral("Client")),
                                             QStringLiteral("0"), 0, this);
    // Only a row of at least three columns counts, with column 0 the client key and column 2 its
    // name; a cancelled or empty pick leaves the box as it was.
    if (a && !a->isEmpty() && a->first().size() >= 3)
        chooseClient(a->first().at(0).toLongLong(), a->first().at(2));
    field(8)->setFocus();
}

void ProductDialog::pickCategory()
{
    // Every category is offered, whatever was chosen before.
    const auto a = dialogs::ShowCataloguePick(QStringLiteral("Category"), this);
    // The first column of the first chosen row is the category text written to the box.
    if (a && !a->isEmpty() && !a->first().isEmpty())
        chooseCategory(a->first().first());
    field(10)->setFocus();
}

bool ProductDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only F1 is taken. Returning true keeps the key from reaching the box, and every other event
    // goes to the base filter.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (watched == field(8)) {
            pickClient();
            return true;
        }
        if (watched == field(10)) {
            pickCategory();
            return true;
        }
    }
    return ui::RecordDialog::eventFilter(watched, event);
}

bool ProductDialog::saveRecord(QString& savedKey)
{
    Product p;
    if (Status s = m_fields->collect(p); !s) {
        showError(s.error());
        return false;
    }
    // Client_ID is unbound, so the client comes from the box: the key property (0 if it was never
    // set) and the name shown.
    p.clientId = field(8)->property("key").toLongLong();
    p.clientName = field(8)->text();
    p.active = m_active->isChecked();
    ui::BusyCursor busy;
    auto saved = m_store.save(p);
    if (!saved) {
        showError(saved.error());
        return false;
    }
    savedKey = *saved;
    // For an edited product, the hidden key box takes the key the store returned.
    if (!request().isNew())
        field(0)->setText(savedKey);
    // The log entry records whether the save made a new product, and names the product by its
    // trimmed name.
    logSaved(this, m_store, QStringLiteral("Product"), savedKey, request().isNew(),
             QStringLiteral("产品信息[") + p.name.trimmed() + QStringLiteral("]"));
    return true;
}

void ProductDialog::clearForNext()
{
    // Every box empties, the client too; the active box keeps its state.
    clearBoxes(m_boxes);
}

QWidget* ProductDialog::firstField() const
{
    // The name box gets the focus, since the key box at index 0 is hidden.
    return field(1);
}

} // namespace k7::admin
