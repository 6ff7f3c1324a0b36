#pragma once
#include "rates/PricedEditor.h"
#include "rates/data/PackageStore.h"

namespace k7::rates {

// frmPackage: a bundle of lines of one medium and vendor with one client
// and one media price per length and a discount on each side.
class PackageDialog : public PricedEditor {
    Q_OBJECT
public:
    explicit PackageDialog(const RecordRequest& request, QWidget* parent = nullptr);

    grid::Grid* prices() const { return m_prices; }
    // "复制媒介价格": media prices into client prices that are 0.
    void copyMediaPrices();
    // A line's medium chosen by its "..." button.
    void pickLineMedia(int row);

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    void setUpColumns() override;
    void mediumChanged(bool another) override;
    void vendorChanged() override;
    bool vendorMayChange() override;

private:
    void load(const QString& id);
    void buildPriceColumns();
    void priceEdited(int row, int c);
    // Client prices of 0 take their media price.
    void copyPrices();
    std::vector<PackagePrice> collectPrices() const;
    PackageStore store() const { return PackageStore(m_db, m_user); }

    grid::Grid* m_prices;
};

} // namespace k7::rates
