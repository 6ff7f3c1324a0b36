#pragma once
#include "clients/PartyDialog.h"
#include "clients/PartyRecordDialogs.h"
#include "vendors/data/VendorStore.h"

namespace k7::grid {
class Grid;
}

namespace k7::vendors {

// The vendor dialog's looks on the party base.
clients::PartyForm vendorForm();

// frmVendor "供应商信息": the party dialog for sms_Vendor with the page
// "媒体", the media the vendor sells. The list ends with an entry row; a
// medium picked or typed into it adds the next one. Rows without a medium
// are not saved; typed codes must name a medium; removing a row is a change.
class VendorDialog : public clients::PartyDialog {
    Q_OBJECT
public:
    explicit VendorDialog(const RecordRequest& request, QWidget* parent = nullptr);

    grid::Grid* mediaGrid() const { return m_grid; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QWidget* mediaPage() const { return m_page; }

    void addRow();
    void deleteRow();
    // The medium a pick would give to `row`; false (having said why) when
    // another row holds it.
    bool chooseMedium(int row, const QString& code);
    // The codes the save would write, in order.
    QStringList codes() const;

protected:
    void loadDetails(qint64 key) override;
    bool checkDetails() override;
    clients::PartyStore::Details detailsWriter() override;
    void clearDetails() override;

private:
    VendorStore& vendors() const { return static_cast<VendorStore&>(store()); }
    void pickMedium(int row);
    void typed(int row);
    void updateDeleteButton();
    int rowOf(const QString& code, int except = -1) const;

    QWidget* m_page = nullptr;
    grid::Grid* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
};

// The record dialogs of a vendor's contact persons, contact records and
// documents: the party bases made for the vendor tables. A new record takes
// the vendor's key in the request's hint.
RecordResult runVendorContact(const RecordRequest& request, QWidget* parent = nullptr);
RecordResult runVendorVisit(const RecordRequest& request, QWidget* parent = nullptr);
RecordResult runVendorFile(const RecordRequest& request, QWidget* parent = nullptr);

} // namespace k7::vendors
