/*
 * Backs page make-up with the database through Store: media() and pages() fill the medium and page
 * choices, load() reads a page's module grid size and its spots for a date, save() writes changed
 * block corners back. Module counts are checked here, so load refuses a page whose size is not a
 * whole number in 1..kMaxPageModules instead of handing the board such a grid. Null spot
 * coordinates read as 0, meaning unplaced. pageAdText and placedOnPage are shared with the window
 * and the print.
 */
#include "airing/data/PageStore.h"
#include "airing/data/Airing.h"

#include "core/RowScopes.h"
#include "platform/database/SqlFragment.h"

#include <cmath>

namespace k7::airing {

namespace {

// A module count as stored (a decimal column): a whole number in 1..max, or
// why it is not one.
QString moduleCountProblem(const QVariant& v, int* out)
{
    *out = 0;
    // Invalid, null and blank all count as empty, e.g. a NULL n_Field1 gives "为空".
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
        return QStringLiteral("为空");
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Non-numeric text is echoed as stored, trimmed.
    if (!ok)
        return QStringLiteral("为%1,不是正整数").arg(v.toString().trimmed());
    // As a number, so that both databases word it alike ("2.5", not "2.50").
    const QString shown = QString::number(d, 'g', 15);
    // E.g. 2.5 fails as not whole, 0 and -3 as not positive; 12.0 passes as 12.
    if (d <= 0 || std::floor(d) != d)
        return QStringLiteral("为%1,不是正整数").arg(shown);
    // E.g. 250 is refused with the limit 200 named in the text.
    if (d > kMaxPageModules)
        return QStringLiteral("为%1,超过%2").arg(shown).arg(kMaxPageModules);
    *out = static_cast<int>(d);
    return {};
}

int spotCoordinate(const QVariant& v)
{
    // The int cast truncates fractions, e.g. 3.7 reads as 3; null gives 0, no block.
    return v.isValid() && !v.isNull() ? static_cast<int>(v.toDouble()) : 0;
}

} // namespace

QString pageAdText(const QString& product, const QString& material, const QString& length, const QString& pib,
                   QChar sep)
{
    // All four parts are joined even when empty, so the text always has four parts.
    return product + sep + material + sep + length + sep + pib;
}

bool placedOnPage(int c1, int c2, int c3, int c4, int rows, int cols)
{
    auto in = [](int v, int max) { return v >= 1 && v <= max; };
    // Each coordinate 1-based and inside its own axis; corner order is not checked here.
    return in(c1, rows) && in(c3, rows) && in(c2, cols) && in(c4, cols);
}

Result<std::vector<PageChoice>> PageStore::media() const
{
    // Only system types MG and NP, and only media with Daypart_Flag = 1.
    SqlFragment where(QStringLiteral("T.Media_Type_SYS IN (?, ?) AND M.Daypart_Flag = 1"),
                      {QStringLiteral("MG"), QStringLiteral("NP")});
    where = where.andWith(core::MediaScopeCondition(user(), QStringLiteral("M.Media_ID")))
                .andWith(core::MediaTypeScopeCondition(user(), QStringLiteral("M.Media_Type")))
                .andWith(core::MarketScopeCondition(user(), QStringLiteral("M.Market_ID")));
    // The scope conditions carry their own parameters, appended after the two type codes in
    // where.params.
    auto rs = read(QStringLiteral("SELECT M.Media_ID, M.Media_Name FROM m_Media M "
                                  "INNER JOIN re_Media_Type T ON T.Media_Type = M.Media_Type WHERE ") +
                       where.text + QStringLiteral(" ORDER BY M.Media_ID"),
                   where.params);
    if (!rs)
        return rs.error();
    std::vector<PageChoice> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, 0), rs->text(i, 1)});
    return out;
}

Result<std::vector<PageChoice>> PageStore::pages(const QString& mediaId) const
{
    auto rs = read(QStringLiteral("SELECT Daypart_ID, Program_Name FROM s_Daypart WHERE Media_ID = ? AND Is_Active = 1 "
                                  "ORDER BY Daypart_ID"),
                   {mediaId});
    if (!rs)
        return rs.error();
    std::vector<PageChoice> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, 0), rs->text(i, 1)});
    return out;
}

Result<PageLayout> PageStore::load(const QString& daypartId, const QString& showDate) const
{
    PageLayout out;
    auto size = read(QStringLiteral("SELECT Program_Name, n_Field1, n_Field2 FROM s_Daypart WHERE Daypart_ID = ?"),
                     {daypartId.toLongLong()});
    if (!size)
        return size.error();
    // No size row leaves sized false and rows and cols 0; the ads are still read.
    if (size->size() > 0) {
        const QString page = size->text(0, 0);
        const std::pair<const char*, const char*> fields[] = {{"n_Field1", "模块行数"}, {"n_Field2", "模块列数"}};
        int counts[2] = {0, 0};
        for (int f = 0; f < 2; ++f) {
            // Column f + 1 is n_Field1, then n_Field2; the first bad one refuses the load with the
            // page name, label, field name and reason, the field name also tagging the error.
            const QString problem = moduleCountProblem(size->value(0, f + 1), &counts[f]);
            if (!problem.isEmpty())
                return StoreError::refused(QStringLiteral("版面\"%1\"的%2(%3)%4,无法划版!")
                                               .arg(page, QString::fromUtf8(fields[f].second),
                                                    QLatin1String(fields[f].first), problem),
                                           QLatin1String(fields[f].first));
        }
        out.sized = true;
        out.rows = counts[0];
        out.cols = counts[1];
    }
    // One FROM shared by the bound check and the select, so both see the same spots with the same
    // two parameters.
    const QString from = QStringLiteral(
        "FROM ad_Order O "
        "INNER JOIN m_Product P ON P.Product_ID = O.Product_ID "
        "INNER JOIN ad_Order_Detail D ON D.Order_ID = O.Order_ID "
        "INNER JOIN m_Material MT ON MT.Material_ID = D.Material_ID "
        "INNER JOIN ad_Order_Spot S ON S.Item = D.Item "
        "WHERE D.Daypart_ID = ? AND S.Show_Date = ? AND D.Kind = 1 AND O.Is_Active = 1 "
        "AND O.Cancel_Status = 0 ");
    // Runs before the full read; its failure is returned unchanged and nothing is read.
    if (Status bounded = boundSpotList(db(), from, {daypartId.toLongLong(), showDate}, QStringLiteral("版面广告"));
        !bounded)
        return bounded.error();
    auto rs = read(QStringLiteral(
                       "SELECT O.Order_ID, P.Product_Name, MT.Length_Name, MT.Material_Name, D.Item, D.Position, "
                       "D.PIB, S.ID, S.C1, S.C2, S.C3, S.C4 ")
                       + from + QStringLiteral("ORDER BY O.Order_ID, D.Item, S.ID"),
                   {daypartId.toLongLong(), showDate});
    if (!rs)
        return rs.error();
    for (int i = 0; i < rs->size(); ++i) {
        PageAd a;
        a.orderId = rs->text(i, 0);
        a.productName = rs->text(i, 1);
        a.lengthName = rs->text(i, 2);
        a.materialName = rs->text(i, 3);
        a.item = rs->value(i, 4).toLongLong();
        a.position = rs->text(i, 5);
        a.pib = rs->text(i, 6);
        // The spot ID goes through spotCoordinate too, so a null ID reads as 0.
        a.id = spotCoordinate(rs->value(i, 7));
        a.c1 = spotCoordinate(rs->value(i, 8));
        a.c2 = spotCoordinate(rs->value(i, 9));
        a.c3 = spotCoordinate(rs->value(i, 10));
        a.c4 = spotCoordinate(rs->value(i, 11));
        out.ads.push_back(std::move(a));
    }
    return out;
}

Status PageStore::save(const QString& showDate, const std::vector<PagePlacement>& changed) const
{
    // Only rights starting with '1' may write; checked before the empty list, so a read-only user
    // is refused even with nothing changed.
    if (!user().rights.startsWith(QLatin1Char('1')))
        return StoreError::refused(QStringLiteral("您的权限被设定成只读"));
    // Nothing changed: no transaction is opened.
    if (changed.empty())
        return ok();
    DbError e;
    // All updates share this transaction; returning before commit() leaves them uncommitted.
    Transaction t(db(), &e);
    if (!t.started())
        return StoreError::database(e);
    for (const PagePlacement& p : changed) {
        // A taken-off ad writes 0, 0, 0, 0.
        const SqlFragment set(QStringLiteral("UPDATE ad_Order_Spot SET C1 = ?, C2 = ?, C3 = ?, C4 = ? WHERE "),
                              {p.c1, p.c2, p.c3, p.c4});
        // spotOfOrder pins the spot by line, date, ID and order; the first failing write ends the
        // loop before commit.
        if (Status s = writeHeld(set + spotOfOrder(p.item, showDate, p.id, p.orderId)); !s)
            return s;
    }
    if (!t.commit(&e))
        return StoreError::database(e);
    return ok();
}

} // namespace k7::airing
