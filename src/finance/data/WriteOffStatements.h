#pragma once
#include "output/data/OutputRun.h"
#include "platform/database/SqlFragment.h"

namespace k7::receivables {

// What differs between the write-off statements of a receipt and of a
// payment voucher: the template and the two queries. The header query gives
// Balance_Date, Cost, Pay_Kind, Remark, Party_Name and Document_No of
// header B; the lines query Product_Name, Order_No, Party_No, Payment1,
// Cost, Cost_Pay, Cost_Balance and Remark; both take the document's number.
struct WriteOffStatement {
    QString templateName;
    QString templateWhat;
    QString header;
    QString lines;
};

const WriteOffStatement& receiptStatement();

// 核销明细单: one document's header and its write-off lines filled into its
// template (lines from row 6; from the fifteenth on each line first copies
// the row above it, so what stands below the lines moves down).
class WriteOffStatementWriter : public output::SheetWriter {
public:
    // The header is read only within the user's party scope (`scope`, a
    // condition on the header's party, empty for a user who sees all).
    WriteOffStatementWriter(const WriteOffStatement& statement, SqlFragment scope)
        : m_statement(statement), m_scope(std::move(scope)) {}
    QString templateName() const override { return m_statement.templateName; }
    QString templateWhat() const override { return m_statement.templateWhat; }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;

    static constexpr int FirstLineRow = 6;
    static constexpr int LastTemplateRow = 19;

private:
    const WriteOffStatement& m_statement;
    SqlFragment m_scope;
};

// The receipt's statement, on template pay4.
class ReceiptStatementWriter : public WriteOffStatementWriter {
public:
    explicit ReceiptStatementWriter(SqlFragment scope) : WriteOffStatementWriter(receiptStatement(), std::move(scope)) {}
};

} // namespace k7::receivables
