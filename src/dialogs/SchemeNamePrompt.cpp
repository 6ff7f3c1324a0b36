/*
 * Builds the prompt for naming a saved field scheme: a name edit, two radio buttons for which
 * users may use it, and 确定/取消 buttons on a three-column grid. 确定 runs confirm, which refuses a
 * blank name with an error and otherwise stores an Answer and accepts. 取消 rejects without setting
 * an answer, so answer() stays empty unless the dialog was accepted through confirm.
 */
#include "dialogs/SchemeNamePrompt.h"

#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace k7::dialogs {

namespace {
// A name takes fewer characters than its column holds.
constexpr int kNameLimit = 20;
} // namespace

SchemeNamePrompt::SchemeNamePrompt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFieldProject"));
    setWindowTitle(QStringLiteral("另存字段方案..."));
    auto* nameLabel = new QLabel(QStringLiteral("方案名称:"), this);
    nameLabel->setObjectName(QStringLiteral("labCaption_0"));
    m_name = ui::labelledEdit(this, QStringLiteral("txtField"), nameLabel);
    m_name->setProperty("column", QStringLiteral("Filter_Name"));
    ui::limitTyping(m_name, kNameLimit);
    auto* userLabel = new QLabel(QStringLiteral("可用人员:"), this);
    userLabel->setObjectName(QStringLiteral("labCaption_1"));
    m_all = new QRadioButton(QStringLiteral("所有用户"), this);
    m_all->setObjectName(QStringLiteral("optUser_0"));
    m_current = new QRadioButton(QStringLiteral("当前用户"), this);
    m_current->setObjectName(QStringLiteral("optUser_1"));
    // The group makes the two radio buttons exclusive, so exactly one of them is checked once
    // m_all is checked below.
    auto* group = new QButtonGroup(this);
    group->addButton(m_all);
    group->addButton(m_current);
    // 所有用户 starts checked, matching Answer's default of allUsers = true.
    m_all->setChecked(true);
    userLabel->setBuddy(m_all);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    // 确定 is the default button so Enter confirms, and 取消 opts out of auto-default so focusing it
    // does not take Enter.
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &SchemeNamePrompt::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(userLabel, 1, 0);
    grid->addWidget(m_all, 1, 1);
    grid->addWidget(m_current, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);
    ui::FieldBehaviour::install(this);
}

void SchemeNamePrompt::confirm()
{
    // Only whitespace counts as empty, so "  " is refused, while a name such as " A " passes and
    // is kept untrimmed.
    if (m_name->text().trimmed().isEmpty()) {
        ui::critical(this, windowTitle(), QStringLiteral("方案名称不能为空!"));
        // Focus goes back to the name only when the edit is enabled.
        if (m_name->isEnabled())
            m_name->setFocus();
        return;
    }
    // With the group exclusive, allUsers false means 当前用户 was chosen.
    m_answer = Answer{m_name->text(), m_all->isChecked()};
    accept();
}

} // namespace k7::dialogs
