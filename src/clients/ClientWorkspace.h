#pragma once
#include "clients/data/ClientWorkspaceStore.h"
#include "clients/PartyWorkspace.h"

#include <memory>

namespace k7::clients {

class ClientInfoPanel;

// The filter's fields over a client (frm0301's), the columns a join may
// share prefixed with `alias` ("C." or empty); the drop-down lists read
// from `store` (a failed read is told in `window`).
core::FilterFieldTable clientFilterFields(QWidget* window, const ClientWorkspaceStore& store, const QString& alias);

// frm0301 "客户关系管理": the party workspace over the clients, with the
// client information panel, contacts, sales opportunities, contact
// records and documents, and the orders, receipts, open receivables and
// owner changes of the selected client.
class ClientWorkspace : public PartyWorkspace {
    Q_OBJECT
public:
    explicit ClientWorkspace(QWidget* parent = nullptr);

    ClientInfoPanel* infoPanel() const { return m_panel; }
    grid::Grid* pageGrid(ClientPage page) const { return tabGrid(static_cast<int>(page)); }
    qint64 selectedClient() const { return selectedParty(); }

protected:
    void loadInfo(qint64 client) override;
    void clearInfo() override;
    Result<PageRows> readTab(int tab, qint64 client) override;
    RecordResult runPartyDialog(const RecordRequest& request) override;
    RecordResult runRecordDialog(TabRecord record, const RecordRequest& request) override;
    Status deleteTabRecord(TabRecord record, qint64 id, const TabRead& read) override;

private:
    ClientWorkspace(std::unique_ptr<ClientWorkspaceStore> store, QWidget* parent);

    std::unique_ptr<ClientWorkspaceStore> m_store;
    ClientInfoPanel* m_panel;
};

} // namespace k7::clients
