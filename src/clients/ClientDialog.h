#pragma once
#include "clients/data/ClientStore.h"
#include "clients/PartyDialog.h"

#include <vector>

namespace k7::grid {
class Grid;
}

namespace k7::clients {

// The client dialog's looks on the party base.
PartyForm clientForm();

// frmClient "客户信息": the party dialog for crm_Client with the page "产品".
// The page follows the user's rights on program "Product": hidden without
// any, read-only without Change. A stored product removed from the page is
// deleted at once, whatever the dialog does after; the client's save writes
// only the rows that changed.
class ClientDialog : public PartyDialog {
    Q_OBJECT
public:
    // `productRights`: the four-character rights on program "Product"; by
    // default the signed-in user's group's.
    explicit ClientDialog(const RecordRequest& request, QWidget* parent = nullptr, QString productRights = QString());

    grid::Grid* products() const { return m_grid; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QWidget* productsPage() const { return m_page; }
    bool productsShown() const;

    void addProduct();
    void deleteProduct();

protected:
    void loadDetails(qint64 key) override;
    bool checkDetails() override;
    PartyStore::Details detailsWriter() override;
    void detailsSaved(qint64 key) override;
    void clearDetails() override;

private:
    ClientStore& clients() const { return static_cast<ClientStore&>(store()); }
    bool mayEdit() const { return m_rights.startsWith(QLatin1Char('1')); }
    std::vector<Product> rows() const;
    void showRow(int row, const Product& p);

    QString m_rights;
    QWidget* m_page = nullptr;
    grid::Grid* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    std::vector<Product> m_stored;  // as loaded or last saved, less those deleted
};

} // namespace k7::clients
