#pragma once
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace k7::clients {

// The rows of one workspace page: values by column key, ready to show.
// Pages with amounts end with a total row: "合计:" into `labelKey`,
// `total` into `amountKey` and any further sums by their column.
struct PageRows {
    std::vector<QHash<QString, QVariant>> rows;
    QString labelKey, amountKey;
    QVariant total;
    QHash<QString, QVariant> moreTotals;
    bool hasTotal() const { return !amountKey.isEmpty() && !rows.empty(); }
};

// How a weekly report numbers the week of the month of its start date.
enum class WeekNumbering {
    // Weeks run Sunday to Saturday and the week holding the 1st is week 1.
    SundayWeeks,
    // Week 1 ends before the month's first Saturday; from that Saturday on,
    // 2 plus the days since it in weeks, rounded.
    FromFirstSaturday,
};

// What tells the client workspace from the vendor workspace on the data
// side: the party's table, key and name, its information view, its record
// tables, the quick-search fields and who may see which party.
struct WorkspaceTables {
    QString party;       // crm_Client
    QString key;         // Client_ID
    QString name;        // Client_Name
    QString infoView;    // v_ClientInfo
    QString contact;     // crm_Contact
    QString visit;       // crm_Visit
    QString file;        // crm_File
    QString deleteCheck; // dt_deleteClient_withcheck
    QString iconKind;    // Client: whose logo the weekly report takes
    QString reportForm;  // frm0301_Print: the weekly report dialog
    QString reportTemplate;  // the weekly report's workbook template, with the party's own headings
    WeekNumbering reportWeeks = WeekNumbering::SundayWeeks;  // the week in the report's title
    QStringList searchCaptions, searchColumns;
    // The list's select and from; empty: the party's key and name.
    QString listSelect;
    // The owner's and the scope's column in the list query.
    QString ownerColumn = QStringLiteral("Create_User");
    QString scopeColumn;  // empty: the key
    // % and _ typed into the quick search are wildcards; else they match themselves.
    bool searchWildcards = false;
    SqlFragment (*scope)(const UserContext& user, const QString& column, bool ownOnly) = nullptr;
};
const WorkspaceTables& clientWorkspaceTables();

// The party record pages both workspaces have.
enum class RecordPage { Contacts, Visits, Files };

// The data work both workspaces share: the party list query, the
// information page, the contact, contact record and document pages and
// their deletes.
class PartyWorkspaceStore : public Store {
public:
    PartyWorkspaceStore(Database& db, UserContext user, const WorkspaceTables& tables)
        : Store(db, std::move(user)), m_tables(tables) {}
    const WorkspaceTables& tables() const { return m_tables; }

    // The party list: `where` (the filter's "Where … "), the parties due
    // today, the quick search of `value` in search field `field`, the user's
    // own or every visible party. Values are bound; % and _ are wildcards
    // or match themselves as the tables say.
    SqlFragment listQuery(const SqlFragment& where, bool todayOnly, int field, const QString& value, bool ownOnly) const;
    // The list's switch ("today"): by default the parties due today.
    virtual SqlFragment switchCondition(bool ticked) const;
    virtual ~PartyWorkspaceStore() = default;

    // Whether the list of `listQuery` (without its order) holds the party.
    Result<bool> lists(const SqlFragment& listQuery, qint64 party) const;

    // The query of the filter's owner pick list.
    static QString ownerPickQuery();
    // A filter drop-down list in the grid's combo-list text.
    Result<QString> comboList(const QString& sql) const;

    // The information page by the columns of the view, shown as text;
    // "Owner_ID" holds the owner's user ID, Create_User the owner's name.
    // Missing when the party is gone.
    Result<QHash<QString, QString>> info(qint64 party) const;
    // Contacts, contact records (of a contact still there) or documents of
    // the party, or of the record whose key stands in `column`; a document's
    // date "yyyy-mm-dd", or as stored without `maskedDates`.
    Result<PageRows> recordPage(RecordPage page, qint64 party, const QString& column = {}, bool maskedDates = true) const;

    // The party through its deletion check: refused with the check's text
    // while other records name it; Missing when it is gone.
    Status deleteParty(qint64 party) const;
    // The contact records that go with a contact.
    Result<qint64> visitCount(qint64 contact) const;
    // A contact and its contact records, in one transaction. Each delete
    // goes only under `party`, the party its page was read for (and a
    // record or document of an opportunity's page only under `chance`, when
    // not 0): a row gone already, or whose number now names another party's
    // row, is Missing and nothing is deleted.
    Status deleteContact(qint64 contact, qint64 party) const;
    Status deleteVisit(qint64 visit, qint64 party, qint64 chance = 0) const;
    Status deleteFile(qint64 file, qint64 party, qint64 chance = 0) const;

protected:
    // " AND <party key> = ?" (and " AND Chance_ID = ?" for a chance).
    SqlFragment underParty(qint64 party, qint64 chance = 0) const;

private:
    const WorkspaceTables& m_tables;
};

// Shared by the page readers.
namespace pagefmt {
// "yyyymm" as "yyyy-mm".
QString month(const QString& yyyymm);
// A stored date and time as "yyyy-mm-dd hh:nn" / "… hh:nn:ss"; empty without one.
QString minutes(const QVariant& v);
QString seconds(const QVariant& v);
// Escapes a LIKE pattern's own characters for ESCAPE '!'.
QString likeText(QString s);
} // namespace pagefmt

} // namespace k7::clients
