/*
 * Adds the client's products in m_Product on top of PartyStore for crm_Client. products reads one
 * client's rows ordered by Product_ID. writeProducts walks the edited rows: a row with key 0 is
 * inserted under a key from KeyAllocator, and a keyed row is compared with the stored list and
 * updated through writeHeld only if it differs. writeProducts opens no transaction of its own; it
 * runs inside the client's save.
 */
#include "clients/data/ClientStore.h"

#include "platform/database/KeyAllocator.h"

#include <algorithm>

namespace k7::clients {

ClientStore::ClientStore(Database& db, UserContext user) : PartyStore(db, std::move(user), clientKind()) {}

const RecordTable<Product>& productTable()
{
    // Both Product_ID and Client_ID are key columns. Brand and Mail also carry typedAtMost(30) on
    // their 50-wide columns.
    static const RecordTable<Product> t(QStringLiteral("m_Product"), {
        col(&Product::id, "Product_ID", Integer()).key(),
        col(&Product::clientId, "Client_ID", Integer()).key(),
        col(&Product::name, "Product_Name", RawText(50)).named(u"产品名称"),
        col(&Product::brand, "Brand", RawText(50)).typedAtMost(30).named(u"品牌"),
        col(&Product::category, "Category_ID", RawText(20)).named(u"产品类别"),
        col(&Product::linkMan, "Link_Man", RawText(30)).named(u"联系人"),
        col(&Product::tel, "Tel", RawText(30)).named(u"电话"),
        col(&Product::fax, "Fax", RawText(30)).named(u"传真"),
        col(&Product::mail, "Mail", RawText(50)).typedAtMost(30).named(u"邮件"),
        col(&Product::address, "Address", RawText(200)).named(u"地址"),
        col(&Product::remark, "Remark", RawText(50)).named(u"备注"),
        col(&Product::active, "Is_Active", Flag()),
    });
    return t;
}

Result<std::vector<Product>> ClientStore::products(qint64 clientId) const
{
    const SqlFragment q = productTable().select({QStringLiteral("Client_ID = ? ORDER BY Product_ID"), {clientId}});
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    return productTable().readAll(*rs);
}

Result<QStringList> ClientStore::categories() const
{
    // Every category is read, with no ORDER BY.
    return readColumn(QStringLiteral("SELECT Category_ID FROM t_Category"));
}

int ClientStore::firstUnnamed(const std::vector<Product>& rows)
{
    // For names "A", " ", "" the result is 1, because " " trims to empty.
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
    // Each row is taken by value, so setting clientId and id never changes the caller's rows.
    for (Product p : rows) {
        p.clientId = clientId;
        // A stored product is one with a key, whether or not it can be read.
        if (p.id == Held<qint64>(0)) {
            const auto judged = productTable().judge(p);
            if (!judged)
                return judged.error();
            // The key comes from KeyAllocator over all of m_Product, not per client. A failure is
            // reported through e as a database error.
            const auto next = keys.nextKey(QStringLiteral("m_Product"), QStringLiteral("Product_ID"), &e);
            if (!next)
                return StoreError::database(e);
            p.id = *next;
            const SqlFragment w = judged->insert(user());
            // A failed insert stops the walk. Rows written before it are left to the surrounding
            // transaction.
            if (!db().exec(w.text, w.params, &e))
                return StoreError::database(e);
            continue;
        }
        // This is a linear search per row. Because p.clientId was set above, a stored row that
        // differs only in its client counts as changed.
        const auto was = std::find_if(stored.begin(), stored.end(), [&](const Product& s) { return s.id == p.id; });
        if (was != stored.end() && *was == p)
            continue;
        // What the stored row holds unchanged was not typed now.
        const auto judged = productTable().judge(p, db());
        if (!judged)
            return judged.error();
        // Keyed by the product and this client: one gone meanwhile is not written anew.
        if (Status s = writeHeld(judged->update(user())); !s)
            return s;
    }
    // Stored products missing from rows are not touched here.
    return ok();
}

} // namespace k7::clients
