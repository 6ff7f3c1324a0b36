#pragma once
// The frame of the finance document lists: one document per row, the record
// dialog for New and Open (read-only with Read alone), the deletion with its
// check, filter, find, print and log. Each list is a configuration.
#include "dialogs/ListWindow.h"
#include "platform/grid/GridModel.h"
#include "platform/store/RecordRequest.h"
#include "platform/session/UserContext.h"
#include "platform/store/Store.h"
#include "finance/data/FinanceDocuments.h"

#include <functional>
#include <vector>

namespace k7::receivables {

struct FinanceListConfig {
    QString objectName;  // frm0603 ...
    QString caption;
    QString programId;
    QString keyColumn;
    QString numberLabel;  // of the delete log row: "调帐单号"
    std::vector<grid::Column> columns;
    SqlFragment select;
    QHash<QString, QString> orderBy;
    core::FilterFieldTable filterFields;
    QString filterCaption;
    // The record dialog of a row (or of a new document).
    std::function<RecordResult(QWidget* parent, const RecordRequest& request)> openDialog;
    // The deletion with its check.
    std::function<Status(Database& db, qint64 number)> remove;
    // The party named in the delete log row: its list column and its label.
    QString partyNameColumn = QStringLiteral("Client_Name");
    QString partyLabel = QStringLiteral("客户名称");
    // The list's starting condition for the user; the client scope when unset.
    std::function<SqlFragment(const UserContext& user)> scope;
};

class FinanceListFrame : public dialogs::ListWindow {
    Q_OBJECT
public:
    explicit FinanceListFrame(FinanceListConfig config, QWidget* parent = nullptr);

    const FinanceListConfig& config() const { return m_config; }
    // Makes the row of this number current (reading on as far as needed).
    bool selectNumber(const QString& number);
    // F5: reads again and keeps the current document current.
    void refreshKeepingRow();

protected:
    void newRecord() override;
    void openRecord() override;
    void deleteRecord() override;
    QString stateMask(bool hasRows) const override;
    void runCommand(core::ToolbarKey key) override;
    // The current document opens read-only whatever the rights (an issued application).
    virtual bool currentAlwaysReadOnly() const { return false; }
    // After a dialog: reload when it saved and make its document current.
    void afterDialog(const RecordResult& result, const QString& fallbackKey);

private:
    FinanceListConfig m_config;
    bool m_printAlways = false;  // after a delete Print stays offered
};

// The lists of the kinds: adjustments (frm0603), bad debts (frm0604).
FinanceListConfig adjustmentListConfig();
FinanceListConfig badDebtListConfig();

} // namespace k7::receivables
