#pragma once
// What the run-down windows, their query and their print share.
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

// "hhmm" as "hh:mm", counted as a number of hours and minutes ("930" reads
// 09:30, "2530" stays 25:30); an empty time stays empty.
QString clockText(const QString& hhmm);

// "yyyymmdd" as "yyyy-mm-dd"; other text as it is.
QString dayText(const QString& yyyymmdd);

} // namespace k7::airing
