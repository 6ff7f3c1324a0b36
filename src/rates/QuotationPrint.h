#pragma once
#include "rates/data/Quotation.h"

#include <QDialog>

class QListWidget;

namespace k7::rates {

// frm0206_Print: picks the client or the media quotation of one rate card
// and writes it into its media type's template. Both reports are offered.
class QuotationPrint : public QDialog {
    Q_OBJECT
public:
    explicit QuotationPrint(const QString& ratecardId, QWidget* parent = nullptr);
    QListWidget* reports() const { return m_reports; }
    // 确定 and a double click on a report.
    void accept() override;
    // The workbook written, or empty (the reason shown).
    QString exportQuotation(QuotationKind kind);

private:
    QString m_id;
    QListWidget* m_reports;
};

} // namespace k7::rates
