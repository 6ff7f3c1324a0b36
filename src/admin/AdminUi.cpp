/*
 * Shared helpers for the admin record dialogs: the signed-in user's store context, a log write
 * that reports its own failure, a captioned text box placed on a grid form, the reset of a form
 * for the next record, and the registration of each record dialog with the generic list. A dialog
 * calls currentUser when it builds its store, formBox while laying out its page, logSaved after a
 * successful save and clearBoxes when the user goes on to a new record.
 */
#include "admin/AdminUi.h"

#include "admin/CompanyDialog.h"
#include "admin/DeptDialog.h"
#include "admin/GroupDialog.h"
#include "admin/MarketDialog.h"
#include "admin/ProductDialog.h"
#include "admin/UserDialog.h"
#include "lists/ListHooks.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace k7::admin {

UserContext currentUser()
{
    // Read from the current session on every call; nothing is cached here.
    return UserContext::fromSession(Session::current());
}

void logOrReport(QWidget* parent, const Store& store, const QString& program, const QString& key,
                 const QString& action, const QString& description)
{
    // The Status lives only in the if; a successful write returns without showing anything.
    if (Status s = store.writeLog(program, key, action, description); !s)
        ui::critical(parent, QStringLiteral("写入日志文件错误"), s.error().text);
}

void logSaved(QWidget* parent, const Store& store, const QString& program, const QString& key, bool isNew,
              const QString& description)
{
    logOrReport(parent, store, program, key, isNew ? QStringLiteral("新增") : QStringLiteral("编辑"), description);
}

void clearBoxes(const std::vector<QLineEdit*>& boxes, QPlainTextEdit* remark)
{
    for (QLineEdit* b : boxes)
        if (b)
            b->clear();
    if (remark)
        remark->clear();
}

QLineEdit* formBox(QWidget* parent, QGridLayout* form, int index, const QString& caption, const char* column,
                   int limit, int row, int col)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("labCaption_%1").arg(index));
    QLineEdit* box = ui::labelledEdit(parent, QStringLiteral("txtField_%1").arg(index), label);
    // The column name rides on the box as a string property, so code that walks the dialog's
    // children can match the box to its database column.
    box->setProperty("column", QString::fromLatin1(column));
    // A limit of zero or less leaves typing unrestricted; CompanyDialog passes 0 when its table
    // has no entry for the column.
    if (limit > 0)
        ui::limitTyping(box, limit);
    form->addWidget(label, row, col);
    form->addWidget(box, row, col + 1);
    return box;
}

// The table names used as keys are the same program names the dialogs write to the log, such as
// "Company" and "Dept".
void RegisterRecordDialogs()
{
    lists::RegisterRecordDialog(QStringLiteral("Company"), lists::dialogOf<CompanyDialog>());
    lists::RegisterRecordDialog(QStringLiteral("Dept"), lists::dialogOf<DeptDialog>());
    lists::RegisterRecordDialog(QStringLiteral("Market"), lists::dialogOf<MarketDialog>());
    lists::RegisterRecordDialog(QStringLiteral("Product"), lists::dialogOf<ProductDialog>());
    lists::RegisterRecordDialog(QStringLiteral("User"), lists::dialogOf<UserDialog>());
    lists::RegisterRecordDialog(QStringLiteral("Group"), lists::dialogOf<GroupDialog>());
}

} // namespace k7::admin
