#include "core/PickCatalogue.h"

#include "core/RowScopes.h"
#include "platform/session/UserContext.h"

namespace k7::core {

namespace {

using enum PickScope;

std::vector<PickDef> build()
{
    std::vector<PickDef> c;
    auto add = [&c](PickDef d) { c.push_back(std::move(d)); };

    // Master data, narrowed by the user's row scopes.
    add({.key = QStringLiteral("Client"), .caption = QStringLiteral("客户查询"),
         .select = QStringLiteral("Select CAST(Client_ID AS VARCHAR(10)) As \"客户代号\",Company_ID As \"所属公司\","
                                  "Client_Name As \"客户名称\",Client_Level As \"客户级别\",Remark As \"备注\" "
                                  "From crm_Client"),
         .scopes = {{Client, QStringLiteral("Client_ID")}},
         .narrow = QStringLiteral(" And Checked_Flag=1 ")});
    add({.key = QStringLiteral("Product"), .caption = QStringLiteral("产品查询"),
         .select = QStringLiteral("Select CAST(P.Product_ID AS VARCHAR(10)) As \"产品代号\",C.Client_Name As \"所属客户\","
                                  "P.Product_Name As \"产品名称\",P.Category_ID As \"产品类别\",P.Remark As \"备注\" "
                                  "From m_Product P Inner Join crm_Client C ON P.Client_ID=C.Client_ID"),
         .scopes = {{Client, QStringLiteral("C.Client_ID")}},
         .narrow = QStringLiteral(" And P.Client_ID=?")});
    add({.key = QStringLiteral("MediaType"), .caption = QStringLiteral("媒体类型查询"),
         .select = QStringLiteral("SELECT Media_Type AS \"媒体类型\", Remark AS \"类型说明\" FROM re_Media_Type"),
         .scopes = {{MediaType, QStringLiteral("Media_Type")}},
         .order = QStringLiteral(" Order By Order_ID")});
    add({.key = QStringLiteral("Market"), .caption = QStringLiteral("市场信息查询"),
         .select = QStringLiteral("SELECT Market_ID as \"市场代码\", Market_Name as \"市场名称\",Market_Type As \"市场类型\","
                                  "Parent_Market As \"所属地区\",Remark As \"备注\" FROM m_Market"),
         .scopes = {{Market, QStringLiteral("Market_ID")}}});
    add({.key = QStringLiteral("Media"), .caption = QStringLiteral("媒体查询"),
         .select = QStringLiteral("Select Media_ID As \"媒体代号\",Media_Name As \"媒体名称\",Media_Type As \"媒体类型\","
                                  "Market_ID As \"所属市场\",Remark As \"备注\" From m_Media"),
         .scopes = {{Media, QStringLiteral("Media_ID")}, {MediaType, QStringLiteral("Media_Type")},
                    {Market, QStringLiteral("Market_ID")}}});
    add({.key = QStringLiteral("Vendor"), .caption = QStringLiteral("供应商信息查询"),
         .select = QStringLiteral("Select CAST(Vendor_ID AS VARCHAR(10)) As \"供应商代号\",Vendor_Name As \"供应商名称\","
                                  "Vendor_Level As \"供应商级别\",Remark As \"备注\"  From sms_Vendor"),
         .scopes = {{Vendor, QStringLiteral("Vendor_ID")}},
         .narrow = QStringLiteral(" And Checked_Flag=1 ")});
    add({.key = QStringLiteral("Daypart"), .caption = QStringLiteral("时段查询"),
         .select = QStringLiteral("Select CAST(D.Daypart_ID AS VARCHAR(10)) As \"时段代号\",M.Media_Name As \"媒体名称\","
                                  "D.Program_Name As \"节目/版面\",D.Position As \"位置\" "
                                  "From s_Daypart D Inner Join m_Media M ON D.Media_ID=M.Media_ID"),
         .scopes = {{Daypart, QStringLiteral("D.Daypart_ID")}, {Media, QStringLiteral("M.Media_ID")}}});

    // Phrases of the contact, visit and document records.
    add({.key = QStringLiteral("ContactDept"), .caption = QStringLiteral("部门查询"),
         .select = QStringLiteral("SELECT Contact_Dept AS \"所属部门\" FROM t_Contact_Dept")});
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
    add({.key = QStringLiteral("FileType"), .caption = QStringLiteral("文件类型查询"),
         .select = QStringLiteral("SELECT File_Type AS \"文件类型\" FROM t_File_Type")});

    // The user record's group, department, title and company.
    add({.key = QStringLiteral("UserGroup"), .caption = QStringLiteral("用户组查询"),
         .select = QStringLiteral("Select Group_ID As 组代号, Group_Name As 组名称, Remark As 备注 From sys_Group "
                                  "Where Is_Active=1"),
         .order = QStringLiteral(" Order By Group_ID")});
    add({.key = QStringLiteral("UserDept"), .caption = QStringLiteral("所属部门查询"),
         .select = QStringLiteral("Select Dept_ID As 部门代号, Dept_Name As 部门名称, Company_ID As 所属公司, Remark As 备注 "
                                  "From m_Dept"),
         .order = QStringLiteral(" Order By Company_ID, Dept_ID")});
    add({.key = QStringLiteral("UserTitle"), .caption = QStringLiteral("部门职务查询"),
         .select = QStringLiteral("Select Title As 部门职务 From t_Title")});
    add({.key = QStringLiteral("UserCompany"), .caption = QStringLiteral("公司信息查询"),
         .select = QStringLiteral("Select Company_ID As 公司代号, Company_Name As 公司名称, Description As 备注 From m_Company"),
         .order = QStringLiteral(" Order By Company_ID")});

    // The participants a workflow step may be limited to.
    add({.key = QStringLiteral("FlowDept"), .caption = QStringLiteral("部门查询"),
         .select = QStringLiteral("SELECT Dept_ID AS 部门代号, Dept_Name AS 部门名称, Parent_Dept AS 所属部门, "
                                  "Company_ID AS 所属公司, Remark AS 备注 FROM m_Dept")});
    add({.key = QStringLiteral("FlowTitle"), .caption = QStringLiteral("职务查询"),
         .select = QStringLiteral("SELECT Title AS 职务 FROM t_Title")});
    add({.key = QStringLiteral("FlowUser"), .caption = QStringLiteral("用户查询"),
         .select = QStringLiteral("SELECT User_ID AS 用户代号, User_Name AS 用户名称, Dept_ID AS 所属部门, Title AS 职务, "
                                  "Remark AS 备注 FROM sys_User")});
    add({.key = QStringLiteral("FlowGroup"), .caption = QStringLiteral("用户组查询"),
         .select = QStringLiteral("SELECT Group_ID AS 用户组, Group_Name AS 用户组名称, Remark AS 备注 FROM sys_Group")});

    // Phrases and levels of the organisation and media records.
    add({.key = QStringLiteral("MarketType"), .caption = QStringLiteral("市场类型查询"),
         .select = QStringLiteral("SELECT Market_Type AS \"市场类型\" FROM t_Market_Type")});
    add({.key = QStringLiteral("Category"), .caption = QStringLiteral("产品类别查询"),
         .select = QStringLiteral("SELECT Category_ID AS \"产品类别\" FROM t_Category"),
         .order = QStringLiteral(" ORDER BY Category_ID")});
    add({.key = QStringLiteral("MediaLevel"), .caption = QStringLiteral("频道级别查询"),
         .select = QStringLiteral("SELECT Media_Level AS \"级别代号\", Media_Level_Name AS \"级别名称\", "
                                  "Remark AS \"说明\" FROM re_Media_Level"),
         .order = QStringLiteral(" ORDER BY Order_ID")});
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

    // Drop-down lists of the slot grid.
    add({.key = QStringLiteral("Project"), .caption = QStringLiteral("项目查询"),
         .select = QStringLiteral("Select Project From t_Project")});
    add({.key = QStringLiteral("ProjectDetail"), .caption = QStringLiteral("栏目查询"),
         .select = QStringLiteral("Select Project_Detail From t_Project_Detail")});
    add({.key = QStringLiteral("ProgramType"), .caption = QStringLiteral("节目类型查询"),
         .select = QStringLiteral("Select Program_Type From t_Program_Type")});
    return c;
}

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

const std::vector<PickDef>& PickCatalogue()
{
    static const std::vector<PickDef> catalogue = build();
    return catalogue;
}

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
    if (seesAll(scope, user))
        return SqlFragment();
    switch (scope) {
    case Client: return ClientScopeCondition(user, column);
    case Vendor: return VendorScopeCondition(user, column);
    case Market: return MarketScopeCondition(user, column);
    case Media: return MediaScopeCondition(user, column);
    case MediaType: return MediaTypeScopeCondition(user, column);
    case Daypart: return DaypartScopeCondition(user, column);
    }
    return SqlFragment();
}

SqlFragment PickQuery(const QString& key, const UserContext& user, bool narrowed, const QVariant& argument)
{
    const PickDef* d = FindPick(key);
    if (!d)
        return SqlFragment();
    SqlFragment q(d->select);
    if (!d->scopes.empty()) {
        q += QStringLiteral(" Where ");
        bool any = false;
        for (const auto& [scope, column] : d->scopes) {
            const SqlFragment c = PickScopeCondition(scope, column, user);
            if (c.isEmpty())
                continue;
            if (any)
                q += QStringLiteral(" And ");
            q += c;
            any = true;
        }
        if (!any)
            q += QStringLiteral("1=1 ");
    }
    if (narrowed && !d->narrow.isEmpty()) {
        if (d->narrow.contains(QLatin1Char('?')))
            q.append(d->narrow, {argument});
        else
            q += d->narrow;
    }
    q += d->order;
    return q;
}

} // namespace k7::core
