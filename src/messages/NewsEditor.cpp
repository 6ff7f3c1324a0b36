/*
 * Provides two views of one news item: NewsEditor, a record dialog that creates, edits or only
 * shows an item, and NewsReader, a child window that shows an item's body and records the user's
 * read mark. The editor's constructor builds the form, then either loads the requested item or
 * seeds the dates for a new one. Edits set m_changed, which ok() reads directly and the base
 * dialog reads through hasUnsavedChanges and saveChanges. Saving runs CheckNewsInput before
 * NewsStore's save, so refused input is never written.
 */
#include "messages/NewsEditor.h"
#include "platform/widgets/DateEdit.h"

#include "core/DbHelpers.h"
#include "core/StoreCalls.h"
#include "messages/MessageHooks.h"
#include "messages/data/NewsStore.h"
#include "platform/widgets/Widgets.h"
#include "platform/money/Money.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/TextLimit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::messages {

namespace {
// Background of the title and body while they hold focus; on focus out they go back to white.
const QColor kFocusBlue(192, 192, 255);

void paintBase(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// Parses the stored yyyyMMdd form; a blank or malformed string yields an invalid QDate, so callers
// test isValid before using the result.
QDate fromYmd(const QString& s)
{
    return QDate::fromString(s, QStringLiteral("yyyyMMdd"));
}
} // namespace

NewsEditor::NewsEditor(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent)
{
    setObjectName(QStringLiteral("frmNews"));
    setWindowTitle(QStringLiteral("新闻公告发布"));
    // The wait cursor covers the build and, for an existing item, its load; it is restored only at
    // the end of the constructor, so no path may return between the two.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("txtField_0"));
    m_title->setProperty("column", QStringLiteral("Title"));
    ui::limitTyping(m_title, 50);
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("txtInfo"));
    for (int i = 0; i < 2; ++i) {
        m_date[i] = new k7::ui::DateEdit(this);
        m_date[i]->setObjectName(QStringLiteral("dtpDate_%1").arg(i));
        m_date[i]->setDisplayFormat(fmt::DateDisplay);
        m_date[i]->setCalendarPopup(true);
        // The date edits get the filter only for Enter-to-next-field; eventFilter tints just the
        // title and body.
        m_date[i]->installEventFilter(this);
    }
    auto label = [this](const QString& text, int i, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("labCaption_%1").arg(i));
        l->setBuddy(buddy);
        return l;
    };
    auto* form = new QGridLayout;
    form->addWidget(label(QStringLiteral("标题:*"), 0, m_title), 0, 0);
    form->addWidget(m_title, 0, 1);
    form->addWidget(label(QStringLiteral("内容:*"), 1, m_body), 1, 0, Qt::AlignTop);
    form->addWidget(m_body, 1, 1);
    form->addWidget(label(QStringLiteral("有效日期:*"), 2, m_date[0]), 2, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_date[0]);
    // The dash label gets index 9, apart from the 0 to 2 of the field captions, so the object
    // names stay distinct.
    dates->addWidget(label(QStringLiteral("-"), 9, m_date[1]));
    dates->addWidget(m_date[1]);
    dates->addStretch();
    form->addLayout(dates, 2, 1);
    m_ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    m_cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    // Neither button becomes the default when it has focus; Enter in the fields is handled by
    // eventFilter as a move to the next field.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::buttonRow({m_ok, m_cancel}));
    resize(520, 380);
    m_title->installEventFilter(this);
    m_body->installEventFilter(this);

    const Session& s = Session::current();
    m_existing = !request.isNew();
    if (m_existing) {
        m_id = request.key.toLongLong();
        // Read-only mode hides OK and relabels Cancel as the way out; m_readOnly also makes
        // hasUnsavedChanges false, so closing never offers to save.
        if (request.isReadOnly()) {
            m_readOnly = true;
            m_cancel->setText(QStringLiteral("关闭"));
            m_ok->hide();
        }
        LoadNews();
    } else {
        // A new item runs from the session's today, or the machine's date when that is not a valid
        // yyyyMMdd string, to one month later.
        const QDate today = fromYmd(s.strToday).isValid() ? fromYmd(s.strToday) : QDate::currentDate();
        m_date[0]->setDate(today);
        m_date[1]->setDate(today.addMonths(1));
    }
    connect(m_title, &QLineEdit::textChanged, this, [this] { m_changed = true; });
    connect(m_body, &QPlainTextEdit::textChanged, this, [this] { m_changed = true; });
    for (QDateEdit* d : m_date)
        connect(d, &QDateEdit::dateChanged, this, [this] { m_changed = true; });
    connect(m_ok, &QPushButton::clicked, this, &NewsEditor::ok);
    connect(m_cancel, &QPushButton::clicked, this, &NewsEditor::reject);
    // The dialog starts unchanged; the change connections are made after loading, so filling the
    // fields did not set the flag either.
    m_changed = false;
    QApplication::restoreOverrideCursor();
}

void NewsEditor::LoadNews()
{
    // A read that fails or finds no item leaves the form blank and tells the user the data is
    // gone; m_id and m_existing stay set, so a later save still targets that id.
    const auto read = core::Reported(this, [this] { return core::SessionStore<NewsStore>().load(m_id); });
    if (!read) {
        ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
        return;
    }
    const NewsItem& item = read.value();
    m_title->setText(item.title);
    // A stored date that does not parse leaves the edit's current date in place.
    if (fromYmd(item.startDate).isValid())
        m_date[0]->setDate(fromYmd(item.startDate));
    if (fromYmd(item.endDate).isValid())
        m_date[1]->setDate(fromYmd(item.endDate));
    m_body->setPlainText(item.body);
    // Each successful load writes a browse entry to the activity log under the item's title.
    core::WriteLog(QStringLiteral("News"), item.title, QStringLiteral("浏览"),
                   QStringLiteral("新闻标题[") + item.title + QStringLiteral("]"), this);
}

bool NewsEditor::CheckNewsInput()
{
    const auto c = NewsStore::check(m_title->text(), m_body->toPlainText(), m_date[0]->date(), m_date[1]->date());
    if (c == NewsStore::Check::Ok)
        return true;
    ui::critical(this, windowTitle(), NewsStore::checkText(c));
    // Focus goes to the field the check refused: the title, the body, or, for a start after the
    // end, the start date.
    QWidget* focus = c == NewsStore::Check::TitleBlank ? static_cast<QWidget*>(m_title)
                   : c == NewsStore::Check::BodyBlank  ? static_cast<QWidget*>(m_body)
                                                       : static_cast<QWidget*>(m_date[0]);
    focus->setFocus();
    return false;
}

bool NewsEditor::SaveNews()
{
    if (!CheckNewsInput())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An existing item is saved under its id; id 0 makes the store insert a new one.
    const Status saved = core::SessionStore<NewsStore>().save(m_existing ? m_id : 0, m_title->text(),
                                                              m_body->toPlainText(), m_date[0]->date(),
                                                              m_date[1]->date());
    // The cursor is restored before any message box, so no box shows under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!saved) {
        // A deleted item is told under the window's caption, as a failure is.
        core::ReportWriteError(this, windowTitle(), saved.error());
        return false;
    }
    // A new item passes an empty key, since its id is assigned inside the store and not returned
    // here.
    markSaved(m_existing ? QString::number(m_id) : QString());
    // Clearing the flag lets the dialog close without the unsaved-changes prompt.
    m_changed = false;
    ui::information(this, windowTitle(), QStringLiteral("修改保存成功!"));
    return true;
}

void NewsEditor::ok()
{
    // Typing anything sets m_changed, so OK validates and saves, and a refused check or failed
    // save keeps the dialog open. Unchanged, an existing item just closes, while a new one is
    // refused and focus returns to the title.
    if (m_changed) {
        if (SaveNews())
            closeWithoutAsking(QDialog::Accepted);
    } else if (!m_existing) {
        ui::information(this, windowTitle(), QStringLiteral("请输入相关的数据!"));
        m_title->setFocus();
    } else {
        closeWithoutAsking(QDialog::Accepted);
    }
}

bool NewsEditor::eventFilter(QObject* o, QEvent* e)
{
    // Enter or Return in any filtered widget except the body moves focus on and is consumed; in
    // the body it still inserts a line break.
    if (e->type() == QEvent::KeyPress && o != m_body) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    if ((o == m_title || o == m_body) && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        const bool in = e->type() == QEvent::FocusIn;
        paintBase(static_cast<QWidget*>(o), in ? kFocusBlue : QColor(Qt::white));
        // The select-all is queued so it runs after this focus event has been processed, leaving
        // the whole title selected on entry.
        if (in && o == m_title)
            QMetaObject::invokeMethod(m_title, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    // Other events, and the focus events after tinting, go on to the default handling.
    return QDialog::eventFilter(o, e);
}

NewsReader::NewsReader(QWidget* parent)
    : core::ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmReadNews"));
    setWindowTitle(QStringLiteral("新闻公告"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtInfo"));
    m_text->setAccessibleName(QStringLiteral("新闻公告"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(560, 400);
}

void NewsReader::LoadNewsItem(qint64 id)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Clearing first means a failed load leaves the window empty instead of showing the previous
    // item.
    m_text->clear();
    const auto item = core::Reported(this, [&] { return core::SessionStore<NewsStore>().load(id); });
    // A failed read is reported, then told as gone; a vanished item shows nothing.
    if (!item && item.error().kind == StoreError::Kind::Database) {
        QApplication::restoreOverrideCursor();
        ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
        return;
    }
    // Only a loaded item is shown and marked read; any failure other than a database error falls
    // through with the window left empty.
    if (item) {
        m_text->setPlainText(item->body);
        core::SessionStore<NewsStore>().markRead(id);  // a failed receipt leaves the item unread; no message
    }
    QApplication::restoreOverrideCursor();
}

} // namespace k7::messages
