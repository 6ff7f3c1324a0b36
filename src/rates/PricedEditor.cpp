/*
 * Builds the form shared by the rate card and package editors: header fields, a validity date
 * range, an active box, an auto-copy option, the priced line grid with its row buttons, and a
 * frozen-column chooser beside the record buttons. Medium and vendor come only from lookup lists,
 * opened by button or F1. Choosing them updates m_mediaId, m_kind, m_lengths and m_vendorId, then
 * calls the virtual hooks mediumChanged, vendorMayChange and vendorChanged that each editor
 * overrides. Lines move between the grid and PricedLine values through collectLines and fillLines,
 * and save results come back through showIssue and finishSave.
 */
#include "rates/PricedEditor.h"
#include "platform/session/UserContext.h"
#include "platform/widgets/DateEdit.h"

#include "core/RowScopes.h"
#include "dialogs/PickList.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "rates/SlotPicker.h"
#include "platform/widgets/TextLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::rates {

namespace {

// A string that does not parse gives an invalid QDate, which setDates uses to leave a box
// unchanged.
QDate dateOf(const QString& yyyymmdd) { return QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd")); }

// The object name carries the index (dtpDate_0 for the start, dtpDate_1 for the end), so an issue
// naming one of them lets showIssue focus it.
QDateEdit* dateBox(QWidget* parent, int index, const QString& caption)
{
    auto* d = new k7::ui::DateEdit(parent);
    d->setObjectName(QStringLiteral("dtpDate_%1").arg(index));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setAccessibleName(caption);
    return d;
}

} // namespace

// The database, user and price switches are taken from the current session once; the package flag
// picks the package-only field and frozen choice below.
PricedEditor::PricedEditor(const RecordRequest& request, bool package, QWidget* parent)
    : ui::RecordDialog(request, parent), m_db(Session::current().db()), m_user(UserContext::fromSession(Session::current())),
      m_switches(PriceSwitches::of(m_user)), m_package(package), m_isNew(request.isNew())
{
    resize(1000, 640);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    m_page = new QWidget(m_tabs);
    m_tabs->addTab(m_page, QStringLiteral("常规"));
    m_pageLayout = new QVBoxLayout(m_page);
    auto* frame = new QWidget(m_page);
    frame->setObjectName(QStringLiteral("fraLeft"));
    m_form = new QGridLayout(frame);
    m_form->setContentsMargins(0, 0, 0, 0);
    // box puts a caption at (row, col) and its edit to the right, spanning span cells, and stores
    // the edit in m_fields at index. The rest of the code finds fields by that index: 0 medium, 1
    // vendor, 2 package name, 3 specification, 4 remark, 5 number.
    auto box = [&](int index, const QString& caption, int row, int col, int span = 1) {
        auto* label = new QLabel(caption, frame);
        label->setObjectName(QStringLiteral("labCaption_%1").arg(index));
        QLineEdit* e = ui::labelledEdit(frame, QStringLiteral("txtField_%1").arg(index), label);
        m_form->addWidget(label, row, col);
        m_form->addWidget(e, row, col + 1, 1, span);
        m_fields[index] = e;
        return e;
    };
    const QString kind = package ? QStringLiteral("套播代号:*") : QStringLiteral("刊例代号:*");
    // The number is filled in from the save result through setNumber, so the box is read-only and
    // styled like a button face.
    box(5, kind, 0, 0)->setReadOnly(true);
    m_fields[5]->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    auto* dates = new QLabel(QStringLiteral("有效日期:*"), frame);
    m_start = dateBox(frame, 0, QStringLiteral("有效日期"));
    m_end = dateBox(frame, 1, QStringLiteral("有效日期 结束"));
    dates->setBuddy(m_start);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_start);
    dateRow->addWidget(new QLabel(QStringLiteral("-"), frame));
    dateRow->addWidget(m_end);
    m_form->addWidget(dates, 0, 2);
    m_form->addLayout(dateRow, 0, 3);
    // picker adds a read-only box with a "..." button two cells to its right; the button's
    // accessible name drops the caption's last two characters, the trailing ":*".
    auto picker = [&](int index, const QString& caption, int row, int col) {
        QLineEdit* e = box(index, caption, row, col);
        e->setReadOnly(true);
        auto* b = ui::namedButton(frame, QStringLiteral("cmdHelp_%1").arg(index), QStringLiteral("..."));
        b->setAccessibleName(caption.chopped(2));
        b->setAutoDefault(false);
        m_form->addWidget(b, row, col + 2);
        return b;
    };
    QPushButton* mediaButton = picker(0, QStringLiteral("媒体名称:*"), 0, 4);
    QPushButton* vendorButton = picker(1, QStringLiteral("供应商:*"), 1, 0);
    // box is called with index 2 only for packages; a rate card never creates the name field.
    if (package)
        ui::limitTyping(box(2, QStringLiteral("套播名称:*"), 1, 3), 50);
    ui::limitTyping(box(3, QStringLiteral("规格说明:*"), package ? 1 : 1, package ? 5 : 3), 300);
    auto* activeLabel = new QLabel(QStringLiteral("是否有效:"), frame);
    m_active = new QCheckBox(frame);
    m_active->setObjectName(QStringLiteral("chkActive"));
    m_active->setAccessibleName(QStringLiteral("是否有效"));
    m_active->setChecked(true);
    activeLabel->setBuddy(m_active);
    m_form->addWidget(activeLabel, 2, 0);
    m_form->addWidget(m_active, 2, 1);
    // The remark box spans four cells, across the rest of the row.
    ui::limitTyping(box(4, QStringLiteral("备注:"), 2, 2, 4), 300);
    m_pageLayout->addWidget(frame);

    m_copyPrice = new QCheckBox(QStringLiteral("自动复制刊例价"), m_page);
    m_copyPrice->setObjectName(QStringLiteral("chkCopyPrice"));
    m_pageLayout->addWidget(m_copyPrice);
    m_lines = new PricedLineGrid(m_page);
    m_lines->grid()->setAccessibleName(QStringLiteral("明细"));
    m_lines->setSwitches(m_switches);
    // The grid follows the dialog's read-only state; stretch factor 1 gives it the spare height.
    m_lines->setReadOnly(isReadOnly());
    m_pageLayout->addWidget(m_lines, 1);

    m_rowButtons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"cmdCopyPrice", "复制媒介价格"}, {"cmdImport", "导入时段"}, {"cmdInsert", "插入行"},
                   {"cmdCopyrow", "复制行"},         {"cmdPasterow", "粘贴行"},  {"cmdDeleterow", "删除行"}};
    for (const auto& b : buttons) {
        auto* pb = ui::namedButton(m_page, QLatin1String(b.name), QString::fromUtf8(b.caption));
        pb->setAutoDefault(false);
        m_rowButtons->addWidget(pb);
    }
    m_rowButtons->addStretch();
    m_pageLayout->addLayout(m_rowButtons);
    // Copy, paste and delete stay off until the grid first takes focus; paste then follows whether
    // a row has been copied.
    button(QStringLiteral("cmdCopyrow"))->setEnabled(false);
    button(QStringLiteral("cmdPasterow"))->setEnabled(false);
    button(QStringLiteral("cmdDeleterow"))->setEnabled(false);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_tabs, 1);
    m_bottom = recordButtons();
    auto* frozenLabel = new QLabel(QStringLiteral("设为固定列:"), this);
    frozenLabel->setObjectName(QStringLiteral("labCaption_11"));
    m_frozen = new QComboBox(this);
    m_frozen->setObjectName(QStringLiteral("cboFrozenCol"));
    m_frozen->setAccessibleName(QStringLiteral("设为固定列"));
    frozenLabel->setBuddy(m_frozen);
    // The frozen-column label and combo sit at positions 1 and 2 among the record buttons.
    m_bottom->insertWidget(1, frozenLabel);
    m_bottom->insertWidget(2, m_frozen);
    lay->addLayout(m_bottom);

    // These widgets mark the record changed through track; the line grid reports its own changes
    // in the connection below. The package name is tracked only for packages.
    track({m_fields[0], m_fields[1], m_fields[3], m_fields[4], m_active, m_start, m_end});
    if (package)
        track({m_fields[2]});
    connect(m_lines, &PricedLineGrid::changed, this, [this] {
        if (!isLoading())
            setChanged(true);
    });
    connect(m_lines, &PricedLineGrid::gridFocused, this, [this] {
        button(QStringLiteral("cmdCopyrow"))->setEnabled(true);
        button(QStringLiteral("cmdDeleterow"))->setEnabled(!isReadOnly());
    });
    connect(m_lines, &PricedLineGrid::copiedRowChanged, this,
            [this](bool copied) { button(QStringLiteral("cmdPasterow"))->setEnabled(copied && !isReadOnly()); });
    // Each frozen choice carries its column count as item data.
    connect(m_frozen, &QComboBox::activated, this,
            [this](int i) { m_lines->setFrozenColumns(m_frozen->itemData(i).toInt()); });
    connect(mediaButton, &QPushButton::clicked, this, &PricedEditor::pickMedia);
    connect(vendorButton, &QPushButton::clicked, this, &PricedEditor::pickVendor);
    connect(button(QStringLiteral("cmdImport")), &QPushButton::clicked, this, &PricedEditor::importSlots);
    connect(button(QStringLiteral("cmdInsert")), &QPushButton::clicked, m_lines, &PricedLineGrid::insertRowCommand);
    connect(button(QStringLiteral("cmdCopyrow")), &QPushButton::clicked, m_lines, &PricedLineGrid::copyRowCommand);
    connect(button(QStringLiteral("cmdPasterow")), &QPushButton::clicked, m_lines, &PricedLineGrid::pasteRowCommand);
    connect(button(QStringLiteral("cmdDeleterow")), &QPushButton::clicked, m_lines, &PricedLineGrid::deleteRowCommand);
    // F1 in the media and vendor boxes opens their pickers.
    for (int i : {0, 1})
        m_fields[i]->installEventFilter(this);

    // By default validity runs from today to the last day of today's year: the first four
    // characters of the user's yyyymmdd today followed by 1231.
    const QString today = m_user.today;
    setDates(today, today.left(4) + QStringLiteral("1231"));
    readChoices();
}

bool PricedEditor::eventFilter(QObject* watched, QEvent* event)
{
    // F1 is consumed only in the media and vendor boxes; every other event goes to the base
    // dialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (watched == m_fields[0]) {
            pickMedia();
            return true;
        }
        if (watched == m_fields[1]) {
            pickVendor();
            return true;
        }
    }
    return ui::RecordDialog::eventFilter(watched, event);
}

// Indexes outside 0 to 5 give nullptr instead of reading past the array.
QLineEdit* PricedEditor::field(int index) const { return index >= 0 && index < 6 ? m_fields[index] : nullptr; }

// Looked up by object name on each call; a name with no button gives nullptr.
QPushButton* PricedEditor::button(const QString& name) const { return findChild<QPushButton*>(name); }

QWidget* PricedEditor::firstField() const { return m_fields[1]; }

// Used when a new record has no default media type: the page is disabled, OK is hidden and Cancel
// is relabelled to close, so the dialog can only be closed.
void PricedEditor::block()
{
    ui::critical(this, windowTitle(), QStringLiteral("系统没有设置默认的媒体类型,不能新增!"));
    m_page->setEnabled(false);
    if (okButton())
        okButton()->hide();
    if (cancelButton())
        cancelButton()->setText(QStringLiteral("关闭"));
}

void PricedEditor::readChoices()
{
    // Each of the three line columns gets its choice list from the database.
    for (const char* key : {"Program_Type", "Project", "Project_Detail"}) {
        QStringList values;
        readLineChoices(m_db, QLatin1String(key), values);
        m_lines->setChoices(QLatin1String(key), values);
    }
}

void PricedEditor::fillFrozenList()
{
    m_frozen->clear();
    // Packages get a "无" choice worth 0 frozen columns, and it is the one selected; a rate card
    // selects its last choice.
    if (m_package)
        m_frozen->addItem(QStringLiteral("无"), 0);
    for (const auto& [caption, count] : m_lines->frozenChoices())
        m_frozen->addItem(caption, count);
    // With nothing to offer, the grid keeps its current frozen columns.
    if (m_frozen->count() == 0)
        return;
    const int pick = m_package ? 0 : m_frozen->count() - 1;
    m_frozen->setCurrentIndex(pick);
    m_lines->setFrozenColumns(m_frozen->itemData(pick).toInt());
}

QString PricedEditor::yyyymmdd(int index) const { return date(index)->date().toString(QStringLiteral("yyyyMMdd")); }

void PricedEditor::setDates(const QString& start, const QString& end)
{
    // An invalid date string leaves that box as it was.
    if (dateOf(start).isValid())
        m_start->setDate(dateOf(start));
    if (dateOf(end).isValid())
        m_end->setDate(dateOf(end));
}

void PricedEditor::setNumber(const QString& number) { m_fields[5]->setText(number); }

QString PricedEditor::captionOf(const QString& key) const
{
    const int c = m_lines->grid()->columnByKey(key);
    // Falls back to the key itself when the grid has no such column, so messages still name
    // something.
    return c < 0 ? key : m_lines->grid()->headerText(0, c);
}

void PricedEditor::pickMedia()
{
    const auto answer = dialogs::ShowAutoComplete(QStringLiteral("媒体查询"), core::LookupListSQL(UserContext::fromSession(Session::current()), QStringLiteral("Media")),
                                                  QString(), 0, this);
    // A row must give the ID, name and media type in that order; shorter rows are ignored.
    if (answer && !answer->isEmpty() && answer->first().size() >= 3) {
        const QStringList& row = answer->first();
        chooseMedium(row.at(0), row.at(1), row.at(2));
    }
    if (m_fields[0]->isEnabled())
        m_fields[0]->setFocus();
}

void PricedEditor::chooseMedium(const QString& mediaId, const QString& name, const QString& mediaType)
{
    // A first choice (empty box) is not another medium, and IDs compare without case. E.g. an
    // empty box gives false; a box showing a medium and a new ID that differs gives true.
    const bool another = !m_fields[0]->text().isEmpty() && mediaId.compare(m_mediaId, Qt::CaseInsensitive) != 0;
    // Another medium takes the rate card's lines with it: ask first.
    if (another && !m_package && m_lines->lineCount() > 0
        && ui::question(this, windowTitle(), QStringLiteral("更换媒体将删除现有的价格明细,您确定要继续吗?"))
               != ui::Answer::Yes)
        return;
    m_mediaId = mediaId;
    m_fields[0]->setText(name);
    // The new kind keeps the current oldStyle flag.
    m_kind = mediaKindOf(m_db, mediaType, m_kind.oldStyle);
    // A package drops its vendor on every medium choice, even the first or the same one; a rate
    // card drops it only when the medium differs.
    if (another || m_package) {
        m_fields[1]->clear();
        m_vendorId = 0;
    }
    // Lengths are read before mediumChanged so the override can build length columns from them.
    readMediaLengths(m_db, m_mediaId, m_lengths);
    mediumChanged(another);
}

void PricedEditor::pickVendor()
{
    // A package may take its vendor before its medium.
    const bool anyVendor = m_package && m_mediaId.trimmed().isEmpty();
    // An empty medium list asks for any vendor; otherwise only vendors of the chosen medium are
    // offered.
    const SqlFragment query = core::MediaVendorLookupSQL(UserContext::fromSession(Session::current()), anyVendor ? QStringList() : QStringList{m_mediaId});
    const auto answer = dialogs::ShowAutoComplete(QStringLiteral("供应商查询"), query, QString(), 0, this);
    // A row needs an ID and a name; the ID is read as an integer.
    if (answer && !answer->isEmpty() && answer->first().size() >= 2)
        chooseVendor(answer->first().at(0).toInt(), answer->first().at(1));
    if (m_fields[1]->isEnabled())
        m_fields[1]->setFocus();
}

void PricedEditor::chooseVendor(int vendorId, const QString& name)
{
    // The override may refuse, e.g. when the user declines to lose slot lines; then nothing
    // changes.
    if (!vendorMayChange())
        return;
    m_vendorId = vendorId;
    m_fields[1]->setText(name);
    vendorChanged();
}

void PricedEditor::importSlots()
{
    // Slots belong to a medium and vendor, so both must be chosen and the vendor ID readable
    // before the picker opens.
    if (m_fields[0]->text().isEmpty()) {
        ui::critical(this, windowTitle(), QStringLiteral("媒体不能为空!"));
        m_fields[0]->setFocus();
        return;
    }
    if (m_fields[1]->text().isEmpty()) {
        ui::critical(this, windowTitle(), QStringLiteral("供应商不能为空!"));
        m_fields[1]->setFocus();
        return;
    }
    if (m_vendorId.isUnread()) {
        ui::critical(this, windowTitle(), unreadRefusal(QStringLiteral("供应商")));
        m_fields[1]->setFocus();
        return;
    }
    // The picker works in the start date's year; it opens only if it loaded, and chosen slots are
    // added only when it is accepted.
    SlotPicker picker(m_db, *m_lines, m_mediaId, *m_vendorId, m_start->date().year(), this);
    if (picker.loaded() && picker.exec() == QDialog::Accepted)
        insertSlotLines(*m_lines, picker.chosen(), m_package);
}

std::vector<PricedLine> PricedEditor::collectLines(bool skipEmpty) const
{
    std::vector<PricedLine> out;
    for (int r = 0; r < m_lines->lineCount(); ++r) {
        PricedLine l;
        // A column with a positive lengthId is a price: its amount goes into lengthPrices under
        // that ID, client side in first and media side in second. Other columns add only non-empty
        // values, keyed by column key.
        for (const LineColumn& c : m_lines->lineLayout().columns) {
            const QVariant v = m_lines->value(r, c.key);
            if (c.lengthId > 0) {
                auto& p = l.lengthPrices[c.lengthId];
                (c.side == PriceSide::Client ? p.first : p.second) = m_lines->amount(r, c.key);
            } else if (v.isValid() && !v.toString().isEmpty()) {
                l.cells.insert(c.key, v);
            }
        }
        // With skipEmpty, lines that collected nothing are dropped.
        if (!skipEmpty || !l.isEmpty())
            out.push_back(std::move(l));
    }
    return out;
}

void PricedEditor::fillLines(const std::vector<PricedLine>& lines, bool slotWhenSet)
{
    // The grid's loading guard and update block stay in force for the whole fill.
    PricedLineGrid::Loading loading(*m_lines);
    grid::Grid* g = m_lines->grid();
    grid::Grid::UpdateBlock bulk(g);
    m_lines->setLineCount(int(lines.size()));
    // Keys are found once per load, not once per cell.
    QHash<QString, int> columns;
    auto column = [&](const QString& key) {
        auto it = columns.constFind(key);
        if (it == columns.cend())
            it = columns.insert(key, g->columnByKey(key));
        return *it;
    };
    for (int r = 0; r < int(lines.size()); ++r) {
        const PricedLine& l = lines[size_t(r)];
        // Keys with no column (negative) and column 0 are skipped.
        for (auto it = l.cells.cbegin(); it != l.cells.cend(); ++it)
            if (const int c = column(it.key()); c > 0)
                g->setValue(r, c, it.value());
        for (const auto& [id, p] : l.lengthPrices) {
            // Only positive prices are written, so a zero price leaves its cell empty.
            if (p.first > Money())
                m_lines->putCell(r, lengthPriceKey(id, PriceSide::Client), numberText(p.first));
            if (p.second > Money())
                m_lines->putCell(r, lengthPriceKey(id, PriceSide::Media), numberText(p.second));
        }
        // Slot lines are marked only when the caller asks for it.
        if (slotWhenSet && l.isSlotLine())
            m_lines->markSlotLine(r, true);
    }
}

void PricedEditor::showIssue(const LineIssue& issue)
{
    ui::critical(this, windowTitle(), issue.message);
    // An issue on a line focuses its cell, falling back to column 1 when the key has no column;
    // otherwise the widget whose object name is the issue's field gets focus, if there is one.
    if (issue.line >= 0) {
        const int c = m_lines->grid()->columnByKey(issue.key);
        m_lines->grid()->setCurrentCell(issue.line, c > 0 ? c : 1);
        m_lines->grid()->setFocus();
        return;
    }
    if (QWidget* w = findChild<QWidget*>(issue.field))
        w->setFocus();
}

bool PricedEditor::finishSave(const Result<QString>& saved, QString& savedKey)
{
    // On failure the error is shown and savedKey is left untouched.
    if (!saved) {
        showError(saved.error());
        return false;
    }
    // On success the store's key becomes the displayed number and goes back to the caller.
    setNumber(*saved);
    savedKey = *saved;
    return true;
}

} // namespace k7::rates
