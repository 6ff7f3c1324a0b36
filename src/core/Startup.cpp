/*
 * Prepares the process before the main window opens. It sets the session's paths and pre-filled
 * user ID and builds a per-logon lock file. It installs Qt's Chinese translations, a Simplified
 * Chinese font and a drawn program icon. It also wires the core's reconnect and password-change
 * dialogs into the hooks.
 */
#include "core/Startup.h"

#include "core/ChangePasswordDialog.h"
#include "core/ConnectionDialog.h"
#include "core/Hooks.h"
#include "platform/session/Session.h"
#include "platform/widgets/RecordDialog.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLockFile>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QTranslator>

namespace k7::core {

QString GetLogonUserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    name = name.trimmed();
    // Names of 50 characters or more read as empty.
    return name.size() >= 50 ? QString() : name;
}

void InitStartupPaths(const QString& programFolder, const QString& tempFolder)
{
    Session& s = Session::current();
    s.strUserID = GetLogonUserName();
    QString app = QDir::fromNativeSeparators(programFolder);
    if (!app.endsWith(QLatin1Char('/')))
        app += QLatin1Char('/');
    s.strAppPath = app;
    // The settings file sits in the program's folder.
    s.strIniFile = app + QStringLiteral("config_R4.ini");
    s.intLoginState = 0;
    QString temp = QDir::fromNativeSeparators(tempFolder);
    if (temp.isEmpty()) {
        // With no temp folder given, one under the program's folder is used, e.g.
        // "/opt/k7/icon/temp/".
        s.strTempPath = app + QStringLiteral("icon/temp/");
    } else {
        if (!temp.endsWith(QLatin1Char('/')))
            temp += QLatin1Char('/');
        s.strTempPath = temp;
    }
}

QString SingleInstanceLockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // The logon name makes the lock per logon; with no logon name every copy shares one lock file.
    return QDir(dir).filePath(QStringLiteral("k7velm-%1.lock").arg(GetLogonUserName()));
}

bool TakeSingleInstanceLock(QLockFile& lock)
{
    lock.setStaleLockTime(0);
    // One try without waiting, so a second copy learns at once that the lock is held.
    return lock.tryLock(0);
}

void InstallChineseUi(QApplication& app)
{
    // Parented to the application, which owns it; installed only when the catalogue loads.
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    // Name the Simplified Chinese family: left to itself the fallback may
    // pick the Japanese glyphs of the same collection.
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei"}) {
        if (families.contains(QLatin1String(name))) {
            QFont f{QString::fromLatin1(name)};
            // An application font set in pixels reports pointSize() as -1, so 10 points are used
            // then.
            f.setPointSize(app.font().pointSize() > 0 ? app.font().pointSize() : 10);
            QApplication::setFont(f);
            break;
        }
    }
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        // A blue tile with a white K and an orange bar under it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x4e, 0x8c));
        p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
        // Minimum sizes keep the strokes visible at 16 pixels: pen max(1.5, 2.08) = 2.08, bar
        // height max(1, 1.44) = 1.44.
        QPen pen(Qt::white, std::max(1.5, s * 0.13), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.drawLine(QPointF(s * 0.30, s * 0.20), QPointF(s * 0.30, s * 0.66));
        p.drawLine(QPointF(s * 0.72, s * 0.20), QPointF(s * 0.33, s * 0.45));
        p.drawLine(QPointF(s * 0.45, s * 0.38), QPointF(s * 0.74, s * 0.66));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf2, 0x8c, 0x28));
        p.drawRect(QRectF(s * 0.22, s * 0.76, s * 0.56, std::max(1.0, s * 0.09)));
        // The painter must end before the pixmap is added to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

void InstallProgramIcon(QApplication& app)
{
    app.setWindowIcon(ProgramIcon());
}

void InstallCoreDialogs()
{
    hooks().reconnect = [](QWidget* parent) {
        ReconnectDialog dlg(parent);
        dlg.exec();
    };
    // Looks the hook up on each call, so it follows whichever reconnect hook is set at that time.
    ui::RecordDialog::connectionLostHandler() = [](QWidget* parent) {
        if (hooks().reconnect)
            hooks().reconnect(parent);
    };
    hooks().changePassword = [](QWidget* parent) {
        ChangePasswordDialog dlg(parent);
        dlg.exec();
    };
}

} // namespace k7::core
