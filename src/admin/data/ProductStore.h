#pragma once
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QStringList>

namespace k7::admin {

struct Product {
    QString id;  // Product_ID as text; empty for a new product
    QString name, brand, categoryId, linkMan, tel, fax, mail, address, remark;
    Held<qint64> clientId = 0;
    QString clientName;  // empty when the client no longer exists
    bool active = true;
};

// m_Product; the client's name comes from crm_Client.
const RecordTable<Product>& productTable();

// Data work of the product dialog.
class ProductStore : public Store {
public:
    using Store::Store;

    Result<Product> load(const QString& id) const;
    // "产品名称不能为空!", "客户不能为空!", and for a new product only
    // "产品名称已经存在!" (the name of any product of any client).
    Status check(const Product& p) const;
    // Checks and writes in one transaction; a new product's key is drawn
    // there and comes back like an existing one's.
    Result<QString> save(const Product& p) const;
};

} // namespace k7::admin
