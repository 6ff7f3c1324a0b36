/*
 * Runs the "查看日志" dialog. A form of program, key, action, user and date filters feeds a read-only
 * grid, loaded through ListFeed from LogStore::query. Every filter edit sets m_changed, and "显示"
 * reloads only when it is set. Each load clears it. The program combo and m_programIds are
 * parallel lists: "所有", "系统登录"/Login, then the stored programs. The user field is read-only; a
 * user is set only through the picker and cleared with Delete or Backspace, and the filter uses
 * the picked ID, not the shown name.
 */
#include "messages/LogViewer.h"
#include "platform/widgets/DateEdit.h"

#include "dialogs/ListFeed.h"
#include "core/StoreCalls.h"
#include "messages/MessageHooks.h"
#include "platform/widgets/Widgets.h"
#include "platform/grid/Grid.h"
#include "platform/money/Money.h"
#include "platform/session/Session.h"

#include <QApplication>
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

namespace k7::messages {

LogViewer::LogViewer(QWidget* parent, const QString& programId, const QString& key)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewLog"));
    setWindowTitle(QStringLiteral("查看日志"));
    // The wait cursor covers the program read and the possible first load, and is restored at the
    // end of the constructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("查看日志"));
    auto label = [page](const QString& text, int i, QWidget* buddy) {
        auto* l = new QLabel(text, page);
        l->setObjectName(QStringLiteral("labCaption_%1").arg(i));
        l->setBuddy(buddy);
        return l;
    };
    m_program = new QComboBox(page);
    m_program->setObjectName(QStringLiteral("cboProgram"));
    m_key = new QLineEdit(page);
    m_key->setObjectName(QStringLiteral("txtField_0"));
    m_action = new QComboBox(page);
    m_action->setObjectName(QStringLiteral("cboActionName"));
    m_user = new QLineEdit(page);
    m_user->setObjectName(QStringLiteral("txtField_1"));
    m_user->setReadOnly(true);
    auto* help = new QPushButton(QStringLiteral("..."), page);
    help->setObjectName(QStringLiteral("cmdHelp"));
    help->setAccessibleName(QStringLiteral("操作人员查询"));
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 2; ++i) {
        m_dateOn[i] = new QCheckBox(page);
        m_dateOn[i]->setChecked(true);
        // The range starts one month back and ends today, with both bounds checked.
        m_date[i] = new k7::ui::DateEdit(i == 0 ? today.addMonths(-1) : today, page);
        m_date[i]->setObjectName(QStringLiteral("dtpDate_%1").arg(i));
        m_date[i]->setDisplayFormat(fmt::DateDisplay);
        m_date[i]->setCalendarPopup(true);
        m_dateOn[i]->setAccessibleName(i == 0 ? QStringLiteral("日期范围:") : QStringLiteral("--"));
        // Unchecking a bound disables its edit, and filter() then leaves that bound out.
        connect(m_dateOn[i], &QCheckBox::toggled, this, [this, i](bool on) {
            m_date[i]->setEnabled(on);
            m_changed = true;
        });
        connect(m_date[i], &QDateEdit::dateChanged, this, [this] { m_changed = true; });
    }
    auto* form = new QGridLayout;
    form->addWidget(label(QStringLiteral("模块名称:"), 0, m_program), 0, 0);
    form->addWidget(m_program, 0, 1);
    form->addWidget(label(QStringLiteral("关键字:"), 1, m_key), 0, 2);
    form->addWidget(m_key, 0, 3);
    form->addWidget(label(QStringLiteral("操作类型:"), 2, m_action), 0, 4);
    form->addWidget(m_action, 0, 5);
    form->addWidget(label(QStringLiteral("操作人员:"), 3, m_user), 1, 0);
    auto* userBox = new QHBoxLayout;
    userBox->addWidget(m_user);
    userBox->addWidget(help);
    form->addLayout(userBox, 1, 1);
    form->addWidget(label(QStringLiteral("日期范围:"), 4, m_date[0]), 1, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_dateOn[0]);
    dates->addWidget(m_date[0]);
    dates->addWidget(label(QStringLiteral("--"), 9, m_date[1]));
    dates->addWidget(m_dateOn[1]);
    dates->addWidget(m_date[1]);
    form->addLayout(dates, 1, 3, 1, 3);

    using grid::twips;
    m_grid = new grid::Grid(page);
    m_grid->setObjectName(QStringLiteral("vsgLog"));
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    m_grid->setColumns({{.key = "Lead", .headers = {""}, .width = twips(330)},
                        {.key = "Program_Name", .headers = {QStringLiteral("模块名称")}, .width = twips(1800), .alignment = left},
                        {.key = "Key", .headers = {QStringLiteral("关键字")}, .width = twips(1515), .alignment = left},
                        {.key = "User_ID", .headers = {QStringLiteral("操作人员")}, .width = twips(1620), .alignment = left},
                        {.key = "Action_Name", .headers = {QStringLiteral("操作类型")}, .width = twips(915), .alignment = left},
                        {.key = "Action_Time", .headers = {QStringLiteral("操作时间")}, .width = twips(1590), .alignment = left},
                        {.key = "Description", .headers = {QStringLiteral("描述")}, .width = twips(3000), .alignment = left}});
    m_grid->setEditable(false);
    m_feed = new dialogs::ListFeed(m_grid, this);
    // Action times are shown to the minute in the grid.
    m_feed->setConverter(QStringLiteral("Action_Time"), [](const QVariant& v) {
        return QVariant(fmt::dateTimeMinutes(v.toDateTime()));
    });
    auto* v = new QVBoxLayout(page);
    v->addLayout(form);
    v->addWidget(m_grid);

    m_ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("显示"));
    // Without a default button, Enter is left to the event filter, which moves focus instead of
    // clicking.
    m_ok->setAutoDefault(false);
    m_cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("关闭"));
    m_cancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(ui::buttonRow({m_ok, m_cancel}));
    resize(860, 520);

    m_action->addItems(LogStore::actions());
    if (!key.isEmpty())
        m_key->setText(key);
    m_program->addItems({QStringLiteral("所有"), QStringLiteral("系统登录")});
    // Must stay index-aligned with the combo items; filter() maps the combo index through this
    // list.
    m_programIds = {QStringLiteral("所有"), QStringLiteral("Login")};
    int selected = 0;
    const auto programs = core::Reported(this, [] { return core::SessionStore<LogStore>().programs(); });
    // A failed read has already been reported by Reported; the combo then offers only the two
    // fixed entries.
    for (const LogProgram& p : programs ? programs.value() : std::vector<LogProgram>{}) {
        if (p.id.compare(QLatin1String("Login"), Qt::CaseInsensitive) == 0)
            continue;  // offered as "系统登录" already
        m_programIds << p.id;
        m_program->addItem(p.name);
        // The requested program is matched case-insensitively; its index is its position in the
        // parallel list.
        if (!programId.isEmpty() && p.id.compare(programId, Qt::CaseInsensitive) == 0)
            selected = int(m_programIds.size()) - 1;
    }
    if (!programId.isEmpty() && programId.compare(QLatin1String("Login"), Qt::CaseInsensitive) == 0)
        selected = 1;
    m_program->setCurrentIndex(selected);

    connect(m_key, &QLineEdit::textChanged, this, [this] { m_changed = true; });
    connect(m_key, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Forces the key to upper case when the session asks for it, and keeps the cursor where it
        // was. textEdited fires only on user edits, so this setText does not call the lambda
        // again.
        if (Session::current().intKeyUseUpper == 1 && t != t.toUpper()) {
            const int pos = m_key->cursorPosition();
            m_key->setText(t.toUpper());
            m_key->setCursorPosition(pos);
        }
    });
    connect(m_user, &QLineEdit::textChanged, this, [this] { m_changed = true; });
    connect(m_program, &QComboBox::currentIndexChanged, this, [this] { m_changed = true; });
    connect(m_action, &QComboBox::currentIndexChanged, this, [this] { m_changed = true; });
    connect(help, &QPushButton::clicked, this, &LogViewer::pickUser);
    connect(m_ok, &QPushButton::clicked, this, &LogViewer::show_);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The filters catch Enter on these fields; the user field also takes F1 and Delete.
    m_user->installEventFilter(this);
    m_key->installEventFilter(this);
    m_program->installEventFilter(this);
    m_action->installEventFilter(this);

    // With both a program and a key given, the rows load at once; otherwise m_changed stays set so
    // the first "显示" loads.
    if (!key.isEmpty() && !programId.isEmpty())
        ListLogRows();
    else
        m_changed = true;
    QApplication::restoreOverrideCursor();
}

void LogViewer::setUser(const QString& id, const QString& name)
{
    // The ID is kept apart from the shown name; filter() sends the ID.
    m_userId = id;
    m_user->setText(name);
}

void LogViewer::pickUser()
{
    // Only the first chosen user is taken; an empty choice keeps the current one.
    const auto chosen = PickUsers(this, QStringLiteral("操作人员查询"), false, false);
    if (!chosen.empty())
        setUser(chosen.front().id, chosen.front().name);
    m_user->setFocus();
}

LogFilter LogViewer::filter() const
{
    LogFilter f;
    f.key = m_key->text();
    // Index 0 is "所有" and leaves the program and action unfiltered.
    if (m_program->currentIndex() > 0)
        f.programId = m_programIds.value(m_program->currentIndex());
    if (m_action->currentIndex() > 0)
        f.actionName = m_action->currentText();
    // An emptied user field drops the user filter even though m_userId keeps its last value.
    f.userId = m_user->text().isEmpty() ? QString() : m_userId;
    if (m_dateOn[0]->isChecked())
        f.from = m_date[0]->date();
    if (m_dateOn[1]->isChecked())
        f.to = m_date[1]->date();
    return f;
}

void LogViewer::ListLogRows()
{
    // A failed read keeps the rows shown.
    m_feed->load(LogStore::query(filter()), this);
    // Cleared after the load, so pressing "显示" again does nothing until a filter changes.
    m_changed = false;
}

void LogViewer::show_()
{
    if (!m_changed)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListLogRows();
    QApplication::restoreOverrideCursor();
}

// Enter or Return on a filtered field moves to the next field. On the read-only user field, F1
// opens the picker, and Delete or Backspace clear the whole user at once.
bool LogViewer::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (o == m_user) {
            if (k->key() == Qt::Key_F1) {
                pickUser();
                return true;
            }
            if (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace) {
                setUser(QString(), QString());
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void ShowLogViewer(QWidget* parent, const QString& programId, const QString& key)
{
    // Modal; the viewer is destroyed when exec returns.
    LogViewer viewer(parent, programId, key);
    viewer.exec();
}

} // namespace k7::messages
