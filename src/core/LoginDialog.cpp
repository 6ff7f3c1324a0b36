/*
 * Builds the sign-in dialog: a painted banner, user ID, password and a read-only database line,
 * and OK, Cancel and settings buttons. OK hands the three texts to the SignIn member. Its result
 * decides whether the dialog has signed in, whether it closes, and which box gets the focus next.
 * The settings button opens the connection dialog and then redraws the database line from the
 * session's ini file.
 */
#include "core/LoginDialog.h"

#include "core/ConnectionDialog.h"
#include "core/Settings.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace k7::core {

namespace {
// Beyond this the line scrolls rather than widen the dialog.
constexpr int kWidestDatabaseLine = 640;
// Paints a 420×72 banner: a horizontal blue gradient with the title in 20-point bold white, inset
// 18 pixels from the left.
QPixmap banner()
{
    QPixmap pm(420, 72);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 420, 0);
    g.setColorAt(0, QColor(0x1f, 0x3a, 0x68));
    g.setColorAt(1, QColor(0x3f, 0x7c, 0xc0));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(20);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(18, 0, 400, 72), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("K7 Velm"));
    return pm;
}
} // namespace

LoginDialog::LoginDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("登录系统"));
    // The busy cursor lasts until the constructor returns, covering the build and the first read
    // of the database line.
    ui::BusyCursor busy;

    auto* pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("picLogin"));
    pic->setPixmap(banner());
    // The pixmap is stretched with the label instead of being drawn at its own size.
    pic->setScaledContents(true);

    auto* labUser = new QLabel(QStringLiteral("用户代号:"), this);
    labUser->setObjectName(QStringLiteral("labCaption_0"));
    auto* labPassword = new QLabel(QStringLiteral("登录密码:"), this);
    labPassword->setObjectName(QStringLiteral("labCaption_2"));
    auto* labDatabase = new QLabel(QStringLiteral("数据库:"), this);
    labDatabase->setObjectName(QStringLiteral("labCaption_1"));
    m_user = ui::labelledEdit(this, QStringLiteral("txtField_0"), labUser);
    m_password = ui::labelledEdit(this, QStringLiteral("txtField_1"), labPassword);
    m_password->setEchoMode(QLineEdit::Password);
    m_database = ui::labelledEdit(this, QStringLiteral("txtField_2"), labDatabase);
    // The database line is only shown here; it changes through the settings button.
    m_database->setReadOnly(true);

    m_ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    m_ok->setDefault(true);
    m_cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    m_settings = ui::namedButton(this, QStringLiteral("cmdConnection"), QStringLiteral("设置..."));

    auto* form = new QGridLayout;
    form->addWidget(labUser, 0, 0);
    form->addWidget(m_user, 0, 1);
    form->addWidget(labPassword, 1, 0);
    form->addWidget(m_password, 1, 1);
    form->addWidget(labDatabase, 2, 0);
    form->addWidget(m_database, 2, 1);
    form->addWidget(m_settings, 2, 2);
    auto* layout = new QVBoxLayout(this);
    // The banner runs to the dialog's edges; only the form and buttons below it get side margins.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(pic);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addLayout(form);
    body->addLayout(ui::buttonRow({m_ok, m_cancel}));
    layout->addLayout(body);

    // Tab order: user ID, password, OK, Cancel, then the database line and its settings button.
    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_ok);
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_database);
    setTabOrder(m_database, m_settings);

    // Enter in the user ID moves on; in the password and the database line it
    // reaches the default button, OK.
    ui::FieldBehaviour::install(this);
    m_password->setProperty("k7EnterSubmits", true);
    m_database->setProperty("k7EnterSubmits", true);

    connect(m_ok, &QPushButton::clicked, this, &LoginDialog::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_settings, &QPushButton::clicked, this, &LoginDialog::onSettings);

    Session& s = Session::current();
    // The line comes from the session's ini file, and the last user ID is filled in, ready for the
    // password.
    showDatabaseLine(DatabaseLine(s.strIniFile));
    // The focus goes to the user ID even when it is filled in.
    m_user->setText(s.strUserID);
    m_user->setFocus();
}

void LoginDialog::showDatabaseLine(const QString& line)
{
    m_database->setText(line);
    // Read from its start (a line set in code shows its end), and wide
    // enough to show it whole, up to a width a dialog may take.
    m_database->setCursorPosition(0);
    QStyleOptionFrame frame;
    frame.initFrom(m_database);
    const QSize text(m_database->fontMetrics().horizontalAdvance(line) + 8, m_database->sizeHint().height());
    // The text's pixel width plus 8 goes through the style's line-edit sizing, which adds the
    // frame. The result is capped at kWidestDatabaseLine: a line measuring 700 pixels gets a
    // minimum of 640 and scrolls.
    const int whole = style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, m_database).width();
    m_database->setMinimumWidth(qMin(whole, kWidestDatabaseLine));
}

void LoginDialog::focusField(SignIn::Field f)
{
    switch (f) {
    // Selecting the text lets the next keystrokes replace the refused entry.
    case SignIn::Field::UserId: m_user->setFocus(); m_user->selectAll(); break;
    case SignIn::Field::Password: m_password->setFocus(); m_password->selectAll(); break;
    // The database line is read-only, so it only takes the focus.
    case SignIn::Field::DatabaseLine: m_database->setFocus(); break;
    case SignIn::Field::None: break;
    }
}

void LoginDialog::onOk()
{
    SignIn::Result r;
    {
        // The busy cursor ends with this block, before pending events are processed.
        ui::BusyCursor busy;
        r = m_signIn.attempt(m_user->text(), m_password->text(), m_database->text(), this);
    }
    QApplication::processEvents();
    // m_signedIn is only ever set here and never cleared, so a later close is an accept.
    if (r.signedIn)
        m_signedIn = true;
    // A close after a successful sign-in accepts; any other close rejects.
    if (r.closeDialog) {
        if (m_signedIn)
            accept();
        else
            reject();
        return;
    }
    // The dialog stays open with the focus where the result asks; Field::None leaves it unchanged.
    focusField(r.focus);
}

void LoginDialog::onSettings()
{
    ConnectionDialog dlg(this);
    // The line is re-read whether the connection dialog was accepted or not.
    dlg.exec();
    const Session& s = Session::current();
    const QString line = DatabaseLine(s.strIniFile);
    // An empty line shows the database-on-server wording with both names empty, so the box is
    // never blank.
    showDatabaseLine(line.isEmpty() ? QStringLiteral("数据库\"\"在服务器\"\"上") : line);
}

} // namespace k7::core
