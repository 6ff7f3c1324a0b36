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

// Reads what a quotation shows. A line without a length of the medium
// (m_Media_Length) is left out.
Result<Quotation> readQuotation(Database& db, const QString& ratecardId, QuotationKind kind, const QString& userId);

// What the writing asks of and tells the progress window.
struct QuotationSteps {
    std::function<bool()> cancelled;  // asked before the heading and before the lines
    std::function<void()> headed;     // the heading and the party block are written
    std::function<void()> lineDone;   // after each line
};

// Writes the heading, the party block and the lines into the first sheet of
// a quotation template: line k to row 7 + k; from the 37th line on, each line
// gets a copy of the row above inserted, so the rows below move down. A
// cancel counts only before the heading (nothing written) and before the
// lines (no line written); once the lines begin, all of them are written.
void writeQuotation(xl::Worksheet& ws, const Quotation& q, const QDateTime& printTime,
                    const QuotationSteps& steps = {});

} // namespace k7::rates
