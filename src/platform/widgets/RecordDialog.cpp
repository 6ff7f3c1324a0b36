/*
 * Implements a modal dialog that edits one record. Tracked fields report edits through
 * fieldChanged, which sets the changed flag unless a Loading guard is active. The dialog's event
 * filter gives those same fields the focus colour, select-on-focus and Enter-as-Tab. OK runs
 * commitSave, which calls the subclass's saveRecord and records the saved key in m_result. reject
 * and closeEvent go through mayClose, while OK goes through closeWithoutAsking, and m_closing
 * keeps a close that is already decided from being questioned again. On its first non-spontaneous
 * show the dialog widens itself to fit its visible tables, capped by the screen.
 */
#include "platform/widgets/RecordDialog.h"

#include "platform/widgets/TextLimit.h"

#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QWindow>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QValidator>

namespace k7::ui {

namespace {

// When focused, a copy of the widget's palette gets the shared focus colour as its Base role. When
// unfocused, an empty QPalette is set so the widget inherits its palette again.
void paintBase(QWidget* w, bool focused)
{
    if (focused) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, FieldBehaviour::focusColor());
        w->setPalette(p);
    } else {
        w->setPalette(QPalette());
    }
}

// A table the dialog's size is made for: one shown with the dialog, or on
// one of its pages (a tab's, a stack's) when that page is chosen, and not a
// grid's overlay of its frozen columns, which lies over the grid's table.
bool sizesDialog(const QTableView* table, const QWidget* dialog)
{
    // A table whose parent is an item view lies inside another view, so it does not drive the
    // dialog's width.
    if (qobject_cast<const QAbstractItemView*>(table->parentWidget()))
        return false;
    // Walks up to the dialog. A hidden ancestor excludes the table unless that ancestor is a
    // QStackedWidget page, since pages that are not current are hidden but may be chosen later.
    for (const QWidget* w = table; w && w != dialog; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    return true;
}

// The width that shows every visible column of `table` whole.
int widthOfColumns(const QTableView* table)
{
    const QHeaderView* rows = table->verticalHeader();
    // Room for the vertical scroll bar is kept unless the bar is turned off, because a bar that
    // appears would cover the last column.
    const int bar = table->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
        ? 0
        : table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    // Example: a frame of 1, a row header 30 wide, columns of 400 and a 16-pixel bar give 2 + 30 +
    // 400 + 16 = 448.
    return 2 * table->frameWidth() + (rows->isHidden() ? 0 : rows->sizeHint().width())
        + table->horizontalHeader()->length() + bar;
}

// Layouts between `w` and `top` weigh a changed size again.
void relayout(QWidget* w, QWidget* top)
{
    // The loop sets w to null right after handling `top`, so layouts above the dialog are left
    // alone. Invalidating drops cached hints, so the next sizeHint() sees the new minimum.
    for (; w; w = w == top ? nullptr : w->parentWidget()) {
        if (QLayout* l = w->layout())
            l->invalidate();
        w->updateGeometry();
    }
}

} // namespace

RecordDialog::RecordDialog(QWidget* parent) : QDialog(parent) {}

RecordDialog::RecordDialog(RecordRequest request, QWidget* parent) : QDialog(parent), m_request(std::move(request)) {}

RecordDialog::~RecordDialog()
{
    // QDialog's destructor still deletes the fields, and a field that loses
    // the focus then may still change (an amount box formats itself): no
    // signal of theirs may reach this part once it is gone.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

std::function<void(QWidget*)>& RecordDialog::connectionLostHandler()
{
    // One handler is shared by every dialog. It stays empty until the program assigns it, and
    // showError calls it only when it is set.
    static std::function<void(QWidget*)> handler;
    return handler;
}

RecordResult RecordDialog::run()
{
    // The exec() result code is not used; what the caller gets is m_result, which markSaved fills.
    exec();
    return m_result;
}

bool RecordDialog::saveRecord(QString&)
{
    // By default nothing is written, so commitSave fails for a dialog that does not override this.
    return false;
}

QHBoxLayout* RecordDialog::recordButtons()
{
    // The widgets are parented to the dialog, but the returned row has no parent until the caller
    // adds it to a layout.
    m_continuous = new QCheckBox(QStringLiteral("连续新增"), this);
    m_continuous->setObjectName(QStringLiteral("chkNew"));
    m_ok = namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    m_cancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    // Enter moves between fields; only a click or Space presses OK.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &RecordDialog::ok);
    connect(m_cancel, &QPushButton::clicked, this, &RecordDialog::reject);
    // Continuous entry applies only to new records.
    if (!m_request.isNew())
        m_continuous->hide();
    if (isReadOnly()) {
        m_ok->hide();
        m_cancel->setText(QStringLiteral("关闭"));
    }
    auto* row = new QHBoxLayout;
    row->addWidget(m_continuous);
    row->addStretch();
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    return row;
}

void RecordDialog::track(std::initializer_list<QWidget*> fields)
{
    for (QWidget* w : fields)
        watch(w);
}

void RecordDialog::watch(QWidget* w)
{
    // Branches that match a known field type fall through to install the event filter at the end.
    // Grids and composite fields return early, so they keep their own keys and colours.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textChanged, this, &RecordDialog::fieldChanged);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        connect(t, &QPlainTextEdit::textChanged, this, &RecordDialog::fieldChanged);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        connect(c, &QComboBox::currentIndexChanged, this, &RecordDialog::fieldChanged);
        // Typed into an editable list: as much a change as a choice.
        connect(c, &QComboBox::editTextChanged, this, &RecordDialog::fieldChanged);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        connect(b, &QAbstractButton::toggled, this, &RecordDialog::fieldChanged);
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        connect(d, &QDateTimeEdit::dateTimeChanged, this, &RecordDialog::fieldChanged);
    } else if (auto* n = qobject_cast<QSpinBox*>(w)) {
        connect(n, &QSpinBox::valueChanged, this, &RecordDialog::fieldChanged);
    } else if (auto* x = qobject_cast<QDoubleSpinBox*>(w)) {
        connect(x, &QDoubleSpinBox::valueChanged, this, &RecordDialog::fieldChanged);
    } else if (const int edited = w->metaObject()->indexOfSignal("cellChanged(int,int)"); edited >= 0) {
        // A grid (a library above this one): the cells the user edits.
        const int slot = metaObject()->indexOfMethod("fieldChanged()");
        // Connected by index because the grid's class is not known here. fieldChanged takes no
        // arguments, so the row and column are not passed on.
        QMetaObject::connect(w, edited, this, slot);
        return;
    } else {
        // A field made of fields (an optional date: its check box and its
        // date): each part counts.
        const auto parts = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Only direct children are searched. Each part that is a field is watched in turn, so it
        // also gets the event filter.
        bool any = false;
        for (QWidget* part : parts)
            if (isField(part)) {
                watch(part);
                any = true;
            }
        if (!any)
            qWarning("RecordDialog::track: %s holds no field a change of which is seen",
                     qPrintable(w->metaObject()->className()));
        return;
    }
    // The filter supplies the focus colour, select-all and Enter-as-Tab handled in eventFilter.
    w->installEventFilter(this);
}

bool RecordDialog::isField(const QWidget* w)
{
    // Mirrors the branches of watch; QAbstractSpinBox covers both the date boxes and the number
    // boxes.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || w->metaObject()->indexOfSignal("cellChanged(int,int)") >= 0;
}

void RecordDialog::typeCapitals(QLineEdit* box)
{
    ui::typeCapitals(box);
}

void RecordDialog::fieldChanged()
{
    // Fills made under a Loading guard keep m_loading above zero, so they do not count as edits.
    if (!isLoading())
        m_changed = true;
}

void RecordDialog::markSaved(const QString& key)
{
    // The result keeps changed set even if the dialog later closes without another save. Each save
    // overwrites the key, so the last save's key is the one kept.
    m_result.changed = true;
    m_result.savedKey = key;
}

void RecordDialog::showError(const StoreError& error)
{
    critical(this, windowTitle(), error.text);
    // The focus moves only for a refusal that names a field. It goes to the first widget, in
    // findChildren order, whose column property or object name matches that field.
    if (error.kind == StoreError::Kind::Refused && !error.field.isEmpty()) {
        const auto children = findChildren<QWidget*>();
        for (QWidget* w : children) {
            if (w->property("column").toString() == error.field || w->objectName() == error.field) {
                w->setFocus();
                break;
            }
        }
    }
    // Runs after the message box closes, with the dialog as parent.
    if (error.connectionLost && connectionLostHandler())
        connectionLostHandler()(this);
}

bool RecordDialog::commitSave()
{
    if (isReadOnly())
        return false;
    QString key;
    if (!saveRecord(key))
        return false;
    markSaved(key);
    // The flag is cleared only after a successful save, so a failed save leaves the dialog still
    // asking on close.
    m_changed = false;
    information(this, windowTitle(), QStringLiteral("修改保存成功!"));
    return true;
}

void RecordDialog::ok()
{
    if (isReadOnly()) {
        closeWithoutAsking(QDialog::Rejected);
        return;
    }
    if (m_changed) {
        if (!commitSave())
            return;
        // The fields are cleared inside a Loading guard so the clearing does not set the changed
        // flag. The guard ends before the flag is reset; then the focus returns to the first field
        // and the dialog stays open.
        if (m_continuous && m_continuous->isChecked() && m_request.isNew()) {
            {
                Loading guard(*this);
                clearForNext();
            }
            m_changed = false;
            if (QWidget* f = firstField())
                f->setFocus();
            return;
        }
        closeWithoutAsking(QDialog::Accepted);
    } else if (m_request.isNew()) {
        information(this, windowTitle(), QStringLiteral("请输入相关的数据!"));
        if (QWidget* f = firstField())
            f->setFocus();
    } else {
        // An unchanged existing record closes as accepted without saving.
        closeWithoutAsking(QDialog::Accepted);
    }
}

bool RecordDialog::mayClose()
{
    // Yes closes only if saveChanges succeeds. Cancel, or any other answer, keeps the dialog open.
    if (m_closing || !hasUnsavedChanges())
        return true;
    switch (question(this, questionTitle(), QStringLiteral("数据已被修改,是否保存其修改的内容?"), Buttons::YesNoCancel,
                     Answer::Yes)) {
    case Answer::Yes: return saveChanges();
    case Answer::No: return true;
    default: return false;
    }
}

void RecordDialog::reject()
{
    if (!mayClose())
        return;
    // Set before QDialog::reject so that the close which follows is not questioned again.
    m_closing = true;
    QDialog::reject();
}

void RecordDialog::closeWithoutAsking(int result)
{
    m_closing = true;
    done(result);
}

void RecordDialog::closeEvent(QCloseEvent* event)
{
    if (mayClose()) {
        m_closing = true;
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

// A non-spontaneous show comes from show() or exec() rather than from the window system
// re-exposing the window. isWindow skips a dialog embedded as a child, and m_fitted limits the
// fitting to a single run.
void RecordDialog::showEvent(QShowEvent* event)
{
    // Before the dialog places itself: it centres what it will be.
    if (!event->spontaneous() && !m_fitted && isWindow()) {
        m_fitted = true;
        fitTables();
    }
    QDialog::showEvent(event);
}

void RecordDialog::fitTables()
{
    std::vector<QTableView*> tables;
    for (QTableView* table : findChildren<QTableView*>())
        if (sizesDialog(table, this))
            tables.push_back(table);
    // Each table held to the width of its columns, the dialog's layout says
    // how wide the dialog must be; then the tables are free again.
    std::vector<std::pair<QTableView*, int>> held;
    for (QTableView* table : tables) {
        const int need = widthOfColumns(table);
        // A table whose minimum already covers its columns needs no hold.
        if (need <= table->minimumWidth())
            continue;
        // The old minimum is kept so that it can be restored afterwards.
        held.emplace_back(table, table->minimumWidth());
        table->setMinimumWidth(need);
        relayout(table, this);
    }
    if (!held.empty()) {
        // sizeHint now reflects every held table at once.
        int wanted = sizeHint().width();
        for (const auto& [table, least] : held) {
            // Minimums are restored so the user can still shrink the dialog; the width already
            // computed is kept.
            table->setMinimumWidth(least);
            relayout(table, this);
        }
        if (const QScreen* s = screen()) {
            // Example: a hint of 900 on a screen 1280 wide with 8-pixel frame sides gives min(900,
            // 1264) = 900.
            const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
            wanted = std::min(wanted, s->availableGeometry().width() - frame.left() - frame.right());
        }
        // The dialog is only ever widened; a dialog that is already wider keeps its width.
        if (wanted > width())
            resize(wanted, height());
    }
    // A current cell set while a table was small scrolled it away from its
    // first columns (a group's rights: to the ticks, past the programs' names).
    for (QTableView* table : tables)
        table->horizontalScrollBar()->setValue(0);
}

bool RecordDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    auto* line = qobject_cast<QLineEdit*>(watched);
    auto* text = qobject_cast<QPlainTextEdit*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (line) {
            paintBase(line, true);
            // Selection is deferred to the next event-loop turn so that the mouse press which gave
            // the focus, handled after FocusIn, does not undo it.
            QTimer::singleShot(0, line, [line] { line->selectAll(); });
        } else if (text) {
            paintBase(text, true);
            QTimer::singleShot(0, text, [text] { text->selectAll(); });
        }
        break;
    case QEvent::FocusOut:
        if (line) {
            paintBase(line, false);
            line->deselect();
        } else if (text) {
            paintBase(text, false);
            // QPlainTextEdit has no deselect(), so the selection is cleared on a copy of the
            // cursor, which is then set back.
            QTextCursor c = text->textCursor();
            c.clearSelection();
            text->setTextCursor(c);
        }
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Plain Return or Enter moves the focus on from any filtered field except a multi-line
        // box, which keeps Enter for new lines. Keys with a modifier pass through. Returning true
        // consumes the key.
        if (w && !text && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            && ke->modifiers() == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace k7::ui
