#pragma once
// What the run-down windows, their query and their print share, and what
// every airing window that writes a spot holds it by.
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QString>
#include <vector>

namespace k7::airing {

inline const QString kRundownProgram = QStringLiteral("AdList");
inline const QString kRundownQueryProgram = QStringLiteral("AdListQuery");
inline const QString kPageProgram = QStringLiteral("AdPos");
inline const QString kPublishedProgram = QStringLiteral("AdPosQuery");

// One row of a run-down as its grid shows it (the editor's and the query's
// alike): a slot row or a spot row, by the grid's column keys.
struct RundownPrintRow {
    bool slot = false;        // Kind "1"
    QString timePeriod;       // TimePeriod
    QString program;          // Program
    QString pos;              // Pos
    QString productName;      // Product_Name
    QString length;           // Length
    QString pib;              // PIB
    QString typeCode;         // Type_Code
};

// What the run-down print needs of its window.
struct RundownPrintJob {
    QString programId = kRundownProgram;  // the log row's program
    QString caption;                      // the window's caption
    QString mediaId;
    QString showDate;                     // yyyymmdd
    qint64 listId = 0;                    // 0: never saved
    bool fromEditor = false;              // the editor, which can still save a new run-down
    QString logText;                      // the "打印" row's text; empty: the run-down's own
    std::vector<RundownPrintRow> rows;
};

// A list of single spots (one row per stored spot row: a run-down, the
// published spots, a page's ads, an order's monitoring detail or
// conflicts) holds at most as many as one order may (orders::kMaxOrderSpots).
// `from` is the list's FROM and WHERE: its rows are counted first, and a
// list of more is refused unread, naming `list` and both figures.
Status boundSpotList(Database& db, const QString& from, const QVariantList& params, const QString& list);
QString spotListRefusal(const QString& list, qint64 spots);

// The condition naming one spot row (line, day, number) as a window read
// it, held to the order it read it under: a line deleted since, its number
// drawn again by another order, holds that order's spots, and a statement
// held so touches none of them (see writeHeld).
SqlFragment spotOfOrder(qint64 item, const QString& showDate, qint64 id, const QString& orderId);

// "hhmm" as "hh:mm", counted as a number of hours and minutes ("930" reads
// 09:30, "2530" stays 25:30); an empty time stays empty.
QString clockText(const QString& hhmm);

// "yyyymmdd" as "yyyy-mm-dd"; other text as it is.
QString dayText(const QString& yyyymmdd);

} // namespace k7::airing
