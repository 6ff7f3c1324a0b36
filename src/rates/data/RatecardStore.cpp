/*
 * Loads, validates, saves and copies rate cards, each a header row in s_Ratecard with its price
 * rows in s_Ratecard_Detail. The media type decides the style. In the new style each stored row is
 * one grid line with one length and one price pair; in the old style one grid line spans the rows
 * sharing a Row number, one row per priced length. load turns rows into lines through DetailFields
 * and linesOf. save first checks the header and every line against the stored rows, then clears or
 * claims the id and writes the header and the rows ratecardRows builds, all in one transaction.
 */
#include "rates/data/RatecardStore.h"

#include "platform/database/Dialect.h"
#include "rates/data/PricedRecord.h"

#include <QDate>

namespace k7::rates {

namespace {

// Row is quoted by the dialect wherever it appears in SQL text, while recordset fields and
// DetailRow keys use the plain name "Row".
QString rowColumn() { return Dialect::quote(QStringLiteral("Row")); }

// load, save and saveAs all take their text columns from here, so the three agree on what a line
// holds.
QStringList cardTexts()
{
    QStringList t = lineTextColumns();
    t << QStringLiteral("PIB");
    return t;
}

// Field positions of the detail query, found once.
struct DetailFields {
    // indexOf gives -1 for a field the query lacks, and every reader treats a negative index as an
    // absent field. The time flag marks keys ending in _Time, whose text is normalised on load.
    explicit DetailFields(const Recordset& rs)
    {
        for (const QString& k : cardTexts())
            texts.push_back({k, rs.indexOf(k), k.endsWith(QLatin1String("_Time"))});
        for (const QString& k : lineNumberColumns())
            numbers.push_back({k, rs.indexOf(k)});
        for (const char* k : {"Length", "Length_ID", "Length_Name", "Length_Remark"})
            lengths.push_back({QLatin1String(k), rs.indexOf(QLatin1String(k))});
    }

    struct Text {
        QString key;
        int field;
        bool time;
    };
    struct Number {
        QString key;
        int field;
    };
    std::vector<Text> texts;
    std::vector<Number> numbers, lengths;
    // These indexes stay -1 until fieldsOf fills them.
    int slot = -1, discount = -1, discountMedia = -1, price = -1, priceMedia = -1, lengthId = -1, row = -1, item = -1;
};

DetailFields fieldsOf(const Recordset& rs)
{
    DetailFields f(rs);
    f.slot = rs.indexOf(QStringLiteral("Daypart_ID"));
    f.discount = rs.indexOf(QStringLiteral("Discount"));
    f.discountMedia = rs.indexOf(QStringLiteral("Discount_Media"));
    f.price = rs.indexOf(QStringLiteral("Price"));
    f.priceMedia = rs.indexOf(QStringLiteral("Price_Media"));
    f.lengthId = rs.indexOf(QStringLiteral("Length_ID"));
    f.row = rs.indexOf(QStringLiteral("Row"));
    f.item = rs.indexOf(QStringLiteral("Item"));
    return f;
}

// A field missing from the query reads as 0.
double numberAt(const Recordset& rs, int row, int field) { return field < 0 ? 0 : rs.value(row, field).toDouble(); }
// An amount or discount exactly as stored.
Money amountAt(const Recordset& rs, int row, int field) { return field < 0 ? Money() : Money::fromVariant(rs.value(row, field)); }
// A stored amount above 0 into a line cell, as its exact text; one that
// cannot be read as it is stored (amountCell).
void putPositive(PricedLine& l, const QString& key, const Recordset& rs, int row, int field)
{
    // Zero and negative amounts leave no cell, so the grid shows a blank. An amount that cannot be
    // read still gets a cell, so it is not lost as 0.
    const Money m = amountAt(rs, row, field);
    if (m > Money() || m.isUnread())
        l.cells.insert(key, amountCell(rs.value(row, field)));
}

// The line's own cells as the grid shows them, with the Item of the row
// they were read from: the hidden key its grid row carries, so that a save
// holds the line to that row alone.
PricedLine lineOf(const Recordset& rs, int i, const DetailFields& f)
{
    PricedLine l;
    // Item is the hidden key that lineReadFrom later uses to find the stored row a line came from.
    if (f.item >= 0)
        l.cells.insert(QStringLiteral("Item"), rs.value(i, f.item).toLongLong());
    // A missing or zero daypart leaves no cell.
    if (const qint64 slot = f.slot < 0 ? 0 : rs.value(i, f.slot).toLongLong(); slot > 0)
        l.cells.insert(QStringLiteral("Daypart_ID"), slot);
    for (const auto& t : f.texts) {
        if (t.field < 0)
            continue;
        QString v = rs.value(i, t.field).toString();
        // Only a time that is not exactly 4 characters goes through normalTime; a 4-character
        // value is kept as stored.
        if (t.time && v.size() != 4)
            v = normalTime(v);
        if (!v.isEmpty())
            l.cells.insert(t.key, v);
    }
    // Number columns keep whatever text amountCell gives; an empty result leaves no cell.
    for (const auto& n : f.numbers)
        if (const QString t = n.field < 0 ? QString() : amountCell(rs.value(i, n.field)); !t.isEmpty())
            l.cells.insert(n.key, t);
    putPositive(l, QStringLiteral("Discount"), rs, i, f.discount);
    putPositive(l, QStringLiteral("Discount_Media"), rs, i, f.discountMedia);
    return l;
}

// The lines of stored rows ordered by Row: every row a line in the new
// style; one line per run of equal Row in the old style.
std::vector<PricedLine> linesOf(const Recordset& rs, bool oldStyle)
{
    // Fields looked up by name per row would cost more than the reading itself.
    const DetailFields f = fieldsOf(rs);
    const int rowField = f.row;
    std::vector<PricedLine> lines;
    lines.reserve(size_t(rs.size()));
    // lines.empty() makes the first row always start a line, even when its Row happens to equal 0.
    int lastRow = 0;
    for (int i = 0; i < rs.size(); ++i) {
        const int rowNo = rs.value(i, rowField).toInt();
        if (!oldStyle) {
            PricedLine l = lineOf(rs, i, f);
            putPositive(l, QStringLiteral("Price"), rs, i, f.price);
            putPositive(l, QStringLiteral("Price_Media"), rs, i, f.priceMedia);
            // Length cells skip empty text and "0", so a row whose length the left join did not
            // find carries no length cells.
            for (const auto& n : f.lengths)
                if (const QString t = n.field < 0 ? QString() : rs.value(i, n.field).toString();
                    !t.isEmpty() && t != QLatin1String("0"))
                    l.cells.insert(n.key, t);
            lines.push_back(std::move(l));
            continue;
        }
        // In the old style a new line starts only when Row changes, and its Item, texts and
        // discounts come from the first row of the run. Later rows add only their prices. Example:
        // Rows 2, 2, 3 give two lines, the first priced for two lengths. If one length repeats
        // within a run, the last row's price overwrites the earlier one.
        if (lines.empty() || rowNo != lastRow) {
            lines.push_back(lineOf(rs, i, f));
            lastRow = rowNo;
        }
        // A price that cannot be read stays so (never 0).
        const auto price = [&](int field) {
            const Money m = amountAt(rs, i, field);
            // Negative prices are raised to 0; an unread price is kept unread.
            return m.isUnread() ? m : std::max(Money(), m);
        };
        // A row whose Length_ID is 0 or missing adds no price.
        if (const int lengthId = int(numberAt(rs, i, f.lengthId)); lengthId > 0)
            lines.back().lengthPrices[lengthId] = {price(f.price), price(f.priceMedia)};
    }
    return lines;
}

} // namespace

MediaKind mediaKindOf(Database& db, const QString& mediaType, bool currentOldStyle)
{
    // Starts from the caller's style. Only a readable, non-null Ratecard_Flag for the type's
    // system type overrides it: 0 means the old style and any other value the new. An unknown
    // media type keeps currentOldStyle.
    MediaKind k;
    k.mediaType = mediaType;
    k.oldStyle = currentOldStyle;
    k.systemType = db.scalar(QStringLiteral("Select Media_Type_SYS From re_Media_Type Where Media_Type=?"), {mediaType})
                       .toString();
    if (!k.systemType.isEmpty()) {
        const QVariant flag = db.scalar(
            QStringLiteral("Select Ratecard_Flag From sys_MediaType_Control Where Media_Type_SYS=?"), {k.systemType});
        if (flag.isValid() && !flag.isNull())
            k.oldStyle = flag.toInt() == 0;
    }
    return k;
}

std::optional<MediaKind> defaultMediaKind(Database& db)
{
    Recordset rs;
    // The first system type by name among those marked default; a failed query or no default row
    // gives nullopt.
    if (!db.select(QStringLiteral("Select Media_Type_SYS, Ratecard_Flag From sys_MediaType_Control "
                                  "Where Default_Flag=1 Order By Media_Type_SYS"),
                   {}, rs)
        || rs.empty())
        return std::nullopt;
    MediaKind k;
    k.systemType = rs.text(0, QStringLiteral("Media_Type_SYS"));
    // The media type's own setting: one that cannot be read is taken as not
    // set, as NULL is (the old style).
    const Held<int> flag = rs.integer(0, QStringLiteral("Ratecard_Flag"));
    k.oldStyle = flag.isUnread() || *flag == 0;
    return k;
}

// Example: ("Price", 12) gives "Price/12". This is the KeptValues key for an old-style length's
// price: save records it with keep, and ratecardRows reads it with valueOr.
QString lengthPriceColumn(const QString& column, int lengthId)
{
    return column + QLatin1Char('/') + QString::number(lengthId);
}

std::vector<DetailRow> ratecardRows(const std::vector<PricedLine>& lines, bool oldStyle,
                                    const std::vector<MediaLength>& lengths, const std::vector<KeptValues>& keptByLine)
{
    const KeptValues none;
    std::vector<DetailRow> rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        const PricedLine& l = lines[i];
        // A line without a matching kept entry, for instance when keptByLine is shorter, binds its
        // own values.
        const KeptValues& kept = i < keptByLine.size() ? keptByLine[i] : none;
        const auto written = [&](const QString& k) { return writtenText(ratecardLineTable(), l, k, kept); };
        DetailRow base;
        base.insert(QStringLiteral("Daypart_ID"), qint64(l.number(QStringLiteral("Daypart_ID"))));
        for (const QString& k : cardTexts())
            base.insert(k, written(k));
        // Amounts with the columns' decimals, so both engines keep the same.
        for (const QString& k : lineNumberColumns())
            base.insert(k, written(k));
        base.insert(QStringLiteral("Discount"), written(QStringLiteral("Discount")));
        base.insert(QStringLiteral("Discount_Media"), written(QStringLiteral("Discount_Media")));
        // Row is the line's position plus 2, and Item counts written rows across the whole card
        // from 1. Example: an old-style line priced for two lengths, followed by a line priced for
        // one, gives Rows 2, 2, 3 and Items 1, 2, 3.
        base.insert(QStringLiteral("Row"), int(i) + 2);
        auto priced = [&](int lengthId, const QVariant& price, const QVariant& media) {
            DetailRow r = base;
            r.insert(QStringLiteral("Length_ID"), lengthId);
            r.insert(QStringLiteral("Price"), price);
            r.insert(QStringLiteral("Price_Media"), media);
            r.insert(QStringLiteral("Item"), int(rows.size()) + 1);
            rows.push_back(r);
        };
        // The new style writes exactly one row per line, using its Length_ID; validateRatecard
        // refuses a zero Length_ID before a save gets here.
        if (!oldStyle) {
            priced(int(l.number(QStringLiteral("Length_ID"))), written(QStringLiteral("Price")),
                   written(QStringLiteral("Price_Media")));
            continue;
        }
        bool any = false;
        // Rows follow the order of the medium's lengths, and a line's price for a length not in
        // `lengths` is not written.
        for (const MediaLength& len : lengths) {
            // A length whose key cannot be read has no price to name.
            if (len.lengthId.isUnread())
                continue;
            const auto it = l.lengthPrices.find(*len.lengthId);
            if (it == l.lengthPrices.end())
                continue;
            const auto& [price, media] = it->second;
            // A price that could not be read is one, kept as stored.
            if (price <= Money() && media <= Money() && !price.isUnread() && !media.isUnread())
                continue;
            const auto lengthPrice = [&](const Money& m, const QString& column) {
                // A value kept from the stored row wins; otherwise the price is raised to at least
                // 0 and written with 2 decimals.
                return kept.valueOr(lengthPriceColumn(column, *len.lengthId),
                                    std::max(Money(), m).toPlain(2));
            };
            priced(*len.lengthId, lengthPrice(price, QStringLiteral("Price")),
                   lengthPrice(media, QStringLiteral("Price_Media")));
            any = true;
        }
        // A line with no priced length still gets one row, with Length_ID 0 and zero prices and
        // discounts, so its texts are not dropped. The discounts are changed on base before priced
        // copies it.
        if (!any) {
            base.insert(QStringLiteral("Discount"), Money().toPlain(4));
            base.insert(QStringLiteral("Discount_Media"), Money().toPlain(4));
            priced(0, Money().toPlain(2), Money().toPlain(2));
        }
    }
    return rows;
}

std::optional<LineIssue> validateRatecard(const Ratecard& card, bool oldStyle, int lengthCount,
                                          const std::vector<RequiredColumn>& required,
                                          const std::function<QString(const QString&)>& caption)
{
    const RatecardHeader& h = card.header;
    // Checks run in this order and the first issue is returned: header, material remark, lengths
    // of the medium, an empty grid, then each line.
    if (auto issue = headerIssue(h))
        return issue;
    if (h.materialRemark.trimmed().isEmpty())
        return LineIssue{QStringLiteral("规格说明不能为空!"), QStringLiteral("txtField_3")};
    if (lengthCount == 0)
        return LineIssue{QStringLiteral("媒体广告规格未建立!"), QStringLiteral("txtField_0")};
    if (card.lines.empty())
        return LineIssue{QStringLiteral("价格明细不能为空!"), QStringLiteral("vsgDetail")};
    for (size_t i = 0; i < card.lines.size(); ++i) {
        // Each line is checked alone so the issue can be given that line's index.
        const std::vector<PricedLine> one{card.lines[i]};
        if (auto issue = firstMissingCell(one, required, caption, QStringLiteral("["), QStringLiteral("] 不能为空!"),
                                          true, false)) {
            issue->line = int(i);
            issue->field = QStringLiteral("vsgDetail");
            return issue;
        }
        // Only the new style needs a length on every line; in the old style lengths come from the
        // price columns.
        if (!oldStyle && card.lines[i].number(QStringLiteral("Length_ID")) == 0)
            return LineIssue{QStringLiteral("广告规格不能为空!"), QStringLiteral("vsgDetail"), int(i),
                             QStringLiteral("Length_Name")};
    }
    return std::nullopt;
}

Result<Ratecard> RatecardStore::load(const QString& id) const
{
    auto head = read(QStringLiteral("Select R.*, M.Media_Name, M.Media_Type, V.Vendor_Name From s_Ratecard R "
                                    "Inner Join m_Media M On M.Media_ID=R.Media_ID "
                                    "Inner Join sms_Vendor V On V.Vendor_ID=R.Vendor_ID Where R.Ratecard_ID=?"),
                     {id});
    if (!head)
        return head.error();
    // A missing card gets its own message, unlike the plain missing error.
    if (head->empty()) {
        StoreError gone = StoreError::missing();
        gone.text = QStringLiteral("记录已被删除,请重新查询!");
        return gone;
    }
    const Recordset& h = *head;
    Ratecard card;
    RatecardHeader& c = card.header;
    readHeader(c, h, QStringLiteral("Ratecard_ID"));
    // The default media type's style is the fallback, and the card's own media type flag overrides
    // it when one can be read.
    c.kind = mediaKindOf(db(), h.text(0, QStringLiteral("Media_Type")), defaultMediaKind(db()).value_or(MediaKind{}).oldStyle);

    // Ordering by Row, then Item, keeps each old-style run of equal Row together, as linesOf's
    // grouping needs. The left join still loads rows whose length is gone.
    auto detail = read(QStringLiteral("Select D.*, L.Length, L.Length_Name, L.Remark As Length_Remark "
                                      "From s_Ratecard_Detail D Left Join m_Media_Length L On L.Length_ID=D.Length_ID "
                                      "Where D.Ratecard_ID=? Order By D.%1, D.Item")
                           .arg(rowColumn()),
                       {id});
    if (!detail)
        return detail.error();
    card.lines = linesOf(*detail, c.kind.oldStyle);
    return card;
}

Result<QString> RatecardStore::save(const Ratecard& card, bool isNew, bool oldStyle,
                                    const std::vector<MediaLength>& lengths) const
{
    // The vendor key is resolved before the transaction starts, so an unreadable vendor refuses
    // the save with nothing opened.
    const Result<int> vendor = heldKey(card.header.vendorId);
    if (!vendor)
        return vendor.error();
    DbError err;
    // Every early return below leaves the transaction uncommitted.
    Transaction tx(db(), &err);
    if (!tx.started())
        return StoreError::database(err);
    // What a column cannot hold is refused before anything is written, unless
    // the stored rate card holds it unchanged.
    const QString idColumn = QStringLiteral("Ratecard_ID");
    // Column checks read the stored rows, so they must come before claimOrClear deletes them.
    const Result<KeptValues> header = checkHeaderColumns(db(), QStringLiteral("s_Ratecard"), idColumn, isNew, card.header);
    if (!header)
        return header.error();
    // Each line against the row it was read from; a line added in the editor
    // against none. What passed only because that row holds it is written
    // back as the row holds it.
    std::vector<KeptValues> kept;
    for (const PricedLine& l : card.lines) {
        // A new card, or a line added in the editor, gets an empty fragment and is held to every
        // column limit.
        const SqlFragment row = lineReadFrom(idColumn, isNew, card.header.id, l);
        const auto line = ratecardLineTable().judge(l, db(), row);
        if (!line)
            return line.error();
        kept.push_back(line->kept());
        // The old style's price of a length: the row of that length among
        // the rows of the line (the last, as the load keeps it).
        for (const auto& [lengthId, p] : l.lengthPrices) {
            // The subquery finds the Row of the line's stored row, and Item Desc picks that
            // length's last row in the run, which is the one load kept. An empty `row` gives an
            // empty fragment, so there is no stored price to lend.
            const SqlFragment priced =
                row.isEmpty() ? SqlFragment()
                              : SqlFragment(QStringLiteral("Length_ID=? And Ratecard_ID=? And %1=(Select %1 From "
                                                           "s_Ratecard_Detail Where %2) Order By Item Desc")
                                                .arg(rowColumn(), row.text),
                                            QVariantList{lengthId, card.header.id} + row.params);
            StoredOnce stored(db(), QStringLiteral("s_Ratecard_Detail"),
                              {QStringLiteral("Price"), QStringLiteral("Price_Media")}, priced);
            for (const auto& [m, column] : {std::pair{p.first, QStringLiteral("Price")},
                                            std::pair{p.second, QStringLiteral("Price_Media")}}) {
                const QVariant v = QVariant::fromValue(m);
                const Result<QString> why = stored.refusal(refusalOf(Amount(), v, QStringLiteral("刊例价")), column, Amount(), v);
                if (!why)
                    return why.error();
                if (!why->isEmpty())
                    return StoreError::refused(*why);
                // Recorded under lengthPriceColumn so that ratecardRows writes that length's price
                // back exactly as stored.
                if (stored.keeps(column))
                    kept.back().keep(lengthPriceColumn(column, lengthId), stored.kept().valueOr(column, {}));
            }
        }
    }
    QString id = card.header.id;
    // s_Ratecard is among the cleared tables, so an existing header is deleted and inserted again
    // below along with its details.
    if (auto refused = claimOrClear(db(), user(), isNew, QStringLiteral("s_Ratecard"), QStringLiteral("Ratecard_ID"),
                                    QStringLiteral("RA"),
                                    {QStringLiteral("s_Ratecard"), QStringLiteral("s_Ratecard_Detail")}, id, err))
        return *refused;
    const RatecardHeader& h = card.header;
    // Audit_Flag is always written as 1, and Modify_Date and Modify_User come from the current
    // user.
    if (!db().exec(QStringLiteral("Insert Into s_Ratecard (Ratecard_ID, Media_ID, Vendor_ID, Start_Date, End_Date, "
                                  "Material_Remark, Remark, Is_Active, Audit_Flag, Modify_Date, Modify_User) "
                                  "Values (?,?,?,?,?,?,?,?,1,?,?)"),
                   {id, h.mediaId, *vendor, header->bound(QStringLiteral("Start_Date"), Date(), h.startDate),
                    header->bound(QStringLiteral("End_Date"), Date(), h.endDate),
                    header->bound(QStringLiteral("Material_Remark"), Text(300), h.materialRemark),
                    header->bound(QStringLiteral("Remark"), Text(300), h.remark), h.active ? 1 : 0, user().today,
                    user().userId},
                   &err))
        return StoreError::database(err);

    // params follow cols in order. Only the SQL names swap in the quoted Row, which works because
    // Row is last, while each DetailRow is still read by the plain key.
    QStringList cols = cardTexts() + lineNumberColumns();
    cols << QStringLiteral("Daypart_ID") << QStringLiteral("Length_ID") << QStringLiteral("Price")
         << QStringLiteral("Discount") << QStringLiteral("Price_Media") << QStringLiteral("Discount_Media")
         << QStringLiteral("Item") << QStringLiteral("Row");
    QStringList names = cols;
    names.last() = rowColumn();
    // One placeholder for Ratecard_ID plus one per column.
    const QString sql = QStringLiteral("Insert Into s_Ratecard_Detail (Ratecard_ID, %1) Values (?%2)")
                            .arg(names.join(QStringLiteral(", ")), QStringLiteral(",?").repeated(int(cols.size())));
    const std::vector<DetailRow> rows = ratecardRows(card.lines, oldStyle, lengths, kept);
    // Lines are priced per length of the card's medium.
    QSet<qint64> priced;
    for (const DetailRow& r : rows)
        if (const qint64 length = r.value(QStringLiteral("Length_ID")).toLongLong(); length != 0)
            priced.insert(length);
    // Lengths are locked before any detail row is written and stay locked until the commit.
    if (Status s = holdMediumLengths(db(), h.mediaId, priced); !s)
        return s.error();
    for (const DetailRow& r : rows) {
        QVariantList params{id};
        for (const QString& c : cols)
            params << r.value(c);
        if (!db().exec(sql, params, &err))
            return StoreError::database(err);
    }
    if (!tx.commit(&err))
        return StoreError::database(err);
    return id;
}

Result<QString> RatecardStore::saveAs(const QString& sourceId) const
{
    DbError err;
    Transaction tx(db(), &err);
    if (!tx.started())
        return StoreError::database(err);
    Recordset rs;
    // The source must still exist inside the transaction; otherwise nothing is numbered or copied.
    if (!db().select(QStringLiteral("Select Ratecard_ID From s_Ratecard Where Ratecard_ID=?"), {sourceId}, rs, &err))
        return StoreError::database(err);
    if (rs.empty())
        return StoreError::missing();
    KeyAllocator keys(db());
    const auto number = keys.dailyNumber(QStringLiteral("s_Ratecard"), QStringLiteral("Ratecard_ID"),
                                         QStringLiteral("RA"), user().today, &err);
    if (!number)
        return StoreError::database(err);
    // Ratecard_ID is left out of both copied column lists because the new number is bound in its
    // place. Modify_Date, Modify_User and Audit_Flag are copied from the source as they are.
    const QString head = QStringLiteral("Media_ID, Vendor_ID, Start_Date, End_Date, Material_Remark, Remark, "
                                        "Is_Active, Audit_Flag, Modify_Date, Modify_User");
    // Detail rows keep their Item and Row, so the copy groups its old-style lines as the source
    // does. No column checks run, since values are copied as stored.
    QStringList detail = cardTexts() + lineNumberColumns();
    detail << QStringLiteral("Item") << QStringLiteral("Daypart_ID") << QStringLiteral("Length_ID")
           << QStringLiteral("Price") << QStringLiteral("Discount") << QStringLiteral("Price_Media")
           << QStringLiteral("Discount_Media") << rowColumn();
    const QString d = detail.join(QStringLiteral(", "));
    if (!db().exec(QStringLiteral("Insert Into s_Ratecard (Ratecard_ID, %1) Select ?, %1 From s_Ratecard "
                                  "Where Ratecard_ID=?")
                       .arg(head),
                   {*number, sourceId}, &err)
        || !db().exec(QStringLiteral("Insert Into s_Ratecard_Detail (Ratecard_ID, %1) Select ?, %1 "
                                     "From s_Ratecard_Detail Where Ratecard_ID=?")
                          .arg(d),
                      {*number, sourceId}, &err))
        return StoreError::database(err);
    if (!tx.commit(&err))
        return StoreError::database(err);
    return *number;
}

} // namespace k7::rates
