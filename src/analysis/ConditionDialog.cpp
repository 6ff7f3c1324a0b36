/*
 * Builds the analyses' condition dialog from a ConditionLayout. It has one tab with a period combo
 * and two checkable dates, then the area, province and city boxes, the further list combos and the
 * read-only pick boxes with "..." buttons, each created only when the layout asks. The constructor
 * creates the widgets; init fills them once from the session store, and ask calls init. The Busy
 * guard (m_busy) keeps the handlers from reacting to changes made in code. Choosing a period sets
 * the dates, editing a date switches the period to custom, and changing province refills the
 * cities. conditions() turns the entries into AnalysisConditions, where index 0 of a combo means
 * no condition.
 */
#include "analysis/ConditionDialog.h"

#include "analysis/data/PeriodPresets.h"
#include "core/PickCatalogue.h"
#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "platform/session/Session.h"
#include "platform/widgets/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::analysis {

namespace {

// Name of the dynamic property that holds a pick box's key; the box's text holds the shown name.
const char* const kPickKey = "pickKey";

QLabel* conditionLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    // The buddy's accessible name is the label without colons, for example "客户区域:" becomes "客户区域".
    buddy->setAccessibleName(QString(text).remove(QLatin1Char(':')));
    return l;
}

} // namespace

ConditionDialog::ConditionDialog(const ConditionLayout& layout, QWidget* parent)
    : QDialog(parent), m_layout(layout)
{
    setObjectName(layout.form);
    setWindowTitle(layout.caption);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->setAccessibleName(layout.caption);
    outer->addWidget(tabMain);
    auto* page = new QWidget(tabMain);
    tabMain->addTab(page, QStringLiteral("常规"));
    auto* g = new QGridLayout(page);

    cboPeriod = new QComboBox(page);
    cboPeriod->setObjectName(QStringLiteral("cboFilter0"));
    chkFrom = new QCheckBox(page);
    chkFrom->setObjectName(QStringLiteral("chkDate0"));
    chkFrom->setAccessibleName(QStringLiteral("起始日期"));
    dtpFrom = new ui::DateEdit(page);
    dtpFrom->setObjectName(QStringLiteral("dtpDate0"));
    dtpFrom->setAccessibleName(QStringLiteral("起始日期"));
    chkTo = new QCheckBox(page);
    chkTo->setObjectName(QStringLiteral("chkDate1"));
    chkTo->setAccessibleName(QStringLiteral("截止日期"));
    dtpTo = new ui::DateEdit(page);
    dtpTo->setObjectName(QStringLiteral("dtpDate1"));
    dtpTo->setAccessibleName(QStringLiteral("截止日期"));
    // Grid row counter: the period uses row 0 and each later box takes the next row through row++.
    int row = 0;
    g->addWidget(conditionLabel(layout.periodLabel, cboPeriod, page), row, 0);
    g->addWidget(cboPeriod, row, 1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(chkFrom);
    dates->addWidget(dtpFrom);
    dates->addWidget(new QLabel(QStringLiteral("-"), page));
    dates->addWidget(chkTo);
    dates->addWidget(dtpTo);
    g->addLayout(dates, row++, 2);

    // Each combo takes the label column and spans columns 1 and 2 of its own row.
    const auto combo = [&](const QString& label, const char* name) {
        auto* box = new QComboBox(page);
        box->setObjectName(QLatin1String(name));
        g->addWidget(conditionLabel(label, box, page), row, 0);
        g->addWidget(box, row++, 1, 1, 2);
        return box;
    };
    if (layout.area)
        cboArea = combo(QStringLiteral("客户区域:"), "cboArea");
    if (layout.places) {
        cboProvince = combo(QStringLiteral("所属省份:"), "cboProvince");
        cboCity = combo(QStringLiteral("所属城市:"), "cboCity");
    }
    for (const ConditionListDef& def : layout.lists) {
        QComboBox* box = combo(def.label, "cboList");
        // Replaces the placeholder name with one carrying the list's enum value, so each further
        // list box gets a distinct name (value 2 gives cboList2).
        box->setObjectName(QStringLiteral("cboList%1").arg(int(def.list)));
        // m_lists keeps layout order; listBox and conditions() read it.
        m_lists.emplace_back(def.list, box);
    }

    // Pick boxes are read-only and change only through choosePick or the Delete key. Their event
    // filter is always installed, for the focus highlight and for Enter.
    const auto pickBox = [&](const QString& label, const char* name, QPushButton** button, const QString& buttonName) {
        auto* box = new QLineEdit(page);
        box->setObjectName(QLatin1String(name));
        box->setReadOnly(true);
        auto* b = new QPushButton(QStringLiteral("..."), page);
        b->setObjectName(QLatin1String(name) + QStringLiteral("Pick"));
        b->setAccessibleName(buttonName);
        g->addWidget(conditionLabel(label, box, page), row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(box);
        h->addWidget(b);
        g->addLayout(h, row++, 1, 1, 2);
        box->installEventFilter(this);
        *button = b;
        return box;
    };
    if (layout.owner)
        txtOwner = pickBox(QStringLiteral("所属人员:"), "txtOwner", &cmdOwner, QStringLiteral("用户查询"));
    if (layout.department)
        txtDept = pickBox(QStringLiteral("所属部门:"), "txtDept", &cmdDept, QStringLiteral("部门查询"));
    if (layout.follower)
        txtFollower = pickBox(QStringLiteral("跟进人员:"), "txtFollower", &cmdFollower, QStringLiteral("用户查询"));
    if (layout.client)
        txtClient = pickBox(QStringLiteral("客户名称:"), "txtClient", &cmdClient, QStringLiteral("客户查询"));
    if (layout.vendor)
        txtVendor = pickBox(QStringLiteral("供应商:"), "txtVendor", &cmdVendor, QStringLiteral("供应商查询"));
    g->setRowStretch(row, 1);
    // Combos are filtered only when either key option is on. Otherwise Enter in a combo reaches
    // the dialog, where cmdOk is the default button.
    if (layout.followUpKeys || layout.enterMovesOn) {
        for (QComboBox* box : {cboPeriod, cboArea, cboProvince, cboCity})
            if (box)
                box->installEventFilter(this);
        for (const auto& entry : m_lists)
            entry.second->installEventFilter(this);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOk = new QPushButton(QStringLiteral("确定"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // When the user picks a preset, applyPeriod changes the dates. The raised guard makes
    // datesTouched return, so the period is not switched to custom again.
    connect(cboPeriod, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_busy)
            return;
        Busy b(this);
        applyPeriod(i);
    });
    if (cboProvince)
        connect(cboProvince, &QComboBox::currentIndexChanged, this, [this] {
            if (m_busy)
                return;
            Busy b(this);
            refillCities();
        });
    // Ticking a date enables or disables its editor, then marks the period custom unless the
    // change came from code.
    for (QCheckBox* c : {chkFrom, chkTo})
        connect(c, &QCheckBox::toggled, this, [this, c](bool on) {
            (c == chkFrom ? static_cast<QWidget*>(dtpFrom) : dtpTo)->setEnabled(on);
            datesTouched();
        });
    for (ui::DateEdit* d : {dtpFrom, dtpTo})
        connect(d, &QDateEdit::dateChanged, this, [this] { datesTouched(); });
    if (cmdOwner)
        connect(cmdOwner, &QPushButton::clicked, this, [this] { choosePick(txtOwner, PickKind::User); });
    if (cmdClient)
        connect(cmdClient, &QPushButton::clicked, this, [this] { choosePick(txtClient, PickKind::Client); });
    if (cmdVendor)
        connect(cmdVendor, &QPushButton::clicked, this, [this] { choosePick(txtVendor, PickKind::Vendor); });
    if (cmdDept)
        connect(cmdDept, &QPushButton::clicked, this, [this] { choosePick(txtDept, PickKind::Department); });
    if (cmdFollower)
        connect(cmdFollower, &QPushButton::clicked, this, [this] { choosePick(txtFollower, PickKind::User); });

    // Default picker; tests replace pick with their own answer.
    pick = [this](PickKind kind) -> std::optional<std::pair<QString, QString>> {
        // The pick list, whether narrowed to audited rows, the caption and the name's column.
        struct Source {
            const char* key;
            bool narrowed;
            const char* caption;
            int nameColumn;
        };
        // Only the vendor list is narrowed. User and department have no caption of their own and
        // take the one from the pick definition.
        const Source source = kind == PickKind::User         ? Source{"AnalysisUser", false, "", 1}
                              : kind == PickKind::Department ? Source{"AnalysisDept", false, "", 1}
                              : kind == PickKind::Client     ? Source{"Client", false, "客户查询", 2}
                                                             : Source{"Vendor", true, "供应商查询", 1};
        const QString key = QLatin1String(source.key);
        const core::PickDef* def = core::FindPick(key);
        // Caption order: the source's own caption, else the definition's, else empty.
        const QString caption = *source.caption ? QString::fromUtf8(source.caption) : def ? def->caption : QString();
        const auto answer = dialogs::ShowAutoComplete(
            caption, core::PickQuery(key, UserContext::fromSession(Session::current()), source.narrowed), QString(), 0,
            this);
        // The first row must reach nameColumn; the client pick needs at least three columns. The
        // pair is (column 0 as key, name column).
        if (!answer || answer->isEmpty() || answer->first().size() <= source.nameColumn)
            return std::nullopt;
        return std::make_pair(answer->first().at(0), answer->first().at(source.nameColumn));
    };
}

void ConditionDialog::init()
{
    // Runs only once, so later asks keep the user's entries and skip the store reads.
    if (m_loaded)
        return;
    m_loaded = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard mutes the index-change handlers while the combos are refilled.
    Busy b(this);
    const auto store = core::SessionStore<ConditionListStore>();
    // The first entry sits at index 0, which conditions() reads as no condition.
    for (QComboBox* box : {cboArea, cboProvince, cboCity})
        if (box) {
            box->clear();
            box->addItem(QStringLiteral("所有"));
        }
    // A list whose read fails keeps its first entry; the failure is shown.
    if (cboProvince)
        if (const auto provinces = core::Reported(this, [&] { return store.provinces(); }))
            for (const CodeName& p : *provinces)
                cboProvince->addItem(p.name, p.code);
    if (cboArea)
        if (const auto areas = core::Reported(this, [&] { return store.clientAreas(); }))
            cboArea->addItems(*areas);
    for (const auto& [list, box] : m_lists) {
        box->clear();
        box->addItem(QStringLiteral("所有"));
        if (const auto entries = core::Reported(this, [&] { return store.entries(list); }))
            for (const ListEntry& e : *entries)
                box->addItem(e.text, e.value);
    }
    cboPeriod->clear();
    cboPeriod->addItems(PeriodNames());
    // The handler is muted by the guard, so the default period's dates are applied explicitly.
    cboPeriod->setCurrentIndex(kDefaultPeriod);
    applyPeriod(kDefaultPeriod);
    loadExtras();
    tabMain->setCurrentIndex(0);
    QApplication::restoreOverrideCursor();
}

bool ConditionDialog::ask()
{
    init();
    // The dialog is reused, so 取消 leaves the entries in place for the next ask.
    return exec() == QDialog::Accepted;
}

void ConditionDialog::setDates(const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    // Guarded so the toggles and date changes below do not switch the period to custom.
    Busy b(this);
    chkFrom->setChecked(from.has_value());
    chkTo->setChecked(to.has_value());
    if (from)
        dtpFrom->setDate(*from);
    if (to)
        dtpTo->setDate(*to);
    // Enabled explicitly because toggled does not fire when the check state is already right.
    dtpFrom->setEnabled(from.has_value());
    dtpTo->setEnabled(to.has_value());
}

void ConditionDialog::applyPeriod(int index)
{
    // A period without dates returns nullopt and leaves the current dates as they are.
    const std::optional<PeriodRange> range = PeriodDates(index, TodayOf(Session::current().strToday));
    if (range)
        setDates(range->from, range->to);
}

void ConditionDialog::datesTouched()
{
    if (m_busy)
        return;
    Busy b(this);
    // Any date change by the user makes the period custom.
    cboPeriod->setCurrentIndex(int(Period::Custom));
}

void ConditionDialog::refillCities()
{
    if (!cboProvince || !cboCity)
        return;
    Busy b(this);
    cboCity->clear();
    cboCity->addItem(QStringLiteral("全部"));
    cboCity->setCurrentIndex(0);
    // With the first entry selected the province code is 0, so the city list is read for province
    // 0.
    const int province = cboProvince->currentIndex() > 0 ? cboProvince->currentData().toInt() : 0;
    const auto store = core::SessionStore<ConditionListStore>();
    if (const auto cities = core::Reported(this, [&] { return store.cities(province); }))
        for (const CodeName& c : *cities)
            cboCity->addItem(c.name, c.code);
}

QComboBox* ConditionDialog::listBox(ConditionList list) const
{
    for (const auto& [l, box] : m_lists)
        if (l == list)
            return box;
    return nullptr;
}

void ConditionDialog::choosePick(QLineEdit* box, PickKind kind)
{
    const auto chosen = pick ? pick(kind) : std::nullopt;
    // With cancelKeepsPick set, a cancelled pick returns before touching the box.
    if (!chosen && m_layout.cancelKeepsPick)
        return;
    // A cancelled pick empties the box: the only way to drop the condition
    // where the keys do not.
    box->setProperty(kPickKey, chosen ? chosen->first : QString());
    box->setText(chosen ? chosen->second : QString());
}

AnalysisConditions ConditionDialog::conditions() const
{
    AnalysisConditions c;
    // Unchecked dates leave from and to unset, meaning no bound.
    if (chkFrom->isChecked())
        c.from = dtpFrom->date();
    if (chkTo->isChecked())
        c.to = dtpTo->date();
    if (cboArea && cboArea->currentIndex() > 0)
        c.area = cboArea->currentText();
    if (cboProvince && cboProvince->currentIndex() > 0)
        c.province = cboProvince->currentData().toInt();
    if (cboCity && cboCity->currentIndex() > 0)
        c.city = cboCity->currentData().toInt();
    for (const auto& [list, box] : m_lists)
        if (box->currentIndex() > 0)
            c.lists[list] = box->currentData().toString();
    const auto key = [](const QLineEdit* box) {
        // A key counts only while the box shows text, so a stale key behind an empty box picks
        // nothing.
        return box && !box->text().isEmpty() ? box->property(kPickKey).toString() : QString();
    };
    c.ownerId = key(txtOwner);
    c.deptId = key(txtDept);
    c.followerId = key(txtFollower);
    // Client and vendor keys are whole numbers; anything else picks none.
    const auto number = [&](const QLineEdit* box) -> std::optional<int> {
        bool ok = false;
        // For example "123" gives 123, while "" or "A1" gives nullopt.
        const int n = key(box).toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    c.clientId = number(txtClient);
    c.vendorId = number(txtVendor);
    return c;
}

bool ConditionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a combo moves focus and is consumed, so the default button is not triggered.
    if (qobject_cast<QComboBox*>(watched) && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        box->selectAll();
        // The focused pick box is selected and tinted; leaving it removes the tint.
        box->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 255);"));
    } else if (box && event->type() == QEvent::FocusOut) {
        box->setStyleSheet(QString());
    } else if (box && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Clears both the text and the stored key, dropping the condition.
        if (m_layout.followUpKeys && (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace)) {
            box->clear();
            box->setProperty(kPickKey, QString());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace k7::analysis
