/*
 * Holds the single static command table and a lookup by band and tool. Each entry gives a band,
 * tool name, caption, way, target, governing program, separator flag and up to two home-page tile
 * places. The router and the home page read it through Commands(). The table is built on first use
 * and lives for the rest of the program, which is what lets FindCommand hand out plain pointers
 * into it.
 */
#include "shell/Commands.h"

namespace k7::shell {

// Returns the same vector on every call; nothing ever changes it after construction.
const std::vector<Command>& Commands()
{
    using W = Way;
    // S and N only abbreviate the separatorBefore field in the rows below; rows that omit it take
    // the default false.
    constexpr bool S = true;   // a separator before it
    constexpr bool N = false;  // none
    // Function-local static, built once on the first call and never copied. Rows that stop early
    // take the defaults: an empty program, no separator and empty tiles with null captions, which
    // the home page skips. Generic rows use the program ID as their target, and List and Modal
    // rows use window names. Some tool names repeat across bands (mnuVendor, mnuMessage, mnuLog),
    // so a band is part of every lookup. Key rows are left out of updateAvailability, and a row
    // such as mnuOrder with two tile places yields two home-page tiles.
    static const std::vector<Command> commands = {
        {"menuMaster", "mnuCompany", "公司信息", W::Generic, "Company", "Company"},
        {"menuMaster", "mnuDept", "部门信息", W::Generic, "Dept", "Dept"},
        {"menuMaster", "mnuClient", "客户信息", W::Generic, "Client", "Client", S, {{2, 2, "客户登记"}}},
        {"menuMaster", "mnuProduct", "产品信息", W::Generic, "Product", "Product"},
        {"menuMaster", "mnuMaterial", "广告材料", W::Generic, "Material", "Material"},
        {"menuMaster", "mnuMarket", "市场管理", W::Generic, "Market", "Market", S},
        {"menuMaster", "mnuMedia", "媒体管理", W::Generic, "Media", "Media"},
        {"menuMaster", "mnuVendor", "供应商管理", W::Generic, "Vendor", "Vendor"},

        {"menuSource", "mnuTime", "时段/版面管理", W::List, "frm0201", "Time"},
        {"menuSource", "mnuSource", "广告资源管理", W::List, "frm0203", "Source"},
        {"menuSource", "mnuTimeAdd", "扩版资源管理", W::List, "frm0204", "TimeAdd", S},
        {"menuSource", "mnuTimeMaintenance", "时段/版面维护管理", W::List, "frm0205", "TimeMaintenance"},
        {"menuSource", "mnuRatecard", "广告刊例管理", W::Generic, "Ratecard", "Ratecard", S},
        {"menuSource", "mnuPackage", "广告套播管理", W::Generic, "Package", "Package"},
        {"menuSource", "mnuTimeActive", "可用资源查询", W::List, "frm0208", "TimeActive", S, {{8, 4, "空余查询"}}},
        {"menuSource", "mnuTimeUse", "占用资源查询", W::List, "frm0209", "TimeUse"},
        {"menuSource", "mnuAdList", "广告播出编排", W::List, "frm0210", "AdList", S, {{6, 2, "广告编排"}}},
        {"menuSource", "mnuAdListQuery", "广告串联单查询", W::List, "frm0211", "AdListQuery"},
        {"menuSource", "mnuAdPos", "划版管理", W::List, "frm0212", "AdPos", S},
        {"menuSource", "mnuAdPosQuery", "见报业务明细查询", W::List, "frm0213", "AdPosQuery"},

        {"menuCRM", "mnuCRM", "客户关系", W::List, "frm0301", "CRM"},
        {"menuCRM", "mnuClientProctect", "客户审核", W::List, "frm0309", "ClientProctect", N, {{2, 4, "客户审核"}}},
        {"menuCRM", "mnuClientBelong", "所属人员分配", W::List, "frm0310", "ClientBelong"},
        {"menuCRM", "mnuClientConflict", "客户冲突查询", W::List, "frm0311", "ClientConflict"},
        {"menuCRM", "mnuClientChance", "销售机会", W::List, "frm0308", "ClientChance", N, {{2, 6, "销售机会"}}},
        {"menuCRM", "mnuClientAnalysis", "客户分类分析", W::List, "frm0302", "ClientAnalysis", S},
        {"menuCRM", "mnuClientContactAnalysis", "客户跟进分析", W::List, "frm0304", "ClientContactAnalysis"},
        {"menuCRM", "mnuSendMail", "邮件群发", W::List, "frm0306", "SendMail", S},
        {"menuCRM", "mnuCaption", "信封标签打印", W::List, "frm0307", "Caption"},

        {"menuSMS", "mnuVendor", "供应商关系", W::List, "frm0401", "VRM"},
        {"menuSMS", "mnuVendorCheck", "供应商审核", W::List, "frm0408", "VendorCheck"},
        {"menuSMS", "mnuVendorConflict", "供应商冲突查询", W::List, "frm0409", "VendorConflict"},
        {"menuSMS", "mnuVendorAnalysis", "供应商分类分析", W::List, "frm0402", "VendorAnalysis", S},
        {"menuSMS", "mnuVendorContactAnalysis", "供应商跟进分析", W::List, "frm0404", "VendorContactAnalysis"},
        {"menuSMS", "mnuVendorMail", "供应商邮件群发", W::List, "frm0406", "VendorMail", S},
        {"menuSMS", "mnuVendorCaption", "供应商标签打印", W::List, "frm0407", "VendorCaption"},

        {"menuImplement", "mnuTimeOrder", "时段(版面)预订管理", W::List, "frm0501", "TimeOrder"},
        {"menuImplement", "mnuOrder", "客户订单管理", W::List, "frm0502", "Order", S, {{4, 6, "录入订单"}, {6, 6, "订单审核"}}},
        {"menuImplement", "mnuTimeAudit", "资源审核管理", W::List, "frm0506", "TimeAudit", S, {{6, 4, "资源审核"}}},
        {"menuImplement", "mnuMediaOrder", "媒介订单管理", W::List, "frm0503", "MediaOrder", N, {{6, 8, "媒介采购"}}},
        {"menuImplement", "mnuMonitor", "广告监播管理", W::List, "frm0504", "Monitor", S},
        {"menuImplement", "mnuOrderConflict", "订单冲突管理", W::List, "frm0505", "OrderConflict"},

        {"menuFinance", "mnuClientAccount", "客户帐户管理", W::List, "frmClientAccount", "Account"},
        {"menuFinance", "mnuReceiveQuery", "客户应收款", W::List, "frm0602", "ReceiveQuery"},
        {"menuFinance", "mnuAlter", "应收款调帐", W::List, "frm0603", "Alter"},
        {"menuFinance", "mnuBadAccount", "应收款坏帐", W::List, "frm0604", "BadAccount"},
        {"menuFinance", "mnuClientInvoice", "发票申请管理", W::List, "frm0611", "ClientInvoice", S, {{8, 6, "申请发票"}}},
        {"menuFinance", "mnuReceive", "入帐单管理", W::List, "frm0605", "Receive", N, {{10, 6, "收款平帐"}}},
        {"menuFinance", "mnuReceiveAnalysis1", "客户帐款统计表", W::Generic, "ReceiveAnalysis1", "ReceiveAnalysis1", S},
        {"menuFinance", "mnuReceiveAnalysis", "应收款分析统计", W::List, "frm0607", "ReceiveAnalysis"},
        {"menuFinance", "mnuPayQuery", "供应商应付款", W::List, "frm0608", "PayQuery", S},
        {"menuFinance", "mnuPayAlter", "应付款调整", W::Generic, "PayAlter", "PayAlter"},
        {"menuFinance", "mnuVendorApply", "付款申请管理", W::List, "frm0612", "VendorApply", S, {{6, 10, "付款申请"}}},
        {"menuFinance", "mnuPay", "付款单管理", W::List, "frm0613", "Pay", N, {{8, 10, "付款平帐"}}},
        {"menuFinance", "mnuPayAnalysis", "应付款分析统计", W::List, "frm0610", "PayAnalysis", S},
        {"menuFinance", "mnuPayAnalysis1", "供应商帐款统计表", W::Generic, "PayAnalysis1", "PayAnalysis1"},

        {"menuAnalysis", "mnuGoalUser", "个人销售目标设置", W::Generic, "GoalUser", "GoalUser"},
        {"menuAnalysis", "mnuGoalDept", "部门销售目标设置", W::Generic, "GoalDept", "GoalDept"},
        {"menuAnalysis", "mnuGoalCompany", "公司销售目标设置", W::Generic, "GoalCompany", "GoalCompany"},
        {"menuAnalysis", "mnuReachUser", "个人销售目标达成分析", W::List, "frm0704", "ReachUser", S},
        {"menuAnalysis", "mnuReachDept", "部门销售目标达成分析", W::List, "frm0705", "ReachDept"},
        {"menuAnalysis", "mnuReachCompany", "公司销售目标达成分析", W::List, "frm0706", "ReachCompany"},
        {"menuAnalysis", "mnuSalesDay", "广告销售日报表", W::List, "frm0707", "SalesDay", S},
        {"menuAnalysis", "mnuSalesWeek", "广告销售周报表", W::List, "frm0708", "SalesWeek"},
        {"menuAnalysis", "mnuSalesMonth", "广告销售月报表", W::List, "frm0709", "SalesMonth"},
        {"menuAnalysis", "mnuSalesPackageMonth", "电视套播销售月报表", W::List, "frm0712", "SalesPackageMonth", S},
        {"menuAnalysis", "mnuSalesPakcageTime", "电视套播时间统计月报表", W::List, "frm0713", "SalesPakcageTime"},
        {"menuAnalysis", "mnuSalesProjectAnalysis", "项目销售统计分析表", W::List, "frm0714", "SalesProjectAnalysis", S},
        {"menuAnalysis", "mnuSalesCompanyAnalysis", "公司销售统计分析表", W::List, "frm0715", "SalesCompanyAnalysis", S},
        {"menuAnalysis", "mnuSalesBandAnalysis", "品牌业务统计分析表", W::List, "frm0717", "SalesClientAnalysis"},
        {"menuAnalysis", "mnuSalesPerformanceAnylysis", "销售员业绩分析统计表", W::List, "frm0718", "SalesPerformanceAnylysis", S},
        {"menuAnalysis", "mnuSalesDetailAnalysis", "广告销售明细分析统计表", W::List, "frm0719", "SalesDetailAnalysis"},

        {"menuAssistant", "mnuMessage", "消息管理器", W::None, ""},
        {"menuAssistant", "mnuCalendar", "日程安排", W::None, ""},
        {"menuAssistant", "mnuLog", "日志管理", W::Action, "Log"},
        {"menuAssistant", "mnuCalculator", "计算器", W::Action, "Calculator", "", S},

        {"menuSystem", "mnuDatabase", "数据库连接属性", W::Modal, "frmConnection", "Database"},
        {"menuSystem", "mnuSystem", "系统参数设置", W::Modal, "frmSystem", "System"},
        {"menuSystem", "mnuSummary1", "系统分类定义", W::List, "frm0804", "Summary1"},
        {"menuSystem", "mnuSummary", "常用摘要管理", W::List, "frm0803", "Summary"},
        {"menuSystem", "mnuFlow", "流程设置", W::Modal, "frmFlow", "Flow", S},
        {"menuSystem", "mnuGroup", "用户组管理", W::Generic, "Group", "Group", S},
        {"menuSystem", "mnuUser", "用户及密码管理", W::Generic, "User", "User"},
        {"menuSystem", "mnuNews", "新闻公告发布", W::Generic, "News", "News", S},
        {"menuSystem", "mnuChangePassword", "改变密码", W::Modal, "frmChangePW"},
        {"menuSystem", "mnuLogin", "注销登录", W::Action, "Login"},

        {"menuWindows", "mnuTileHorizontal", "水平平铺(&H)", W::Action, "TileHorizontal"},
        {"menuWindows", "mnuTileVertical", "垂直平铺(&V)", W::Action, "TileVertical"},
        {"menuWindows", "mnuCascade", "层叠(&C)", W::Action, "Cascade"},
        {"menuWindows", "mnuArrangeIcons", "排列图标(&A)", W::Action, "ArrangeIcons"},

        {"menuHelp", "mnuHelp", "帮助主题(&H)", W::Action, "Help"},
        {"menuHelp", "mnuAbout", "关于", W::Modal, "frmAbout"},

        // The toolbar's governed buttons reach the active child window as keys;
        // the toolbar's order, icons and separators are the main window's layout.
        {"ToolBar", "mnuNew", "新建", W::Action, "Key"},
        {"ToolBar", "mnuEdit", "打开", W::Action, "Key"},
        {"ToolBar", "mnuDelete", "删除", W::Action, "Key"},
        {"ToolBar", "mnuSave", "保存", W::Action, "Key"},
        {"ToolBar", "mnuFilter", "筛选", W::Action, "Key"},
        {"ToolBar", "mnuFind", "查找", W::Action, "Key"},
        {"ToolBar", "mnuUnlock", "解除锁定", W::Action, "Key"},
        {"ToolBar", "mnuLock", "锁定", W::Action, "Key"},
        {"ToolBar", "mnuBack", "后退", W::Action, "Key"},
        {"ToolBar", "mnuForward", "向前", W::Action, "Key"},
        {"ToolBar", "mnuRefresh", "刷新", W::Action, "Key"},
        {"ToolBar", "mnuPrint", "打印", W::Action, "Key"},
        {"ToolBar", "mnuMessage", "消息", W::List, "frmMessage"},
        {"ToolBar", "mnuLog", "日志", W::Action, "Log"},
        {"ToolBar", "mnuNavig", "导航栏", W::List, "frmView"},
        {"ToolBar", "mnuClose", "关闭", W::Action, "Close"},

        {"StatusBar", "mnuUserName", "当前用户:", W::Modal, "frmUserSetting"},
    };
    // A reference to the static, so callers read the table without copying it.
    return commands;
}

// Linear search comparing both band and tool. The pair is needed because a tool name alone is
// ambiguous: mnuLog is both a menuAssistant action and a ToolBar button, and each reaches
// different handling in the router.
const Command* FindCommand(const QString& band, const QString& tool)
{
    // The first matching row wins, and the returned pointer stays valid because the table is never
    // rebuilt.
    for (const Command& c : Commands())
        if (band == QLatin1String(c.band) && tool == QLatin1String(c.tool))
            return &c;
    // Null for an unknown band and tool pair; dispatch then ignores the press.
    return nullptr;
}

} // namespace k7::shell
