/*
 * Builds and runs the master-record dialog shared by clients and vendors, over a PartyStore and a
 * PartyForm. build lays out three tabs, storing each text box under its column in m_boxes and each
 * combo in m_lists. open fills the lists, then either starts a new record or loads a stored one.
 * saveRecord gathers the widgets into a Party through fromFields, checks it, and saves it with the
 * logo and the details writer. A "column" property on the widgets lets refuse carry a store error
 * back to its widget and tab. Province and city keep their stored numbers when the lists cannot
 * show them.
 */
#include "clients/PartyDialog.h"

#include "admin/AdminUi.h"
#include "admin/LogoBox.h"
#include "dialogs/PickList.h"
#include "platform/grid/GridEditors.h"
#include "platform/money/Money.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::clients {

namespace {

// Box numbers of the typed columns, the same in the client and vendor dialogs.
int boxNumber(const PartyKind& k, const QString& column)
{
    // The name, group and custom items 3 and 4 depend on the kind and are tested first. A column
    // in neither place gives -1. The numbers form the widget names txtField_n and labCaption_n.
    static const QHash<QString, int> fixed{
        {QStringLiteral("Add_Register"), 18}, {QStringLiteral("Add_Invoice"), 2}, {QStringLiteral("PostCode"), 3},
        {QStringLiteral("Web"), 1},           {QStringLiteral("Corporation"), 11}, {QStringLiteral("Mail"), 13},
        {QStringLiteral("Tel"), 14},          {QStringLiteral("Fax"), 12},         {QStringLiteral("Account_ID"), 7},
        {QStringLiteral("Account_Name"), 8},  {QStringLiteral("Bank_Name"), 9},    {QStringLiteral("Business_Licence"), 10},
        {QStringLiteral("Tax_NO"), 5},        {QStringLiteral("Remark"), 21}};
    if (column == k.nameColumn())
        return 17;
    if (column == k.groupColumn())
        return 22;
    if (column == k.customColumn(3))
        return 20;
    if (column == k.customColumn(4))
        return 19;
    return fixed.value(column, -1);
}

// A typed column's label: the form's for the name and the group, else the
// field's name as the store gives it.
QString captionOf(const PartyForm& f, const PartyKind& k, const PartyStore::TypedText& t)
{
    if (t.column == k.nameColumn())
        return f.nameCaption;
    if (t.column == k.groupColumn())
        return f.groupCaption;
    // Other columns take the store's caption plus a colon, so "Tel" gives "Tel:".
    return t.caption + QLatin1Char(':');
}

// Items 1 to 4 of the system's custom captions, or their design texts.
QString customCaption(int n)
{
    // Item n is entry n-1 of the session's list. A shorter list or an empty entry falls back to
    // "自定义项目n:"; for example, n = 3 with two entries gives "自定义项目3:".
    const QStringList& c = Session::current().strCustomCaption;
    const QString s = n - 1 < c.size() ? c.at(n - 1) : QString();
    return s.isEmpty() ? QStringLiteral("自定义项目%1:").arg(n) : s;
}

// The object name lets a label be found by name.
QLabel* caption(QWidget* parent, const QString& text, const QString& name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// The dialog owns its store. The widgets are built here, and nothing is read until open.
PartyDialog::PartyDialog(std::unique_ptr<PartyStore> store, PartyForm form, const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent), m_store(std::move(store)), m_form(std::move(form))
{
    setObjectName(m_form.objectName);
    setWindowTitle(m_form.caption);
    build();
}

void PartyDialog::build()
{
    const PartyKind& k = m_store->kind();
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));

    // 常规
    auto* general = new QWidget;
    auto* g = new QGridLayout(general);
    // Each box takes at most what its column holds.
    auto typed = [&](QWidget* page, QGridLayout* grid, const QString& column, int row, int col, int span) {
        const PartyStore::TypedText* t = m_store->typedColumn(column);
        Q_ASSERT(t);
        const int n = boxNumber(k, column);
        QLabel* label = caption(page, captionOf(m_form, k, *t), QStringLiteral("labCaption_%1").arg(n));
        QLineEdit* b = ui::labelledEdit(page, QStringLiteral("txtField_%1").arg(n), label);
        // refuse matches a store error's field against this property to find the widget.
        b->setProperty("column", column);
        ui::limitToColumn(b, t->type);
        grid->addWidget(label, row, col);
        grid->addWidget(b, row, col + 1, 1, span);
        m_boxes.insert(column, b);
        return b;
    };
    typed(general, g, k.nameColumn(), 0, 0, 3);
    auto* officeLabel = caption(general, QStringLiteral("所属公司:*"), QStringLiteral("labOffice"));
    auto* office = new QComboBox(general);
    office->setObjectName(QStringLiteral("cboOffice"));
    // The company combo is kept in m_lists, so fillLists, loadParty and fromFields handle it
    // beside the kind's lists.
    office->setProperty("column", QStringLiteral("Company_ID"));
    officeLabel->setBuddy(office);
    office->setAccessibleName(QStringLiteral("所属公司"));
    m_lists.insert(QStringLiteral("Company_ID"), office);
    g->addWidget(officeLabel, 1, 0);
    g->addWidget(office, 1, 1);
    typed(general, g, k.groupColumn(), 1, 2, 1);
    typed(general, g, QStringLiteral("Add_Register"), 2, 0, 3);
    typed(general, g, QStringLiteral("Add_Invoice"), 3, 0, 3);
    // Each pair fills one row, left and right. Five pairs take rows 4 to 8, so Tax_NO and the
    // owner share row 9, and the next-contact row is 10.
    const char* const pairs[][2] = {{"PostCode", "Web"},         {"Corporation", "Mail"},        {"Tel", "Fax"},
                                    {"Account_ID", "Account_Name"}, {"Bank_Name", "Business_Licence"}};
    int row = 4;
    for (const auto& p : pairs) {
        typed(general, g, QString::fromLatin1(p[0]), row, 0, 1);
        typed(general, g, QString::fromLatin1(p[1]), row, 2, 1);
        ++row;
    }
    typed(general, g, QStringLiteral("Tax_NO"), row, 0, 1);
    auto* ownerLabel = caption(general, QStringLiteral("所属人员:*"), QStringLiteral("labCaption_4"));
    m_owner = ui::labelledEdit(general, QStringLiteral("txtField_4"), ownerLabel);
    // The owner box shows the user's name; the ID is kept in its "userId" property, which
    // fromFields stores as Create_User.
    m_owner->setReadOnly(true);
    m_owner->setProperty("column", QStringLiteral("Create_User"));
    m_ownerButton = ui::namedButton(general, QStringLiteral("cmdGrid"), QStringLiteral("..."));
    m_ownerButton->setAccessibleName(QStringLiteral("选择所属人员"));
    auto* ownerRow = new QHBoxLayout;
    ownerRow->addWidget(m_owner, 1);
    ownerRow->addWidget(m_ownerButton);
    g->addWidget(ownerLabel, row, 2);
    g->addLayout(ownerRow, row, 3);
    ++row;
    auto* nextLabel = caption(general, QStringLiteral("下次联系时间:"), QStringLiteral("labNextTime"));
    m_next = new grid::DateCellEditor(true, general);
    m_next->setObjectName(QStringLiteral("tdpNextTime"));
    m_next->checkBox()->setAccessibleName(QStringLiteral("下次联系时间"));
    m_next->dateEdit()->setAccessibleName(QStringLiteral("下次联系时间"));
    nextLabel->setBuddy(m_next->dateEdit());
    m_active = new QCheckBox(QStringLiteral("是否有效:"), general);
    m_active->setObjectName(QStringLiteral("chkActive"));
    g->addWidget(nextLabel, row, 0);
    g->addWidget(m_next, row, 1);
    g->addWidget(m_active, row, 3);
    // The tip frame is a child of the general page and stays hidden until eventFilter shows it
    // under a phone box.
    m_tip = new QFrame(general);
    m_tip->setObjectName(QStringLiteral("fraTooltip"));
    m_tip->setFrameShape(QFrame::Box);
    m_tipText = new QLabel(m_tip);
    m_tipText->setObjectName(QStringLiteral("lblTip"));
    (new QVBoxLayout(m_tip))->addWidget(m_tipText);
    m_tip->hide();
    m_tabs->addTab(general, QStringLiteral("常规"));

    // 详细资料
    auto* detail = new QWidget;
    auto* d = new QGridLayout(detail);
    // Both are inserted at the same index, City first, so Province ends up before City. For
    // example, lists [A, B, C] with listsBeforeProvince 2 give [A, B, Province, City, C].
    QStringList listColumns = k.lists;
    // Province and city stand after the first lists.
    listColumns.insert(m_form.listsBeforeProvince, QStringLiteral("City"));
    listColumns.insert(m_form.listsBeforeProvince, QStringLiteral("Province"));
    for (int i = 0; i < listColumns.size(); ++i) {
        const QString column = listColumns.at(i);
        QString text;
        if (column == QLatin1String("Province"))
            text = QStringLiteral("所属省份:");
        else if (column == QLatin1String("City"))
            text = QStringLiteral("所属城市:");
        else if (column == k.customColumn(1))
            text = customCaption(1);
        else if (column == k.customColumn(2))
            text = customCaption(2);
        else
            text = m_form.listCaptions.value(static_cast<int>(k.lists.indexOf(column)));
        QLabel* label = caption(detail, text, QStringLiteral("labList_%1").arg(i));
        auto* combo = new QComboBox(detail);
        combo->setObjectName(QStringLiteral("cboField_%1").arg(i));
        combo->setProperty("column", column);
        combo->setAccessibleName(QString(text).remove(QLatin1Char(':')));
        label->setBuddy(combo);
        m_lists.insert(column, combo);
        // Two combos per row; for example, i = 5 goes on row 2, with its label in grid column 2
        // and its combo in column 3.
        d->addWidget(label, i / 2, (i % 2) * 2);
        d->addWidget(combo, i / 2, (i % 2) * 2 + 1);
    }
    // The first row after the lists, rounded up: seven combos give row 4.
    int drow = static_cast<int>((listColumns.size() + 1) / 2);
    auto locked = [&](const QString& text, int n, int r, int c) {
        QLabel* label = caption(detail, text, QStringLiteral("labCaption_%1").arg(n));
        QLineEdit* b = ui::labelledEdit(detail, QStringLiteral("txtField_%1").arg(n), label);
        b->setReadOnly(true);
        d->addWidget(label, r, c);
        d->addWidget(b, r, c + 1);
        return b;
    };
    m_created = locked(QStringLiteral("登记时间:"), 16, drow, 0);
    m_fact = new QCheckBox(m_form.factCaption, detail);
    m_fact->setObjectName(QStringLiteral("chkFact"));
    d->addWidget(m_fact, drow, 3);
    ++drow;
    m_first = locked(QStringLiteral("开始联系时间:"), 15, drow, 0);
    m_last = locked(QStringLiteral("最后联系时间:"), 6, drow, 2);
    ++drow;
    auto custom = [&](int n, int r, int c) {
        const QString column = k.customColumn(n);
        // Labels are numbered 33 for item 3 and 32 for item 4; the boxes take boxNumber's 20 and
        // 19.
        QLabel* label = caption(detail, customCaption(n), QStringLiteral("labCaption_%1").arg(n == 3 ? 33 : 32));
        QLineEdit* b = ui::labelledEdit(detail, QStringLiteral("txtField_%1").arg(boxNumber(k, column)), label);
        b->setProperty("column", column);
        ui::limitToColumn(b, m_store->typedColumn(column)->type);
        // A refusal names the item as the system captions it.
        m_store->setCaption(column, ui::fieldNameOf(b));
        m_boxes.insert(column, b);
        d->addWidget(label, r, c);
        d->addWidget(b, r, c + 1);
    };
    custom(3, drow, 0);
    custom(4, drow, 2);
    ++drow;
    // The caption drops its colon, and the filter string lists the picture types the logo box
    // offers.
    m_logo = new admin::LogoBox(
        QString(m_form.logoCaption).remove(QLatin1Char(':')),
        QStringLiteral("位图文件 (*.bmp *.dib);;GIF 图像(*.gif);;JPEG 图像(*.jpg);;元文件 (*.wmf *.emf);;Icons (*.ico *.cur)"),
        true, detail);
    d->addWidget(m_logo, drow, 0, 1, 4);
    m_tabs->addTab(detail, QStringLiteral("详细资料"));

    // 备注
    auto* notes = new QWidget;
    m_remark = new QPlainTextEdit(notes);
    m_remark->setObjectName(QStringLiteral("txtField_21"));
    m_remark->setAccessibleName(QStringLiteral("备注"));
    m_remark->setProperty("column", QStringLiteral("Remark"));
    ui::limitToColumn(m_remark, m_store->typedColumn(QStringLiteral("Remark"))->type);
    (new QVBoxLayout(notes))->addWidget(m_remark);
    m_tabs->addTab(notes, QStringLiteral("备注"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(recordButtons());

    // Postcodes accept digits only.
    ui::acceptDigits(m_boxes.value(QStringLiteral("PostCode")));
    // Every text box is tracked for changes. Mouse tracking sends move events without a button
    // held.
    for (QLineEdit* b : std::as_const(m_boxes)) {
        track({b});
        b->setMouseTracking(true);
    }
    // These four read-only boxes are not tracked. With the filter installed, hovering one hides
    // the phone tip.
    for (QLineEdit* b : {m_owner, m_created, m_first, m_last}) {
        b->installEventFilter(this);
        b->setMouseTracking(true);
    }
    for (QComboBox* c : std::as_const(m_lists))
        track({c});
    track({m_active, m_fact, m_remark, m_next});
    connect(m_ownerButton, &QPushButton::clicked, this, &PartyDialog::pickOwner);
    connect(m_logo, &admin::LogoBox::changed, this, &PartyDialog::markChanged);
    // When cities follow the province, a new province refills the cities unless it is the one they
    // already hold. The blank entry counts as province 0.
    if (m_form.citiesFollowProvince) {
        connect(list(QStringLiteral("Province")), &QComboBox::currentIndexChanged, this, [this](int i) {
            const int province = i < 0 ? 0 : list(QStringLiteral("Province"))->itemData(i).toInt();
            if (province != m_cityProvince)
                fillCities(province);
        });
    }
}

// Changes made while the dialog loads do not count, so only the user's edits mark the record
// changed.
void PartyDialog::markChanged()
{
    if (!isLoading())
        setChanged(true);
}

// The Loading guard spans the whole fill, so filling widgets here never marks the record changed.
void PartyDialog::open()
{
    ui::BusyCursor busy;
    Loading loading(*this);
    fillLists();
    if (request().isNew()) {
        const UserContext& u = store().user();
        chooseOwner(u.userId, store().userName(u.userId));
        m_active->setChecked(true);
        m_fact->setChecked(true);
    } else {
        m_key = request().key.toLongLong();
        loadParty();
    }
    m_tabs->setCurrentIndex(0);
}

// Each failed read is shown in a message, and its list keeps what it already has. The kind's lists
// and the province list start with a blank entry; the company list has none.
void PartyDialog::fillLists()
{
    const PartyKind& k = m_store->kind();
    auto report = [this](const StoreError& e) { ui::critical(this, QStringLiteral("错误"), e.text); };
    if (auto c = m_store->companies())
        list(QStringLiteral("Company_ID"))->addItems(*c);
    else
        report(c.error());
    for (const QString& column : k.lists) {
        QComboBox* combo = list(column);
        combo->addItem(QString());
        if (auto values = m_store->lookup(column))
            combo->addItems(*values);
        else
            report(values.error());
    }
    QComboBox* province = list(QStringLiteral("Province"));
    province->addItem(QString(), 0);
    if (auto p = m_store->provinces()) {
        for (const auto& [name, number] : *p)
            province->addItem(name, number);
    } else {
        report(p.error());
    }
    province->setCurrentIndex(0);
    // Following cities start with those of province 0; otherwise one full list is read with no
    // province.
    if (m_form.citiesFollowProvince) {
        fillCities(0);
    } else {
        QComboBox* city = list(QStringLiteral("City"));
        city->addItem(QString(), 0);
        // A failed city read here leaves only the blank entry, with no message.
        if (auto c = m_store->cities(std::nullopt)) {
            for (const auto& [name, number] : *c)
                city->addItem(name, number);
        }
    }
    for (QComboBox* combo : std::as_const(m_lists))
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    // The next contact defaults to the day after the user's "today" (yyyyMMdd), or after the
    // system date when that text does not parse. The last day of a month gives the first of the
    // next.
    const QDate today = QDate::fromString(m_store->user().today, QStringLiteral("yyyyMMdd"));
    m_next->setValue((today.isValid() ? today : QDate::currentDate()).addDays(1).toString(QStringLiteral("yyyyMMdd")));
}

// Replaces the city entries with the store's cities for `province`. No blank entry is added, so
// index -1 shows none, and a failed read leaves the list empty with no message. No province counts
// as 0 in m_cityProvince.
void PartyDialog::fillCities(std::optional<int> province)
{
    QComboBox* city = list(QStringLiteral("City"));
    city->clear();
    if (auto c = m_store->cities(province)) {
        for (const auto& [name, number] : *c)
            city->addItem(name, number);
    }
    // A new province leaves the city to be chosen.
    city->setCurrentIndex(-1);
    m_cityProvince = province.value_or(0);
}

void PartyDialog::loadParty()
{
    auto loaded = m_store->load(m_key);
    if (!loaded) {
        // A Missing error shows the store's own text; any other failure shows the fixed notice.
        // Either way the dialog stays open with its lists filled and its boxes empty.
        ui::critical(this, windowTitle(), loaded.error().kind == StoreError::Kind::Missing
                                              ? loaded.error().text
                                              : QStringLiteral("数据已被删除,请重新查询!"));
        return;
    }
    const Party& p = *loaded;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setText(p.value(it.key()));
    m_remark->setPlainText(p.value(QStringLiteral("Remark")));
    for (const QString& column : m_store->kind().lists + QStringList{QStringLiteral("Company_ID")}) {
        QComboBox* combo = list(column);
        // A value its list does not hold shows as the blank entry.
        if (const int i = combo->findText(p.value(column)); i >= 0)
            combo->setCurrentIndex(i);
        else if (column != QLatin1String("Company_ID"))
            combo->setCurrentIndex(0);
    }
    // A number that cannot be read names no entry: the lists show none.
    m_loadedProvince = p.province;
    m_loadedCity = p.city;
    QComboBox* province = list(QStringLiteral("Province"));
    // Shown starts true only for a stored 0, and turns true when the number is found. A false flag
    // tells fromFields to keep the stored number.
    m_provinceShown = p.province == Held<int>(0);
    if (p.province.isHeld()) {
        if (const int i = province->findData(*p.province); i >= 0) {
            province->setCurrentIndex(i);
            m_provinceShown = true;
        }
        // The cities are refilled for the loaded province before the city is looked up, so the
        // city number is searched among that province's cities.
        if (m_form.citiesFollowProvince && m_cityProvince != *p.province)
            fillCities(*p.province);
    }
    // Kept so that fromFields restores an unshown city only while the province has not changed.
    m_provinceAtLoad = province->currentData();
    QComboBox* city = list(QStringLiteral("City"));
    m_cityShown = p.city == Held<int>(0);
    if (p.city.isHeld())
        if (const int i = city->findData(*p.city); i >= 0) {
            city->setCurrentIndex(i);
            m_cityShown = true;
        }
    const QString owner = p.value(QStringLiteral("Create_User"));
    // The owner is shown by name, with the ID kept for saving.
    chooseOwner(owner, m_store->userName(owner));
    const QString next = p.value(QStringLiteral("Date1"));
    m_next->setValue(next);
    m_active->setChecked(p.active);
    m_fact->setChecked(p.fact);
    m_created->setText(fmt::date(p.createDate));
    m_first->setText(p.firstContact);
    m_last->setText(p.lastContact);
    // An empty logo leaves the logo box as it was built.
    if (!p.logo.isEmpty()) {
        QPixmap picture;
        picture.loadFromData(p.logo);
        m_logo->showStored(picture, true);
    }
    // The details load after the main record. The browse entry is logged as label[name].
    loadDetails(m_key);
    admin::logOrReport(this, *m_store, m_store->kind().logProgram, QString::number(m_key), QStringLiteral("浏览"),
                m_store->kind().logLabel + QLatin1Char('[') + p.value(m_store->kind().nameColumn()) + QLatin1Char(']'));
}

// Outside loading, a new owner marks the record changed.
void PartyDialog::chooseOwner(const QString& userId, const QString& userName)
{
    m_owner->setProperty("userId", userId);
    m_owner->setText(userName);
    markChanged();
}

void PartyDialog::pickOwner()
{
    // The first row of the pick gives the ID and then the name. No result, no row or a row with
    // fewer than two cells leaves the owner unchanged.
    const auto a = dialogs::ShowCataloguePick(QStringLiteral("PartyOwner"), this);
    if (a && !a->isEmpty() && a->first().size() >= 2)
        chooseOwner(a->first().at(0), a->first().at(1));
}

void PartyDialog::chooseLogo(const QString& path)
{
    m_logo->choose(path);
}

// Gathers the box texts, the remark, each combo's current text, the owner's ID and the next date.
// Province and city take the current entry's number, or 0 when no entry is selected.
Party PartyDialog::fromFields() const
{
    Party p;
    p.id = m_key;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        p.text.insert(it.key(), it.value()->text());
    p.text.insert(QStringLiteral("Remark"), m_remark->toPlainText());
    for (const QString& column : m_store->kind().lists + QStringList{QStringLiteral("Company_ID")})
        p.text.insert(column, list(column)->currentText());
    p.text.insert(QStringLiteral("Create_User"), m_owner->property("userId").toString());
    p.text.insert(QStringLiteral("Date1"), m_next->value());
    QComboBox* province = list(QStringLiteral("Province"));
    QComboBox* city = list(QStringLiteral("City"));
    p.province = province->currentIndex() >= 0 ? province->currentData().toInt() : 0;
    p.city = city->currentIndex() >= 0 ? city->currentData().toInt() : 0;
    // A stored number the list could not show (unread, or no entry of the
    // list) stays as stored while no choice was made over it; a city only
    // while its province is the one loaded.
    if (!request().isNew()) {
        // For example, a stored province 99 that the list lacks leaves the blank entry (0)
        // selected, so 99 is saved back. Choosing a province other than the loaded one stops the
        // city from being restored.
        if (!m_provinceShown && p.province == Held<int>(0))
            p.province = m_loadedProvince;
        if (!m_cityShown && p.city == Held<int>(0) && province->currentData() == m_provinceAtLoad)
            p.city = m_loadedCity;
    }
    p.active = m_active->isChecked();
    p.fact = m_fact->isChecked();
    return p;
}

// Finds the first widget whose "column" matches the error's field and brings its tab forward. A
// refused name notice is shown as information and focuses the field; anything else goes to
// showError.
void PartyDialog::refuse(const StoreError& error)
{
    const auto children = findChildren<QWidget*>();
    QWidget* field = nullptr;
    for (QWidget* w : children) {
        if (!error.field.isEmpty() && w->property("column").toString() == error.field) {
            field = w;
            break;
        }
    }
    if (field) {
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->widget(i)->isAncestorOf(field))
                m_tabs->setCurrentIndex(i);
    }
    // The length of a name is a notice, not a fault.
    if (error.kind == StoreError::Kind::Refused && error.text.startsWith(m_store->kind().nameShort)) {
        ui::information(this, windowTitle(), error.text);
        if (field)
            field->setFocus();
        return;
    }
    showError(error);
}

// The steps run in order: store check, details check, logo, save. Each failure returns false
// before anything later runs. On success, savedKey holds the new or kept key, a "新增" or "编辑" entry
// is logged, and detailsSaved gets the key.
bool PartyDialog::saveRecord(QString& savedKey)
{
    const Party p = fromFields();
    const bool isNew = request().isNew();
    if (Status s = m_store->check(p, isNew, m_form.nameLength); !s) {
        refuse(s.error());
        return false;
    }
    if (!checkDetails())
        return false;
    ui::BusyCursor busy;
    auto logo = m_logo->forSave();
    if (!logo) {
        showError(logo.error());
        return false;
    }
    auto saved = m_store->save(p, isNew, *logo, detailsWriter());
    if (!saved) {
        refuse(saved.error());
        return false;
    }
    savedKey = QString::number(*saved);
    admin::logOrReport(this, *m_store, m_store->kind().logProgram, savedKey, isNew ? QStringLiteral("新增") : QStringLiteral("编辑"),
                m_store->kind().logLabel + QLatin1Char('[') + box(m_store->kind().nameColumn())->text() + QLatin1Char(']'));
    detailsSaved(*saved);
    return true;
}

void PartyDialog::clearForNext()
{
    // Lists, ticks, the date, the logo and the owner stay for the next one.
    for (QLineEdit* b : std::as_const(m_boxes))
        b->clear();
    m_remark->clear();
    for (QLineEdit* b : {m_created, m_first, m_last})
        b->clear();
    // The details are cleared with the main boxes.
    clearDetails();
}

// The name box takes focus first.
QWidget* PartyDialog::firstField() const
{
    return box(m_store->kind().nameColumn());
}

// Acts only when the form enables phone tips. On a move or enter over a line edit, Tel and Fax
// show their text in the tip just below the box, and any other watched box hides it. Every event
// is still passed on to the base.
bool PartyDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_form.phoneTips && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
        if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            const bool phone = line == box(QStringLiteral("Tel")) || line == box(QStringLiteral("Fax"));
            if (phone) {
                m_tipText->setText(line->text());
                m_tip->adjustSize();
                // The box's bottom-left corner is mapped into the tip's parent. This needs the box
                // to sit inside that page, which holds Tel and Fax.
                m_tip->move(line->mapTo(m_tip->parentWidget(), QPoint(0, line->height())));
                m_tip->raise();
                m_tip->show();
            } else {
                m_tip->hide();
            }
        }
    }
    return ui::RecordDialog::eventFilter(watched, event);
}

} // namespace k7::clients
