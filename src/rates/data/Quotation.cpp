/*
 * Reads a rate card's quotation and writes it into a worksheet template. readQuotation gathers
 * three things: the card's header; the party, which is the user's company for a client quotation
 * or the card's vendor for a media quotation; and the lines, with that kind's price and discount
 * columns under one pair of names. quotationTemplate picks the template base name from the system
 * media type. writeQuotation works only from the Quotation value, filling fixed heading and party
 * cells, then one row per line whose column layout depends on the system type.
 */
#include "rates/data/Quotation.h"

namespace k7::rates {

namespace {

constexpr int kFirstLineRow = 8;
constexpr int kPreparedLines = 36;

// Reorders an 8-character stored date from YYYYMMDD to YYYY/MM/DD; text of any other length, empty
// included, comes back as it is.
QString slashDate(const QString& d) { return d.size() == 8 ? d.left(4) + u'/' + d.mid(4, 2) + u'/' + d.right(2) : d; }

// "##:##": a colon before the last two digits, no leading zero.
QString clock(const QString& stored)
{
    bool ok = false;
    // Worked cases: "0930" parses to 930 and gives "9:30"; "30" gives ":30"; "0005" parses to 5
    // and gives ":5". Text that is blank or not an integer is returned untouched.
    const int n = stored.trimmed().toInt(&ok);
    if (!ok || stored.trimmed().isEmpty())
        return stored;
    const QString digits = QString::number(n);
    return digits.size() <= 2 ? QStringLiteral(":") + digits : digits.left(digits.size() - 2) + u':' + digits.right(2);
}

} // namespace

QString quotationName(QuotationKind kind)
{
    return kind == QuotationKind::Client ? QStringLiteral("客户报价单") : QStringLiteral("媒介报价单");
}

QString quotationTemplate(const QString& systemType)
{
    // Trimmed and upper-cased first, so " tv" gives "ra_tv"; any type outside these five gives an
    // empty name.
    const QString t = systemType.trimmed().toUpper();
    for (const char* known : {"TV", "RD", "NP", "MG", "OD"})
        if (t == QLatin1String(known))
            return QStringLiteral("ra_") + t.toLower();
    return {};
}

Result<Quotation> readQuotation(Database& db, const QString& ratecardId, QuotationKind kind, const QString& userId)
{
    DbError err;
    Recordset head;
    if (!db.select(QStringLiteral("Select M.Media_Name, R.Start_Date, R.End_Date, R.Material_Remark, R.Vendor_ID, "
                                  "T.Media_Type_SYS From s_Ratecard R Inner Join m_Media M On M.Media_ID=R.Media_ID "
                                  "Left Join re_Media_Type T On T.Media_Type=M.Media_Type Where R.Ratecard_ID=?"),
                   {ratecardId}, head, &err))
        return StoreError::database(err);
    // A missing rate card ends the read before any party or line is queried.
    if (head.empty())
        return StoreError::missing();
    Quotation q;
    // Normalised the same way quotationTemplate does, so the exact "TV", "RD", "NP" and "MG"
    // comparisons in writeQuotation match.
    q.systemType = head.text(0, QStringLiteral("Media_Type_SYS")).trimmed().toUpper();
    q.mediaName = head.text(0, QStringLiteral("Media_Name"));
    q.startDate = head.text(0, QStringLiteral("Start_Date"));
    q.endDate = head.text(0, QStringLiteral("End_Date"));
    q.materialRemark = head.text(0, QStringLiteral("Material_Remark"));

    // The party is optional: a failed or empty party query leaves q.party unset, so the template's
    // own block stays. Only the header and lines queries can end the read with an error.
    Recordset party;
    const bool read =
        kind == QuotationKind::Client
            ? db.select(QStringLiteral("Select C.Company_Name As Name, C.Add_Invoice, C.Tel, C.Fax From sys_User U "
                                       "Inner Join m_Company C On C.Company_ID=U.Company_ID Where U.User_ID=?"),
                        {userId}, party, &err)
            : db.select(QStringLiteral("Select Vendor_Name As Name, Add_Invoice, Tel, Fax From sms_Vendor "
                                       "Where Vendor_ID=?"),
                        {head.value(0, QStringLiteral("Vendor_ID"))}, party, &err);
    if (read && !party.empty())
        q.party = QuotationParty{party.text(0, QStringLiteral("Name")), party.text(0, QStringLiteral("Add_Invoice")),
                                 party.text(0, QStringLiteral("Tel")), party.text(0, QStringLiteral("Fax"))};

    // Both kinds alias their columns to Price and Discount, so the keys below and writeQuotation
    // are the same for either report.
    const QString prices = kind == QuotationKind::Client ? QStringLiteral("R.Price As Price, R.Discount As Discount")
                                                         : QStringLiteral("R.Price_Media As Price, "
                                                                          "R.Discount_Media As Discount");
    Recordset lines;
    if (!db.select(QStringLiteral("Select R.Start_Time, R.End_Time, R.Program_Name, R.Position, R.Dayofweek, R.PIB, "
                                  "R.c_Field2, R.Remark, L.Length_Name, L.Remark As Length_Remark, %1 "
                                  "From s_Ratecard_Detail R Inner Join m_Media_Length L On L.Length_ID=R.Length_ID "
                                  "Where R.Ratecard_ID=? Order By R.Item")
                       .arg(prices),
                   {ratecardId}, lines, &err))
        return StoreError::database(err);
    // Each line copies exactly these twelve fields by name, so a column added to the query above
    // also needs its key here.
    const QStringList keys = {"Start_Time", "End_Time", "Program_Name", "Position", "Dayofweek", "PIB", "c_Field2",
                              "Remark", "Length_Name", "Length_Remark", "Price", "Discount"};
    for (int i = 0; i < lines.size(); ++i) {
        QHash<QString, QVariant> l;
        for (const QString& k : keys)
            l.insert(k, lines.value(i, k));
        q.lines.push_back(std::move(l));
    }
    return q;
}

void writeQuotation(xl::Worksheet& ws, const Quotation& q, const QDateTime& printTime, const QuotationSteps& steps)
{
    // Without a cancel callback, cancelling never happens.
    auto cancelled = [&steps] { return steps.cancelled && steps.cancelled(); };
    if (cancelled())
        return;
    ws.setText(4, 2, q.mediaName);
    ws.setText(4, 6, slashDate(q.startDate) + u'-' + slashDate(q.endDate));
    ws.setText(4, 10, printTime.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    ws.setText(5, 2, q.materialRemark);
    // The party cells are written before the lines. When more than 36 lines insert rows above
    // them, these filled cells move down with the rest of the sheet.
    if (q.party) {
        ws.setText(46, 2, q.party->name);
        ws.setText(47, 2, q.party->address);
        ws.setText(46, 9, q.party->tel);
        ws.setText(47, 9, q.party->fax);
    }
    if (steps.headed)
        steps.headed();
    if (cancelled())
        return;
    // TV and RD lines show clock times, NP and MG lines show PIB and the length remark, and every
    // other type, OD included, takes the last layout.
    const bool times = q.systemType == QLatin1String("TV") || q.systemType == QLatin1String("RD");
    const bool press = q.systemType == QLatin1String("NP") || q.systemType == QLatin1String("MG");
    for (size_t k = 0; k < q.lines.size(); ++k) {
        const int row = kFirstLineRow + int(k);
        // At k = 36 the row is 44: a copy of row 43 is inserted there, so each extra line gets a
        // formatted row and everything from 44 down moves one row.
        if (int(k) >= kPreparedLines)
            ws.insertRowCopies(row - 1);
        const auto& l = q.lines[k];
        // A key the line lacks yields an empty string.
        auto text = [&](int col, const char* key) { ws.setText(row, col, l.value(QLatin1String(key)).toString()); };
        text(1, "Program_Name");
        if (times) {
            // Stored times go through clock, so "1830" is written as "18:30".
            ws.setText(row, 3, clock(l.value(QStringLiteral("Start_Time")).toString()));
            ws.setText(row, 4, clock(l.value(QStringLiteral("End_Time")).toString()));
            text(5, "Position");
            text(6, "Dayofweek");
            text(7, "Length_Name");
        } else if (press) {
            text(3, "Position");
            text(4, "PIB");
            text(5, "Dayofweek");
            text(6, "Length_Name");
            text(7, "Length_Remark");
        } else {
            text(3, "Position");
            text(4, "PIB");
            text(5, "c_Field2");
            text(6, "Length_Name");
        }
        // Price and discount go in as numbers; a value that is not numeric becomes 0.
        ws.setNumber(row, 8, l.value(QStringLiteral("Price")).toDouble());
        ws.setNumber(row, 9, l.value(QStringLiteral("Discount")).toDouble());
        text(10, "Remark");
        // Progress is reported per line, but cancel is not asked again inside the loop.
        if (steps.lineDone)
            steps.lineDone();
    }
}

} // namespace k7::rates
