/*
 * Builds two record dialogs, one for sales opportunities and one for quotes, on a shared base that
 * lays out a tabbed page with a subject box, a date editor and a tinted amount box. The calls must
 * come in order: startPage creates the page, the grid and the tab widget that page(), makeDateBox
 * and the subclass rows need, and finishPage then adds the page as a tab and sets the layout.
 * makeAmountBox sets the box that showAmountValue, amountValue and eventFilter use. loadRecord
 * fills the bound fields and remembers the stored cost, so an unedited amount is returned as
 * stored. Saving goes fromFields, then saveOnFirstPage, then a log row.
 */
#include "clients/ChanceDialog.h"

#include "admin/AdminUi.h"
#include "core/AmountBox.h"
#include "platform/grid/GridEditors.h"
#include "platform/grid/GridFormat.h"
#include "platform/money/TypedNumber.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::clients {

namespace {

// The amount box without the focus.
const QColor kAmountBack(255, 255, 192);

// The label is parented to the page and returned so the caller can make it the buddy of its field.
QLabel* chanceCaption(QWidget* page, QGridLayout* grid, const QString& text, int row, int col)
{
    auto* l = new QLabel(text, page);
    grid->addWidget(l, row, col);
    return l;
}

// Caption in column col and the combo in col + 1. The "column" property carries the database
// column name, and the accessible name is the caption without its colon ("机会级别:" becomes "机会级别").
QComboBox* chanceList(QWidget* page, QGridLayout* grid, int n, const QString& caption, const QString& column, int row,
                      int col)
{
    QLabel* l = chanceCaption(page, grid, caption, row, col);
    auto* c = new QComboBox(page);
    c->setObjectName(QStringLiteral("cboField_%1").arg(n));
    c->setProperty("column", column);
    c->setAccessibleName(QString(caption).remove(QLatin1Char(':')));
    // A value outside the table may be typed; it is stored as typed.
    c->setEditable(true);
    // Typed text is never added as an item, so the list keeps only the values it was filled with.
    c->setInsertPolicy(QComboBox::NoInsert);
    l->setBuddy(c);
    grid->addWidget(c, row, col + 1);
    return c;
}

// The text box spans columns 1 to 3 of its row. Its caption is top-aligned so it stays beside the
// first line of a tall box.
QPlainTextEdit* chanceNotes(QWidget* page, QGridLayout* grid, int n, const QString& caption, const QString& column,
                            int row)
{
    QLabel* l = chanceCaption(page, grid, caption, row, 0);
    grid->setAlignment(l, Qt::AlignLeft | Qt::AlignTop);
    auto* t = new QPlainTextEdit(page);
    t->setObjectName(QStringLiteral("txtField_%1").arg(n));
    t->setAccessibleName(QString(caption).remove(QLatin1Char(':')));
    t->setProperty("column", column);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->setBuddy(t);
    grid->addWidget(t, row, 1, 1, 3);
    return t;
}

void paintAmount(QLineEdit* box)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, kAmountBack);
    box->setPalette(p);
}

} // namespace

// Must run before any amount is shown, read or refocused, because those steps all use m_amountBox.
QLineEdit* AmountRecordDialog::makeAmountBox(QWidget* page, QLabel* label)
{
    m_amountBox = ui::labelledEdit(page, QStringLiteral("txtField_1"), label);
    // Passing through the box changes nothing the user would save.
    core::makeAmountBox(m_amountBox, kAmountDecimals, true);
    paintAmount(m_amountBox);
    return m_amountBox;
}

// Shown with the same kAmountDecimals that the box was set up to accept.
void AmountRecordDialog::showAmountValue(const Money& value)
{
    m_amountBox->setText(value.toDisplay(kAmountDecimals));
}

// A Missing error gives one message. Any other kind gives two: its own text, then the missing
// text.
void AmountRecordDialog::tellMissing(const StoreError& error)
{
    // A failed read is told as it is, then as the row's absence.
    if (error.kind != StoreError::Kind::Missing)
        ui::critical(this, windowTitle(), error.text);
    ui::critical(this, windowTitle(), StoreError::missing().text);
}

// Nothing is shown when the log row was written.
void AmountRecordDialog::tellLog(const Status& logged)
{
    if (!logged)
        ui::critical(this, QStringLiteral("写入日志文件错误"), logged.error().text);
}

Result<Money> AmountRecordDialog::amountValue() const
{
    // The column keeps three decimals. Still shown as loaded, the amount is
    // the stored one, whatever today's range: the store keeps it.
    return ui::typedOrStoredNumberOf(m_amountBox, NumberRange::decimal(18, 3), m_storedAmount);
}

// The base filter runs first and its result is returned unchanged. The repaint after FocusOut has
// to come after it.
bool AmountRecordDialog::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = ui::RecordDialog::eventFilter(watched, event);
    // The focus colour gives way to the amount's own.
    if (watched == m_amountBox && event->type() == QEvent::FocusOut)
        paintAmount(m_amountBox);
    return handled;
}

// Row 0 holds the subject, spanning columns 1 to 3. Subclasses add their rows from 1 on to the
// returned grid. m_page has no parent until finishPage adds it as a tab.
QGridLayout* AmountRecordDialog::startPage()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    m_page = new QWidget;
    auto* g = new QGridLayout(m_page);
    QLabel* subjectLabel = chanceCaption(m_page, g, QStringLiteral("主题:"), 0, 0);
    m_subjectBox = ui::labelledEdit(m_page, QStringLiteral("txtField_0"), subjectLabel);
    m_subjectBox->setProperty("column", QStringLiteral("Subject"));
    g->addWidget(m_subjectBox, 0, 1, 1, 3);
    return g;
}

// The record key is the request key read as a 64-bit integer. A failed load is reported by
// tellMissing and yields nullopt. An opened record's subject becomes read-only.
template <class Record, class Store>
std::optional<Record> AmountRecordDialog::loadRecord(const Store& store, ui::RecordBinding<Record>& fields)
{
    auto loaded = store.load(request().key.toLongLong());
    if (!loaded) {
        tellMissing(loaded.error());
        return std::nullopt;
    }
    fields.fill(*loaded);
    showAmountValue(loaded->cost);
    // Kept so amountValue can hand back the exact stored amount while the box still shows it
    // unchanged.
    m_storedAmount = StoredNumber{loaded->cost, kAmountDecimals};
    m_subjectBox->setReadOnly(true);
    return *loaded;
}

// The busy cursor lasts for the save. The first tab is shown before the store is called. On
// failure the error is shown and nullopt is returned; otherwise the store's qint64 result is
// returned.
template <class Record, class Store>
std::optional<qint64> AmountRecordDialog::saveOnFirstPage(const Store& store, const Record& record)
{
    ui::BusyCursor busy;
    m_tabs->setCurrentIndex(0);
    auto saved = store.save(record, request().isNew());
    if (!saved) {
        showError(saved.error());
        return std::nullopt;
    }
    return *saved;
}

// Call only after every row is in the grid: the tab and layout are built here, with the record
// buttons below the tabs.
void AmountRecordDialog::finishPage()
{
    m_tabs->addTab(m_page, QStringLiteral("常规"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(recordButtons());
}

// With optional set, the editor has a check box that lets the date be left empty. The label is the
// buddy of the date edit, and the editor is tracked.
grid::DateCellEditor* AmountRecordDialog::makeDateBox(QGridLayout* grid, int row, bool optional)
{
    QLabel* label = chanceCaption(m_page, grid, QStringLiteral("预计日期:"), row, 0);
    auto* date = new grid::DateCellEditor(optional, m_page);
    date->setObjectName(QStringLiteral("dtpField"));
    if (optional)
        date->checkBox()->setAccessibleName(QStringLiteral("预计日期"));
    date->dateEdit()->setAccessibleName(QStringLiteral("预计日期"));
    label->setBuddy(date->dateEdit());
    grid->addWidget(date, row, 1);
    track({date});
    return date;
}

// The order matters: startPage must precede page() and makeDateBox, and the bound field table is
// created only after all widgets exist.
ChanceDialog::ChanceDialog(const RecordRequest& request, QWidget* parent)
    : AmountRecordDialog(request, parent), m_store(Session::current().db(), admin::currentUser())
{
    setObjectName(QStringLiteral("frmClientChance"));
    setWindowTitle(QStringLiteral("销售机会 "));
    ui::BusyCursor busy;
    QGridLayout* g = startPage();
    QWidget* page = this->page();
    m_level = chanceList(page, g, 0, QStringLiteral("机会级别:"), QStringLiteral("Chance_Level"), 1, 0);
    m_status = chanceList(page, g, 1, QStringLiteral("机会状态:"), QStringLiteral("Chance_Status"), 1, 2);
    m_date = makeDateBox(g, 2, true);
    QLabel* amountLabel = chanceCaption(page, g, QStringLiteral("预计金额:"), 2, 2);
    m_amount = makeAmountBox(page, amountLabel);
    g->addWidget(m_amount, 2, 3);
    QLabel* doneLabel = chanceCaption(page, g, QStringLiteral("已完成:"), 3, 0);
    m_done = new QCheckBox(page);
    m_done->setObjectName(QStringLiteral("chkField"));
    m_done->setAccessibleName(QStringLiteral("已完成"));
    doneLabel->setBuddy(m_done);
    g->addWidget(m_done, 3, 1);
    m_info = chanceNotes(page, g, 2, QStringLiteral("机会描述:"), QStringLiteral("Chance_Info"), 4);
    m_remark = chanceNotes(page, g, 3, QStringLiteral("备注:"), QStringLiteral("Remark"), 5);
    finishPage();
    track({subjectBox(), m_level, m_status, m_amount, m_done, m_info, m_remark});
    if (m_store.user().keyUseUpper)
        typeCapitals(subjectBox());
    m_fields.emplace(chanceTable(), this);
    // The done check box is bound by hand to the Flag column.
    m_fields->bind(QStringLiteral("Flag"), m_done);

    // fillLists runs inside the Loading guard together with the default date and load, so filling
    // the widgets here comes from loading rather than editing.
    Loading loading(*this);
    fillLists();
    const QDate today = QDate::fromString(m_store.user().today, QStringLiteral("yyyyMMdd"));
    // The session's today plus one month, or the machine's current date when the session value
    // does not parse. An opened record replaces this in load.
    m_date->setValue((today.isValid() ? today : QDate::currentDate()).addMonths(1).toString(QStringLiteral("yyyyMMdd")));
    // For a new opportunity the request hint holds the client key.
    if (request.isNew())
        m_client = request.hint.toLongLong();
    else
        load();
    tabs()->setCurrentIndex(0);
}

// Each list starts with a blank entry at index 0. That index is also what clearForNext selects.
void ChanceDialog::fillLists()
{
    // A list that cannot be read keeps its blank entry alone.
    const auto fill = [this](QComboBox* box, const Result<QStringList>& values) {
        box->clear();
        box->addItem(QString());
        if (values)
            box->addItems(*values);
        else
            ui::critical(this, windowTitle(), values.error().text);
        box->setCurrentIndex(0);
    };
    fill(m_level, m_store.levels());
    fill(m_status, m_store.states());
}

// Nothing further happens when loadRecord failed. The view is logged against the client with the
// subject.
void ChanceDialog::load()
{
    const auto c = loadRecord(m_store, *m_fields);
    if (!c)
        return;
    // A client key that cannot be read names no client.
    m_client = c->client.isHeld() ? *c->client : 0;
    // A stored empty date stays empty, and is saved back so.
    m_date->setValue(c->date);
    tellLog(m_store.log(m_client, QStringLiteral("浏览"), c->subject));
}

// A new opportunity gets id 0. The client comes from the dialog, not the fields, and the first
// failure (collect, then amount) is returned.
Result<Chance> ChanceDialog::fromFields() const
{
    Chance c;
    if (Status s = m_fields->collect(c); !s)
        return s.error();
    c.id = request().isNew() ? 0 : request().key.toLongLong();
    c.client = m_client;
    const Result<Money> cost = amountValue();
    if (!cost)
        return cost.error();
    c.cost = *cost;
    c.date = m_date->value();
    return c;
}

// The key returned by the save is used only for the log row.
bool ChanceDialog::saveRecord(QString& savedKey)
{
    const Result<Chance> typed = fromFields();
    if (!typed) {
        showError(typed.error());
        return false;
    }
    const Chance& c = *typed;
    const auto saved = saveOnFirstPage(m_store, c);
    if (!saved)
        return false;
    // The subject as it was stored.
    tellLog(m_store.log(*saved, request().isNew() ? QStringLiteral("新增") : QStringLiteral("编辑"), c.subject.trimmed()));
    // A new opportunity's key is not handed back: the caller reloads its list.
    savedKey = request().isNew() ? request().hint : request().key;
    return true;
}

// Only the combo index and the edit text together blank an editable list, because text typed
// outside the list stays after setCurrentIndex.
void ChanceDialog::clearForNext()
{
    // The expected date stays for the next opportunity.
    for (QLineEdit* b : {subjectBox(), m_amount})
        b->clear();
    m_info->clear();
    m_remark->clear();
    m_level->setCurrentIndex(0);
    m_status->setCurrentIndex(0);
    m_level->setEditText(QString());
    m_status->setEditText(QString());
    m_done->setChecked(false);
}

QWidget* ChanceDialog::firstField() const
{
    return subjectBox();
}

// Runs the dialog modally and returns its result.
RecordResult openChanceDialog(QWidget* parent, const RecordRequest& request)
{
    ChanceDialog d(request, parent);
    return d.run();
}

// ------------------------------------------------------------------ quotes

QuoteDialog::QuoteDialog(const RecordRequest& request, qint64 chance, QWidget* parent)
    : AmountRecordDialog(request, parent), m_store(Session::current().db(), admin::currentUser()), m_chance(chance)
{
    setObjectName(QStringLiteral("frmClientQuote"));
    setWindowTitle(QStringLiteral("销售报价"));
    ui::BusyCursor busy;
    QGridLayout* g = startPage();
    QWidget* page = this->page();
    // The quote date is mandatory (no check box) and defaults to the session's today, without the
    // month that an opportunity adds.
    m_date = makeDateBox(g, 1, false);
    QLabel* amountLabel = chanceCaption(page, g, QStringLiteral("预计金额:"), 1, 2);
    m_amount = makeAmountBox(page, amountLabel);
    g->addWidget(m_amount, 1, 3);
    m_remark = chanceNotes(page, g, 2, QStringLiteral("备注:"), QStringLiteral("Remark"), 2);
    finishPage();
    // The subject keeps the case it is typed in.
    track({subjectBox(), m_amount, m_remark});
    m_fields.emplace(quoteTable(), this);

    Loading loading(*this);
    const QDate today = QDate::fromString(m_store.user().today, QStringLiteral("yyyyMMdd"));
    m_date->setValue((today.isValid() ? today : QDate::currentDate()).toString(QStringLiteral("yyyyMMdd")));
    if (request.isNew())
        m_client = request.hint.toLongLong();
    else
        load();
    tabs()->setCurrentIndex(0);
}

// A stored empty date leaves the default in place, unlike an opportunity, whose empty date stays
// empty.
void QuoteDialog::load()
{
    const auto q = loadRecord(m_store, *m_fields);
    if (!q)
        return;
    // An opportunity key that cannot be read names none.
    m_chance = q->chance.isHeld() ? *q->chance : 0;
    // The client through the opportunity: 0 once the opportunity is gone.
    m_client = m_store.clientOf(m_chance);
    if (!q->date.isEmpty())
        m_date->setValue(q->date);
    tellLog(m_store.log(m_chance, m_client, QStringLiteral("浏览"), q->subject));
}

// The opportunity key comes from the dialog, as passed in or as loaded, not from the bound fields.
Result<Quote> QuoteDialog::fromFields() const
{
    Quote q;
    if (Status s = m_fields->collect(q); !s)
        return s.error();
    q.id = request().isNew() ? 0 : request().key.toLongLong();
    q.chance = m_chance;
    const Result<Money> cost = amountValue();
    if (!cost)
        return cost.error();
    q.cost = *cost;
    q.date = m_date->value();
    return q;
}

// The log row names both the opportunity and the client that load found for it. For a new quote
// the client is 0.
bool QuoteDialog::saveRecord(QString& savedKey)
{
    const Result<Quote> typed = fromFields();
    if (!typed) {
        showError(typed.error());
        return false;
    }
    const Quote& q = *typed;
    if (!saveOnFirstPage(m_store, q))
        return false;
    tellLog(m_store.log(m_chance, m_client, request().isNew() ? QStringLiteral("新增") : QStringLiteral("编辑"),
                        q.subject.trimmed()));
    // An opened quote keeps its ID; a new one hands none back.
    savedKey = request().isNew() ? QString() : request().key;
    return true;
}

// The opportunity key is not cleared either, so the next quote belongs to the same opportunity.
void QuoteDialog::clearForNext()
{
    // The date stays for the next quote of the same opportunity.
    subjectBox()->clear();
    m_amount->clear();
    m_remark->clear();
}

QWidget* QuoteDialog::firstField() const
{
    return subjectBox();
}

} // namespace k7::clients
