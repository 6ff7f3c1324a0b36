#pragma once
#include "core/FilterFields.h"
#include "core/MarkedRows.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace k7::ownership {

// The three ownership lists: protection audit, owner assignment and the
// conflict query share one list and differ in what this describes.
enum class OwnershipView { Audit, Assignment, Conflict };

struct ViewSpec {
    QString objectName;   // frm0309 …
    QString caption;      // also the workbook's title
    QString programId;    // log rows and the log viewer
    QString sortKey;      // column key of the first order
    QString filterTitle;
    QStringList tabs;     // captions of the two tabs; none for the conflict query
    bool marks = true;    // the row header carries the check box
};
const ViewSpec& viewSpec(OwnershipView view);

// The select every ownership list reads (company, client, owner's name and
// department), without its condition.
SqlFragment ownershipSelect();
// ORDER BY expression of each sortable column key.
QHash<QString, QString> ownershipOrderBy();
// The condition at opening: active clients; in the owner assignment narrowed
// to the clients the user may see unless the user sees them all.
SqlFragment ownershipCondition(OwnershipView view, const UserContext& user);
// The condition of tab 0 or 1 (" And … "); empty for the conflict query.
SqlFragment tabCondition(OwnershipView view, int tab);
// The conflict query's words: the text split on runs of blanks, empty words
// dropped, each a bound LIKE '%word%' (a % or _ in a word keeps its wildcard
// meaning), ORed; empty when no word remains.
SqlFragment keywordCondition(const QString& text, const Dialect& dialect);

// One user allowed to see a client.
struct Collaborator {
    qint64 client = 0;
    QString userId, userName, companyName, deptName;
    bool operator==(const Collaborator&) const = default;
};

// The clients handed to the collaborator dialog with their users.
struct CollaboratorSet {
    struct Client {
        qint64 id = 0;
        QString name, companyName;
    };
    std::vector<Client> clients;
    std::vector<Collaborator> users;
};

// Data work of the ownership windows. Every command needs the Change right
// of the window's program (the grade the Change right of "ClientLevel"),
// checked here again; the marked clients change in one transaction and the
// log rows, one per client that was there to change and named as read then,
// follow after the commit.
class OwnershipStore : public Store {
public:
    OwnershipStore(Database& db, UserContext user, OwnershipView view);

    OwnershipView view() const { return m_view; }
    bool mayChange() const;
    // The group's rights on "ClientLevel" ("0000" without a row).
    Result<QString> levelRights() const;
    // The protection grades of t_Client_Level in the table's order.
    Result<QStringList> grades() const;
    // The filter dialog's fields (the level list read here).
    Result<core::FilterFieldTable> filterFields() const;

    // Protection audit: audited (true) or pending; the grade.
    Status setChecked(const QList<qint64>& clients, bool checked) const;
    Status setGrade(const QList<qint64>& clients, const QString& grade) const;

    // Owner assignment: the owner with a history row and a grant for each
    // client whose owner, read under its lock in the same transaction,
    // differs; free clients; the collaborators.
    Status setOwner(const QList<qint64>& clients, const QString& ownerId, const QString& ownerName) const;
    Status setFree(const QList<qint64>& clients) const;
    Result<CollaboratorSet> collaborators(const QList<qint64>& clients) const;
    // Replaces the users of each client in `changed` by exactly those of
    // `users` listed for it (a user once); logs every client of `all`.
    Status replaceCollaborators(const QList<qint64>& all, const QList<qint64>& changed,
                                const std::vector<Collaborator>& users) const;

    // The pick lists: owner (every user), collaborators (active users).
    static QString ownerPickKey() { return QStringLiteral("PartyOwner"); }
    static QString collaboratorPickKey() { return QStringLiteral("Collaborators"); }

private:
    Status needChange() const;
    static const core::MarkedTable& clientTable();
    // The one step of every command on marked clients: `before`, `set` on
    // the listed clients and `within` in one transaction, then one log row
    // per client that was there to change.
    Status change(const QList<qint64>& clients, const QString& set, const QVariantList& values,
                  const std::function<QString(const QString& name)>& description,
                  const std::function<Status(const std::vector<core::NamedKey>&)>& within = {},
                  const std::function<Status()>& before = {}) const;

    OwnershipView m_view;
};

} // namespace k7::ownership
