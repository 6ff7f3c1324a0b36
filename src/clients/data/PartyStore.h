#pragma once
#include "platform/database/SqlFragment.h"
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace k7::clients {

// What makes a party table a client or a vendor table: its names, its owner
// history and grants, and its texts.
struct PartyKind {
    QString table;        // crm_Client
    QString keyColumn;    // Client_ID
    QString prefix;       // Client: Client_Name, Client_Group, Client_P1 …
    QString changeTable;  // crm_Client_Change
    QString grantTable;   // Security_Client
    QString allFlag;      // sys_User column: the user sees every row, takes no grant
    // Lookup lists besides province and city, in page order; each column
    // reads its values from the table "t_" + column.
    QStringList lists;
    QString logProgram;   // Client
    QString logLabel;     // 客户信息
    QString nameEmpty;    // 客户名称不能不空!
    QString nameShort;    // 客户名称长度不能小于
    QString nameTaken;    // 该客户已经存在!
    QString noun;         // 客户: its name field is "客户名称", its group "客户集团"

    QString nameColumn() const { return prefix + QStringLiteral("_Name"); }
    QString groupColumn() const { return prefix + QStringLiteral("_Group"); }
    QString customColumn(int n) const { return prefix + QStringLiteral("_P") + QString::number(n); }
};
const PartyKind& clientKind();

// One row of a party table as its dialog edits it. Texts by column name:
// the typed boxes, the lists, Company_ID, Create_User (the owner) and Date1.
struct Party {
    qint64 id = 0;
    QHash<QString, QString> text;
    // Numbers of the listed province and city; one that cannot be read
    // names none and is written back only as the row holds it.
    Held<int> province = 0, city = 0;
    bool active = true, fact = true;
    // Shown only.
    QString createDate, firstContact, lastContact;
    QString logoType;  // ".png" …; empty without a logo
    QByteArray logo;

    QString value(const QString& column) const { return text.value(column); }
};

// A number kept with the text a list shows (provinces, cities).
using NumberedEntry = std::pair<QString, int>;

// Data work of the party dialogs: the lists, the row with its logo, the
// checks and the save with the owner's history and grant.
class PartyStore : public Store {
public:
    PartyStore(Database& db, UserContext user, PartyKind kind);
    const PartyKind& kind() const { return m_kind; }

    // A text column of the party table a user types: its width as the table
    // declares it (the two free custom items, P3 and P4, are stored as
    // typed) and the field's name as the dialog labels it.
    struct TypedText {
        QString column;
        ColumnType type;
        QString caption;  // 注册地址
    };
    // Every typed text column, in the dialog's order.
    const std::vector<TypedText>& typedColumns() const { return m_typed; }
    const TypedText* typedColumn(const QString& column) const;
    // Names a field as its box is labelled where that label is the user's own
    // (the custom items' captions).
    void setCaption(const QString& column, const QString& caption);

    Result<QStringList> lookup(const QString& column) const;
    Result<QStringList> companies() const;
    Result<std::vector<NumberedEntry>> provinces() const;
    // The cities of one province, or every city.
    Result<std::vector<NumberedEntry>> cities(std::optional<int> province) const;
    // The owner pick list: every user, active or not.
    static SqlFragment ownerPickQuery();

    Result<Party> load(qint64 id) const;
    // The checks before a save, in order: an empty name, a name shorter than
    // `nameLength`, no company, a malformed mail address, and for a new row
    // only a name another row already has.
    Status check(const Party& p, bool isNew, int nameLength) const;
    // Rows a dialog writes with the party, inside its transaction.
    using Details = std::function<Status(Database& db, qint64 key)>;
    // Refuses a typed text beyond its column's width, naming the field
    // ("备注不能超过500个字符!"), and a next contact date that is no day;
    // a value the stored row holds unchanged passes, so only what the user
    // typed or changed is held to its column. Checks and writes the row in
    // one transaction: a new key for a new row,
    // the logo columns only when `logo` is given (empty bytes: no logo), the
    // details, and when the row is new or its owner differs from the one it
    // had (read under the row's lock) one history row from that owner and a
    // grant unless the owner sees every row or holds one already. The key
    // comes back.
    Result<qint64> save(const Party& p, bool isNew, const std::optional<QByteArray>& logo,
                        const Details& details = {}) const;

    // The record's owner as stored, with the owner's name; both empty for a
    // record without owner (or whose owner has no user row).
    struct Owner {
        QString id, name;
    };
    Result<Owner> owner(qint64 key) const;
    // The owner history's reason holds this many characters.
    static constexpr int kChangeReasonWidth = 200;
    // Refuses a reason beyond its column ("交接原因不能超过200个字符!"), else
    // hands one record to `newOwner` in one transaction: the owner column,
    // a history row from the owner the record has at that moment (read under
    // its lock, as owner() names it) dated by the database's clock with the
    // reason, and a grant when the new owner lacks one and does not see
    // every row. The record that is gone is Missing.
    Status handOver(qint64 key, const QString& newOwner, const QString& reason) const;
    // Inside the caller's transaction: one history row (`date` yyyymmdd) and
    // the grant unless the owner sees every row or holds one already.
    Status writeOwner(qint64 key, const QString& oldOwner, const QString& owner, const QString& date,
                      const QString& remark = QString()) const;
    // The database's date as yyyymmdd.
    Result<QString> serverDate() const;
    // Inside the caller's transaction: the stored owner of each listed row
    // that exists, by key, the rows locked until the transaction ends
    // (PostgreSQL; SQLite's writing transaction holds the database already).
    Result<QHash<qint64, QString>> lockedOwners(const QList<qint64>& keys) const;

    // The next contact date (Date1) as the windows name it.
    static inline const QString kNextContact = QStringLiteral("下次联系时间");

private:
    // The typed texts and the next contact date against their columns:
    // what passed only because the stored row holds it comes back, for the
    // statement to bind as stored.
    Result<KeptValues> checkColumns(const Party& p, bool isNew) const;
    // lockedOwners() of one row; Missing when it is gone.
    Result<QString> lockedOwner(qint64 key) const;

    PartyKind m_kind;
    std::vector<TypedText> m_typed;
};

} // namespace k7::clients
