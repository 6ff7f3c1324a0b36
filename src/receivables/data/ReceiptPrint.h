#pragma once
#include "output/data/OutputRun.h"
#include "platform/database/SqlFragment.h"

namespace k7::receivables {

// 核销明细单: one receipt's header and its write-off lines filled into the
// template pay4 (lines from row 6; from the fifteenth on each line first
// copies the row above it, so what stands below the lines moves down).
class ReceiptStatementWriter : public output::SheetWriter {
public:
    // The header is read only within the user's client scope (`scope`, a
    // condition on B.Client_ID, empty for a user who sees every client).
    explicit ReceiptStatementWriter(SqlFragment scope) : m_scope(std::move(scope)) {}
    QString templateName() const override { return QStringLiteral("pay4"); }
    QString templateWhat() const override { return QStringLiteral("入账单报表"); }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;

    static constexpr int FirstLineRow = 6;
    static constexpr int LastTemplateRow = 19;

private:
    SqlFragment m_scope;
};

} // namespace k7::receivables
