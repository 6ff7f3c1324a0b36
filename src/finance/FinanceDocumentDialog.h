#pragma once
// The record dialog of a line document over receivable lines: header
// (number, client, date, kind, total, remark) and the lines with their
// amounts. Adjustments, bad debts and invoice applications are its kinds.
#include "platform/store/RecordRequest.h"
#include "platform/widgets/RecordDialog.h"
#include "finance/data/FinanceDocuments.h"

#include <QList>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace k7::grid {
class Grid;
}
namespace k7::ui {
class DateEdit;
}

namespace k7::receivables {

// A new document over lines chosen elsewhere (the receivables list's ticked
// lines, a receipt's lines): one client and the receivable line IDs in order.
struct DocumentPrefill {
    int clientId = 0;
    QString clientName;
    std::vector<qint64> lineIds;
    bool wholeOpenAmounts = false;  // each line takes its whole open amount (an application over a receipt)
};

class FinanceDocumentDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    // Asks the user for more receivable lines of a client: the IDs ticked,
    // nullopt when cancelled. The program sets it to the line picker; tests
    // answer it directly.
    using LinePicker = std::function<std::optional<std::vector<qint64>>(
        QWidget* parent, const DocumentKind& kind, int clientId, const std::vector<qint64>& taken)>;
    static LinePicker& linePicker();
    // The client pick list: {Client_ID, name}, nullopt when cancelled.
    using ClientPicker = std::function<std::optional<std::pair<int, QString>>(QWidget* parent)>;
    static ClientPicker& clientPicker();
    // The same for the vendor of a payables kind (the user's vendor scope).
    static ClientPicker& vendorPicker();

    FinanceDocumentDialog(const DocumentKind& kind, const RecordRequest& request, QWidget* parent = nullptr,
                          std::optional<DocumentPrefill> prefill = std::nullopt);

    const DocumentKind& kind() const { return m_kind; }
    grid::Grid* lineGrid() const { return m_lines; }
    QLineEdit* numberBox() const { return m_number; }
    QLineEdit* clientBox() const { return m_client; }
    QLineEdit* amountBox() const { return m_amount; }
    QComboBox* kindBox() const { return m_kindBox; }
    ui::DateEdit* dateBox() const { return m_date; }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QPushButton* clientButton() const { return m_pickClient; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }

    // The commands.
    void pickClient();
    void addLines();
    void deleteLine();
    // Recomputes the total from the amount cells.
    void sumLines();
    // The document as the controls hold it.
    FinanceDocument collect() const;

protected:
    bool saveRecord(QString& savedKey) override;
    QWidget* firstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // What a kind adds: its header rows below the remark, what it fills
    // from a loaded document and what it puts into the collected one.
    virtual void buildExtraHeader(QVBoxLayout*) {}
    virtual void fillExtra(const FinanceDocument&) {}
    virtual void collectExtra(FinanceDocument&) const {}
    // Whom the "..." button offers: the clients, or the vendors of the
    // user's scope.
    virtual const ClientPicker& partyPicker() const;
    // A new document takes another party at any time, its lines going with
    // the old one; by default the party is fixed once lines exist.
    virtual bool newPartyEmptiesLines() const { return false; }
    // Builds controls and loads; derived dialogs call it at the end of their
    // own constructor (the base's constructor calls it when `deferSetup`
    // is false).
    void setUp();
    FinanceDocumentDialog(const DocumentKind& kind, const RecordRequest& request, QWidget* parent,
                          std::optional<DocumentPrefill> prefill, bool deferSetup);
    FinanceDocumentStore store() const;
    void appendLines(const std::vector<DocumentLine>& lines);
    // The row of buttons below the lines (加入订单, 删除), for a kind's own.
    QHBoxLayout* lineButtons() const { return m_lineButtons; }
    // The frame of the lines, hidden by a document without lines.
    QWidget* linesFrame() const { return m_linesFrame; }
    // Amount cells that are empty or 0 take the line's open amount.
    void fillOpenAmounts();
    const FinanceDocument& loaded() const { return m_loaded; }

    // What the applications share: the Lock right of the kind's program,
    // the grey applicant box and 设置金额 (first below the lines).
    bool readLock();
    QLineEdit* makeApplicantBox();
    QPushButton* addSetAmountsButton();
    static void greyOut(QLineEdit* box);
    // Keeps a box of the kind's further header texts (its "column" property
    // names which) to what its column holds.
    void limitToHeaderColumn(QLineEdit* box) const;

private:
    void buildHeader(QVBoxLayout* layout);
    void buildLines(QVBoxLayout* layout);
    void load();
    void takePrefill();
    void updateLineState();
    void updatePartyState();
    void lineEdited(int row, int column);
    void setClient(int id, const QString& name);
    std::vector<qint64> lineIds() const;

    const DocumentKind& m_kind;
    std::optional<DocumentPrefill> m_prefill;
    FinanceDocument m_loaded;
    int m_clientId = 0;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_client = nullptr;
    QPushButton* m_pickClient = nullptr;
    ui::DateEdit* m_date = nullptr;
    QComboBox* m_kindBox = nullptr;
    QLineEdit* m_amount = nullptr;
    QPlainTextEdit* m_remark = nullptr;
    grid::Grid* m_lines = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QHBoxLayout* m_lineButtons = nullptr;
    QWidget* m_linesFrame = nullptr;
};

// Opens the dialog of a kind modally; what the list windows and the
// receivables list call.
RecordResult runDocumentDialog(const DocumentKind& kind, QWidget* parent, const RecordRequest& request,
                               std::optional<DocumentPrefill> prefill = std::nullopt);

} // namespace k7::receivables
