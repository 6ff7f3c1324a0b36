#pragma once
// The list of documents that spread their amount over open lines (receipts,
// payment vouchers): the finance list frame on the first tab, the current
// document's write-off lines on the second with their own rights, the four
// line commands below, and the print choice of the list or the statement.
#include "finance/FinanceListFrame.h"
#include "finance/WriteOffGrid.h"
#include "finance/data/WriteOffStatements.h"

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QTabWidget;

namespace k7::receivables {

// What tells the document lists of the write-off list apart: the columns
// are the same, party, date, the amount, what is written off and what is
// applied for, then how it was paid.
struct WriteOffDocumentList {
    QString objectName;         // frm0605
    QString caption;
    QString programId;
    const char* partyKey;       // the hidden party column: "Client_ID"
    const char* partyNameKey;   // "Client_Name"
    const char* partyHeader;    // "客户名称"
    const char* numberHeader;   // "入帐单号", also the delete log's label
    const char* dateHeader;     // "入帐日期"
    const char* costHeader;     // "入帐金额"
    const char* appliedKey;     // "Cost_Invoice"
    const char* appliedHeader;  // "已开票金额"
    QString filterCaption;
};
// The list configuration up to its statements, dialog and deletion.
FinanceListConfig writeOffDocumentListConfig(const WriteOffDocumentList& list);

struct WriteOffListConfig {
    const WriteOffKind* kind = nullptr;
    WriteOffGrid::Layout layout;
    QString rightsProgram;  // its Change right edits the lines: "BalanceClient"
    QString listTab;        // caption of the first tab
    QString partyColumn;    // the list's hidden party column
    // The party's open lines not yet held, in the order ticked; nullopt when cancelled.
    using Pick = std::function<std::optional<std::vector<qint64>>(QWidget* parent, qint64 party,
                                                                  const std::vector<qint64>& held)>;
    Pick pick;
    // The print choice: the list, or the current document's statement.
    QString printDialogName;  // frm0605_Print
    QString listPrintName;    // "入帐单"
    QString noCurrentPrint;   // "请选择要打印报表的入账单!"
    QString statementTitle;   // the workbook's title
    const WriteOffStatement* statement = nullptr;
    // The statement's header scope, over B.<party>.
    std::function<SqlFragment()> statementScope;
    // Once lines were saved, every return to the list tab reads the list
    // again (dropping unsaved line changes), so its sums are the stored ones.
    bool reloadListAfterSave = false;
};

class WriteOffListFrame : public FinanceListFrame {
    Q_OBJECT
public:
    WriteOffListFrame(FinanceListConfig list, WriteOffListConfig lines, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    WriteOffGrid* writeOff() const { return m_writeOff; }
    QPushButton* button(const QString& objectName) const;
    const WriteOffListConfig& linesConfig() const { return m_lines; }

    // 加入订单 through the kind's picker.
    void addLines();
    void printDocument();

protected:
    bool fillRows() override;
    void runCommand(core::ToolbarKey key) override;
    void keyPressEvent(QKeyEvent* event) override;
    void sortedByUser(int column, Qt::SortOrder order) override;
    QString stateMask(bool hasRows) const override;
    // Enables the commands below the tabs; a list with more commands adds to it.
    virtual void setButtons();
    // The row of commands below the tabs, for a list to add its own.
    QHBoxLayout* buttonRow() const { return m_buttonRow; }
    QPushButton* makeButton(const char* name, const char* caption);
    bool hasCurrentDocument() const { return m_writeOff->document().has_value(); }

private:
    void tabShown(int index);
    void currentDocumentMoved();
    void dirtyChanged(bool dirty);
    void showSave();
    bool writeOffAllowed() const;

    WriteOffListConfig m_lines;
    QTabWidget* m_tabs = nullptr;
    WriteOffGrid* m_writeOff = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_single = nullptr;
    QPushButton* m_auto = nullptr;
    QString m_writeOffRights = QStringLiteral("0000");
    int m_lastRow = -1;
    bool m_listStale = false;
    bool m_filling = false;
};

} // namespace k7::receivables
