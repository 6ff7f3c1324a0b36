/*
 * Keeps m_Product rows, whose integer keys are drawn by the save. load adds the client's name.
 * check requires a name and a live client, and refuses a new product whose name is already in use.
 * save runs check again, then in one transaction either draws a key under the table lock or
 * confirms the stored row still exists. It writes the judged row last.
 */
#include "admin/data/ProductStore.h"

#include "admin/data/KeyDraw.h"

namespace k7::admin {

const RecordTable<Product>& productTable()
{
    // Built once on first use. Product_ID is an Integer key that the save draws rather than takes
    // as typed.
    static const RecordTable<Product> t(QStringLiteral("m_Product"), {
        col(&Product::id, "Product_ID", Integer()).key(),
        col(&Product::name, "Product_Name", Text(50)).typedAtMost(20).named(u"产品名称"),
        col(&Product::brand, "Brand", Text(50)).typedAtMost(20).named(u"产品品牌"),
        col(&Product::clientId, "Client_ID", Integer()).named(u"所属客户"),
        col(&Product::categoryId, "Category_ID", Text(20)).named(u"产品类别"),
        col(&Product::linkMan, "Link_Man", Text(30)).named(u"联系人"),
        col(&Product::fax, "Fax", Text(30)).named(u"传真号码"),
        col(&Product::mail, "Mail", Text(50)).named(u"电子邮件"),
        col(&Product::tel, "Tel", Text(30)).named(u"电话号码"),
        col(&Product::address, "Address", Text(200)).named(u"中文地址"),
        col(&Product::remark, "Remark", Text(50)).named(u"备注"),
        col(&Product::active, "Is_Active", Flag()),
    });
    return t;
}

Result<Product> ProductStore::load(const QString& id) const
{
    bool number = false;
    // Only a whole number names a product. " 12 " reads key 12, while "abc" or an empty id is
    // missing without a query.
    const qint64 key = id.trimmed().toLongLong(&number);
    if (!number)
        return StoreError::missing();
    auto rs = readOne(QStringLiteral("SELECT P.*, C.Client_Name AS Client_Name FROM m_Product P "
                                        "LEFT JOIN crm_Client C ON C.Client_ID = P.Client_ID WHERE P.Product_ID = ?"),
                      {key});
    if (!rs)
        return rs.error();
    Product p = productTable().read(*rs, 0);
    // A client that no longer exists (or a key that cannot be read, which
    // names none) leaves the product without one: the save asks for it.
    if (rs->value(0, QStringLiteral("Client_Name")).isNull())
        p.clientId = 0;
    else
        p.clientName = rs->text(0, QStringLiteral("Client_Name"));
    return p;
}

Status ProductStore::check(const Product& p) const
{
    if (p.name.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("产品名称不能为空!"), QStringLiteral("Product_Name"));
    // An unreadable, zero or nameless client refuses. load leaves exactly this state for a client
    // that is gone.
    if (p.clientId.isUnread() || *p.clientId == 0 || p.clientName.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("客户不能为空!"), QStringLiteral("Client_ID"));
    // Only a new product is tested: a stored one may take a name in use.
    if (!p.id.isEmpty())
        return ok();
    // The name is matched as trimmed. A failed read lets a new name through.
    auto rs = read(QStringLiteral("SELECT 1 FROM m_Product WHERE Product_Name = ?"), {p.name.trimmed()});
    if (rs && !rs->empty())
        return StoreError::refused(QStringLiteral("产品名称已经存在!"), QStringLiteral("Product_Name"));
    return ok();
}

Result<QString> ProductStore::save(const Product& p) const
{
    if (Status s = check(p); !s)
        return s.error();
    const bool isNew = p.id.isEmpty();
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // For a new product the id is empty and toLongLong gives 0; the drawn key replaces it below.
    qint64 key = p.id.toLongLong();
    if (isNew) {
        // The lock precedes the draw, so concurrent new products cannot take the same Product_ID.
        if (Status s = lockKeysOf(db(), QStringLiteral("m_Product")); !s)
            return s.error();
        auto next = nextNumber(db(), QStringLiteral("m_Product"), QStringLiteral("Product_ID"));
        if (!next)
            return next.error();
        key = *next;
    } else {
        Recordset rs;
        // A stored product deleted in the meantime is reported as missing rather than updated.
        if (!db().select(QStringLiteral("SELECT 1 FROM m_Product WHERE Product_ID = ?"), {key}, rs, &e))
            return StoreError::database(e);
        if (rs.empty())
            return StoreError::missing();
    }
    Product row = p;
    // The row is judged with its final key, so the insert carries the drawn number.
    row.id = QString::number(key);
    // What the stored product holds unchanged was not typed now.
    const auto judged = isNew ? productTable().judge(row) : productTable().judge(row, db());
    if (!judged)
        return judged.error();
    const SqlFragment write = isNew ? judged->insert(user()) : judged->update(user());
    if (!db().exec(write.text, write.params, &e) || !tx.commit(&e))
        return StoreError::database(e);
    // The key comes back as text, the form that load takes as its id.
    return QString::number(key);
}

} // namespace k7::admin
