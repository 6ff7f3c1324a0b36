/*
 * Reads and writes the products of one client (rows of m_Product) and the category list that feeds
 * their category combo. products maps each row by column position into a Product, except
 * Is_Active, which is read by name. writeProducts walks the edited rows: it inserts rows with id 0
 * under a new key from KeyAllocator, and updates the others only where they differ from the stored
 * copy. A caller can use firstUnnamed to find a row without a name before it writes.
 */
#include "clients/ClientStore.h"

#include "platform/database/KeyAllocator.h"

#include <algorithm>

namespace k7::clients {

ClientStore::ClientStore(Database& db, UserContext user) : PartyStore(db, std::move(user), clientKind()) {}

Result<std::vector<Product>> ClientStore::products(qint64 clientId) const
{
    auto rs = read(QStringLiteral("SELECT Product_ID, Product_Name, Brand, Category_ID, Link_Man, Tel, Fax, Mail, "
                                  "Address, Remark, Is_Active FROM m_Product WHERE Client_ID = ? ORDER BY Product_ID"),
                   {clientId});
    // A failed read passes its error up, so the caller never gets a partial list.
    if (!rs)
        return rs.error();
    std::vector<Product> out;
    for (int i = 0; i < rs->size(); ++i) {
        Product p;
        p.id = rs->value(i, 0).toLongLong();
        p.name = rs->text(i, 1);
        p.brand = rs->text(i, 2);
        p.category = rs->text(i, 3);
        p.linkMan = rs->text(i, 4);
        p.tel = rs->text(i, 5);
        p.fax = rs->text(i, 6);
        p.mail = rs->text(i, 7);
        p.address = rs->text(i, 8);
        p.remark = rs->text(i, 9);
        // Any nonzero stored value counts as active.
        p.active = rs->integer(i, QStringLiteral("Is_Active")) != 0;
        out.push_back(p);
    }
    return out;
}

Result<QStringList> ClientStore::categories() const
{
    return readColumn(QStringLiteral("SELECT Category_ID FROM t_Category"));
}

// Gives the index of the first row whose name is blank or only spaces, or -1 when every row has a
// name. For example, names "A", "  ", "" give 1.
int ClientStore::firstUnnamed(const std::vector<Product>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name.trimmed().isEmpty())
            return static_cast<int>(i);
    return -1;
}

Status ClientStore::writeProducts(qint64 clientId, const std::vector<Product>& rows,
                                  const std::vector<Product>& stored) const
{
    DbError e;
    KeyAllocator keys(db());
    // The first failing statement returns at once; statements run for earlier rows are not undone
    // here.
    for (const Product& p : rows) {
        const QVariantList texts{p.name, p.brand, p.category, p.linkMan, p.tel, p.fax, p.mail, p.address, p.remark,
                                 p.active ? 1 : 0};
        // Id 0 marks a row not yet stored; it gets the next Product_ID and this client's ID ahead
        // of its texts.
        if (p.id == 0) {
            const auto next = keys.nextKey(QStringLiteral("m_Product"), QStringLiteral("Product_ID"), &e);
            if (!next)
                return StoreError::database(e);
            QVariantList values{*next, clientId};
            values += texts;
            if (!db().exec(QStringLiteral("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name, Brand, Category_ID, "
                                          "Link_Man, Tel, Fax, Mail, Address, Remark, Is_Active) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           values, &e))
                return StoreError::database(e);
            continue;
        }
        const auto was = std::find_if(stored.begin(), stored.end(), [&](const Product& s) { return s.id == p.id; });
        // A row equal to its stored copy is skipped. A row whose id is missing from `stored` is
        // still updated.
        if (was != stored.end() && *was == p)
            continue;
        QVariantList values = texts;
        // The ten texts bind to the SET list in order, then the two WHERE keys. Client_ID in the
        // WHERE clause keeps a row of another client from being changed.
        values << p.id << clientId;
        if (!db().exec(QStringLiteral("UPDATE m_Product SET Product_Name = ?, Brand = ?, Category_ID = ?, Link_Man = ?, "
                                      "Tel = ?, Fax = ?, Mail = ?, Address = ?, Remark = ?, Is_Active = ? "
                                      "WHERE Product_ID = ? AND Client_ID = ?"),
                       values, &e))
            return StoreError::database(e);
    }
    return ok();
}

} // namespace k7::clients
