/*
 * Builds the opportunity window's tables and the reads and deletes behind its pages. The list is
 * each client joined to its opportunities, and the open/completed switch filters that list on the
 * opportunity's Flag. The documents and follow-up pages of one opportunity come from the inherited
 * recordPage. The quotes page is queried here and turned into display rows. A quote is deleted
 * only through deleteHeld, keyed by both the quote and its opportunity.
 */
#include "clients/data/ChanceListStore.h"

#include "core/RowScopes.h"
#include "platform/money/Money.h"

namespace k7::clients {

const WorkspaceTables& chanceWorkspaceTables()
{
    // Built once, on the first call, as a function-local static. It starts from the client
    // workspace's tables and replaces only the list query, the quick search and the owner and
    // scope columns.
    static const WorkspaceTables t = [] {
        WorkspaceTables w = clientWorkspaceTables();
        // The query ends with a space and has no WHERE, so conditions are appended after it. Each
        // row is one opportunity, so a client with three opportunities is listed three times and a
        // client with none is not listed at all.
        w.listSelect = QStringLiteral("SELECT C.Client_ID, C.Client_Name, H.Subject, H.ID FROM crm_Client C "
                                      "INNER JOIN crm_Client_Chance H ON C.Client_ID = H.Client_ID ");
        // Captions and columns pair by position, 15 of each, so caption i searches column i: 机会主题
        // searches H.Subject. Adding a caption without its column shifts every later pair.
        w.searchCaptions = QStringLiteral("客户名称,机会主题,客户集团,注册地址,经营地址,所属人员,客户等级,客户来源,客户类型,所属行业,"
                                          "自定义项目1,自定义项目2,自定义项目3,自定义项目4,备注")
                               .split(QLatin1Char(','));
        w.searchColumns = QStringLiteral("C.Client_Name,H.Subject,C.Client_Group,C.Add_Register,C.Add_Invoice,C.Create_User,"
                                         "C.Client_Level,C.Client_Source,C.Client_Type,C.Client_Trade,C.Client_P1,C.Client_P2,"
                                         "C.Client_P3,C.Client_P4,C.Remark")
                              .split(QLatin1Char(','));
        w.searchWildcards = true;
        // Qualified with C because crm_Client_Chance also has a Create_User. Ownership is
        // therefore the client's owner, not the author of the opportunity.
        w.ownerColumn = QStringLiteral("C.Create_User");
        w.scopeColumn = QStringLiteral("C.Client_ID");
        return w;
    }();
    return t;
}

SqlFragment ChanceListStore::switchCondition(bool openOnly) const
{
    // Flag is bound as a parameter, never spliced into the text. Ticked gives Flag = 0 (open);
    // unticked gives Flag = 1 (completed).
    return SqlFragment(QStringLiteral(" And H.Flag = ? "), {openOnly ? 0 : 1});
}

Result<PageRows> ChanceListStore::chancePage(ChancePage page, qint64 chance) const
{
    switch (page) {
    case ChancePage::Info:
        return PageRows{};
    case ChancePage::Files:
        // The opportunity's documents show their date as stored.
        return recordPage(RecordPage::Files, chance, QStringLiteral("Chance_ID"), false);
    case ChancePage::Visits:
        // Visits keeps recordPage's default date handling, unlike Files just above.
        return recordPage(RecordPage::Visits, chance, QStringLiteral("Chance_ID"));
    case ChancePage::Quotes:
        // Quotes is the only page that leaves the switch; it is read by the query below.
        break;
    }
    // A quote whose author has no user row is not listed.
    auto rs = read(QStringLiteral("SELECT Q.*, U.User_Name FROM crm_Client_Quote Q "
                                  "INNER JOIN sys_User U ON U.User_ID = Q.Create_User WHERE Q.Chance_ID = ? ORDER BY Q.ID"),
                   {chance});
    if (!rs)
        return rs.error();
    PageRows out;
    for (int i = 0; i < rs->size(); ++i) {
        QHash<QString, QVariant> row;
        // The ID stays numeric so the page can hand it back to deleteQuote as the quote key.
        row.insert(QStringLiteral("ID"), rs->value(i, QStringLiteral("ID")).toLongLong());
        for (const char* c : {"Subject", "User_Name", "Remark"})
            row.insert(QString::fromLatin1(c), rs->text(i, QString::fromLatin1(c)));
        row.insert(QStringLiteral("Create_Date"), fmt::date(rs->text(i, QStringLiteral("Create_Date"))));
        // Each cost goes through Money for its shown value. Nothing is summed, so this page
        // carries no total.
        const Money cost = Money::fromVariant(rs->value(i, QStringLiteral("Cost")));
        row.insert(QStringLiteral("Cost"), cost.shownValue());
        out.rows.push_back(std::move(row));
    }
    return out;
}

Status ChanceListStore::deleteQuote(qint64 quote, qint64 chance) const
{
    return deleteHeld(SqlFragment(QStringLiteral("DELETE FROM crm_Client_Quote WHERE ID = ? AND Chance_ID = ?"), {quote, chance}));
}

} // namespace k7::clients
