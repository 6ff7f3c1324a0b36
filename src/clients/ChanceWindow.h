#pragma once
#include "clients/data/ChanceListStore.h"
#include "clients/PartyWorkspace.h"

#include <memory>

namespace k7::clients {

class ClientInfoPanel;

// frm0308 "销售机会": the party workspace over the sales opportunities of
// the clients the user owns or sees, open or completed; beside the list
// the client of the selected opportunity and the opportunity's quotes,
// documents and follow-up records. A reload keeps the selected client.
class ChanceWindow : public PartyWorkspace {
    Q_OBJECT
public:
    explicit ChanceWindow(QWidget* parent = nullptr);

    ClientInfoPanel* infoPanel() const { return m_panel; }
    grid::Grid* pageGrid(ChancePage page) const { return tabGrid(static_cast<int>(page)); }
    // The selected opportunity's ID; 0 without one.
    qint64 selectedChance() const;

protected:
    void loadInfo(qint64 client) override;
    void clearInfo() override;
    Result<PageRows> readTab(int tab, qint64 chance) override;
    RecordResult runPartyDialog(const RecordRequest& request) override;
    RecordResult runRecordDialog(TabRecord record, const RecordRequest& request) override;
    Status deleteTabRecord(TabRecord record, qint64 id, const TabRead& read) override;
    qint64 tabKey() const override { return selectedChance(); }
    // A double click on the list opens the opportunity.
    void openFromList() override;
    // Print makes nothing here.
    bool mayPrint() const override { return false; }
    QString listReadMask(bool hasRows) const override;

private:
    ChanceWindow(std::unique_ptr<ChanceListStore> store, QWidget* parent);

    std::unique_ptr<ChanceListStore> m_store;
    ClientInfoPanel* m_panel;
};

} // namespace k7::clients
