#pragma once
#include "platform/store/Store.h"

#include <QString>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace k7::admin {

// The store context of the signed-in user on the shared connection.
UserContext currentUser();

// A log row after a save or a load; a failure is shown under "写入日志文件错误"
// and does not undo anything.
void logOrReport(QWidget* parent, const Store& store, const QString& program, const QString& key,
                 const QString& action, const QString& description);

// The log row after a record dialog's save: "新增" for a new record, else "编辑".
void logSaved(QWidget* parent, const Store& store, const QString& program, const QString& key, bool isNew,
              const QString& description);

// A text box `txtField_<index>` for `column`, with its caption label as buddy
// and accessible name, at row `row` of a form (label in column `col`).
QLineEdit* formBox(QWidget* parent, QGridLayout* form, int index, const QString& caption, const char* column,
                   int limit, int row, int col = 0);

// The "连续新增" reset of a form's text boxes (gaps in the control array
// stay null) and of its remark box when it has one.
void clearBoxes(const std::vector<QLineEdit*>& boxes, QPlainTextEdit* remark = nullptr);

// Registers the record dialogs with the generic list: Company, Dept,
// Market, Product, User and Group.
void RegisterRecordDialogs();

} // namespace k7::admin
