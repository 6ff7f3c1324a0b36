/*
 * Reads, checks and writes products in m_Product. load turns a key string into one product,
 * joining its client's name from crm_Client. save runs check first, then inside one transaction
 * either draws a new number and inserts, or confirms the row still exists and updates it, and
 * returns the key as text.
 */
#include "admin/ProductStore.h"

#include "admin/KeyDraw.h"

namespace k7::admin {

Result<Product> ProductStore::load(const QString& id) const
{
    bool number = false;
    // Surrounding blanks are dropped first, so " 12 " reads as 12, while "abc" or an empty key is
    // reported missing without a query.
    const qint64 key = id.trimmed().toLongLong(&number);
    if (!number)
        return StoreError::missing();
    auto rs = readOne(QStringLiteral("SELECT P.*, C.Client_Name AS Client_Name FROM m_Product P "
                                        "LEFT JOIN crm_Client C ON C.Client_ID = P.Client_ID WHERE P.Product_ID = ?"),
                      {key});
    if (!rs)
        return rs.error();
    const Recordset& r = *rs;
    Product p;
    p.id = r.text(0, QStringLiteral("Product_ID"));
    p.name = r.text(0, QStringLiteral("Product_Name"));
    p.brand = r.text(0, QStringLiteral("Brand"));
    p.categoryId = r.text(0, QStringLiteral("Category_ID"));
    p.linkMan = r.text(0, QStringLiteral("Link_Man"));
    p.tel = r.text(0, QStringLiteral("Tel"));
    p.fax = r.text(0, QStringLiteral("Fax"));
    p.mail = r.text(0, QStringLiteral("Mail"));
    p.address = r.text(0, QStringLiteral("Address"));
    p.remark = r.text(0, QStringLiteral("Remark"));
    // Only 1 counts as active; 0 or any other stored code reads as inactive.
    p.active = r.integer(0, QStringLiteral("Is_Active")) == 1;
    // A client that no longer exists leaves the product without one: the save asks for it.
    if (!r.value(0, QStringLiteral("Client_Name")).isNull()) {
        p.clientId = r.value(0, QStringLiteral("Client_ID")).toLongLong();
        p.clientName = r.text(0, QStringLiteral("Client_Name"));
    }
    return p;
}

Status ProductStore::check(const Product& p) const
{
    if (p.name.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("产品名称不能为空!"), QStringLiteral("Product_Name"));
    // A client key of 0 or a blank client name is refused; chooseClient stores key 0 whenever the
    // name is empty.
    if (p.clientId == 0 || p.clientName.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("客户不能为空!"), QStringLiteral("Client_ID"));
    // Only a new product is tested: a stored one may take a name in use.
    if (!p.id.isEmpty())
        return ok();
    // The name is compared trimmed, the same form the save writes.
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
    qint64 key = p.id.toLongLong();
    // These values follow the column lists of both the INSERT and the UPDATE, with the key
    // appended last for Product_ID. Changing the columns of either statement means reordering this
    // list.
    const QVariantList values = {trimmed(p.name), trimmed(p.brand), p.clientId,        trimmed(p.categoryId),
                                 trimmed(p.linkMan), trimmed(p.fax), trimmed(p.mail), trimmed(p.tel),
                                 trimmed(p.address), trimmed(p.remark), p.active ? 1 : 0};
    bool done = false;
    if (isNew) {
        // A new key is drawn only after the table's keys are locked inside the transaction, so the
        // number and the insert commit together.
        if (Status s = lockKeysOf(db(), QStringLiteral("m_Product")); !s)
            return s.error();
        auto next = nextNumber(db(), QStringLiteral("m_Product"), QStringLiteral("Product_ID"));
        if (!next)
            return next.error();
        key = *next;
        done = db().exec(QStringLiteral("INSERT INTO m_Product (Product_Name, Brand, Client_ID, Category_ID, Link_Man, "
                                        "Fax, Mail, Tel, Address, Remark, Is_Active, Product_ID) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         values + QVariantList{key}, &e);
    } else {
        Recordset rs;
        // An edit first confirms the row still exists, so a product deleted in the meantime is
        // reported missing instead of being updated.
        if (!db().select(QStringLiteral("SELECT 1 FROM m_Product WHERE Product_ID = ?"), {key}, rs, &e))
            return StoreError::database(e);
        if (rs.empty())
            return StoreError::missing();
        done = db().exec(QStringLiteral("UPDATE m_Product SET Product_Name = ?, Brand = ?, Client_ID = ?, Category_ID = ?, "
                                        "Link_Man = ?, Fax = ?, Mail = ?, Tel = ?, Address = ?, Remark = ?, "
                                        "Is_Active = ? WHERE Product_ID = ?"),
                         values + QVariantList{key}, &e);
    }
    // A failed statement or commit reports the database error. The key is returned as text, so 57
    // comes back as "57".
    if (!done || !tx.commit(&e))
        return StoreError::database(e);
    return QString::number(key);
}

} // namespace k7::admin
