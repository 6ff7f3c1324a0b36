/*
 * Lets the user pick users from sys_User in a modal list, or passes the whole choice to a
 * replacement installed in messageHooks(). The hooks live in a function-local static shared by
 * every caller, so a hook set once applies to every later call.
 */
#include "messages/MessageHooks.h"

#include "core/Connection.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace k7::messages {

MessageHooks& messageHooks()
{
    static MessageHooks h;
    return h;
}

std::vector<UserChoice> PickUsers(QWidget* parent, const QString& caption, bool activeOnly, bool multiple)
{
    // An installed pickUsers hook answers instead of the table and the dialog.
    if (messageHooks().pickUsers)
        return messageHooks().pickUsers(parent, caption, activeOnly, multiple);
    Recordset rs;
    QString sql = QStringLiteral("SELECT User_ID, User_Name, Dept_ID, Remark FROM sys_User U");
    if (activeOnly)
        sql += QStringLiteral(" WHERE Is_Active = 1");
    // A failed read returns no users without opening the dialog.
    if (!core::OpenRecordset(rs, sql + QStringLiteral(" ORDER BY User_ID"), {}, 0, parent))
        return {};
    QDialog dlg(parent);
    dlg.setWindowTitle(caption);
    auto* list = new QTreeWidget(&dlg);
    list->setObjectName(QStringLiteral("vsgList"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("用户代号"), QStringLiteral("用户名称"), QStringLiteral("所属部门"),
                           QStringLiteral("备注")});
    for (int i = 0; i < rs.size(); ++i) {
        auto* item = new QTreeWidgetItem(list, {rs.text(i, "User_ID"), rs.text(i, "User_Name"),
                                                rs.text(i, "Dept_ID"), rs.text(i, "Remark")});
        // In multiple mode each row gets a tick box and the ticks decide the result; otherwise the
        // selected row does.
        if (multiple)
            item->setCheckState(0, Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // A double-click accepts only in single mode, where it picks that row; in multiple mode rows
    // are chosen by ticking.
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dlg, [&dlg, multiple] {
        if (!multiple)
            dlg.accept();
    });
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dlg.resize(520, 400);
    std::vector<UserChoice> out;
    // Cancel or closing returns an empty list, as does accepting in single mode with no current
    // row.
    if (dlg.exec() != QDialog::Accepted)
        return out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const bool chosen = multiple ? item->checkState(0) == Qt::Checked : item == list->currentItem();
        if (chosen)
            out.push_back({item->text(0), item->text(1)});
    }
    return out;
}

} // namespace k7::messages
