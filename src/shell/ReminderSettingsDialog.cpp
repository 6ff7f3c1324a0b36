#include "shell/ReminderSettingsDialog.h"

#include "core/StoreCalls.h"
#include "platform/seams/Seams.h"
#include "shell/data/HomePageStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::shell {

ReminderSettingsDialog::ReminderSettingsDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserSetting"));
    setWindowTitle(QStringLiteral("用户自定义设置"));
    auto* frame = new QGroupBox(QStringLiteral("首页提醒"), this);
    frame->setObjectName(QStringLiteral("frmFlag"));
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < 6; ++i) {
        m_flags[i] = new QCheckBox(HomePageStore::switchCaptions()[i], frame);
        m_flags[i]->setObjectName(QStringLiteral("chkFlag_%1").arg(i));
        grid->addWidget(m_flags[i], i / 3, i % 3);
    }
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &ReminderSettingsDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto read = core::Reported(this, [] { return core::SessionStore<HomePageStore>().switches(); });
    const ReminderSwitches sw = read ? read.value() : ReminderSwitches{};
    for (int i = 0; i < 6; ++i)
        m_flags[i]->setChecked(sw[size_t(i)] == 1);
    QApplication::restoreOverrideCursor();
}

void ReminderSettingsDialog::save()
{
    ReminderSwitches sw{};
    for (int i = 0; i < 6; ++i)
        sw[size_t(i)] = m_flags[i]->isChecked() ? 1 : 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status written = core::SessionStore<HomePageStore>().writeSwitches(sw);
    QApplication::restoreOverrideCursor();
    if (written)
        ui::information(this, windowTitle(), QStringLiteral("自定义设置成功!"));
    else
        core::ReportWriteError(this, windowTitle(), written.error());
    accept();
}

} // namespace k7::shell
