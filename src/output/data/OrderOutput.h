#pragma once
#include "output/data/OutputRun.h"

namespace k7::output {

enum class Layout { Broadcast, Print, Outdoor };
// TV and RD broadcast, NP and MG print, anything else outdoor.
Layout layoutOf(const QString& sysMediaType);

struct OrderHead;

// The two styles of the advertising order output.
enum class OrderStyle { Schedule, List };

// Writes advertising orders: one sheet per order (or per month with spots),
// from the template of the order's media system.
class OrderWriter : public SheetWriter {
public:
    OrderWriter(OrderStyle style, const QString& sysMediaType, bool ratings);
    QString templateName() const override { return m_template; }
    QString templateWhat() const override { return QStringLiteral("排期表"); }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, RunContext& ctx) override;

private:
    bool writeSchedule(xl::Workbook& wb, const QString& key, int index, const OrderHead& head, RunContext& ctx);
    bool writeList(xl::Workbook& wb, const QString& key, int index, const OrderHead& head, RunContext& ctx);

    OrderStyle m_style;
    Layout m_layout;
    QString m_template;
};

// The report names of the order output dialog, by style.
QString orderStyleName(OrderStyle style);

// The system media type ("TV", "NP" ...) of an order, upper case; empty when unknown.
QString orderMediaType(Database& db, const QString& orderNo);

// Whether the system media type has ratings (GRPs_Flag); false when it has no row.
bool mediaTypeHasRatings(Database& db, const QString& sysMediaType);

} // namespace k7::output
