/*
 * Builds the about dialog and the helper that launches a desktop system monitor. The dialog shows
 * an icon, a bold title, a version string built from the build's version macros and a company
 * string from a build macro, with an OK button and a system-information button beside them. The
 * dialog keeps no state of its own. Its system-information button forwards to StartSysInfo with
 * the dialog as parent, so the failure message box is parented to the dialog.
 */
#include "shell/AboutDialog.h"

#include "platform/seams/Seams.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

namespace k7::shell {

namespace {
// Shared by the window title, the icon's accessible name and the caption of the failure message in
// StartSysInfo.
const QString kTitle = QStringLiteral("K7 Velm");
}

QString VersionText()
{
    // Each arg() fills the lowest-numbered placeholder still left, so the three calls fill %1, %2
    // and %3 in order; major 2, minor 1 and patch 0 give 2.1.0.
    return QStringLiteral("版本 %1.%2.%3").arg(K7_VERSION_MAJOR).arg(K7_VERSION_MINOR).arg(K7_VERSION_PATCH);
}

QString CompanyName() { return QStringLiteral(K7_COMPANY); }

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于 ") + kTitle);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    // Falls back to the style's computer icon when the application has no window icon, so the
    // label is never left empty.
    const QIcon appIcon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                              : QApplication::windowIcon();
    icon->setPixmap(appIcon.pixmap(48, 48));
    icon->setAccessibleName(kTitle);

    auto* title = new QLabel(kTitle, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    // Scales the inherited point size by half again: a 10 pt font becomes 15 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    auto* version = new QLabel(VersionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* company = new QLabel(CompanyName(), this);
    company->setObjectName(QStringLiteral("labInfo_1"));

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is triggered by Enter and accepts the dialog.
    ok->setDefault(true);
    auto* sysInfo = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this, &AboutDialog::onSysInfo);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(version);
    text->addWidget(company);
    // The stretch keeps the three labels packed at the top when the dialog is taller than they
    // need.
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    buttons->addStretch();
    top->addLayout(buttons);
    setLayout(top);
}

void AboutDialog::onSysInfo() { StartSysInfo(this); }

void StartSysInfo(QWidget* parent)
{
    // The candidates are searched on PATH in this order, and only the first one found is tried.
    for (const char* name : {"gnome-system-monitor", "plasma-systemmonitor", "ksysguard", "mate-system-monitor", "hardinfo"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (path.isEmpty())
            continue;
        if (ui::desktop().startProgram(path, {}))
            return;
        // A program that is found but fails to start ends the search rather than moving on, and
        // falls through to the message.
        break;
    }
    // Reached when no candidate is found or the found one did not start.
    ui::messages().show(parent, ui::Icon::None, kTitle, QStringLiteral("此时系统信息不可用"), ui::Buttons::Ok, ui::Answer::Ok);
}

} // namespace k7::shell
