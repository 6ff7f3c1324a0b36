/*
 * Builds three record dialogs on ui::RecordDialog, one each for a party's contacts, its contact
 * records and its documents. Each constructor lays out its fields, passes them to track() and then
 * takes one of two paths. For a new record, request.hint holds the party key. For an existing one,
 * the record is loaded by request.key and a "浏览" log row is written. saveRecord turns the fields
 * into the store's record type, saves it, logs the add or edit and returns request.hint or
 * request.key as the saved key. clearForNext leaves the party and opportunity keys as they are, so
 * the next record goes to the same party.
 */
#include "clients/PartyRecordDialogs.h"

#include "admin/AdminUi.h"
#include "dialogs/PickList.h"
#include "platform/grid/GridEditors.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/TextLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::clients {

namespace {

QLabel* label(QWidget* parent, const QString& text)
{
    return new QLabel(text, parent);
}

// A labelled box of a column; the dialog's declared record limits it.
QLineEdit* field(QWidget* parent, QGridLayout* grid, int n, const QString& caption, const QString& column, int row,
                 int col, int span = 1)
{
    // The number n pairs each label with its box by object name: n = 3 gives labCaption_3 and
    // txtField_3.
    QLabel* l = label(parent, caption);
    l->setObjectName(QStringLiteral("labCaption_%1").arg(n));
    QLineEdit* b = ui::labelledEdit(parent, QStringLiteral("txtField_%1").arg(n), l);
    // VisitDialog reads this property back to look up the column's type, so it must name a real
    // column.
    b->setProperty("column", column);
    grid->addWidget(l, row, col);
    // The box sits one grid column to the right of its label and spans `span` columns.
    grid->addWidget(b, row, col + 1, 1, span);
    return b;
}

// A locked box whose value comes from the "..." beside it.
QPushButton* pickButton(QWidget* parent, QGridLayout* grid, QLineEdit* box, const QString& name, const QString& caption,
                        int row, int col)
{
    // Call this only after field() with the same row and col, because the box must already be in
    // the grid at (row, col + 1).
    box->setReadOnly(true);
    auto* button = ui::namedButton(parent, name, QStringLiteral("..."));
    button->setAccessibleName(caption);
    // The box is taken out of its cell and put back into a row with the button. That row fills a
    // single cell, so any wider span that field() gave is dropped.
    grid->removeWidget(box);
    auto* h = new QHBoxLayout;
    h->addWidget(box, 1);
    h->addWidget(button);
    grid->addLayout(h, row, col + 1);
    return button;
}

QPlainTextEdit* notes(QWidget* parent, const QString& name, const QString& accessible, const QString& column)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setAccessibleName(accessible);
    t->setProperty("column", column);
    return t;
}

QString gone(const StoreError& e)
{
    // Only a Missing error shows its own text. Every other kind is reported with the fixed "data
    // has been deleted, search again" message.
    return e.kind == StoreError::Kind::Missing ? e.text : QStringLiteral("数据已被删除,请重新查询!");
}

} // namespace

// ---------------------------------------------------------------- contacts

ContactDialog::ContactDialog(ContactKind kind, const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent), m_store(Session::current().db(), admin::currentUser(), std::move(kind))
{
    setObjectName(QStringLiteral("frmContact"));
    setWindowTitle(QStringLiteral("联系人员"));
    // The busy cursor stays on for the whole constructor, so the record load below runs under it
    // too.
    ui::BusyCursor busy;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    auto* general = new QWidget;
    auto* g = new QGridLayout(general);
    // Every box is also stored in m_boxes under its column name, which is how box(), clearForNext
    // and the tracking loop reach it.
    auto add = [&](int n, const char* caption, const char* column, int row, int col, int span = 1) {
        QLineEdit* b = field(general, g, n, QString::fromUtf8(caption), QString::fromLatin1(column), row, col, span);
        m_boxes.insert(QString::fromLatin1(column), b);
        return b;
    };
    add(0, "联系人:*", "Linkman", 0, 0);
    auto* sexLabel = label(general, QStringLiteral("性别:"));
    m_sex = new QComboBox(general);
    m_sex->setObjectName(QStringLiteral("cboField"));
    m_sex->setProperty("column", QStringLiteral("Sex"));
    m_sex->setAccessibleName(QStringLiteral("性别"));
    sexLabel->setBuddy(m_sex);
    // The item data is the stored Sex value: 0 for the blank first item, 1 and 2 for the two
    // sexes.
    m_sex->addItem(QString(), 0);
    m_sex->addItem(QStringLiteral("男"), 1);
    m_sex->addItem(QStringLiteral("女"), 2);
    g->addWidget(sexLabel, 0, 2);
    g->addWidget(m_sex, 0, 3);
    // The kind's caption is passed to add() as UTF-8 bytes, and add() decodes them again with
    // fromUtf8.
    add(10, m_store.kind().name1Caption.toUtf8().constData(), "Name1", 1, 0);
    auto* birthLabel = label(general, QStringLiteral("生日:"));
    m_birthday = new grid::DateCellEditor(true, general);
    m_birthday->setObjectName(QStringLiteral("dtpField"));
    m_birthday->checkBox()->setAccessibleName(QStringLiteral("生日"));
    m_birthday->dateEdit()->setAccessibleName(QStringLiteral("生日"));
    birthLabel->setBuddy(m_birthday->dateEdit());
    // The birthday editor starts empty, meaning no date.
    m_birthday->setValue(QString());
    g->addWidget(birthLabel, 1, 2);
    g->addWidget(m_birthday, 1, 3);
    // The trailing "*" in the caption marks the department as required, and only kinds with
    // requireDept get it.
    QLineEdit* dept = add(11, m_store.kind().requireDept ? "工作部门:*" : "工作部门:", "Dept", 2, 0);
    QLineEdit* title = add(9, "职位:", "Title", 2, 2);
    // After this call the department and title boxes are read-only and can be filled only through
    // their pick lists.
    auto* deptButton = pickButton(general, g, dept, QStringLiteral("cmdGridDept"), QStringLiteral("部门查询"), 2, 0);
    auto* titleButton = pickButton(general, g, title, QStringLiteral("cmdGridTitle"), QStringLiteral("职位查询"), 2, 2);
    add(12, "公司电话:", "Tel_Office", 3, 0);
    add(8, "移动电话:", "Tel_House", 3, 2);
    add(3, "公司邮件:", "Mail_Office", 4, 0);
    add(7, "其他:", "Mail_Private", 4, 2);
    add(1, "地址:", "Address", 5, 0, 3);
    // The postcode box accepts only digits.
    ui::acceptDigits(add(6, "邮编:", "Postcode", 6, 0));
    add(2, "OICQ:", "OICQ", 6, 2);
    // The main-contact checkbox is not in m_boxes; it is bound to the Flag column further down.
    m_main = new QCheckBox(QStringLiteral("主联系人:"), general);
    m_main->setObjectName(QStringLiteral("chkField"));
    g->addWidget(m_main, 7, 1);
    add(5, "MSN:", "MSN", 7, 2);
    m_tabs->addTab(general, QStringLiteral("常规"));

    auto* customPage = new QWidget;
    auto* c = new QGridLayout(customPage);
    QLineEdit* p1 = field(customPage, c, 14, QStringLiteral("自定义项目1:"), QStringLiteral("Contact_P1"), 0, 0);
    QLineEdit* p2 = field(customPage, c, 13, QStringLiteral("自定义项目2:"), QStringLiteral("Contact_P2"), 0, 2);
    m_boxes.insert(QStringLiteral("Contact_P1"), p1);
    m_boxes.insert(QStringLiteral("Contact_P2"), p2);
    auto* p1Button = pickButton(customPage, c, p1, QStringLiteral("cmdGridP1"), QStringLiteral("自定义项目1查询"), 0, 0);
    auto* p2Button = pickButton(customPage, c, p2, QStringLiteral("cmdGridP2"), QStringLiteral("自定义项目2查询"), 0, 2);
    auto* remarkLabel = label(customPage, QStringLiteral("备注:"));
    m_remark = notes(customPage, QStringLiteral("txtField_4"), QStringLiteral("备注"), QStringLiteral("Remark"));
    remarkLabel->setBuddy(m_remark);
    c->addWidget(remarkLabel, 1, 0);
    c->addWidget(m_remark, 1, 1, 1, 3);
    m_tabs->addTab(customPage, QStringLiteral("自定义项目"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(recordButtons());
    // Tracking starts only after every widget has been built, so none is missed.
    for (QLineEdit* b : std::as_const(m_boxes))
        track({b});
    track({m_sex, m_main, m_remark, m_birthday});
    // The binding is created here because the fill in the load path and the collect in fromFields
    // both go through m_fields.
    m_fields.emplace(contactColumns(), this);
    m_fields->bind(QStringLiteral("Flag"), m_main);
    // When the user setting keyUseUpper is on, the contact name box is set to typed capitals.
    if (m_store.user().keyUseUpper)
        typeCapitals(box(QStringLiteral("Linkman")));
    // The office phone's whole number shows over it.
    QLineEdit* tel = box(QStringLiteral("Tel_Office"));
    connect(tel, &QLineEdit::textChanged, tel, [tel](const QString& t) { tel->setToolTip(t); });
    connect(deptButton, &QPushButton::clicked, this, [this] { pick(QStringLiteral("Dept")); });
    connect(titleButton, &QPushButton::clicked, this, [this] { pick(QStringLiteral("Title")); });
    connect(p1Button, &QPushButton::clicked, this, [this] { pick(QStringLiteral("Contact_P1")); });
    connect(p2Button, &QPushButton::clicked, this, [this] { pick(QStringLiteral("Contact_P2")); });

    // The loading guard lives until the constructor ends, so all filling below happens inside its
    // scope.
    Loading loading(*this);
    if (request.isNew()) {
        m_party = request.hint.toLongLong();
        // For a new contact, the party's office phone, address and postcode become the defaults
        // when the store offers a proposal.
        if (auto p = m_store.proposal(m_party)) {
            box(QStringLiteral("Tel_Office"))->setText(p->telOffice);
            box(QStringLiteral("Address"))->setText(p->address);
            box(QStringLiteral("Postcode"))->setText(p->postcode);
        }
    } else {
        auto loaded = m_store.load(request.key.toLongLong());
        // A failed load is reported, but the dialog is still shown with empty fields.
        if (!loaded) {
            ui::critical(this, windowTitle(), gone(loaded.error()));
        } else {
            const Contact& ct = *loaded;
            m_party = ct.party;
            m_fields->fill(ct);
            // The birthday editor is given the loaded value directly, outside the binding.
            m_birthday->setValue(ct.birthday);
            // When the kind's nameFixed flag is set, an existing contact's name cannot be edited.
            if (m_store.kind().nameFixed)
                box(QStringLiteral("Linkman"))->setReadOnly(true);
            // Viewing a contact writes a browse row under the link's log program, keyed by the
            // party.
            admin::logOrReport(this, m_store, m_store.link().logProgram, QString::number(m_party), QStringLiteral("浏览"),
                               m_store.kind().logLabel + ct.linkman + m_store.link().nameLabel +
                                   m_store.partyName(m_party) + QLatin1Char(']'));
        }
    }
    // The dialog always opens on the general page.
    m_tabs->setCurrentIndex(0);
}

void ContactDialog::choose(const QString& column, const QString& value)
{
    // A column with no box is ignored.
    if (QLineEdit* b = box(column))
        b->setText(value);
}

void ContactDialog::pick(const QString& column)
{
    // Field → pick list of the catalogue.
    static const QHash<QString, QString> picks{
        {QStringLiteral("Dept"), QStringLiteral("ContactDept")},
        {QStringLiteral("Title"), QStringLiteral("ContactTitle")},
        {QStringLiteral("Contact_P1"), QStringLiteral("ContactP1")},
        {QStringLiteral("Contact_P2"), QStringLiteral("ContactP2")},
    };
    const auto it = picks.constFind(column);
    // Only the four catalogue-backed columns have pick lists; any other column does nothing.
    if (it == picks.constEnd())
        return;
    const QString v = dialogs::PickFirstCell(*it, this);
    // Only a non-null result is written, so a pick that returns an empty but non-null string still
    // clears the box.
    if (!v.isNull())
        choose(column, v);
}

Result<Contact> ContactDialog::fromFields() const
{
    Contact c;
    // If the bound fields fail to collect, the error is returned before any key is set.
    if (Status s = m_fields->collect(c); !s)
        return s.error();
    // A new contact carries id 0; otherwise the id is the request key.
    c.id = request().isNew() ? 0 : request().key.toLongLong();
    c.party = m_party;
    c.birthday = m_birthday->value();
    return c;
}

bool ContactDialog::saveRecord(QString& savedKey)
{
    const Result<Contact> typed = fromFields();
    if (!typed) {
        showError(typed.error());
        return false;
    }
    const Contact& c = *typed;
    ui::BusyCursor busy;
    auto saved = m_store.save(c, request().isNew());
    if (!saved) {
        // A store refusal is shown on the general page, which holds the fields.
        m_tabs->setCurrentIndex(0);
        showError(saved.error());
        return false;
    }
    // The log row is written only after a successful save and records whether it was an add or an
    // edit.
    admin::logSaved(this, m_store, m_store.link().logProgram, QString::number(*saved), request().isNew(),
                    m_store.kind().logLabel + c.linkman + m_store.link().nameLabel + m_store.partyName(*saved) +
                        QLatin1Char(']'));
    // A new contact's key is not handed back: the caller reloads its list.
    savedKey = request().isNew() ? request().hint : request().key;
    m_tabs->setCurrentIndex(0);
    return true;
}

void ContactDialog::clearForNext()
{
    // Sex, main mark and birthday stay; the party's defaults do not come back.
    for (QLineEdit* b : std::as_const(m_boxes))
        b->clear();
    // m_party is kept, so the next contact is attached to the same party.
    m_remark->clear();
}

QWidget* ContactDialog::firstField() const
{
    // Editing starts in the contact name box.
    return box(QStringLiteral("Linkman"));
}

// ---------------------------------------------------------- contact records

VisitDialog::VisitDialog(VisitKind kind, const RecordRequest& request, qint64 chance, QWidget* parent, VisitForm form)
    : ui::RecordDialog(request, parent),
      m_store(Session::current().db(), admin::currentUser(), std::move(kind)),
      m_form(form),
      m_chance(chance)
{
    setObjectName(QStringLiteral("frmVisit"));
    setWindowTitle(QStringLiteral("联系记录"));
    ui::BusyCursor busy;
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    // The accessible name is the caption with ':' and '*' removed; for example, "联系方式:*" becomes
    // "联系方式".
    auto combo = [&](int n, const QString& caption, const QString& column, int row, int col) {
        QLabel* l = label(page, caption);
        auto* c = new QComboBox(page);
        c->setObjectName(QStringLiteral("cboField_%1").arg(n));
        c->setProperty("column", column);
        c->setAccessibleName(QString(caption).remove(QLatin1Char(':')).remove(QLatin1Char('*')));
        l->setBuddy(c);
        g->addWidget(l, row, col);
        g->addWidget(c, row, col + 1);
        return c;
    };
    m_contact = combo(0, QStringLiteral("对方人员:"), QStringLiteral("Linkman"), 0, 0);
    QPushButton* kindButton = nullptr;
    QPushButton* typeButton = nullptr;
    // pickedLists chooses between two layouts. In one, kind and type are read-only boxes filled by
    // pick lists. In the other, they are combo boxes filled from the store's lookup values. Only
    // the widgets of the chosen layout are created; the others stay null.
    if (m_form.pickedLists) {
        m_kindBox = field(page, g, 1, QStringLiteral("联系方式:*"), QStringLiteral("Visit_Kind"), 0, 2);
        kindButton = pickButton(page, g, m_kindBox, QStringLiteral("cmdGridKind"), QStringLiteral("联系方式查询"), 0, 2);
        m_typeBox = field(page, g, 0, QStringLiteral("联系类别:*"), QStringLiteral("Visit_Type"), 1, 2);
        typeButton = pickButton(page, g, m_typeBox, QStringLiteral("cmdGridType"), QStringLiteral("联系类型查询"), 1, 2);
    } else {
        m_kindList = combo(1, QStringLiteral("联系方式:*"), QStringLiteral("Visit_Kind"), 0, 2);
        m_typeList = combo(2, QStringLiteral("联系类别:*"), QStringLiteral("Visit_Type"), 1, 2);
    }
    // The staff box shows the user's name and keeps the user's key in its userId property.
    m_staff = field(page, g, 2, QStringLiteral("我方人员:"), QStringLiteral("User_ID"), 1, 0);
    auto* staffButton = pickButton(page, g, m_staff, QStringLiteral("cmdGridUser"), QStringLiteral("我方人员查询"), 1, 0);
    auto* nextLabel = label(page, QStringLiteral("下次联系时间:"));
    m_next = new grid::DateCellEditor(true, page);
    m_next->setObjectName(QStringLiteral("dtpField"));
    m_next->checkBox()->setAccessibleName(QStringLiteral("下次联系时间"));
    m_next->dateEdit()->setAccessibleName(QStringLiteral("下次联系时间"));
    nextLabel->setBuddy(m_next->dateEdit());
    g->addWidget(nextLabel, 2, 0);
    g->addWidget(m_next, 2, 1);
    m_valid = new QCheckBox(QStringLiteral("有效联系:"), page);
    m_valid->setObjectName(QStringLiteral("chkFlag"));
    g->addWidget(m_valid, 2, 3);
    // The record text is marked required only when the kind's requireRemark flag is set.
    auto* recordLabel = label(page, m_store.kind().requireRemark ? QStringLiteral("联系记录:*") : QStringLiteral("联系记录:"));
    m_remark = notes(page, QStringLiteral("txtField_4"), QStringLiteral("联系记录"), QStringLiteral("Remark"));
    recordLabel->setBuddy(m_remark);
    g->addWidget(recordLabel, 3, 0);
    g->addWidget(m_remark, 3, 1, 1, 3);
    tabs->addTab(page, QStringLiteral("常规"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(recordButtons());
    // The typed boxes take what their columns hold; the staff box shows a
    // name, its column keeps the user's key.
    for (QWidget* w : {static_cast<QWidget*>(m_kindBox), static_cast<QWidget*>(m_typeBox), static_cast<QWidget*>(m_remark)})
        if (w)
            ui::limitToColumn(w, visitColumns().column(w->property("column").toString())->type);
    // The first track() call covers widgets present in both layouts; the loop after it adds only
    // the widgets the chosen layout created.
    track({m_contact, m_valid, m_remark, m_staff, m_next});
    for (QWidget* w : {static_cast<QWidget*>(m_kindList), static_cast<QWidget*>(m_typeList),
                       static_cast<QWidget*>(m_kindBox), static_cast<QWidget*>(m_typeBox)})
        if (w)
            track({w});
    connect(staffButton, &QPushButton::clicked, this, [this] {
        const auto a = dialogs::ShowCataloguePick(QStringLiteral("VisitStaff"), this);
        // A pick counts only when its first row has at least two cells, read as user key then user
        // name; a cancelled or empty pick changes nothing.
        if (a && !a->isEmpty() && a->first().size() >= 2)
            chooseStaff(a->first().at(0), a->first().at(1));
    });
    // The buttons exist only in the picked-box layout.
    if (kindButton) {
        connect(kindButton, &QPushButton::clicked, this, [this] {
            const QString v = dialogs::PickFirstCell(QStringLiteral("VisitKind"), this);
            if (!v.isNull())
                choose(QStringLiteral("Visit_Kind"), v);
        });
        connect(typeButton, &QPushButton::clicked, this, [this] {
            const QString v = dialogs::PickFirstCell(QStringLiteral("VisitType"), this);
            if (!v.isNull())
                choose(QStringLiteral("Visit_Type"), v);
        });
    }

    // The loading guard lives until the constructor ends, so the fill below happens inside its
    // scope.
    Loading loading(*this);
    if (request.isNew()) {
        // A new record takes its party from the hint and its opportunity from the constructor
        // argument.
        m_party = request.hint.toLongLong();
        fillLists();
        // The next-contact date is set to three days after the user's "today" in yyyyMMdd. If that
        // string does not parse, the system date is used.
        const QDate today = QDate::fromString(m_store.user().today, QStringLiteral("yyyyMMdd"));
        m_next->setValue((today.isValid() ? today : QDate::currentDate()).addDays(3).toString(QStringLiteral("yyyyMMdd")));
    } else {
        load();
    }
}

void VisitDialog::fillLists()
{
    // Each list is cleared before it is refilled, so calling this again does not duplicate
    // entries.
    m_contact->clear();
    // The contact list holds the party's contacts, with each name as the text and the contact key
    // as the item data. If the lookup fails, the list stays empty.
    if (auto c = m_store.contacts(m_party)) {
        for (const auto& [name, id] : *c)
            m_contact->addItem(name, id);
    }
    if (m_kindList) {
        for (auto [list, column] : {std::pair{m_kindList, QStringLiteral("Visit_Kind")},
                                    std::pair{m_typeList, QStringLiteral("Visit_Type")}}) {
            list->clear();
            // A failed lookup leaves that list empty.
            if (auto values = m_store.lookup(column))
                list->addItems(*values);
        }
    }
    // Every list that has entries starts on its first one.
    for (QComboBox* c : {m_contact, m_kindList, m_typeList})
        if (c && c->count() > 0)
            c->setCurrentIndex(0);
    // The staff member defaults to the signed-in user; load() overwrites this with the record's
    // user afterwards.
    chooseStaff(m_store.user().userId, admin::currentUser().userName);
}

void VisitDialog::load()
{
    auto loaded = m_store.load(request().key.toLongLong());
    if (!loaded) {
        ui::critical(this, windowTitle(), gone(loaded.error()));
        return;
    }
    const Visit& v = *loaded;
    m_party = v.party;
    // An opportunity key that cannot be read names none.
    m_chance = v.chance.isHeld() ? *v.chance : 0;
    // m_party must be set before the lists are filled, because the contact list comes from that
    // party.
    fillLists();
    if (m_kindList) {
        // A value no longer in its list leaves the list on its first entry.
        if (const int i = m_kindList->findText(v.kind); i >= 0)
            m_kindList->setCurrentIndex(i);
        if (const int i = m_typeList->findText(v.type); i >= 0)
            m_typeList->setCurrentIndex(i);
    } else {
        // In the picked layout the stored texts are shown as they are, with no check against a
        // list.
        m_kindBox->setText(v.kind);
        m_typeBox->setText(v.type);
    }
    // This replaces the signed-in user that fillLists just set.
    chooseStaff(v.userId, m_store.userName(v.userId));
    m_remark->setPlainText(v.remark);
    // A contact key that cannot be read, like one no longer listed, leaves
    // the list on its first entry.
    if (const int i = v.linkman.isHeld() ? m_contact->findData(*v.linkman) : -1; i >= 0)
        m_contact->setCurrentIndex(i);
    m_next->setValue(v.nextContact);
    m_valid->setChecked(v.valid);
    // A failed browse log row is only reported; the record stays loaded.
    if (Status s = m_store.log(m_party, m_chance, QStringLiteral("浏览"), QStringLiteral("联系信息 ["), m_contact->currentText());
        !s)
        ui::critical(this, QStringLiteral("写入日志文件错误"), s.error().text);
}

void VisitDialog::chooseStaff(const QString& userId, const QString& userName)
{
    // fromFields reads the user key back from this property; the text is only for display.
    m_staff->setProperty("userId", userId);
    m_staff->setText(userName);
}

void VisitDialog::choose(const QString& column, const QString& value)
{
    // choose() fills whichever widget the layout has, preferring the box.
    QLineEdit* b = column == QLatin1String("Visit_Kind") ? m_kindBox : m_typeBox;
    QComboBox* l = column == QLatin1String("Visit_Kind") ? m_kindList : m_typeList;
    // A list changes only when the value is one of its entries; otherwise its current entry stays.
    if (b)
        b->setText(value);
    else if (l && l->findText(value) >= 0)
        l->setCurrentIndex(l->findText(value));
}

QString VisitDialog::kindText() const
{
    // kindText returns the text of whichever kind widget exists.
    return m_kindList ? m_kindList->currentText() : m_kindBox->text();
}

QString VisitDialog::typeText() const
{
    return m_typeList ? m_typeList->currentText() : m_typeBox->text();
}

Visit VisitDialog::fromFields() const
{
    Visit v;
    v.id = request().isNew() ? 0 : request().key.toLongLong();
    v.party = m_party;
    v.chance = m_chance;
    // When the contact list is empty and nothing is selected, the contact key is 0.
    v.linkman = m_contact->currentIndex() >= 0 ? m_contact->currentData().toLongLong() : 0;
    v.kind = kindText();
    v.type = typeText();
    v.userId = m_staff->property("userId").toString();
    v.remark = m_remark->toPlainText();
    v.valid = m_valid->isChecked();
    v.nextContact = m_next->value();
    return v;
}

bool VisitDialog::saveRecord(QString& savedKey)
{
    const Visit v = fromFields();
    ui::BusyCursor busy;
    // The contact name currently shown is passed to the store along with the record.
    auto saved = m_store.save(v, request().isNew(), m_contact->currentText());
    if (!saved) {
        showError(saved.error());
        return false;
    }
    // A failed log row is only reported; the save has already succeeded and still returns true.
    if (Status s = m_store.log(*saved, m_chance, request().isNew() ? QStringLiteral("新增") : QStringLiteral("编辑"),
                               QStringLiteral("联系信息 ["), m_contact->currentText());
        !s)
        ui::critical(this, QStringLiteral("写入日志文件错误"), s.error().text);
    // As with contacts, the returned key is the request's hint or key, not the new record's key.
    savedKey = request().isNew() ? request().hint : request().key;
    return true;
}

void VisitDialog::clearForNext()
{
    // What shows is what the next record gets: the staff member comes back
    // to the signed-in user, the record text and its mark are emptied.
    m_remark->clear();
    m_valid->setChecked(false);
    chooseStaff(m_store.user().userId, admin::currentUser().userName);
}

QWidget* VisitDialog::firstField() const
{
    // Editing starts in the contact list.
    return m_contact;
}

// ---------------------------------------------------------------- documents

DocumentDialog::DocumentDialog(DocumentKind kind, const RecordRequest& request, qint64 chance, QWidget* parent)
    : ui::RecordDialog(request, parent),
      m_store(Session::current().db(), admin::currentUser(), std::move(kind)),
      m_chance(chance)
{
    setObjectName(QStringLiteral("frmFile"));
    setWindowTitle(QStringLiteral("相关文档"));
    ui::BusyCursor busy;
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    // The path box spans three columns, and its button is placed directly in column 4 without
    // pickButton, so the span is kept.
    m_path = field(page, g, 0, QStringLiteral("文件路径:*"), QStringLiteral("File_Path"), 0, 0, 3);
    m_pathButton = ui::namedButton(page, QStringLiteral("cmdGridPath"), QStringLiteral("..."));
    m_pathButton->setAccessibleName(QStringLiteral("选择文件"));
    // The path can be set only through the file dialog.
    m_path->setReadOnly(true);
    g->addWidget(m_pathButton, 0, 4);
    m_name = field(page, g, 1, QStringLiteral("文件名称:*"), QStringLiteral("File_Name"), 1, 0);
    m_type = field(page, g, 2, QStringLiteral("文件类型:*"), QStringLiteral("File_Type"), 1, 2);
    // The type box is read-only and is filled through the file-type pick list.
    auto* typeButton = pickButton(page, g, m_type, QStringLiteral("cmdGridType"), QStringLiteral("文件类型查询"), 1, 2);
    auto* remarkLabel = label(page, QStringLiteral("文件说明:"));
    m_remark = notes(page, QStringLiteral("txtField_3"), QStringLiteral("文件说明"), QStringLiteral("Remark"));
    remarkLabel->setBuddy(m_remark);
    g->addWidget(remarkLabel, 2, 0);
    g->addWidget(m_remark, 2, 1, 1, 4);
    tabs->addTab(page, QStringLiteral("常规"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(recordButtons());
    track({m_path, m_name, m_type, m_remark});
    // The binding is created before the load below, which fills the fields through it.
    m_fields.emplace(documentColumns(), this);
    connect(m_pathButton, &QPushButton::clicked, this, &DocumentDialog::choosePath);
    connect(typeButton, &QPushButton::clicked, this, [this] {
        const QString v = dialogs::PickFirstCell(QStringLiteral("FileType"), this);
        if (!v.isNull())
            chooseType(v);
    });

    Loading loading(*this);
    // A new document only takes its party from the hint; its fields start empty and no log row is
    // written.
    if (request.isNew()) {
        m_party = request.hint.toLongLong();
        return;
    }
    auto loaded = m_store.load(request.key.toLongLong());
    if (!loaded) {
        ui::critical(this, windowTitle(), gone(loaded.error()));
        return;
    }
    m_party = loaded->party;
    // An opportunity key that cannot be read names none.
    m_chance = loaded->chance.isHeld() ? *loaded->chance : 0;
    m_fields->fill(*loaded);
    // A failed browse log row is only reported, after the fields have been filled.
    if (Status s = m_store.log(m_party, m_chance, QStringLiteral("浏览"), QStringLiteral("相关文档["), loaded->name); !s)
        ui::critical(this, QStringLiteral("写入日志文件错误"), s.error().text);
}

void DocumentDialog::choosePath()
{
    const QString path = ui::fileDialogs().openFile(this, QString(), QString(), QString());
    // An empty result, as from a cancelled dialog, leaves the current path in place.
    if (!path.isEmpty())
        m_path->setText(path);
}

void DocumentDialog::chooseType(const QString& type)
{
    m_type->setText(type);
}

Result<Document> DocumentDialog::fromFields() const
{
    Document d;
    // The keys come from the dialog itself; the other columns come from the bound fields through
    // collect.
    d.id = request().isNew() ? 0 : request().key.toLongLong();
    d.party = m_party;
    d.chance = m_chance;
    if (Status s = m_fields->collect(d); !s)
        return s.error();
    return d;
}

bool DocumentDialog::saveRecord(QString& savedKey)
{
    const Result<Document> typed = fromFields();
    if (!typed) {
        showError(typed.error());
        return false;
    }
    const Document& d = *typed;
    ui::BusyCursor busy;
    auto saved = m_store.save(d, request().isNew());
    if (!saved) {
        showError(saved.error());
        return false;
    }
    // The log row names the document by the name box's current text.
    if (Status s = m_store.log(*saved, m_chance, request().isNew() ? QStringLiteral("新增") : QStringLiteral("编辑"),
                               QStringLiteral("相关文档["), m_name->text());
        !s)
        ui::critical(this, QStringLiteral("写入日志文件错误"), s.error().text);
    savedKey = request().isNew() ? request().hint : request().key;
    return true;
}

void DocumentDialog::clearForNext()
{
    // The party and opportunity keys are not reset, so the next document goes to the same party.
    for (QLineEdit* b : {m_path, m_name, m_type})
        b->clear();
    m_remark->clear();
}

QWidget* DocumentDialog::firstField() const
{
    // Editing starts at the file path.
    return m_path;
}

} // namespace k7::clients
