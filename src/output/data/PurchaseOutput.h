#pragma once
#include "output/data/OutputRun.h"

namespace k7::output {

// Writes media purchase orders, one sheet per purchase order (or per medium
// of it with 不同媒体分页): a spot calendar of the month for television and
// radio ("TV", "RD") and the press ("NP", "MG"), a list for the other media.
class PurchaseWriter : public SheetWriter {
public:
    explicit PurchaseWriter(const QString& sysMediaType);
    QString templateName() const override { return m_template; }
    QString templateWhat() const override { return QStringLiteral("媒介订单"); }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, RunContext& ctx) override;

    enum class Kind { Broadcast, Press, Other };
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
    QString m_template;
};

// The style name of the purchase order output dialog.
QString purchaseStyleName();

// The system media type of a purchase order's order, upper case; empty when unknown.
QString purchaseMediaType(Database& db, const QString& purchaseNo);

} // namespace k7::output
