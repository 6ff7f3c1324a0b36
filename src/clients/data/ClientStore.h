#pragma once
#include "clients/data/PartyStore.h"
#include "platform/store/RecordTable.h"

#include <vector>

namespace k7::clients {

// One product of a client as the products page edits it.
struct Product {
    Held<qint64> id = 0;        // 0: not stored yet
    Held<qint64> clientId = 0;  // set by the store on a write
    QString name, brand, category, linkMan, tel, fax, mail, address, remark;
    bool active = true;
    bool operator==(const Product&) const = default;
};

// m_Product as the products page edits it: the texts as typed.
const RecordTable<Product>& productTable();

// The client dialog's data work: the party store for crm_Client and the
// client's products.
class ClientStore : public PartyStore {
public:
    ClientStore(Database& db, UserContext user);

    Result<std::vector<Product>> products(qint64 clientId) const;
    Result<QStringList> categories() const;
    // The first row whose trimmed name is empty; -1 when every row has one.
    static int firstUnnamed(const std::vector<Product>& rows);
    // Inside the client's save: inserts the new rows and updates only the
    // rows that differ from `stored`. Stored products are deleted apart, at
    // once (dt_deleteProduct_withcheck).
    Status writeProducts(qint64 clientId, const std::vector<Product>& rows, const std::vector<Product>& stored) const;
};

} // namespace k7::clients
