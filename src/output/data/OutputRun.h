#pragma once
#include "platform/workbook/Workbook.h"
#include "platform/money/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace k7 {
class Database;
class Recordset;
}

namespace k7::output {

// What the user chose in an output dialog.
struct OutputOptions {
    bool monthPerSheet = false;   // 分月份打印 (order schedule)
    bool ratings = false;         // 收视率 (television schedule template)
    bool commission = true;       // 打印佣金
    bool tax = true;              // 打印税金
    bool listPrice = true;        // 打印刊例价
    bool discount = true;         // 打印折扣
    bool netPrice = true;         // 打印净价
    bool mediaPerSheet = false;   // 不同媒体分页 (purchase orders)
    int leftLogo = 1;             // 0 none, 1 the company, 2 the client or vendor
    int rightLogo = 2;
    // The user's price switch for this kind of output (client or media prices).
    bool showPrices = false;
};

// The progress window as a run sees it.
class RunProgress {
public:
    virtual ~RunProgress() = default;
    virtual void show(const QString& caption, int max, const QString& cancelPrompt) = 0;
    virtual void setTitle(const QString& text) = 0;
    virtual void setValue(int value) = 0;
    virtual bool cancelled() const = 0;
};

// Writes a logo of a "Company", "Client" or "Vendor" to a file: its path, or
// empty when there is none.
using IconSource = std::function<QString(const QString& kind, const QString& key)>;

// Everything a sheet writer reads besides its key.
struct RunContext {
    Database& db;
    OutputOptions options;
    RunProgress* progress = nullptr;
    IconSource icons;
    QString weekDays = QStringLiteral("一二三四五六日");
    QString error;  // set by a writer whose read failed; stops the run

    bool cancelled() const { return progress && progress->cancelled(); }
    void setProgress(int value) const
    {
        if (progress)
            progress->setValue(value);
    }
    void setTitle(const QString& text) const
    {
        if (progress)
            progress->setTitle(text);
    }
    // A read; on failure the error is kept and false returned.
    bool select(const QString& sql, const QVariantList& params, Recordset& out);
};

// One kind of sheet: its template and how one key fills the workbook.
class SheetWriter {
public:
    virtual ~SheetWriter() = default;
    // Base name of the template under Template/.
    virtual QString templateName() const = 0;
    // The word of the missing-template message ("排期表", "媒介订单").
    virtual QString templateWhat() const = 0;
    // The texts of the run: the progress caption made from the run's
    // caption, its stop question, its first line and the message for a
    // missing template (shown with `missingIcon` and `missingTitle`).
    virtual QString progressCaption(const QString& caption) const
    {
        return QStringLiteral("打印报表-\"") + caption + QLatin1Char('"');
    }
    virtual QString stopQuestion() const { return QStringLiteral("你确定要停止导出报表吗?"); }
    virtual QString loadingText() const { return QStringLiteral("正在加载报表模板,请稍候......"); }
    // The line a report's writer shows once the template is open.
    static QString exportingText() { return QStringLiteral("正在导出报表,请稍候......"); }
    virtual QString missingTemplateMessage(const QString& path) const;
    virtual bool missingIsCritical() const { return false; }
    // Fills the sheets of one key (index from 0); false when a read failed
    // (ctx.error says why). Progress stays within index*100 .. index*100+100.
    virtual bool writeKey(xl::Workbook& wb, const QString& key, int index, RunContext& ctx) = 0;
};

struct RunResult {
    enum class Status { Nothing, MissingTemplate, Failed, Cancelled, Done };
    Status status = Status::Nothing;
    QString message;  // the text shown for MissingTemplate and Failed
    QString path;     // the workbook written and opened
    int sheets = 0;   // sheets made for keys
};

// The frame of every output: template check, progress with stop, one call
// per key, template sheet removed, the workbook saved and opened through the
// desktop. Messages go through the message seam.
RunResult runOutput(SheetWriter& writer, const QStringList& keys, RunContext& ctx, const QString& caption,
                    const QString& fileBase);

// ---- helpers shared by the writers

// "20260105" through "####-##-##" (sep "-") or "####/##/##"; other texts unchanged.
QString formatDate8(const QString& yyyymmdd, QChar sep);
// "1930" through "00:00".
QString formatTime4(const QString& hhmm);
QDate parseDate8(const QString& yyyymmdd);
// A decimal column times 10^n, exact (0.85 × 100 = 85); unread for a stored
// amount that cannot be read (Money::unread()).
Money decimal(const QVariant& v, int timesPowerOfTen = 0);
// An amount into a cell: the number where it is held, else the text it
// shows as (Money::unreadText()), never a number.
void setDecimal(xl::Worksheet& s, int row, int col, const Money& v);
// The server's clock read with a query, as "yyyy-mm-dd hh:mm".
QString printTime(const QVariant& v);
// Places a logo at a cell when the file name is not empty; a refused picture is skipped.
void placeLogo(xl::Worksheet& sheet, const QString& cell, const QString& path, double heightPt, double widthPt);
// Day numbers in `dayRow` from column base+1 and 六/日 above weekend days;
// a period over 31 days first gets copies of `copyColumn`. The columns added.
int writeCalendarHeader(xl::Worksheet& sheet, int dayRow, int baseColumn, const QDate& first, const QDate& last,
                        int copyColumn, const QString& weekDays);
// Column number of letters ("AA" is 27); 0 for "".
int colOf(const char* letters);
// A text cell; an empty value, or a column the layout has not (""), writes nothing.
void put(xl::Worksheet& s, int row, const char* col, const QString& text);
void num(xl::Worksheet& s, int row, const char* col, double v);
void num(xl::Worksheet& s, int row, const char* col, const Money& v);
// A stored whole number into a cell: the number where it is held, else the
// text it shows as (Money::unreadText()), never a number.
void setHeld(xl::Worksheet& s, int row, int col, const Held<int>& v);
void num(xl::Worksheet& s, int row, const char* col, const Held<int>& v);
// Adds `v` to the sum a cell holds; a sum with a part that cannot be read
// shows as unread, whatever is added to it after.
void addHeld(xl::Worksheet& s, int row, int col, const Held<int>& v);
// Makes row `row` a copy of itself pushed down when it lies past `lastPrepared`.
void ensureRow(xl::Worksheet& sheet, int row, int lastPrepared);

} // namespace k7::output
