#pragma once
#include "rates/PricedEditor.h"

namespace k7::rates {

// frmRatecard: the list prices of one medium and vendor for a period.
class RatecardDialog : public PricedEditor {
    Q_OBJECT
public:
    explicit RatecardDialog(const RecordRequest& request, QWidget* parent = nullptr);

    bool isOldStyle() const { return m_kind.oldStyle; }
    // "复制媒介价格": asks, then fills client prices that are 0.
    void copyMediaPrices();
    // "另存为...": copies the stored card under a new number.
    void saveAs();

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    void setUpColumns() override;
    void mediumChanged(bool another) override;

private:
    void load(const QString& id);
    RatecardStore store() const { return RatecardStore(m_db, m_user); }
};

} // namespace k7::rates
