#pragma once
// Spot rows summed by the store instead of the engine. SQLite groups rows
// only by sorting them all; a report that sums a million spot rows into a
// few thousand groups per day reads its lines and their spot rows in one
// statement instead and sums them itself, in the order SQL gave the groups.
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"
#include "platform/money/Money.h"
#include "platform/store/Store.h"

#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

namespace k7::reports {

// The show dates of a read as small numbers: "yyyyMMdd" as the number it
// reads as; any other text gets a number of its own above every date.
class ShowDates {
public:
    quint32 key(QStringView date);
    QString text(quint32 key) const;
    // The order SQL gives the texts (eight digits compare as numbers do).
    bool less(quint32 a, quint32 b) const;

private:
    static constexpr quint32 kOdd = 100000000;
    QHash<QString, quint32> m_odd;
    std::vector<QString> m_oddTexts;
};

// Reads `q`, whose rows are of two kinds told by column 0: 0 a line (its
// Item in column 1, the rest its own), 1 a spot row of a line (Item in
// column 1, Show_Date and Spot in the last two columns). `line` takes each
// line row; `spot` each spot row and answers whether it knows the line. A
// spot row whose line has not come yet is taken again after the last row;
// one whose line never comes is left out.
Status ReadLinesAndSpots(Database& db, const SqlFragment& q, const std::function<void(const Cursor&)>& line,
                         const std::function<bool(qint64 item, QStringView date, qint64 spots)>& spot);

// Reads every row of `q` in one result (a bounded read wanted in full),
// straight from the cursor: `row` takes the cursor and the places of `names`
// in its columns, in that order, found at the first row.
Status ReadNamedRows(Database& db, const SqlFragment& q, std::initializer_list<const char*> names,
                     const std::function<void(const Cursor&, const std::vector<int>& at)>& row);

// A whole number of a view (a count, a key).
qint64 WholeOf(const FieldView& v);

// A field of the cursor's row as value() gives it, without a variant per
// value where the engine allows. A report of a row per line reads a few
// hundred thousand rows, most of whose texts repeat the row before: a text
// equal to `previous` is `previous`, shared instead of copied.
QString TextOf(const Cursor& c, int field, const QString& previous = {});
qint64 WholeNumberOf(const Cursor& c, int field);  // as value().toLongLong()
double NumberOf(const Cursor& c, int field);
Money MoneyOf(const Cursor& c, int field);

} // namespace k7::reports
