/*
 * Provides two dialogs. ConnectionDialog pre-fills a driver choice and four fields from the
 * settings file when it exists, and entered() builds ConnectionSettings from them. A test opens a
 * throw-away Database, and OK checks the required fields, tests, then writes the settings file;
 * the session connection is never used. ReconnectDialog follows a lost shared connection:
 * reconnect replaces the session's database using the settings file, settings opens
 * ConnectionDialog, and quit drops the connection and ends the program. Callers read reconnected()
 * after exec.
 */
#include "core/ConnectionDialog.h"

#include "core/Hooks.h"
#include "core/Settings.h"
#include "platform/ini/IniFile.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::core {

ConnectionDialog::ConnectionDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConnection"));
    setWindowTitle(QStringLiteral("数据库连接属性设置"));
    ui::BusyCursor busy;
    const QString captions[] = {QStringLiteral("服务器名:"), QStringLiteral("数据库名:"), QStringLiteral("登录代号:"),
                                QStringLiteral("登录密码:")};
    auto* form = new QGridLayout;
    auto* labDriver = new QLabel(QStringLiteral("数据库类型:"), this);
    labDriver->setObjectName(QStringLiteral("labDriver"));
    m_driver = new QComboBox(this);
    m_driver->setObjectName(QStringLiteral("cboDriver"));
    // The item data, not the shown text, is what entered() passes to driverFromName. PostgreSQL
    // sits at index 1, which the pre-fill relies on.
    m_driver->addItem(QStringLiteral("SQLite"), QStringLiteral("sqlite"));
    m_driver->addItem(QStringLiteral("PostgreSQL"), QStringLiteral("postgres"));
    m_driver->setAccessibleName(QStringLiteral("数据库类型"));
    labDriver->setBuddy(m_driver);
    form->addWidget(labDriver, 0, 0);
    form->addWidget(m_driver, 0, 1);
    for (int i = 0; i < 4; ++i) {
        auto* lab = new QLabel(captions[i], this);
        lab->setObjectName(QStringLiteral("labCaption_%1").arg(i));
        QLineEdit* e = ui::labelledEdit(this, QStringLiteral("txtField_%1").arg(i), lab);
        m_fields.push_back(e);
        form->addWidget(lab, i + 1, 0);
        form->addWidget(e, i + 1, 1);
    }
    // The field order (server, database, login, password) is relied on by the pre-fill, entered()
    // and the checks in onOk.
    m_fields[3]->setEchoMode(QLineEdit::Password);

    auto* test = ui::namedButton(this, QStringLiteral("cmdTesting"), QStringLiteral("测试连接"));
    auto* ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    auto* cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(test);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(test, &QPushButton::clicked, this, &ConnectionDialog::onTest);
    connect(ok, &QPushButton::clicked, this, &ConnectionDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::FieldBehaviour::install(this);

    // The "(local)" default survives only when there is no settings file.
    m_fields[0]->setText(QStringLiteral("(local)"));
    const Session& s = Session::current();
    if (IniFile(s.strIniFile).exists()) {
        const ConnectionSettings cs = ReadConnectionSettings(s.strIniFile, s.strAppPath);
        m_driver->setCurrentIndex(cs.driver == DbDriver::Postgres ? 1 : 0);
        m_fields[0]->setText(cs.server);
        m_fields[1]->setText(cs.database);
        m_fields[2]->setText(cs.user);
        m_fields[3]->setText(cs.password);
    }
}

ConnectionSettings ConnectionDialog::entered() const
{
    ConnectionSettings cs;
    Dialect::driverFromName(m_driver->currentData().toString(), &cs.driver);
    cs.server = m_fields[0]->text();
    cs.database = m_fields[1]->text();
    cs.user = m_fields[2]->text();
    cs.password = m_fields[3]->text();
    cs.baseDir = Session::current().strAppPath;
    cs.connectTimeoutSeconds = 10;
    return cs;
}

bool ConnectionDialog::test()
{
    // The probe is a local Database, closed after the test, so the session's connection stays as
    // it was.
    Database probe;
    DbError e;
    if (!probe.open(entered(), &e)) {
        ui::critical(this, QStringLiteral("连接失败"), e.text);
        return false;
    }
    probe.close();
    return true;
}

bool ConnectionDialog::onTest()
{
    ui::BusyCursor busy;
    if (!test())
        return false;
    ui::information(this, QStringLiteral("数据库连接"), QStringLiteral("测试成功!"));
    return true;
}

void ConnectionDialog::onOk()
{
    // A SQLite file needs neither server nor login.
    const bool server = m_driver->currentData().toString() == QLatin1String("postgres");
    struct Check {
        int field;
        bool needed;
        const char* message;
    };
    const Check checks[] = {{0, server, "服务器名不能为空!"}, {1, true, "数据库名不能为空!"}, {2, server, "登录代号不能为空!"}};
    for (const Check& c : checks) {
        if (c.needed && m_fields[static_cast<size_t>(c.field)]->text().isEmpty()) {
            ui::critical(this, windowTitle(), QString::fromUtf8(c.message));
            m_fields[static_cast<size_t>(c.field)]->setFocus();
            return;
        }
    }
    ui::BusyCursor busy;
    // Events are processed so the busy cursor appears before the test blocks.
    QApplication::processEvents();
    if (!test())
        return;
    ui::information(this, windowTitle(), QStringLiteral("数据库连接设置成功!"));
    // The settings are written only after a successful test.
    WriteConnectionSettings(entered(), Session::current().strIniFile);
    accept();
}

ReconnectDialog::ReconnectDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReconn"));
    setWindowTitle(QStringLiteral("连接故障"));
    // The connection may have been lost under a busy cursor; one override level is removed so the
    // dialog shows a normal pointer.
    QApplication::restoreOverrideCursor();
    auto* head = new QLabel(QStringLiteral("网络通讯或数据库服务器故障!"), this);
    head->setObjectName(QStringLiteral("labInfo_0"));
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    auto* info = new QLabel(QStringLiteral("连接服务器请点击[重新连接]按钮，重新设置数据库服务器属性请点击[设置]按钮，退出程序请点击[退出]按钮。"),
                            this);
    info->setObjectName(QStringLiteral("labInfo_1"));
    info->setWordWrap(true);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("labInfo_2"));
    m_status->hide();
    auto* conn = ui::namedButton(this, QStringLiteral("cmdConn"), QStringLiteral("重新连接"));
    auto* setting = ui::namedButton(this, QStringLiteral("cmdSetting"), QStringLiteral("设置"));
    auto* quit = ui::namedButton(this, QStringLiteral("cmdQuit"), QStringLiteral("退出"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(info);
    layout->addWidget(m_status);
    layout->addLayout(ui::buttonRow({conn, setting, quit}));
    connect(conn, &QPushButton::clicked, this, &ReconnectDialog::onReconnect);
    connect(setting, &QPushButton::clicked, this, &ReconnectDialog::onSettings);
    connect(quit, &QPushButton::clicked, this, &ReconnectDialog::onQuit);
}

void ReconnectDialog::onReconnect()
{
    Session& s = Session::current();
    {
        // The block scope ends the busy cursor before the dialog is accepted or an error is shown.
        ui::BusyCursor busy;
        m_status->setText(QStringLiteral("正在尝试链接……"));
        m_status->show();
        QApplication::processEvents();
        ConnectionSettings cs = ReadConnectionSettings(s.strIniFile, s.strAppPath);
        // The open runs with a 15-second command timeout, and once open the timeout is reset to 0
        // for the session's later commands.
        cs.commandTimeoutSeconds = 15;
        Database& db = s.newDb();
        DbError e;
        if (!db.open(cs, &e)) {
            ui::critical(this, QStringLiteral("系统消息"), e.text);
            return;
        }
        db.setCommandTimeout(0);
    }
    // The flag is set only after a successful open, so closing the dialog any other way leaves it
    // false.
    m_reconnected = true;
    accept();
}

void ReconnectDialog::onSettings()
{
    // Changed settings are only written here; pressing reconnect afterwards reads them again from
    // the file.
    ConnectionDialog dlg(this);
    dlg.exec();
}

void ReconnectDialog::onQuit()
{
    if (ui::question(this, QStringLiteral("询问"), QStringLiteral("您确定要退出系统吗?"), ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    // The connection is dropped before the quit hook runs; without a hook the process exits with
    // status 0.
    Session::current().dropDb();
    if (hooks().quit)
        hooks().quit();
    else
        std::exit(0);
}

} // namespace k7::core
