/*
 * Loads, checks and saves a package (a header, its priced lines and one client and media price per
 * length) inside one transaction. validatePackage runs the checks in their fixed order before a
 * save. load reads the header row, then the lines, then the prices, through the line cell
 * conversions of PricedLines. save checks every column value before it writes anything, then
 * claims or clears the package key, and then writes the header, the lines and the prices in that
 * order. It writes the log row only after the commit.
 */
#include "rates/data/PackageStore.h"

#include "core/RowScopes.h"
#include "platform/database/Dialect.h"
#include "rates/data/PricedRecord.h"

namespace k7::rates {

namespace {

const QString kProgram = QStringLiteral("Package");

// A yyyymmdd text becomes yyyy-mm-dd for the log message. Text of any other length, empty
// included, is returned unchanged.
QString fmtDate(const QString& d) { return d.size() == 8 ? d.left(4) + u'-' + d.mid(4, 2) + u'-' + d.mid(6, 2) : d; }

} // namespace

std::optional<LineIssue> validatePackage(const Package& pkg, const std::vector<RequiredColumn>& required,
                                         const std::function<QString(const QString&)>& caption)
{
    const PackageHeader& h = pkg.header;
    // The shared header checks come first. Only when they pass are the package's own fields looked
    // at.
    if (auto issue = headerIssue(h))
        return issue;
    if (h.name.trimmed().isEmpty())
        return LineIssue{QStringLiteral("套播名称不能为空!"), QStringLiteral("txtField_2")};
    if (h.materialRemark.trimmed().isEmpty())
        return LineIssue{QStringLiteral("规格说明不能为空!"), QStringLiteral("txtField_3")};
    if (pkg.prices.empty())
        return LineIssue{QStringLiteral("媒体广告规格未建立!"), QStringLiteral("txtField_0")};
    // With no required list, the grid has no configured line columns, so the line checks below
    // would have nothing to check.
    if (required.empty())
        return LineIssue{QStringLiteral("数据库中没有明细的显示列!"), QStringLiteral("vsgDetail"), 0};
    // The separators are false and true: a cell of blanks counts as filled, and lines holding
    // nothing are skipped. The issue comes back with no field, so the grid's object name is set to
    // focus it.
    if (auto issue = firstMissingCell(pkg.lines, required, caption, QString(), QStringLiteral("不能为空!"), false, true)) {
        issue->field = QStringLiteral("vsgDetail");
        return issue;
    }
    if (std::all_of(pkg.lines.begin(), pkg.lines.end(), [](const PricedLine& l) { return l.isEmpty(); }))
        return LineIssue{QStringLiteral("价目表资料不能为空!"), QStringLiteral("vsgDetail"), 0};
    return std::nullopt;
}

const RecordTable<PackagePrice>& packagePriceTable()
{
    // Built once on the first call and shared after that. Package_ID is not declared here, because
    // save passes it beside each row when it inserts.
    static const RecordTable<PackagePrice> t(QStringLiteral("s_Package_Price"), {
        col(&PackagePrice::lengthId, "Length_ID", Integer()),
        col(&PackagePrice::price, "Price", Amount()).named(u"客户刊例价"),
        col(&PackagePrice::priceMedia, "Price_Media", Amount()).named(u"媒介刊例价"),
    });
    return t;
}

Result<Package> PackageStore::load(const QString& id) const
{
    // A package last saved by a user since deleted still opens.
    auto head = read(QStringLiteral("Select P.*, M.Media_Name, M.Media_Type, V.Vendor_Name From s_Package P "
                                    "Inner Join m_Media M On M.Media_ID=P.Media_ID "
                                    "Inner Join sms_Vendor V On V.Vendor_ID=P.Vendor_ID Where P.Package_ID=?"),
                     {id});
    // A failed query passes its error on. A query that finds no header row reports the package as
    // missing.
    if (!head)
        return head.error();
    if (head->empty())
        return StoreError::missing();
    const Recordset& h = *head;
    Package pkg;
    PackageHeader& p = pkg.header;
    readHeader(p, h, QStringLiteral("Package_ID"));
    p.name = h.text(0, QStringLiteral("Package_Name"));
    p.discount = Money::fromVariant(h.value(0, QStringLiteral("Discount")));
    p.discountMedia = Money::fromVariant(h.value(0, QStringLiteral("Discount_Media")));
    // The media kind is derived from the joined Media_Type text, so the medium must still exist
    // for the inner join to find the package.
    p.kind = mediaKindOf(db(), h.text(0, QStringLiteral("Media_Type")), false);

    auto lines = read(QStringLiteral("Select * From s_Package_Detail Where Package_ID=? Order By Start_Time, End_Time, "
                                     "Program_Name, Program_Type, Position, Project, Project_Detail, Dayofweek, Item"),
                      {id});
    if (!lines)
        return lines.error();
    for (int i = 0; i < lines->size(); ++i) {
        PricedLine l;
        // A slot key is put in only when it is above 0, so a typed line has no Daypart_ID cell and
        // isSlotLine stays false.
        if (const qint64 slot = lines->value(i, QStringLiteral("Daypart_ID")).toLongLong(); slot > 0)
            l.cells.insert(QStringLiteral("Daypart_ID"), slot);
        for (const QString& k : lineTextColumns()) {
            QString t = lines->text(i, k);
            // A stored time such as "830" becomes "0830" for the grid's mask. Empty texts are left
            // out, so absent and empty cells mean the same.
            if (k.endsWith(QLatin1String("_Time")))
                t = normalTime(t);
            if (!t.isEmpty())
                l.cells.insert(k, t);
        }
        for (const QString& k : lineNumberColumns())
            if (const QString t = amountCell(lines->value(i, k)); !t.isEmpty())
                l.cells.insert(k, t);
        // These four cells go in even when empty. Item and Package_ID hold values, so a loaded
        // line never counts as empty under isEmpty.
        l.cells.insert(QStringLiteral("Media_ID"), lines->text(i, QStringLiteral("Media_ID")));
        // wholeCell turns a Spots value no line can hold into the unread mark's text. The Spots
        // column then judges it as unread, and save writes it back only as stored.
        l.cells.insert(QStringLiteral("Spots"), wholeCell(lines->value(i, QStringLiteral("Spots"))));
        l.cells.insert(QStringLiteral("Item"), lines->value(i, QStringLiteral("Item")).toLongLong());
        l.cells.insert(QStringLiteral("Package_ID"), id);
        pkg.lines.push_back(std::move(l));
    }
    const SqlFragment priceQuery = packagePriceTable().select({QStringLiteral("Package_ID = ?"), {id}});
    auto prices = read(priceQuery.text, priceQuery.params);
    if (!prices)
        return prices.error();
    pkg.prices = packagePriceTable().readAll(*prices);
    // The browse log row is written only after all three reads have succeeded.
    writeLog(kProgram, id, QStringLiteral("浏览"), QStringLiteral("媒体[%1]").arg(p.mediaName));
    return pkg;
}

Result<QString> PackageStore::save(const Package& pkg, bool isNew) const
{
    // A vendor key that cannot be read refuses the save before any transaction starts.
    const Result<int> vendor = heldKey(pkg.header.vendorId);
    if (!vendor)
        return vendor.error();
    DbError err;
    QString id = pkg.header.id;
    {
        Transaction tx(db(), &err);
        if (!tx.started())
            return StoreError::database(err);
        // What a column cannot hold is refused before anything is written,
        // unless the stored package holds it unchanged as this transaction
        // reads it: its header, the line of the item the window loaded, the
        // price of the length.
        const QString& stored = pkg.header.id;
        // The name is checked against 100 characters and both discounts against Decimal(9,4).
        // Values these columns cannot hold are refused, unless the stored header holds them
        // unchanged.
        const Result<KeptValues> header = checkHeaderColumns(
            db(), QStringLiteral("s_Package"), QStringLiteral("Package_ID"), isNew, pkg.header,
            {{&pkg.header.name, QStringLiteral("Package_Name"), 100, QStringLiteral("套播名称")}},
            {{&pkg.header.discount, QStringLiteral("Discount"), Decimal(9, 4), QStringLiteral("客户折扣")},
             {&pkg.header.discountMedia, QStringLiteral("Discount_Media"), Decimal(9, 4), QStringLiteral("媒体折扣")}});
        if (!header)
            return header.error();
        // lineKept has one slot per line in pkg.lines, indexed the same way, so the write loop
        // below finds each line's kept values by position. Empty lines keep a default entry.
        std::vector<KeptValues> lineKept(pkg.lines.size());
        for (size_t i = 0; i < pkg.lines.size(); ++i) {
            const PricedLine& l = pkg.lines[i];
            if (l.isEmpty())
                continue;
            const auto judged =
                packageLineTable().judge(l, db(), lineReadFrom(QStringLiteral("Package_ID"), isNew, stored, l));
            if (!judged)
                return judged.error();
            lineKept[i] = judged->kept();
        }
        std::vector<Judged<PackagePrice>> prices;
        for (const PackagePrice& p : pkg.prices) {
            const auto judged = packagePriceTable().judge(
                p, db(),
                // A length key that cannot be read names no stored price.
                isNew || p.lengthId.isUnread()
                    ? SqlFragment()
                    : SqlFragment(QStringLiteral("Package_ID=? And Length_ID=?"), {stored, *p.lengthId}));
            if (!judged)
                return judged.error();
            prices.push_back(*judged);
        }
        // This runs after all the checks, so a package that fails one claims or clears nothing. A
        // refusal it returns ends the save. From here on `id` is the key every insert uses.
        if (auto refused = claimOrClear(db(), user(), isNew, QStringLiteral("s_Package"), QStringLiteral("Package_ID"),
                                        QStringLiteral("PA"),
                                        {QStringLiteral("s_Package"), QStringLiteral("s_Package_Detail"),
                                         QStringLiteral("s_Package_Price")},
                                        id, err))
            return *refused;
        const PackageHeader& h = pkg.header;
        // Prices are kept per length of the package's medium.
        QSet<qint64> priced;
        // Only lengths whose key was read are handed to holdMediumLengths. A price with an unread
        // length is still written below, through its judged row.
        for (const PackagePrice& p : pkg.prices)
            if (p.lengthId.isHeld()) // an unread one is written back as stored
                priced.insert(*p.lengthId);
        if (Status s = holdMediumLengths(db(), h.mediaId, priced); !s)
            return s.error();
        // Audit_Flag is always written as 1. Modify_Date and Modify_User come from the signed-in
        // user. Each bound value is the checked one, or the stored value where the check kept it.
        if (!db().exec(QStringLiteral("Insert Into s_Package (Package_ID, Package_Name, Media_ID, Vendor_ID, Start_Date, "
                                      "End_Date, Material_Remark, Remark, Is_Active, Discount, Discount_Media, Audit_Flag, "
                                      "Modify_Date, Modify_User) Values (?,?,?,?,?,?,?,?,?,?,?,1,?,?)"),
                       {id, header->bound(QStringLiteral("Package_Name"), Text(100), h.name), h.mediaId, *vendor,
                        header->bound(QStringLiteral("Start_Date"), Date(), h.startDate),
                        header->bound(QStringLiteral("End_Date"), Date(), h.endDate),
                        header->bound(QStringLiteral("Material_Remark"), Text(300), h.materialRemark),
                        header->bound(QStringLiteral("Remark"), Text(300), h.remark), h.active ? 1 : 0,
                        header->bound(QStringLiteral("Discount"), Decimal(9, 4), QVariant::fromValue(h.discount)),
                        header->bound(QStringLiteral("Discount_Media"), Decimal(9, 4), QVariant::fromValue(h.discountMedia)),
                        user().today, user().userId},
                       &err))
            return StoreError::database(err);
        QStringList cols = lineTextColumns() + lineNumberColumns();
        cols << QStringLiteral("Media_ID") << QStringLiteral("Spots") << QStringLiteral("Daypart_ID");
        // For example, 15 text columns, 5 number columns and 3 more give 23 named columns after
        // Package_ID, Item and Row, so 26 placeholders in all: "?,?,?" plus 23 ",?". Row goes
        // through the dialect's quoting.
        const QString sql = QStringLiteral("Insert Into s_Package_Detail (Package_ID, Item, %1, %2) Values (?,?,?%3)")
                                .arg(Dialect::quote(QStringLiteral("Row")), cols.join(QStringLiteral(", ")),
                                     QStringLiteral(",?").repeated(int(cols.size())));
        int item = 0;
        for (size_t i = 0; i < pkg.lines.size(); ++i) {
            const PricedLine& l = pkg.lines[i];
            if (l.isEmpty())
                continue;
            // Item counts only the lines that are written. For example, lines filled, empty,
            // filled get items 1 and 2, with no gap.
            ++item;
            // Row keeps the line order for those who read lines by it.
            const KeptValues& kept = lineKept[i];
            // Item and Row get the same number, so Row follows the order of the lines as saved.
            QVariantList params{id, item, item};
            for (const QString& k : lineTextColumns())
                params << writtenText(packageLineTable(), l, k, kept);
            for (const QString& k : lineNumberColumns())
                params << writtenText(packageLineTable(), l, k, kept);
            params << writtenText(packageLineTable(), l, QStringLiteral("Media_ID"), kept)
                   << writtenText(packageLineTable(), l, QStringLiteral("Spots"), kept)
                   << qint64(l.number(QStringLiteral("Daypart_ID")));
            if (!db().exec(sql, params, &err))
                return StoreError::database(err);
        }
        // Each price row is inserted with the package key added beside its declared columns.
        for (const Judged<PackagePrice>& p : prices) {
            const SqlFragment w = p.insert(user(), {{QStringLiteral("Package_ID"), id}});
            if (!db().exec(w.text, w.params, &err))
                return StoreError::database(err);
        }
        if (!tx.commit(&err))
            return StoreError::database(err);
    }
    // The save stands whatever happens to its log row.
    writeLog(kProgram, id, isNew ? QStringLiteral("新增") : QStringLiteral("编辑"),
             QStringLiteral("媒体[%1] 执行日期[%2 - %3]")
                 .arg(pkg.header.mediaId, fmtDate(pkg.header.startDate), fmtDate(pkg.header.endDate)));
    // Returns the key that claimOrClear left in `id`, which for a new package is the drawn number.
    return id;
}

} // namespace k7::rates
