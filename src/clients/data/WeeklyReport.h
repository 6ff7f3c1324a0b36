#pragma once
#include "clients/data/PartyWorkspaceStore.h"
#include "platform/store/Store.h"
#include "platform/workbook/Workbook.h"

#include <QDate>
#include <functional>
#include <vector>

namespace k7::clients {

// One line of the weekly work report: a contact record with its party.
struct WeeklyLine {
    qint64 party = 0;
    QString partyName, nextContact, visitDate, linkman, visitType, remark;
};

// The signed-in user's week: new parties, valid contact records and the
// lines, all over the same seven days from the start date.
struct WeeklyReportData {
    int newParties = 0, validVisits = 0;
    std::vector<WeeklyLine> lines;
};

// The Monday of the Sunday-to-Saturday week before `today`.
QDate weeklyDefaultStart(const QDate& today);
// The week of the month of `d` by the report's rule.
int weekOfMonth(const QDate& d, WeekNumbering rule);
// "2024 年 9 月第 1 周".
QString weeklyTitle(const QDate& start, WeekNumbering rule);

// The report reads the party's own tables: crm_Client, crm_Visit and
// crm_Contact for clients, their sms_ twins for vendors.
class WeeklyReportStore : public Store {
public:
    WeeklyReportStore(Database& db, UserContext user, const WorkspaceTables& tables)
        : Store(db, std::move(user)), m_tables(tables) {}
    Result<WeeklyReportData> read(const QDate& start) const;

private:
    const WorkspaceTables& m_tables;
};

// Where the logo goes: none, A1 or K1.
enum class LogoPlace { None, Left, Right };

// How the writing goes: `cancelled` is asked before the header, before the
// logo and before the lines (once the lines have begun, all are written);
// `advance` counts the steps done.
struct WeeklyProgress {
    std::function<bool()> cancelled;
    std::function<void(int)> advance;
    std::function<void(const QString&)> title;
};

// Writes the report into the template's first sheet: the header cells (the
// title's week by `weeks`), the logo file (when `logoPath` names one) and one
// line per row from row 7, copying the row above for lines beyond the
// template's twelve. False when the user cancelled before the lines; what
// was written stays for the user to see.
bool writeWeeklyReport(xl::Worksheet& sheet, const QString& userName, const QDate& start, WeekNumbering weeks,
                       const WeeklyReportData& data, LogoPlace logo, const QString& logoPath,
                       const WeeklyProgress& progress = {});

} // namespace k7::clients
