/*
 * Shared query parts of the order tabs: the order Select with its joins, the user's scope
 * conditions, the filter field table, the full list query built from a condition, the column
 * settings of a detail grid, and a clock text. orderTabQuery puts the caller's condition straight
 * after the Select, so that condition must bring its own "Where". The scope functions return bare
 * conditions for the caller to place.
 */
#include "airing/data/OrderTabQuery.h"

#include "core/RowScopes.h"

namespace k7::airing {

// The step's title is looked up per order (+0): with statistics SQLite would
// otherwise start from the few flow steps, collect each step's orders through
// the status index and sort them all before the first row.
SqlFragment orderTabSelect()
{
    // Every join is inner, so an order whose client, product, market or status step has no row is
    // not listed.
    return SqlFragment(QStringLiteral(
        "Select O.Order_ID,O.Start_Date,O.Order_Status,O.Media_Type,O.End_Date,O.Contract_Type,O.AE,"
        "F.Flow_Title As Order_Status_Name,O.Order_Remark,O.Remark,O.Create_Date,C.Client_Name,P.Product_Name,"
        "K.Market_Name "
        "From ad_Order O Inner Join crm_Client C ON O.Client_ID=C.Client_ID "
        "Inner Join m_Product P ON O.Product_ID=P.Product_ID "
        "Inner Join m_Market K ON O.Market_ID=K.Market_ID "
        "Inner Join sys_Flow F ON F.Item=O.Order_Status+0 "));
}

QString orderTabOrderBy() { return QStringLiteral("O.Order_ID"); }

SqlFragment orderTabScope(const UserContext& user)
{
    // Inactive and cancelled orders are out before any user scope is added.
    SqlFragment s(QStringLiteral("O.Is_Active=1 And O.Cancel_Status=0"));
    s = s.andWith(core::ClientScopeCondition(user, QStringLiteral("O.Client_ID")));
    s = s.andWith(core::MarketScopeCondition(user, QStringLiteral("O.Market_ID")));
    s = s.andWith(core::MediaTypeScopeCondition(user, QStringLiteral("O.Media_Type")));
    // Media and slots belong to the lines: the order shows when one line is in scope.
    const SqlFragment media = core::MediaScopeCondition(user, QStringLiteral("TD.Media_ID"));
    // An empty media scope adds nothing.
    if (!media.isEmpty())
        s = s.andWith(QStringLiteral("Exists (Select * From ad_Order_Detail TD Where TD.Order_ID=O.Order_ID And ") +
                      media + QStringLiteral(")"));
    const SqlFragment slotScope = core::DaypartScopeCondition(user, QStringLiteral("TS.Daypart_ID"));
    // Media and slots get separate Exists tests, so one line of the order may meet the media scope
    // and a different line the slot scope.
    if (!slotScope.isEmpty())
        s = s.andWith(QStringLiteral("Exists (Select * From ad_Order_Detail TS Where TS.Order_ID=O.Order_ID And ") +
                      slotScope + QStringLiteral(")"));
    return s;
}

SqlFragment orderTabClientScope(const UserContext& user)
{
    // Only the active test and the client scope: cancelled orders stay in.
    return SqlFragment(QStringLiteral("O.Is_Active=1")).andWith(core::ClientScopeCondition(user, QStringLiteral("O.Client_ID")));
}

core::FilterFieldTable orderTabFilterFields()
{
    core::FilterFieldTable fields;
    // Expressions and types are Latin-1 text; captions are read as UTF-8, since they are Chinese.
    const auto field = [&](const char* expr, const char* caption, const char* type, const QString& list = {},
                           const QString& help = {}, const QString& condition = {}) {
        fields << core::FilterFieldRow(QString::fromLatin1(expr), QString::fromUtf8(caption), QString::fromLatin1(type),
                                       list, help, condition);
    };
    field("C.Client_Name", "客户名称", "STRING", {}, {}, QStringLiteral("包含"));
    field("O.Order_ID", "订单编号", "STRING");
    field("O.Contract_Type", "销售类型", "STRING", {},
          QStringLiteral("SELECT [Contract_Type] AS 销售类型 FROM [t_Contract_Type]"));
    field("O.Start_Date", "开始日期(YYYYMMDD)", "DATE");
    field("O.End_Date", "结束日期(YYYYMMDD)", "DATE");
    // The list offers the status codes 0 to 4, each with its name.
    field("O.Order_Status", "订单状态", "NUMBER", QStringLiteral(" 0 - 草稿 | 1 - 审核 | 2 - 订位 | 3 - 执行 | 4 - 完成"));
    field("O.AE", "业务人员", "STRING");
    field("O.Create_Date", "登记日期(YYYYMMDD)", "DATE");
    return fields;
}

// With condition "Where O.Is_Active=1", the query is the Select, then that text, then " Order By
// O.Order_ID".
SqlFragment orderTabQuery(const SqlFragment& condition)
{
    SqlFragment q = orderTabSelect();
    q += condition;
    q += QStringLiteral(" Order By ") + orderTabOrderBy();
    return q;
}

Result<std::vector<media::ColumnSetting>> orderTabDetailSettings(Database& db, const QString& mediaType,
                                                                 media::ResourceGrid grid)
{
    Recordset rs;
    DbError e;
    // The user's media type is mapped to its system type first. When there is no row, the result
    // is an empty list, not an error.
    if (!db.select(QStringLiteral("Select Media_Type_SYS From re_Media_Type Where Media_Type=?"), {mediaType}, rs, &e))
        return StoreError::database(e);
    std::vector<media::ColumnSetting> out;
    if (rs.size() == 0)
        return out;
    if (!media::readColumnSettings(db, rs.text(0, 0), grid, out, &e))
        return StoreError::database(e);
    return out;
}

QString orderTabClock(const QString& hhmm)
{
    // Only exactly four digits are formatted: "0930" gives "9:30" and "1200" gives "12:00", while
    // "930" or "09:30" come back unchanged.
    bool digits = hhmm.size() == 4;
    for (QChar ch : hhmm)
        digits = digits && ch.isDigit();
    if (!digits)
        return hhmm;
    // Read as a number through "##:##": the hour loses its leading zero.
    return QString::number(hhmm.left(2).toInt()) + QLatin1Char(':') + hhmm.mid(2);
}

} // namespace k7::airing
