#pragma once
#include "clients/PartyWorkspace.h"
#include "vendors/data/WorkspaceStore.h"

#include <QHash>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace k7::vendors {

// frm0401 "供应商关系管理": the party workspace over the vendors, with the
// vendor's information page, its contacts, contact records and documents,
// and its purchases, payments, payables and owner changes.
class VendorWorkspace : public clients::PartyWorkspace {
    Q_OBJECT
public:
    explicit VendorWorkspace(QWidget* parent = nullptr);

    // The grid of page 1 to 7.
    grid::Grid* pageGrid(VendorPage page) const;
    // A box of the information page by its v_VendorInfo column.
    QLineEdit* infoBox(const QString& column) const { return m_info.value(column.toLower()); }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QCheckBox* activeBox() const { return m_active; }
    QCheckBox* factBox() const { return m_fact; }

    // The selected vendor's key; 0 without one.
    qint64 selectedVendor() const { return selectedParty(); }

protected:
    void loadInfo(qint64 vendor) override;
    void clearInfo() override;
    Result<clients::PageRows> readTab(int tab, qint64 vendor) override;
    RecordResult runPartyDialog(const RecordRequest& request) override;
    RecordResult runRecordDialog(clients::TabRecord record, const RecordRequest& request) override;
    bool mayPrint() const override { return rights().size() > 2 && rights().at(2) == QLatin1Char('1'); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    VendorWorkspace(std::unique_ptr<WorkspaceStore> store, QWidget* parent);
    void buildInfoPage();

    std::unique_ptr<WorkspaceStore> m_store;
    QHash<QString, QLineEdit*> m_info;
    QPlainTextEdit* m_remark = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_fact = nullptr;
};

} // namespace k7::vendors
