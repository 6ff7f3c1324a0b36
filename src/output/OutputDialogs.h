#pragma once
#include <memory>
#include "output/data/OrderOutput.h"
#include "output/data/PurchaseOutput.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace k7::output {

// The shared progress window as a run sees it.
std::unique_ptr<RunProgress> SharedRunProgress();

// Runs one output under the shared progress window, logos read through the
// program's logo files; the workbook ends up open in the spreadsheet program.
RunResult RunWithProgress(SheetWriter& writer, const QStringList& keys, const OutputOptions& options,
                          const QString& caption, const QString& fileBase);

// The dialog both outputs share: a list of report styles, the options and
// the two logo choices, 确定 and 关闭.
class OutputDialog : public QDialog {
    Q_OBJECT
public:
    QTableWidget* reportGrid() const { return m_report; }
    // The option box of an index (0 分月份打印 ... 8 不同媒体分页); nullptr when the dialog has none.
    QCheckBox* option(int index) const;
    QComboBox* leftLogo() const { return m_left; }
    QComboBox* rightLogo() const { return m_right; }
    QPushButton* okButton() const { return m_ok; }
    const QStringList& keys() const { return m_keys; }
    // The system media type the templates are chosen by, upper case.
    const QString& sysMediaType() const { return m_type; }
    // The result of the last run.
    const RunResult& result() const { return m_result; }

    OutputOptions options() const;

protected:
    // `sysMediaType` empty: `typeOf` the first key. The print options of
    // commissions, taxes and prices (3 to 7) start ticked.
    OutputDialog(const QStringList& keys, const QString& sysMediaType,
                 const std::function<QString(const QString&)>& typeOf, const QStringList& reports,
                 const std::map<int, QString>& options, const QString& rightClient, QWidget* parent);
    // Runs the chosen report (row of the report list).
    virtual RunResult runReport(int row) = 0;
    virtual bool showPrices() const = 0;

private:
    void confirm();

    QStringList m_keys;
    QString m_type;
    QTableWidget* m_report;
    std::map<int, QCheckBox*> m_options;
    QComboBox* m_left;
    QComboBox* m_right;
    QPushButton* m_ok;
    RunResult m_result;
};

// 广告订单报出管理 for advertising orders: schedule or list style.
class OrderOutputDialog : public OutputDialog {
    Q_OBJECT
public:
    // `sysMediaType` empty: the type of the first order's media type.
    OrderOutputDialog(const QStringList& orderNos, const QString& sysMediaType = QString(), QWidget* parent = nullptr);

protected:
    RunResult runReport(int row) override;
    bool showPrices() const override;
};

// 广告订单报出管理 for media purchase orders.
class PurchaseOutputDialog : public OutputDialog {
    Q_OBJECT
public:
    PurchaseOutputDialog(const QStringList& purchaseNos, const QString& sysMediaType = QString(),
                         QWidget* parent = nullptr);

protected:
    RunResult runReport(int row) override;
    bool showPrices() const override;
};

// The Print commands of the order and purchase order windows.
void ShowOrderOutputDialog(QWidget* parent, const QStringList& orderNos);
void ShowPurchaseOutputDialog(QWidget* parent, const QStringList& purchaseNos);

} // namespace k7::output
