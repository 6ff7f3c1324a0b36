/*
 * Holds the fixed catalogue of pick lists and turns one entry into a bound SQL query for a user.
 * build fills the catalogue once, on the first call to PickCatalogue, and FindPick looks an entry
 * up by key. PickQuery and NarrowedPickQuery both start from scopedSelect, which puts the entry's
 * fixed where and the user's row-scope conditions after its select. They then add the narrow
 * condition, any caller conditions and, last, the order. PickScopeCondition is where a scope kind
 * meets the user: no condition for a user who sees every row of that kind, otherwise the matching
 * RowScopes condition.
 */
#include "core/PickCatalogue.h"

#include "core/RowScopes.h"
#include "platform/session/UserContext.h"

namespace k7::core {

namespace {

using enum PickScope;

// Narrow strings that begin with " And" rely on scopedSelect having opened a Where, which it does
// for every entry with scopes or a where; MediaTypeLength, Users and OrderVersion have neither, so
// their narrow opens its own WHERE.
std::vector<PickDef> build()
{
    std::vector<PickDef> c;
    // Moves each definition into the vector in the order written here, which is the order FindPick
    // searches.
    auto add = [&c](PickDef d) { c.push_back(std::move(d)); };
    // Shared by Media, PackageMedia and OrderMedia, which also share mediaScopes, so only their
    // narrow conditions differ; PackageMedia's correlated subquery names m_Media by its table name
    // because this select gives it no alias.
    const QString media = QStringLiteral("Select Media_ID As \"媒体代号\",Media_Name As \"媒体名称\",Media_Type As \"媒体类型\","
                                         "Market_ID As \"所属市场\",Remark As \"备注\" From m_Media");
    // Three scope conditions on one medium: a user limited in media, media types and markets sees
    // only the media that pass all three, since scopedSelect joins them with And.
    const std::vector<std::pair<PickScope, QString>> mediaScopes = {
        {Media, QStringLiteral("Media_ID")}, {MediaType, QStringLiteral("Media_Type")}, {Market, QStringLiteral("Market_ID")}};
    // Shared by Vendor, MediaVendors and SlotVendor; SlotVendor's subquery names sms_Vendor by its
    // table name because this select gives it no alias.
    const QString vendor = QStringLiteral("Select CAST(Vendor_ID AS VARCHAR(10)) As \"供应商代号\",Vendor_Name As \"供应商名称\","
                                          "Vendor_Level As \"供应商级别\",Remark As \"备注\"  From sms_Vendor");
    // Shared by Daypart and Slot; both scope on D.Daypart_ID and M.Media_ID, so the aliases D and
    // M in this join must stay as they are.
    const QString daypart = QStringLiteral("Select CAST(D.Daypart_ID AS VARCHAR(10)) As \"时段代号\",M.Media_Name As \"媒体名称\","
                                           "D.Program_Name As \"节目/版面\",D.Position As \"位置\" "
                                           "From s_Daypart D Inner Join m_Media M ON D.Media_ID=M.Media_ID");

    // Master data, narrowed by the user's row scopes.
    add({.key = QStringLiteral("Client"), .caption = QStringLiteral("客户查询"),
         .select = QStringLiteral("Select CAST(Client_ID AS VARCHAR(10)) As \"客户代号\",Company_ID As \"所属公司\","
                                  "Client_Name As \"客户名称\",Client_Level As \"客户级别\",Remark As \"备注\" "
                                  "From crm_Client"),
         .scopes = {{Client, QStringLiteral("Client_ID")}},
         .narrow = QStringLiteral(" And Checked_Flag=1 ")});
    // Scoped through the joined client, so the user's client scope applies to C.Client_ID; the
    // narrowed list adds P.Client_ID=? for one client, bound to PickQuery's argument.
    add({.key = QStringLiteral("Product"), .caption = QStringLiteral("产品查询"),
         .select = QStringLiteral("Select CAST(P.Product_ID AS VARCHAR(10)) As \"产品代号\",C.Client_Name As \"所属客户\","
                                  "P.Product_Name As \"产品名称\",P.Category_ID As \"产品类别\",P.Remark As \"备注\" "
                                  "From m_Product P Inner Join crm_Client C ON P.Client_ID=C.Client_ID"),
         .scopes = {{Client, QStringLiteral("C.Client_ID")}},
         .narrow = QStringLiteral(" And P.Client_ID=?")});
    // A user limited in media types gets "Select ... From re_Media_Type Where <media type
    // condition> Order By Order_ID"; one who sees every type gets " Where 1=1 " before the order.
    add({.key = QStringLiteral("MediaType"), .caption = QStringLiteral("媒体类型查询"),
         .select = QStringLiteral("SELECT Media_Type AS \"媒体类型\", Remark AS \"类型说明\" FROM re_Media_Type"),
         .scopes = {{MediaType, QStringLiteral("Media_Type")}},
         .order = QStringLiteral(" Order By Order_ID")});
    add({.key = QStringLiteral("Market"), .caption = QStringLiteral("市场信息查询"),
         .select = QStringLiteral("SELECT Market_ID as \"市场代码\", Market_Name as \"市场名称\",Market_Type As \"市场类型\","
                                  "Parent_Market As \"所属地区\",Remark As \"备注\" FROM m_Market"),
         .scopes = {{Market, QStringLiteral("Market_ID")}}});
    // The unnarrowed media list; PackageMedia and OrderMedia below reuse its select and scopes
    // with their own narrow.
    add({.key = QStringLiteral("Media"), .caption = QStringLiteral("媒体查询"), .select = media, .scopes = mediaScopes});
    // The narrow has no "?", so PickQuery appends " And Checked_Flag=1 " as plain text and ignores
    // its argument; the unnarrowed list offers unaudited vendors too.
    add({.key = QStringLiteral("Vendor"), .caption = QStringLiteral("供应商信息查询"), .select = vendor,
         .scopes = {{Vendor, QStringLiteral("Vendor_ID")}},
         .narrow = QStringLiteral(" And Checked_Flag=1 ")});
    // Every active vendor, audited or not, whatever the user's vendor scope:
    // whom a payment application may be made out to.
    add({.key = QStringLiteral("ActiveVendor"), .caption = QStringLiteral("供应商查询"),
         .select = QStringLiteral("Select CAST(Vendor_ID AS VARCHAR(20)) As \"供应商代号\",Vendor_Name As \"供应商\","
                                  "Company_ID As \"所属公司\",Remark As \"备注\" From sms_Vendor"),
         .where = QStringLiteral("Is_Active=1")});
    // Both scopes apply, so a slot is offered only when the user may see the slot and also its
    // medium.
    add({.key = QStringLiteral("Daypart"), .caption = QStringLiteral("时段查询"), .select = daypart,
         .scopes = {{Daypart, QStringLiteral("D.Daypart_ID")}, {Media, QStringLiteral("M.Media_ID")}}});

    // The same master data narrowed for one window.
    // Media a vendor sells, of one media type (type, vendor).
    add({.key = QStringLiteral("PackageMedia"), .caption = QStringLiteral("媒体代号查询"), .select = media,
         .scopes = mediaScopes,
         .narrow = QStringLiteral(" And Media_Type=? And Exists (Select * From m_Media_Vendor "
                                  "Where Media_ID=m_Media.Media_ID And Vendor_ID=?)")});
    // Active media of one type and market (type, market).
    add({.key = QStringLiteral("OrderMedia"), .caption = QStringLiteral("媒体资料查询"), .select = media,
         .scopes = mediaScopes,
         .narrow = QStringLiteral(" And Is_Active = 1 And Media_Type = ? And Market_ID = ?")});
    // Checked vendors that sell every one of the media given.
    add({.key = QStringLiteral("MediaVendors"), .caption = QStringLiteral("供应商信息查询"), .select = vendor,
         .scopes = {{Vendor, QStringLiteral("Vendor_ID")}}, .where = QStringLiteral("Checked_Flag=1"),
         .narrow = QStringLiteral(" And Vendor_ID IN (SELECT MV.Vendor_ID FROM m_Media_Vendor MV WHERE MV.Media_ID = ?)"),
         .narrowEach = true});
    // Checked vendors of one medium.
    add({.key = QStringLiteral("SlotVendor"), .caption = QStringLiteral("媒体供应商查询"), .select = vendor,
         .scopes = {{Vendor, QStringLiteral("Vendor_ID")}}, .where = QStringLiteral("Checked_Flag=1"),
         .narrow = QStringLiteral(" And Exists (Select * From m_Media_Vendor MV Where MV.Vendor_ID=sms_Vendor.Vendor_ID "
                                  "And MV.Media_ID=?)"),
         .order = QStringLiteral(" Order By Vendor_ID")});
    // Active slots of the media sold by slot.
    add({.key = QStringLiteral("Slot"), .caption = QStringLiteral("时段查询"), .select = daypart,
         .scopes = {{Daypart, QStringLiteral("D.Daypart_ID")}, {Media, QStringLiteral("M.Media_ID")}},
         .where = QStringLiteral("D.Is_Active=1 And M.Daypart_Flag=1"),
         .order = QStringLiteral(" Order By D.Daypart_ID")});
    // Slots of every medium for a booking row: what the booking grid shows of a slot.
    add({.key = QStringLiteral("BookingSlot"), .caption = QStringLiteral("选择时段"),
         .select = QStringLiteral("Select CAST(D.Daypart_ID AS VARCHAR(10)) As \"时段代号\",D.Start_Time As \"开始时间\","
                                  "D.End_Time As \"结束时间\",D.Program_Name As \"节目名称\",D.Position As \"位置\","
                                  "D.Dayofweek As \"播出星期\",D.Length As \"长度\",D.c_Field1 As \"c_Field1\","
                                  "D.c_Field2 As \"c_Field2\",D.c_Field3 As \"c_Field3\",D.c_Field4 As \"c_Field4\","
                                  "D.c_Field5 As \"c_Field5\",D.n_Field1 As \"n_Field1\",D.n_Field2 As \"n_Field2\","
                                  "D.n_Field3 As \"n_Field3\",D.n_Field4 As \"n_Field4\",D.n_Field5 As \"n_Field5\" "
                                  "From s_Daypart D"),
         .where = QStringLiteral("D.Is_Active=1"),
         .order = QStringLiteral(" Order By D.Daypart_ID")});
    // Only the media scope applies; there is no where or narrow, so the query is the scoped select
    // followed by the order.
    add({.key = QStringLiteral("VendorMedium"), .caption = QStringLiteral("媒体查询"),
         .select = QStringLiteral("SELECT Media_ID AS \"媒体代号\", Media_Name AS \"媒体简称\" FROM m_Media"),
         .scopes = {{Media, QStringLiteral("Media_ID")}},
         .order = QStringLiteral(" ORDER BY Media_ID")});

    // Phrases of the contact, visit and document records.
    add({.key = QStringLiteral("ContactDept"), .caption = QStringLiteral("部门查询"),
         .select = QStringLiteral("SELECT Contact_Dept AS \"所属部门\" FROM t_Contact_Dept")});
    // Phrase lists like this have no scopes, where or narrow, so scopedSelect returns their select
    // unchanged and every row is offered.
    add({.key = QStringLiteral("ContactTitle"), .caption = QStringLiteral("职位查询"),
         .select = QStringLiteral("SELECT Contact_Title AS \"职位\" FROM t_Contact_Title")});
    add({.key = QStringLiteral("ContactP1"), .caption = QStringLiteral("自定义项目1查询"),
         .select = QStringLiteral("SELECT Contact_P1 AS \"自定义项目1\" FROM t_Contact_P1")});
    add({.key = QStringLiteral("ContactP2"), .caption = QStringLiteral("自定义项目2查询"),
         .select = QStringLiteral("SELECT Contact_P2 AS \"自定义项目2\" FROM t_Contact_P2")});
    add({.key = QStringLiteral("VisitStaff"), .caption = QStringLiteral("我方人员查询"),
         .select = QStringLiteral("SELECT User_ID AS \"用户代号\", User_Name AS \"用户名称\" FROM sys_User")});
    add({.key = QStringLiteral("VisitKind"), .caption = QStringLiteral("联系方式查询"),
         .select = QStringLiteral("SELECT Visit_Kind AS \"联系方式\" FROM t_Visit_Kind")});
    add({.key = QStringLiteral("VisitType"), .caption = QStringLiteral("联系类型查询"),
         .select = QStringLiteral("SELECT Visit_Type AS \"联系类型\" FROM t_Visit_Type")});
    // The levels and states of a sales opportunity, in the table's order.
    add({.key = QStringLiteral("ChanceLevel"), .caption = QStringLiteral("机会级别查询"),
         .select = QStringLiteral("SELECT Chance_Level AS \"机会级别\" FROM t_Chance_Level")});
    add({.key = QStringLiteral("ChanceStatus"), .caption = QStringLiteral("机会状态查询"),
         .select = QStringLiteral("SELECT Chance_Status AS \"机会状态\" FROM t_Chance_Status")});
    add({.key = QStringLiteral("FileType"), .caption = QStringLiteral("文件类型查询"),
         .select = QStringLiteral("SELECT File_Type AS \"文件类型\" FROM t_File_Type")});

    // The user record's group, department, title and company.
    add({.key = QStringLiteral("UserGroup"), .caption = QStringLiteral("用户组查询"),
         .select = QStringLiteral("Select Group_ID As 组代号, Group_Name As 组名称, Remark As 备注 From sys_Group "
                                  "Where Is_Active=1"),
         .order = QStringLiteral(" Order By Group_ID")});
    // With no scopes or where, the query is just the select followed by " Order By Company_ID,
    // Dept_ID".
    add({.key = QStringLiteral("UserDept"), .caption = QStringLiteral("所属部门查询"),
         .select = QStringLiteral("Select Dept_ID As 部门代号, Dept_Name As 部门名称, Company_ID As 所属公司, Remark As 备注 "
                                  "From m_Dept"),
         .order = QStringLiteral(" Order By Company_ID, Dept_ID")});
    add({.key = QStringLiteral("UserTitle"), .caption = QStringLiteral("部门职务查询"),
         .select = QStringLiteral("Select Title As 部门职务 From t_Title")});
    add({.key = QStringLiteral("UserCompany"), .caption = QStringLiteral("公司信息查询"),
         .select = QStringLiteral("Select Company_ID As 公司代号, Company_Name As 公司名称, Description As 备注 From m_Company"),
         .order = QStringLiteral(" Order By Company_ID")});

    // The owner, follow-up person and department picks of the analysis conditions.
    add({.key = QStringLiteral("AnalysisUser"), .caption = QStringLiteral("用户查询"),
         .select = QStringLiteral("SELECT User_ID AS 用户代号, User_Name AS 用户名称, Dept_ID AS 所属部门, Title AS 职务 "
                                  "FROM sys_User")});
    // No scope or narrow: every department row, in the table's order.
    add({.key = QStringLiteral("AnalysisDept"), .caption = QStringLiteral("部门查询"),
         .select = QStringLiteral("SELECT Dept_ID AS 部门代号, Dept_Name AS 部门名称, Parent_Dept AS 上级部门, "
                                  "Company_ID AS 公司代号, Remark AS 备注 FROM m_Dept")});

    // The participants a workflow step may be limited to.
    add({.key = QStringLiteral("FlowDept"), .caption = QStringLiteral("部门查询"),
         .select = QStringLiteral("SELECT Dept_ID AS 部门代号, Dept_Name AS 部门名称, Parent_Dept AS 所属部门, "
                                  "Company_ID AS 所属公司, Remark AS 备注 FROM m_Dept")});
    // Reads the same t_Title table as UserTitle.
    add({.key = QStringLiteral("FlowTitle"), .caption = QStringLiteral("职务查询"),
         .select = QStringLiteral("SELECT Title AS 职务 FROM t_Title")});
    add({.key = QStringLiteral("FlowUser"), .caption = QStringLiteral("用户查询"),
         .select = QStringLiteral("SELECT User_ID AS 用户代号, User_Name AS 用户名称, Dept_ID AS 所属部门, Title AS 职务, "
                                  "Remark AS 备注 FROM sys_User")});
    // Every group row here, unlike UserGroup, whose select keeps only active groups.
    add({.key = QStringLiteral("FlowGroup"), .caption = QStringLiteral("用户组查询"),
         .select = QStringLiteral("SELECT Group_ID AS 用户组, Group_Name AS 用户组名称, Remark AS 备注 FROM sys_Group")});

    // Phrases and levels of the organisation and media records.
    add({.key = QStringLiteral("MarketType"), .caption = QStringLiteral("市场类型查询"),
         .select = QStringLiteral("SELECT Market_Type AS \"市场类型\" FROM t_Market_Type")});
    // Sorted by the category value itself.
    add({.key = QStringLiteral("Category"), .caption = QStringLiteral("产品类别查询"),
         .select = QStringLiteral("SELECT Category_ID AS \"产品类别\" FROM t_Category"),
         .order = QStringLiteral(" ORDER BY Category_ID")});
    add({.key = QStringLiteral("MediaLevel"), .caption = QStringLiteral("频道级别查询"),
         .select = QStringLiteral("SELECT Media_Level AS \"级别代号\", Media_Level_Name AS \"级别名称\", "
                                  "Remark AS \"说明\" FROM re_Media_Level"),
         .order = QStringLiteral(" ORDER BY Order_ID")});
    // Unlike Vendor, it has no vendor scope and no audit condition: every vendor row, ordered by
    // id.
    add({.key = QStringLiteral("MediaVendor"), .caption = QStringLiteral("媒体供应商查询"),
         .select = QStringLiteral("SELECT CAST(Vendor_ID AS VARCHAR(10)) AS \"供应商代号\", Vendor_Name AS "
                                  "\"供应商名称\", Vendor_Level AS \"供应商等级\", Remark AS \"备注\" FROM sms_Vendor"),
         .order = QStringLiteral(" ORDER BY Vendor_ID")});
    // Narrowed to the lengths of one media type.
    add({.key = QStringLiteral("MediaTypeLength"), .caption = QStringLiteral("选择广告规格"),
         .select = QStringLiteral("SELECT Media_Type AS \"媒体类型\", Length AS \"规格\", Length_Name AS \"规格名称\", "
                                  "Length_Remark AS \"描述\" FROM sys_MediaType_Length"),
         .narrow = QStringLiteral(" WHERE Media_Type = ?")});
    // Narrowed to the active users.
    add({.key = QStringLiteral("Users"), .caption = QStringLiteral("用户查询"),
         .select = QStringLiteral("SELECT User_ID AS \"用户代号\", User_Name AS \"用户名称\", "
                                  "Dept_ID AS \"所属部门\", Remark AS \"备注\" FROM sys_User"),
         .narrow = QStringLiteral(" WHERE Is_Active = 1"),
         .order = QStringLiteral(" ORDER BY User_ID")});

    // The owner of a client or vendor record.
    add({.key = QStringLiteral("PartyOwner"), .caption = QStringLiteral("用户查询"),
         .select = QStringLiteral("SELECT User_ID AS \"用户代号\", User_Name AS \"用户名称\", Dept_ID AS \"所属部门\", "
                                  "Title AS \"职务\" FROM sys_User"),
         .order = QStringLiteral(" ORDER BY User_ID")});
    // The active users with department and company: collaborators of a client.
    add({.key = QStringLiteral("Collaborators"), .caption = QStringLiteral("选择用户"),
         .select = QStringLiteral("Select U.User_ID As 用户代号,U.User_Name As 用户名称,D.Dept_Name As 所属部门, "
                                  "C.Company_Name As 所属公司, U.Remark As 备注 From sys_User U "
                                  "Inner Join m_Dept D ON D.Dept_ID=U.Dept_ID "
                                  "Inner Join m_Company C ON C.Company_ID=U.Company_ID"),
         .where = QStringLiteral("U.Is_Active = 1"),
         .order = QStringLiteral(" Order By U.User_ID")});
    // Every user, in the table's order: the filter's help on a user column.
    add({.key = QStringLiteral("UserHelp"), .caption = QStringLiteral("用户查询"),
         .select = QStringLiteral("Select User_ID As \"用户代号\",User_Name As \"用户名称\",Dept_ID As \"所属部门\","
                                  "Remark As \"备注\" From sys_User")});
    // The holders of the yearly sales targets: every row, no scope.
    add({.key = QStringLiteral("GoalUser"), .caption = QStringLiteral("销售人员查询"),
         .select = QStringLiteral("Select User_ID As 用户代号, User_Name As 用户名称 From sys_User")});
    // No scope, like GoalUser: every department row.
    add({.key = QStringLiteral("GoalDept"), .caption = QStringLiteral("部门查询"),
         .select = QStringLiteral("Select Dept_ID As 部门代号, Dept_Name As 部门名称 From m_Dept")});
    // No scope: every company row.
    add({.key = QStringLiteral("GoalCompany"), .caption = QStringLiteral("公司查询"),
         .select = QStringLiteral("Select Company_ID As 公司代号, Company_Name As 公司名称 From m_Company")});
    // The salesperson of the attainment report.
    add({.key = QStringLiteral("ReachUser"), .caption = QStringLiteral("销售人员查询"),
         .select = QStringLiteral("Select User_ID As 销售人员代号, User_Name As 销售人员代号名称 From sys_User")});
    // The sales person of an order.
    add({.key = QStringLiteral("OrderUser"), .caption = QStringLiteral("用户信息查询"),
         .select = QStringLiteral("SELECT User_ID AS 用户代号, User_Name AS 用户名称, Company_ID AS 所属公司, "
                                  "Dept_ID AS 所属部门, Title AS 职位, Remark AS 备注 FROM sys_User")});
    // The users a step of an order's workflow may pass to; the step adds its limits.
    add({.key = QStringLiteral("FlowCandidate"), .caption = QStringLiteral("选择用户"),
         .select = QStringLiteral("Select User_ID As 用户代号,User_Name As 用户名称,Company_ID As 所属公司,"
                                  "Dept_ID As 所属部门,Title As 职务,Mail As 邮件,Mobile_Phone As 移动电话,"
                                  "Remark As 备注 From sys_User U"),
         .where = QStringLiteral("Is_Active=1 "),
         .order = QStringLiteral(" Order By User_ID")});
    // Live orders of a schedule group's type, client and product inside its
    // period (type, client, product, start, end, start); the caller adds the
    // order scope and the orders already listed.
    add({.key = QStringLiteral("GroupOrders"), .caption = QStringLiteral("广告排期查询"),
         .select = QStringLiteral("Select O.Order_ID As 订单编号,M.Market_Name As 市场名称,O.Start_Date As 开始日期,"
                                  "O.End_Date As 结束日期,S.Flow_Title As 订单状态,O.Remark As 备注 "
                                  "From ad_Order O Inner Join m_Market M ON M.Market_ID=O.Market_ID "
                                  "Inner Join sys_Flow S ON O.Order_Status=S.Item"),
         .where = QStringLiteral("O.Is_Active=1 And O.Cancel_Status=0"),
         .narrow = QStringLiteral(" And O.Media_Type=? And O.Client_ID=? And O.Product_ID=? And O.Start_Date>=? "
                                  "And O.End_Date<=? And O.End_Date>=? "),
         .order = QStringLiteral(" Order By M.Code,O.Order_ID")});

    // The versions of one product and media type (product, type); the caller
    // leaves out those already on the order.
    add({.key = QStringLiteral("OrderVersion"), .caption = QStringLiteral("广告版本查询"),
         .select = QStringLiteral("SELECT CAST(Material_ID AS VARCHAR(20)) AS 版本代号, Material_Name AS 版本名称, "
                                  "Length AS 规格, Length_Name AS 规格描述, Length_Remark AS 备注 FROM m_Material"),
         .narrow = QStringLiteral(" WHERE Product_ID = ? AND Media_Type = ?")});
    // Payment items of client orders and of purchases.
    add({.key = QStringLiteral("ClientPayment"), .caption = QStringLiteral("付款项目查询"),
         .select = QStringLiteral("SELECT Payment1 AS 付款项目 FROM t_Client_Payment1")});
    // Reads t_Vendor_Payment1, the purchase side's counterpart of ClientPayment's table.
    add({.key = QStringLiteral("VendorPayment"), .caption = QStringLiteral("付款项目查询"),
         .select = QStringLiteral("Select Payment1 As \"付款项目\" From t_Vendor_Payment1")});

    // Drop-down lists of the slot grid.
    add({.key = QStringLiteral("Project"), .caption = QStringLiteral("项目查询"),
         .select = QStringLiteral("Select Project From t_Project")});
    // Selects a bare column with no alias, as do its neighbours in this group.
    add({.key = QStringLiteral("ProjectDetail"), .caption = QStringLiteral("栏目查询"),
         .select = QStringLiteral("Select Project_Detail From t_Project_Detail")});
    add({.key = QStringLiteral("ProgramType"), .caption = QStringLiteral("节目类型查询"),
         .select = QStringLiteral("Select Program_Type From t_Program_Type")});
    // Returned by value and stored once in PickCatalogue's static.
    return c;
}

// Reads the user's "all" flag for the scope kind; a value outside the six kinds counts as
// restricted, though PickScopeCondition then still returns no condition.
bool seesAll(PickScope scope, const UserContext& user)
{
    switch (scope) {
    case Client: return user.allClients;
    case Vendor: return user.allVendors;
    case Market: return user.allMarkets;
    case Media: return user.allMedia;
    case MediaType: return user.allMediaTypes;
    case Daypart: return user.allDayparts;
    }
    return false;
}

} // namespace

// The function-local static is initialised once, on first use, with thread-safe initialisation
// under C++11 rules, so the references and pointers handed out here and by FindPick stay valid for
// the rest of the program.
const std::vector<PickDef>& PickCatalogue()
{
    static const std::vector<PickDef> catalogue = build();
    return catalogue;
}

// Linear search that ignores case, so "client" and "CLIENT" both find Client; returns a pointer
// into the static catalogue, or nullptr when no key matches.
const PickDef* FindPick(const QString& key)
{
    for (const PickDef& d : PickCatalogue())
        if (d.key.compare(key, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// The one place a pick list meets the row scopes.
SqlFragment PickScopeCondition(PickScope scope, const QString& column, const UserContext& user)
{
    // A user who sees every row of the kind gets an empty fragment, which scopedSelect skips.
    if (seesAll(scope, user))
        return SqlFragment();
    // Each kind goes to its own RowScopes builder with the column as the entry names it, qualified
    // where the select needs it, e.g. "C.Client_ID" for Product.
    switch (scope) {
    case Client: return ClientScopeCondition(user, column);
    case Vendor: return VendorScopeCondition(user, column);
    case Market: return MarketScopeCondition(user, column);
    case Media: return MediaScopeCondition(user, column);
    case MediaType: return MediaTypeScopeCondition(user, column);
    case Daypart: return DaypartScopeCondition(user, column);
    }
    // Reached only for a value outside the six enumerators.
    return SqlFragment();
}

namespace {

// The select with its fixed condition and the user's scopes.
SqlFragment scopedSelect(const PickDef& d, const UserContext& user)
{
    // Starts from the bare select; with neither a where nor scopes it is returned as is, so such
    // entries have no Where clause.
    SqlFragment q(d.select);
    if (d.scopes.empty() && d.where.isEmpty())
        return q;
    // Opened whenever the entry has scopes, even if every scope turns out empty, so a narrow or a
    // caller's " And ..." always has a Where to follow.
    q += QStringLiteral(" Where ");
    bool any = false;
    // The fixed where goes first, before any scope.
    if (!d.where.isEmpty()) {
        q += d.where;
        any = true;
    }
    // Scopes the user is not limited in give empty fragments and are skipped, and the rest join
    // with And. Example: Daypart for a user limited in slots but not in media gives " Where <slot
    // condition>".
    for (const auto& [scope, column] : d.scopes) {
        const SqlFragment c = PickScopeCondition(scope, column, user);
        if (c.isEmpty())
            continue;
        if (any)
            q += QStringLiteral(" And ");
        q += c;
        any = true;
    }
    // Nothing followed " Where ", so "1=1 " keeps the clause valid: Client for a user who sees
    // every client becomes "... From crm_Client Where 1=1 ", and the narrowed " And Checked_Flag=1
    // " follows it.
    if (!any)
        q += QStringLiteral("1=1 ");
    return q;
}

} // namespace

// An unknown key gives an empty fragment. The narrow is added only when `narrowed` is set and the
// entry has one: with a "?" it is appended with `argument` as its one bound value, without one it
// is appended as text and `argument` goes unused. The order always comes last.
SqlFragment PickQuery(const QString& key, const UserContext& user, bool narrowed, const QVariant& argument)
{
    const PickDef* d = FindPick(key);
    if (!d)
        return SqlFragment();
    SqlFragment q = scopedSelect(*d, user);
    if (narrowed && !d->narrow.isEmpty()) {
        if (d->narrow.contains(QLatin1Char('?')))
            q.append(d->narrow, {argument});
        else
            q += d->narrow;
    }
    q += d->order;
    return q;
}

SqlFragment NarrowedPickQuery(const QString& key, const UserContext& user, const QVariantList& arguments,
                              const SqlFragment& more)
{
    const PickDef* d = FindPick(key);
    if (!d)
        return SqlFragment();
    SqlFragment q = scopedSelect(*d, user);
    // Each argument adds its own copy of the narrow with one bound value: MediaVendors given media
    // A and B gets two " And Vendor_ID IN (...)" clauses, so only vendors selling both remain;
    // with no arguments nothing is added.
    if (d->narrowEach) {
        for (const QVariant& a : arguments)
            q.append(d->narrow, {a});
    } else if (!d->narrow.isEmpty()) {
        // The whole list binds in order to the narrow's "?" marks, e.g. six values for
        // GroupOrders: type, client, product, start, end, start.
        q.append(d->narrow, arguments);
    }
    // The caller's conditions come after the narrow and before the order, so they stay inside the
    // Where clause and must begin with " And ".
    q += more;
    q += d->order;
    return q;
}

} // namespace k7::core
