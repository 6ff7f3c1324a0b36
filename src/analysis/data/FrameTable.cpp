/*
 * Builds the table of window constants once, on first use, and looks its rows up by form name.
 * analysisRow fills the analysis windows with a shared load and refresh mask, always-empty opening
 * and ellipsis captions; listRow fills list windows with a caller-chosen refresh mask, key column
 * and order field. The vendor mail and label rows are copies of the client rows with only form,
 * command, key and order changed, so anything else set on a client row carries over to its vendor
 * row. RefreshMask resolves a row's 'X' places after each refresh.
 */
#include "analysis/data/FrameTable.h"

namespace k7::analysis {

namespace {

FrameSpec analysisRow(const char* form, const QString& caption, const char* command, const char* program,
                      const QString& printDescription)
{
    // printLogs keeps its default true, so every analysis print writes a log row with
    // printDescription.
    FrameSpec s;
    s.form = QLatin1String(form);
    s.caption = caption;
    s.command = QLatin1String(command);
    s.programId = QLatin1String(program);
    s.loadMask = QStringLiteral("000010000100");
    s.alwaysEmpty = true;
    s.refreshMask = QStringLiteral("00001X0001XX");
    s.printDescription = printDescription;
    s.ellipsisCaptions = true;
    return s;
}

FrameSpec listRow(const char* form, const QString& caption, const char* command, const char* program,
                  const QString& refreshMask, const QString& keyColumn, const QString& orderField)
{
    // printDescription stays empty and alwaysEmpty false, so these windows open empty only in
    // display mode 1.
    FrameSpec s;
    s.form = QLatin1String(form);
    s.caption = caption;
    s.command = QLatin1String(command);
    s.programId = QLatin1String(program);
    s.loadMask = QStringLiteral("000010000100");
    s.refreshMask = refreshMask;
    s.keyColumn = keyColumn;
    s.orderField = orderField;
    return s;
}

std::vector<FrameSpec> makeTable()
{
    std::vector<FrameSpec> t;
    t.push_back(analysisRow("frm0302", QStringLiteral("客户分类分析"), "mnuClientAnalysis", "ClientAnalysis",
                            QStringLiteral("输出客户分类分析报表")));
    t.push_back(analysisRow("frm0304", QStringLiteral("客户跟进分析"), "mnuClientContactAnalysis",
                            "ClientContactAnalysis", QStringLiteral("输出客户跟进分析报表")));
    FrameSpec mail = listRow("frm0306", QStringLiteral("邮件群发"), "mnuSendMail", "SendMail",
                             QStringLiteral("00001X00010X"), QStringLiteral("Client_ID"), QStringLiteral("C.Client_ID"));
    // Set before the copy below is made, so the vendor mail row inherits it too.
    mail.printLogs = false;
    t.push_back(mail);
    FrameSpec label = listRow("frm0307", QStringLiteral("信封标签打印"), "mnuCaption", "Caption",
                              QStringLiteral("00001X00011X"), QString(), QStringLiteral("C.Client_ID"));
    label.printLogs = false;
    t.push_back(label);
    t.push_back(analysisRow("frm0402", QStringLiteral("供应商分类分析"), "mnuVendorAnalysis", "VendorAnalysis",
                            QStringLiteral("输出供应商分类分析报表")));
    t.push_back(analysisRow("frm0404", QStringLiteral("供应商跟进分析"), "mnuVendorContactAnalysis",
                            "VendorContactAnalysis", QStringLiteral("输出供应商跟进分析报表")));
    // The copy keeps the client row's caption, program ID, refresh mask and printLogs false; only
    // the fields set next differ.
    FrameSpec vmail = mail;
    vmail.form = QStringLiteral("frm0406");
    vmail.command = QStringLiteral("mnuVendorMail");
    vmail.keyColumn = QStringLiteral("Vendor_ID");
    vmail.orderField = QStringLiteral("V.Vendor_ID");
    t.push_back(vmail);
    // The copy keeps the label row's empty key column, so neither label window hands a key to the
    // log viewer.
    FrameSpec vlabel = label;
    vlabel.form = QStringLiteral("frm0407");
    vlabel.command = QStringLiteral("mnuVendorCaption");
    vlabel.orderField = QStringLiteral("V.Vendor_ID");
    t.push_back(vlabel);
    FrameSpec check = listRow("frm0408", QStringLiteral("供应商审核"), "mnuVendorCheck", "VendorCheck",
                              QStringLiteral("00001X0001XX"), QStringLiteral("Vendor_ID"), QStringLiteral("Vendor_Level"));
    check.autoSizeItem = false;
    t.push_back(check);
    FrameSpec conflict = listRow("frm0409", QStringLiteral("供应商冲突查询"), "mnuVendorConflict", "VendorConflict",
                                 QStringLiteral("00001X0001XX"), QStringLiteral("Vendor_ID"),
                                 QStringLiteral("Vendor_Name"));
    conflict.autoSizeItem = false;
    t.push_back(conflict);
    // Built by hand: its loadMask stays empty, so its load runs the refresh, and its rights come
    // from the program rather than the menu command.
    FrameSpec account;
    account.form = QStringLiteral("frmClientAccount");
    account.caption = QStringLiteral("客户账户信息");
    account.command = QStringLiteral("mnuClientAccount");
    account.programId = QStringLiteral("Account");
    account.refreshMask = QStringLiteral("00000X0001XX");
    account.printLogs = false;
    account.rightsFromProgram = true;
    account.popupMenu = false;
    account.consumesKeys = true;
    t.push_back(account);
    // The receivables and payables analyses.
    t.push_back(analysisRow("frm0607", QStringLiteral("客户应收款分析统计"), "mnuReceiveAnalysis", "ReceiveAnalysis",
                            QStringLiteral("查看客户应收款统计分析报表")));
    t.push_back(analysisRow("frm0610", QStringLiteral("付款分析统计"), "mnuPayAnalysis", "PayAnalysis",
                            QStringLiteral("查看项目开发应付款统计分析报表")));
    return t;
}

} // namespace

const std::vector<FrameSpec>& FrameTable()
{
    // Built on the first call only; the pointers FindFrame returns point into this vector and stay
    // valid for the program's life.
    static const std::vector<FrameSpec> table = makeTable();
    return table;
}

const FrameSpec* FindFrame(const QString& form)
{
    // The match ignores case, so "FRM0302" finds the frm0302 row; the first match in table order
    // wins.
    for (const FrameSpec& s : FrameTable())
        if (s.form.compare(form, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QString RefreshMask(const FrameSpec& spec, bool hasRows)
{
    QString mask = spec.refreshMask;
    // Each 'X' becomes the same digit: "00001X0001XX" gives "000011000111" with rows and
    // "000010000100" without, the latter being the analyses' load mask.
    mask.replace(QLatin1Char('X'), hasRows ? QLatin1Char('1') : QLatin1Char('0'));
    return mask;
}

} // namespace k7::analysis
