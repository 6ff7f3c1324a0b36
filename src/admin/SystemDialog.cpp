/*
 * Edits the system settings row in a fixed-size two-tab dialog. The constructor builds every
 * control, then loads the row through a SystemStore with the loading flag raised, so filling the
 * boxes marks nothing as changed, and then narrows editing by the rights string. Each user change
 * sets a changed flag, and 确定 closes at once when nothing changed. Otherwise values() turns the
 * controls back into a SystemValues based on the loaded one, which is checked column by column,
 * then checked for mail problems, and written. Read-only states hide 确定 and rename 取消 to 关闭.
 */
#include "admin/SystemDialog.h"

#include "core/AmountBox.h"
#include "core/StoreCalls.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::admin {

namespace {

// Days as their box shows them; the mark's text for days that cannot be read.
QString shownDays(const Held<int>& days)
{
    // Unread days show the mark's text, so values() can recognise a box that was not touched.
    return days.isHeld() ? QString::number(*days) : Money::unreadText();
}

// The boxes' entry limits where they take fewer characters than their columns.
constexpr int kCaptionLimit = 15;

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    return b;
}

// A pair of options in a borderless row, with its label naming the group.
QWidget* optionRow(QWidget* parent, const QString& label, QRadioButton* a, QRadioButton* b)
{
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, row);
    l->addWidget(caption);
    a->setParent(row);
    b->setParent(row);
    l->addWidget(a);
    l->addWidget(b);
    l->addStretch();
    // The button group makes the two options exclusive only with each other, so the two rows that
    // share one frame each keep their own choice.
    auto* group = new QButtonGroup(row);
    group->addButton(a);
    group->addButton(b);
    return row;
}

} // namespace

SystemDialog::SystemDialog(const QString& rights, QWidget* parent)
    : ui::RecordDialog(parent)
{
    ui::BusyCursor busy;
    setObjectName(QStringLiteral("frmSystem"));
    setWindowTitle(QStringLiteral("系统设定"));
    build();
    load();
    // Editing needs '1' as the first character of the rights. Without it only the frames are
    // disabled, and the tabs can still be switched. A failed load has already cleared m_editable
    // and made everything read-only, so this step is skipped then.
    if (m_editable && rights.left(1) != QLatin1String("1"))
        setReadOnly(false);
    m_tabs->setCurrentIndex(0);
}

void SystemDialog::build()
{
    // A box takes what its column holds, or `limit` characters where it takes fewer.
    auto edit = [this](QWidget* page, int index, const QString& caption, const char* column, int limit,
                       QGridLayout* grid, int row, int col) {
        auto* label = new QLabel(caption, page);
        QLineEdit* e = ui::labelledEdit(page, QStringLiteral("txtField_%1").arg(index), label);
        e->setProperty("column", QString::fromLatin1(column));
        // The column limit always applies, and a positive limit cuts typing further, as for the
        // six captions at 15.
        ui::limitToColumn(e, systemTable().column(QString::fromLatin1(column))->type);
        if (limit > 0)
            ui::limitTyping(e, limit);
        grid->addWidget(label, row, col);
        grid->addWidget(e, row, col + 1);
        // The indexes used are 0..9, 14 and 15, and showValues and values() address the boxes by
        // these numbers.
        m_fields[size_t(index)] = e;
        // Text set while m_loading is raised, as by load(), does not count as a change.
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_loading)
                m_changed = true;
        });
        return e;
    };

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    auto* general = new QWidget(m_tabs);
    auto* advanced = new QWidget(m_tabs);
    m_tabs->addTab(general, QStringLiteral("常规"));
    m_tabs->addTab(advanced, QStringLiteral("高级"));

    // 常规
    auto* generalLayout = new QVBoxLayout(general);
    m_frames[0] = new QGroupBox(QStringLiteral("系统显示选项"), general);
    m_display = {option(general, QStringLiteral("optDisplay_0"), QStringLiteral("按刷新按钮或选择过滤条件后显示")),
                 option(general, QStringLiteral("optDisplay_1"), QStringLiteral("窗口载入时立即显示"))};
    m_upper = {option(general, QStringLiteral("optUpper_0"), QStringLiteral("关键字自动转换大写")),
               option(general, QStringLiteral("optUpper_1"), QStringLiteral("关键字不转换大写"))};
    {
        auto* l = new QVBoxLayout(m_frames[0]);
        QWidget* display = optionRow(m_frames[0], QStringLiteral("查询窗口数据显示:"), m_display[0], m_display[1]);
        display->setObjectName(QStringLiteral("fraDisplay"));
        QWidget* upper = optionRow(m_frames[0], QStringLiteral("关键字大小写设定:"), m_upper[0], m_upper[1]);
        upper->setObjectName(QStringLiteral("fraUpper"));
        l->addWidget(display);
        l->addWidget(upper);
    }
    m_frames[1] = new QGroupBox(QStringLiteral("客户自定义项目设置"), general);
    {
        auto* g = new QGridLayout(m_frames[1]);
        const QString captions[6] = {
            QStringLiteral("客户\"自定义项目1\"显示为:"), QStringLiteral("客户\"自定义项目2\"显示为:"),
            QStringLiteral("客户\"自定义项目3\"显示为:"), QStringLiteral("客户\"自定义项目4\"显示为:"),
            QStringLiteral("联系人\"自定义1\"显示为:"),    QStringLiteral("联系人\"自定义2\"显示为:")};
        const char* columns[6] = {"P1", "P2", "P3", "P4", "P5", "P6"};
        for (int i = 0; i < 6; ++i)
            edit(m_frames[1], i, captions[i], columns[i], kCaptionLimit, g, i / 2, (i % 2) * 2);
    }
    m_frames[2] = new QGroupBox(QStringLiteral("在线消息检查设置"), general);
    m_message = {option(general, QStringLiteral("optCheckMessage_0"), QStringLiteral("不自动检查新的消息")),
                 option(general, QStringLiteral("optCheckMessage_1"), QStringLiteral("自动检查 间隔时间(分钟)"))};
    {
        auto* l = new QHBoxLayout(m_frames[2]);
        l->addWidget(new QLabel(QStringLiteral("在线消息检查:"), m_frames[2]));
        auto* group = new QButtonGroup(m_frames[2]);
        for (QRadioButton* b : m_message) {
            b->setParent(m_frames[2]);
            group->addButton(b);
            l->addWidget(b);
        }
        m_minute = new QComboBox(m_frames[2]);
        m_minute->setObjectName(QStringLiteral("cboMinute"));
        m_minute->setAccessibleName(QStringLiteral("间隔时间(分钟)"));
        // The blank first item keeps the index equal to the minutes: item n holds n for 1..30, and
        // index 0 means no interval.
        m_minute->addItem(QString());
        for (int i = 1; i <= 30; ++i)
            m_minute->addItem(QString::number(i));
        l->addWidget(m_minute);
        l->addStretch();
    }
    m_frames[3] = new QGroupBox(QStringLiteral("播出提醒设置"), general);
    {
        auto* g = new QGridLayout(m_frames[3]);
        // Days are read whole at the save (reminderDays()): never cut to fewer.
        for (QLineEdit* days : {edit(m_frames[3], 15, QStringLiteral("首播提醒天数:"), "Start_Date", 0, g, 0, 0),
                                edit(m_frames[3], 14, QStringLiteral("截播提醒天数:"), "End_Date", 0, g, 0, 2)}) {
            core::makeDigitBox(days);
            ui::markNumberBox(days);
        }
    }
    for (int i = 0; i < 4; ++i)
        generalLayout->addWidget(m_frames[size_t(i)]);

    // 高级
    auto* advancedLayout = new QVBoxLayout(advanced);
    m_frames[4] = new QGroupBox(QStringLiteral("系统邮件设置"), advanced);
    {
        auto* g = new QGridLayout(m_frames[4]);
        edit(m_frames[4], 8, QStringLiteral("邮件地址:"), "Mail_Address", 0, g, 0, 0);
        edit(m_frames[4], 9, QStringLiteral("服务器名:"), "Mail_SMTP", 0, g, 0, 2);
        m_mailCheck = new QCheckBox(QStringLiteral("SMTP服务器需验证"), m_frames[4]);
        m_mailCheck->setObjectName(QStringLiteral("chkMailCheck"));
        m_mailCheck->setAccessibleName(m_mailCheck->text());
        g->addWidget(m_mailCheck, 1, 0, 1, 4);
        edit(m_frames[4], 6, QStringLiteral("验证帐号:"), "Mail_User", 0, g, 2, 0);
        // The password box masks its text, and showValues clears it after each load.
        edit(m_frames[4], 7, QStringLiteral("验证密码:"), "Mail_Password", 0, g, 2, 2)->setEchoMode(QLineEdit::Password);
    }
    advancedLayout->addWidget(m_frames[4]);
    advancedLayout->addStretch();

    for (size_t i = 0; i < m_frames.size(); ++i)
        m_frames[i]->setObjectName(QStringLiteral("fraOption_%1").arg(i));

    m_ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    m_cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    // No button answers Enter; Esc presses 取消 through reject().
    for (QPushButton* b : {m_ok, m_cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(ui::buttonRow({m_ok, m_cancel}));
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QRadioButton* b : {m_display[0], m_display[1], m_upper[0], m_upper[1], m_message[0], m_message[1]})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !m_loading)
                m_changed = true;
            m_minute->setEnabled(m_message[1]->isChecked() && m_editable);
        });
    connect(m_minute, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            m_changed = true;
    });
    connect(m_mailCheck, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            m_changed = true;
        updateMailAuthBoxes();
    });
    // If nothing changed, the dialog closes straight away; a failed save leaves it open with its
    // message shown.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!m_changed || save())
            closeWithoutAsking(QDialog::Accepted);
    });
    connect(m_cancel, &QPushButton::clicked, this, &SystemDialog::reject);
    ui::FieldBehaviour::install(this);
}

void SystemDialog::load()
{
    // The flag stays raised for the whole load and is lowered on every exit, so filling the
    // controls leaves m_changed as it was.
    m_loading = true;
    Session& s = Session::current();
    SystemStore store(s.db(), UserContext::fromSession(s));
    DbError error;
    const SystemStore::Loaded result = store.load(m_loaded, &error);
    if (result == SystemStore::Loaded::Failed) {
        ui::critical(this, QStringLiteral("错误"), error.text);
        // A failed read disables the whole tab widget and clears m_editable before the repair
        // message, so save() cannot write over the missing settings.
        setReadOnly(true);
        ui::critical(this, windowTitle(), QStringLiteral("系统设置丢失,请先退出系统,然后重新启动,尝试重新修复!"));
        m_loading = false;
        return;
    }
    if (result == SystemStore::Loaded::Empty) {
        showNoRow();
    } else {
        showValues(m_loaded);
        // The view is logged only when a row was shown, and a logging failure is reported while
        // the loaded values stay.
        if (!store.logView(&error))
            ui::critical(this, QStringLiteral("写入日志文件错误"), error.text);
    }
    m_loading = false;
}

void SystemDialog::showNoRow()
{
    // Without a row nothing is chosen but "关键字不转换大写"; a save then
    // writes 0 for the options left open and polling on with no interval,
    // which the next sign-in reads as polling off.
    m_upper[1]->setChecked(true);
    m_minute->setCurrentIndex(0);
    m_minute->setEnabled(false);
    updateMailAuthBoxes();
}

void SystemDialog::showValues(const SystemValues& v)
{
    // The store read every code the dialog does not offer as its other choice.
    const Held<int> one = 1;
    const int minute = v.checkMinute.isHeld() ? *v.checkMinute : 0;
    m_display[v.displayMode == one ? 0 : 1]->setChecked(true);
    m_upper[v.keyUseUpper == one ? 0 : 1]->setChecked(true);
    m_message[v.checkMessage == one ? 1 : 0]->setChecked(true);
    // The interval shows only when checking is on and the stored minutes lie in 1..30, so a stored
    // 45 or a null shows the blank item.
    m_minute->setCurrentIndex(v.checkMessage == one && minute >= 1 && minute <= 30 ? minute : 0);
    m_minute->setEnabled(v.checkMessage == one);
    for (int i = 0; i < 6; ++i)
        m_fields[size_t(i)]->setText(v.captions[size_t(i)]);
    m_fields[6]->setText(v.mailUser);
    m_fields[7]->clear();  // the stored password is never shown
    m_fields[8]->setText(v.mailAddress);
    m_fields[9]->setText(v.mailSmtp);
    m_mailCheck->setChecked(v.mailCheck);
    // Box 15 holds the Start_Date reminder days and box 14 the End_Date days.
    m_fields[15]->setText(shownDays(v.startDays));
    m_fields[14]->setText(shownDays(v.endDays));
    updateMailAuthBoxes();
}

void SystemDialog::updateMailAuthBoxes()
{
    // The account and password boxes are usable only while SMTP authentication is checked.
    for (int i : {6, 7})
        m_fields[size_t(i)]->setEnabled(m_mailCheck->isChecked());
}

void SystemDialog::setReadOnly(bool everything)
{
    // Either way the dialog stops being editable, so save() refuses, and the interval box stays
    // off on later toggles.
    m_editable = false;
    if (everything) {
        m_tabs->setEnabled(false);
    } else {
        for (QGroupBox* f : m_frames)
            f->setEnabled(false);
    }
    m_ok->hide();
    m_cancel->setText(QStringLiteral("关闭"));
    m_cancel->setAccessibleName(m_cancel->text());
}

Result<SystemValues> SystemDialog::values() const
{
    // Starting from the loaded row keeps every value the dialog does not show.
    SystemValues v = m_loaded;
    v.displayMode = m_display[0]->isChecked() ? 1 : 0;
    v.keyUseUpper = m_upper[0]->isChecked() ? 1 : 0;
    v.checkMessage = m_message[0]->isChecked() ? 0 : 1;
    // With checking on, the interval is the selected index, so 10 minutes at index 10, or 0 when
    // the blank item is chosen.
    v.checkMinute = m_message[0]->isChecked() ? 0 : m_minute->currentIndex();
    for (int i = 0; i < 6; ++i)
        v.captions[size_t(i)] = m_fields[size_t(i)]->text();
    v.mailUser = m_fields[6]->text();
    v.mailPassword = m_fields[7]->text();
    v.mailAddress = m_fields[8]->text();
    v.mailSmtp = m_fields[9]->text();
    v.mailCheck = m_mailCheck->isChecked();
    // An empty box is 0 days; days shown as loaded (unread ones too) stay
    // as they are, for the store to hold against its row.
    const auto days = [](QLineEdit* box, const Held<int>& loaded) -> Result<Held<int>> {
        // A box left as shown returns the loaded value as held, unread included, so a loaded 7
        // shown as "7" comes back as 7 without being read again.
        if (box->text() == shownDays(loaded))
            return loaded;
        // Otherwise the text is read by the reminder-days type, and a reading error stops values()
        // and goes to refuse().
        const Result<Money> typed = ui::typedNumberOf(box, reminderDays());
        if (!typed)
            return typed.error();
        // What the reader took is a number it holds, of three digits.
        const Held<int64_t> n = typed->wholePart();
        return n.isHeld() ? Held<int>(int(*n)) : Held<int>::unread();
    };
    // Start days are read first, so the start box is the one reported when both boxes are wrong.
    const Result<Held<int>> start = days(m_fields[15], m_loaded.startDays);
    if (!start)
        return start.error();
    const Result<Held<int>> end = days(m_fields[14], m_loaded.endDays);
    if (!end)
        return end.error();
    v.startDays = *start;
    v.endDays = *end;
    return v;
}

void SystemDialog::refuse(const StoreError& error)
{
    // The page holding the refused column's control is brought forward before the error shows; a
    // field with no control leaves the current page as it is.
    if (QWidget* box = ui::controlOfColumn(this, error.field))
        for (int page = 0; page < m_tabs->count(); ++page)
            if (m_tabs->widget(page)->isAncestorOf(box))
                m_tabs->setCurrentIndex(page);
    showError(error);
}

bool SystemDialog::save()
{
    // A read-only dialog never saves, and 确定 is hidden in that state.
    if (!m_editable)
        return false;
    ui::BusyCursor busy;
    const Result<SystemValues> typed = values();
    if (!typed) {
        refuse(typed.error());
        return false;
    }
    const SystemValues& v = *typed;
    Session& s = Session::current();
    SystemStore store(s.db(), UserContext::fromSession(s));
    // Column checks come before SystemStore::check: their errors name a column and go through
    // refuse, while a check problem carries only a text.
    if (Status checked = store.checkColumns(v); !checked) {
        refuse(checked.error());
        return false;
    }
    const SystemStore::Problem problem = SystemStore::check(v);
    if (problem != SystemStore::Problem::None) {
        ui::critical(this, windowTitle(), SystemStore::problemText(problem));
        // Every such problem is sent to the mail settings, on the 高级 tab with the mail address box
        // focused.
        m_tabs->setCurrentIndex(1);
        m_fields[8]->setFocus();
        return false;
    }
    DbError error;
    if (!store.save(v, &error)) {
        core::ReportWriteError(this, windowTitle(), error);
        return false;
    }
    // The flag is cleared only after a successful write, so a failed save still counts as unsaved.
    m_changed = false;
    ui::information(this, windowTitle(), QStringLiteral("系统设置成功更改,请退出系统,以应用新的设置!"));
    return true;
}

} // namespace k7::admin
