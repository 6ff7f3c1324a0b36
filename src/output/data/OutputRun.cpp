/*
 * Runs one output from a template workbook and provides the cell-writing helpers that the sheet
 * writers share. runOutput opens the writer's template and calls writeKey once per key. Each
 * writer copies sheets into the same workbook and reads through RunContext::select, which keeps
 * any failure text in ctx.error for runOutput to show. Progress uses a scale of 100 per key, so
 * each writer fills its own band of it. After the loop, the template sheet at index 0 is dropped
 * unless the run was stopped, and the workbook is saved and opened.
 */
#include "output/data/OutputRun.h"

#include "platform/database/Database.h"
#include "platform/money/Money.h"
#include "platform/seams/Seams.h"
#include "platform/workbook/Output.h"

#include <QDateTime>
#include <QFile>
#include <cmath>
#include <limits>

namespace k7::output {

bool RunContext::select(const QString& sql, const QVariantList& params, Recordset& out)
{
    DbError err;
    if (db.select(sql, params, out, &err))
        return true;
    // A database error with no text still gives the run a message, because runOutput shows
    // ctx.error as it is.
    error = err.text.isEmpty() ? QStringLiteral("读取数据失败") : err.text;
    return false;
}

QString SheetWriter::missingTemplateMessage(const QString& path) const
{
    return xl::missingTemplateText(templateWhat(), path);
}

RunResult runOutput(SheetWriter& writer, const QStringList& keys, RunContext& ctx, const QString& caption,
                    const QString& fileBase)
{
    RunResult result;
    // With no keys the result stays Status::Nothing, and no template is opened and no dialog is
    // shown.
    if (keys.isEmpty())
        return result;

    const QString path = xl::templatePath(writer.templateName());
    std::unique_ptr<xl::Workbook> wb;
    // Opening is tried only for an existing file, so a missing file and a workbook that fails to
    // open both end in the MissingTemplate branch.
    if (QFile::exists(path))
        wb = xl::Workbook::open(path);
    if (!wb) {
        result.status = RunResult::Status::MissingTemplate;
        result.message = writer.missingTemplateMessage(path);
        if (writer.missingIsCritical())
            ui::critical(nullptr, caption, result.message);
        else
            ui::messages().show(nullptr, ui::Icon::Information, QString(), result.message, ui::Buttons::Ok,
                                ui::Answer::Ok);
        return result;
    }

    if (ctx.progress) {
        // The maximum is 100 per key, matching the band writeKey fills for each index; three keys
        // give a bar of 300.
        ctx.progress->show(writer.progressCaption(caption), 100 * static_cast<int>(keys.size()),
                           writer.stopQuestion());
        ctx.progress->setTitle(writer.loadingText());
    }
    const int before = wb->sheetCount();
    bool cancelled = false;
    for (int j = 0; j < keys.size(); ++j) {
        // Checked before each key, so a stop ends the run before the next key; sheets already made
        // are kept and still saved.
        if (ctx.cancelled()) {
            cancelled = true;
            break;
        }
        // A failed read ends the run at once, and nothing is saved.
        if (!writer.writeKey(*wb, keys.at(j), j, ctx)) {
            result.status = RunResult::Status::Failed;
            result.message = ctx.error;
            ui::critical(nullptr, QStringLiteral("错误"), ctx.error);
            return result;
        }
        ctx.setProgress(100 * (j + 1));
    }
    // A stop pressed during the last writeKey is caught here as well, so the template sheet is
    // kept in that case too.
    cancelled = cancelled || ctx.cancelled();
    result.sheets = wb->sheetCount() - before;
    // A stopped run keeps the template sheet, so the user sees where it stopped.
    if (!cancelled && wb->sheetCount() > 1)
        wb->deleteSheet(0);
    wb->setActiveSheet(0);
    // The bar is filled to its end even after a stop, before the save.
    ctx.setProgress(100 * static_cast<int>(keys.size()));

    QString error;
    // An empty path means the save or the open failed, and error then carries the reason.
    result.path = xl::saveAndOpen(*wb, fileBase, &error);
    if (result.path.isEmpty()) {
        result.status = RunResult::Status::Failed;
        result.message = error;
        ui::critical(nullptr, QStringLiteral("错误"), error);
        return result;
    }
    // A stopped run keeps its path and sheet count; only the status tells the caller it was cut
    // short.
    result.status = cancelled ? RunResult::Status::Cancelled : RunResult::Status::Done;
    return result;
}

QString formatDate8(const QString& d, QChar sep)
{
    // Only a text of exactly eight characters is split, so "202601" comes back unchanged.
    if (d.size() != 8)
        return d;
    return d.left(4) + sep + d.mid(4, 2) + sep + d.mid(6, 2);
}

QString formatTime4(const QString& t)
{
    if (t.isEmpty())
        return QStringLiteral("00:00");
    // Short times are padded to four characters before the last two become the minutes: "930"
    // becomes "0930", then "09:30".
    const QString p = t.rightJustified(4, QLatin1Char('0'));
    return p.left(p.size() - 2) + QLatin1Char(':') + p.right(2);
}

QDate parseDate8(const QString& d)
{
    return QDate::fromString(d, QStringLiteral("yyyyMMdd"));
}

// Each step multiplies the Money by 10, so a power of 2 scales by 100; a power of 0 or below
// returns the value as read.
Money decimal(const QVariant& v, int timesPowerOfTen)
{
    Money m = Money::fromVariant(v);
    for (int i = 0; i < timesPowerOfTen; ++i)
        m = m * 10;
    return m;
}

void setDecimal(xl::Worksheet& s, int row, int col, const Money& v)
{
    if (const Held<double> d = v.toDouble(); d.isHeld())
        s.setNumber(row, col, *d);
    else
        s.setText(row, col, v.toPlain());
}

QString printTime(const QVariant& v)
{
    // A value already given as a date-time is used directly. Otherwise its first 19 characters are
    // parsed, which drops anything after the seconds. Text that parses neither way is shown
    // unchanged.
    QDateTime t = v.toDateTime();
    if (!t.isValid())
        t = QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : v.toString();
}

void placeLogo(xl::Worksheet& sheet, const QString& cell, const QString& path, double heightPt, double widthPt)
{
    if (path.isEmpty())
        return;
    // A cell name that parseCell cannot read places nothing.
    if (const auto pos = xl::parseCell(cell))
        sheet.insertPicture(pos->row, pos->col, path, widthPt, heightPt);
}

int writeCalendarHeader(xl::Worksheet& sheet, int dayRow, int baseColumn, const QDate& first, const QDate& last,
                        int copyColumn, const QString& weekDays)
{
    // The day count is inclusive: 1 Jan to 31 Jan gives 31. A last date before the first gives
    // zero or less, and then nothing is written.
    const int n = static_cast<int>(first.daysTo(last)) + 1;
    if (n <= 0)
        return 0;
    // Past the sheet's last column there is nowhere to put a day.
    const int fit = std::min(n, xl::MaxCols - baseColumn - 40);
    // Up to 31 days fit the columns already present; a 35-day period inserts 4 copies of
    // copyColumn first.
    const int added = fit > 31 ? fit - 31 : 0;
    if (added > 0)
        sheet.insertColumnCopies(copyColumn, 1, added);
    for (int i = 1; i <= fit; ++i) {
        const QDate d = first.addDays(i - 1);
        sheet.setNumber(dayRow, baseColumn + i, d.day());
        // Qt numbers weekdays from 1 (Monday) to 7 (Sunday), so only 6 and 7 get a label in the
        // row above. The label is taken from weekDays at wd-1, and only when weekDays is long
        // enough.
        const int wd = d.dayOfWeek();
        if (wd >= 6 && weekDays.size() >= wd)
            sheet.setText(dayRow - 1, baseColumn + i, weekDays.at(wd - 1));
    }
    return added;
}

int colOf(const char* letters)
{
    int n = 0;
    // Letters are read in base 26 with A as 1, so "AB" is 1×26+2 = 28. The letters must be upper
    // case A–Z.
    for (const char* p = letters; *p; ++p)
        n = n * 26 + (*p - 'A' + 1);
    return n;
}

void put(xl::Worksheet& s, int row, const char* col, const QString& text)
{
    if (!text.isEmpty() && *col)
        s.setText(row, colOf(col), text);
}

void num(xl::Worksheet& s, int row, const char* col, double v)
{
    if (*col)
        s.setNumber(row, colOf(col), v);
}

void num(xl::Worksheet& s, int row, const char* col, const Money& v)
{
    if (*col)
        setDecimal(s, row, colOf(col), v);
}

void setHeld(xl::Worksheet& s, int row, int col, const Held<int>& v)
{
    if (v.isHeld())
        s.setNumber(row, col, *v);
    else
        s.setText(row, col, Money::unreadText());
}

void num(xl::Worksheet& s, int row, const char* col, const Held<int>& v)
{
    if (*col)
        setHeld(s, row, colOf(col), v);
}

void addHeld(xl::Worksheet& s, int row, int col, const Held<int>& v)
{
    // The unread state lives in the cell's own text, which is compared before any number is read.
    if (v.isUnread() || s.text(row, col) == Money::unreadText())
        s.setText(row, col, Money::unreadText());
    else
        s.setNumber(row, col, s.number(row, col) + *v);
}

void ensureRow(xl::Worksheet& sheet, int row, int lastPrepared)
{
    // Rows up to lastPrepared already exist in the template; each later row gets one inserted
    // copy.
    if (row > lastPrepared)
        sheet.insertRowCopies(row, 1, 1);
}

} // namespace k7::output
