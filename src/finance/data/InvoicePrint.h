#pragma once
// The invoice application form: the head (department, company, client,
// type, summary, remark) and one row per line from row 6; the template
// keeps 15 line rows and its row 20 is copied for more.
#include "output/data/OutputRun.h"

namespace k7::receivables {

class InvoiceApplicationSheet : public output::SheetWriter {
public:
    QString templateName() const override { return QStringLiteral("invoice"); }
    QString templateWhat() const override { return QStringLiteral("发票申请单"); }
    // The key is the application's number.
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;

    static constexpr int kFirstRow = 6;
    static constexpr int kPrepared = 15;
};

} // namespace k7::receivables
