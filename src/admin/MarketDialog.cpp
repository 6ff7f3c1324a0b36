/*
 * Edits one market. The form holds typed boxes at fixed indexes of m_boxes, the monitor check
 * boxes and the active flag, all bound to the market table through a RecordBinding. The type and
 * parent boxes are read-only and filled only by the pickers, opened by the ... buttons or F1. The
 * parent box shows the parent's name while its key rides in the widget's "key" property and is
 * copied into the record at save. The constructor either loads an existing market or proposes the
 * caller's hint as parent; saveRecord collects, saves through MarketStore and logs.
 */
#include "admin/MarketDialog.h"

#include "admin/AdminUi.h"
#include "core/RowScopes.h"
#include "dialogs/PickList.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::admin {

MarketDialog::MarketDialog(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent), m_store(Session::current().db(), currentUser())
{
    setObjectName(QStringLiteral("frmMarket"));
    setWindowTitle(QStringLiteral("市场管理"));
    ui::BusyCursor busy;
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    // Nine slots let the indexes match the field numbers; slot 5 stays null, and the tracking loop
    // skips it.
    m_boxes.assign(9, nullptr);
    // Each typed box takes what its column holds.
    const auto width = [](const char* column) {
        // The typing width comes from the market table's column type. The type and parent boxes
        // get 0 instead because they are never typed into.
        return marketTable().column(QString::fromLatin1(column))->type.typingWidth();
    };
    m_boxes[0] = formBox(page, form, 0, QStringLiteral("市场代号:*"), "Market_ID", width("Market_ID"), 0);
    m_boxes[1] = formBox(page, form, 1, QStringLiteral("中文名称:*"), "Market_Name", width("Market_Name"), 1);
    m_boxes[2] = formBox(page, form, 2, QStringLiteral("英文名称:"), "English_Name", width("English_Name"), 2);
    m_boxes[3] = formBox(page, form, 3, QStringLiteral("市场类型:*"), "Market_Type", 0, 3);
    m_boxes[4] = formBox(page, form, 4, QStringLiteral("所属地区:"), "Parent_Market", 0, 4);
    for (int i : {3, 4})
        m_boxes[static_cast<size_t>(i)]->setReadOnly(true);
    // m_help[1] serves the type box (row 3) and m_help[0] the parent box (row 4), whatever the
    // creation order.
    m_help[1] = ui::namedButton(page, QStringLiteral("cmdHelp_1"), QStringLiteral("..."));
    m_help[0] = ui::namedButton(page, QStringLiteral("cmdHelp_0"), QStringLiteral("..."));
    m_help[1]->setAccessibleName(QStringLiteral("市场类型查询"));
    m_help[0]->setAccessibleName(QStringLiteral("所属市场查询"));
    form->addWidget(m_help[1], 3, 2);
    form->addWidget(m_help[0], 4, 2);

    auto* monitor = new QGroupBox(QStringLiteral("监播机构:"), page);
    monitor->setObjectName(QStringLiteral("fraMonitor"));
    auto* mform = new QGridLayout(monitor);
    m_acn = new QCheckBox(QStringLiteral("监播数据"), monitor);
    m_acn->setObjectName(QStringLiteral("chkACN"));
    m_sofres = new QCheckBox(QStringLiteral("索福瑞"), monitor);
    m_sofres->setObjectName(QStringLiteral("chkSofres"));
    // The Sofres box is hidden but still bound, so its value travels through load and save.
    m_sofres->hide();
    mform->addWidget(m_acn, 0, 0);
    m_boxes[6] = formBox(monitor, mform, 6, QStringLiteral("尼尔森:"), "Market_ACN", width("Market_ACN"), 1);
    m_boxes[7] = formBox(monitor, mform, 7, QStringLiteral("索福瑞:"), "Market_Sofres", width("Market_Sofres"), 2);
    form->addWidget(monitor, 5, 0, 1, 3);
    m_active = new QCheckBox(QStringLiteral("是否有效:"), page);
    m_active->setObjectName(QStringLiteral("chkActive"));
    m_active->setChecked(true);
    form->addWidget(m_active, 6, 1);
    m_boxes[8] = formBox(page, form, 8, QStringLiteral("备注:"), "Remark", width("Remark"), 7);
    tabs->addTab(page, QStringLiteral("常规"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(recordButtons());
    for (QLineEdit* b : m_boxes)
        if (b)
            track({b});
    track({m_acn, m_active});
    // With upper-case keys, the ID box and both monitor code boxes convert typing to capitals.
    if (currentUser().keyUseUpper)
        for (int i : {0, 6, 7})
            typeCapitals(field(i));
    // The parent box shows the parent's name; its key travels beside it.
    m_fields.emplace(marketTable(), this);
    // Unbinding stops the binding from filling this box with the key or reading the shown name
    // back as the key; chooseParent and parentKey handle it instead.
    m_fields->unbind(QStringLiteral("Parent_Market"));
    m_fields->bind(QStringLiteral("Monitor_ACN"), m_acn);
    m_fields->bind(QStringLiteral("Monitor_Sofres"), m_sofres);
    m_fields->bind(QStringLiteral("Is_Active"), m_active);
    m_boxes[3]->installEventFilter(this);
    m_boxes[4]->installEventFilter(this);
    connect(m_help[1], &QPushButton::clicked, this, &MarketDialog::pickType);
    connect(m_help[0], &QPushButton::clicked, this, &MarketDialog::pickParent);

    Loading loading(*this);
    if (!request.isNew()) {
        LoadMarket();
    } else {
        // The caller's hint (the list's current market) is proposed as the parent.
        const Market p = m_store.proposedParent(request.hint);
        chooseParent(p.id, p.name);
    }
}

void MarketDialog::LoadMarket()
{
    // The ID is the key of an existing market and cannot be edited.
    field(0)->setReadOnly(true);
    auto m = m_store.load(request().key);
    if (!m) {
        // A market that no longer exists shows the message and leaves the boxes empty.
        ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
        return;
    }
    m_fields->fill(*m);
    chooseParent(m->parentId, m->parentName);
    // A Sofres-monitored market gets its Sofres code box painted in the button colour; the box
    // stays editable.
    if (m->monitorSofres)
        field(7)->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    // A market with children keeps its parent.
    if (m_store.hasChildren(m->id)) {
        // Both the box and its picker button are disabled; eventFilter checks the button, so F1
        // obeys this too.
        field(4)->setEnabled(false);
        m_help[0]->setEnabled(false);
    }
    logOrReport(this, m_store, QStringLiteral("Market"), m->id, QStringLiteral("浏览"),
                QStringLiteral("市场[") + m->name + QStringLiteral("]"));
}

void MarketDialog::chooseType(const QString& type)
{
    field(3)->setText(type);
}

void MarketDialog::chooseParent(const QString& id, const QString& name)
{
    field(4)->setProperty("key", id);
    field(4)->setText(name);
}

QString MarketDialog::parentKey() const
{
    return field(4)->property("key").toString();
}

void MarketDialog::pickType()
{
    const auto a = dialogs::ShowCataloguePick(QStringLiteral("MarketType"), this);
    // Only the first cell of the first picked row is used; a cancelled or empty pick changes
    // nothing.
    if (a && !a->isEmpty() && !a->first().isEmpty())
        chooseType(a->first().first());
    field(3)->setFocus();
}

void MarketDialog::pickParent()
{
    SqlFragment q = core::LookupListSQL(currentUser(), QStringLiteral("Market"));
    // The market being edited is left out of its own parent choices.
    q.append(QStringLiteral(" And Market_ID <> ?"), {field(0)->text()});
    const auto a = dialogs::ShowAutoComplete(QStringLiteral("所属市场查询"), q, QString(), 0, this);
    // A picked row needs both ID and name; shorter rows are ignored.
    if (a && !a->isEmpty() && a->first().size() >= 2)
        chooseParent(a->first().at(0), a->first().at(1));
    field(4)->setFocus();
}

bool MarketDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (watched == field(3)) {
            pickType();
            return true;
        }
        if (watched == field(4) && m_help[0]->isEnabled()) {
            pickParent();
            return true;
        }
    }
    return ui::RecordDialog::eventFilter(watched, event);
}

bool MarketDialog::saveRecord(QString& savedKey)
{
    Market m;
    if (Status s = m_fields->collect(m); !s) {
        showError(s.error());
        return false;
    }
    // The parent key comes from the box's property, not from the name shown.
    m.parentId = parentKey();
    ui::BusyCursor busy;
    auto saved = m_store.save(m, request().isNew());
    if (!saved) {
        showError(saved.error());
        return false;
    }
    savedKey = *saved;
    logSaved(this, m_store, QStringLiteral("Market"), savedKey, request().isNew(),
             QStringLiteral("市场[") + m.name.trimmed() + QStringLiteral("]"));
    return true;
}

void MarketDialog::clearForNext()
{
    // The parent stays: the next saves add further children of it.
    for (int i : {0, 1, 2, 3, 6, 7, 8})
        field(i)->clear();
}

QWidget* MarketDialog::firstField() const
{
    return field(0);
}

} // namespace k7::admin
