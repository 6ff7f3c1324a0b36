#pragma once
#include "platform/store/Store.h"
#include "platform/workbook/Workbook.h"

#include <QDateTime>
#include <functional>
#include <optional>

namespace k7::rates {

// The two reports of a rate card's quotation: the client prices offered by
// the user's company, or the media prices offered by the card's vendor.
enum class QuotationKind { Client, Media };
QString quotationName(QuotationKind kind);  // "客户报价单" / "媒介报价单"

struct QuotationParty {
    QString name, address, tel, fax;
};

struct Quotation {
    QString systemType;  // upper case
    QString mediaName, startDate, endDate, materialRemark;
    std::optional<QuotationParty> party;  // none: the template's block stays
    std::vector<QHash<QString, QVariant>> lines;  // by Item
};

// Template base name of a system media type; empty for an unknown type.
QString quotationTemplate(const QString& systemType);

// Reads what a quotation shows. Lines whose length is gone still come.
Result<Quotation> readQuotation(Database& db, const QString& ratecardId, QuotationKind kind, const QString& userId);

// Writes the heading, the party block and the lines into the first sheet of
// a quotation template: line k to row 7 + k; from the 37th line on, each line
// gets a copy of the row above inserted, so the rows below move down.
// `next()` runs before each line; false stops the lines there.
void writeQuotation(xl::Worksheet& ws, const Quotation& q, const QDateTime& printTime,
                    const std::function<bool()>& next = {});

} // namespace k7::rates
