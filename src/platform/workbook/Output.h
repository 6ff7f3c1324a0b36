#pragma once
#include "platform/workbook/Workbook.h"

#include <QString>

namespace k7::xl {

// Template/<base>.xltx beside the program.
QString templatePath(const QString& baseName);
// "<what>模板文件"<path>"丢失!" LF CR "请咨询系统管理员!": the missing-template text.
QString missingTemplateText(const QString& what, const QString& path);
// Opens Template/<baseName>.xltx; a template that is missing or cannot be
// read gives nullptr and the missing-template text for `what` in `message`.
std::unique_ptr<Workbook> openTemplate(const QString& what, const QString& baseName, QString* message);
// Saves the workbook as a new .xlsx in the temporary folder (a fresh name made
// from `baseName`) and shows it (ui::showWrittenFile: the desktop's
// spreadsheet program, or a box with its path). The path written, or empty
// with `error` set when it could not be written.
QString saveAndOpen(Workbook& wb, const QString& baseName, QString* error = nullptr);

} // namespace k7::xl
