/*
 * Dialogs that pick and run reports for orders and purchase orders. OutputDialog builds the report
 * list, the option boxes and two logo lists. Each subclass supplies its report names, option
 * captions, a lookup of a key's media type and whether prices show, and it implements runReport.
 * confirm checks the selected row, hides the dialog and runs the report through RunWithProgress,
 * then keeps the result and accepts. RunWithProgress wraps runOutput with a context built from the
 * current session, a progress window and a wait cursor. ShowOrderOutputDialog and
 * ShowPurchaseOutputDialog open the dialogs modally with no system media type, so the type comes
 * from the first key.
 */
#include "output/OutputDialogs.h"

#include "core/output/Logos.h"
#include "dialogs/ProgressWindow.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace k7::output {

namespace {

// Routes RunProgress calls to a ProgressClass it owns. show clears the cancelled flag before
// showing, so a cancel left over from an earlier run cannot end the new one at once.
class ProgressAdapter : public RunProgress {
public:
    void show(const QString& caption, int max, const QString& cancelPrompt) override
    {
        m_p.strProgressCaption = caption;
        m_p.lngProgressMax = max;
        m_p.strProgressPrompt = cancelPrompt;
        m_p.blnProgressCancelled = false;
        m_p.ShowProgress();
    }
    void setTitle(const QString& text) override { m_p.setProgressTitle(text); }
    void setValue(int value) override { m_p.setProgressValue(value); }
    bool cancelled() const override { return m_p.blnProgressCancelled; }

private:
    dialogs::ProgressClass m_p;
};

// Names the output file from the report kind and the first key only. For example, "order" with
// keys {"A1","A2"} gives "order_A1", and with no keys just "order".
QString fileBase(const QString& what, const QStringList& keys)
{
    return keys.isEmpty() ? what : what + QLatin1Char('_') + keys.first();
}

} // namespace

// Each call returns a new adapter that the caller owns; no progress window is shared between
// calls.
std::unique_ptr<RunProgress> SharedRunProgress()
{
    return std::make_unique<ProgressAdapter>();
}

// The context carries the session database, the chosen options, a callback that saves a logo to a
// temporary file, and the session's weekday names. The progress adapter lives on this stack frame,
// so ctx.progress is valid only during runOutput. The wait cursor covers exactly the runOutput
// call.
RunResult RunWithProgress(SheetWriter& writer, const QStringList& keys, const OutputOptions& options,
                          const QString& caption, const QString& base)
{
    Session& s = Session::current();
    RunContext ctx{s.db(), options};
    ctx.icons = [](const QString& kind, const QString& key) { return core::SaveIconToTemp(kind, key); };
    ctx.weekDays = s.strWeekDays;
    ProgressAdapter progress;
    ctx.progress = &progress;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunResult r = runOutput(writer, keys, ctx, caption, base);
    QApplication::restoreOverrideCursor();
    return r;
}

// The system media type is upper-cased. When it is empty and keys exist, it is taken from the
// first key through typeOf, so a mixed selection is treated as the first key's type.
OutputDialog::OutputDialog(const QStringList& keys, const QString& sysMediaType,
                           const std::function<QString(const QString&)>& typeOf, const QStringList& reports,
                           const std::map<int, QString>& options, const QString& rightClient, QWidget* parent)
    : QDialog(parent), m_keys(keys), m_type(sysMediaType.toUpper())
{
    if (m_type.isEmpty() && !keys.isEmpty())
        m_type = typeOf(keys.first());
    setWindowTitle(QStringLiteral("广告订单报出管理"));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("报表类型"));

    // One row per report name. Row 0 is preselected, so an immediate OK runs the first report.
    // With no reports there is no current row, and confirm shows its message.
    m_report = new QTableWidget(static_cast<int>(reports.size()), 1, page);
    m_report->setObjectName(QStringLiteral("vsgReport"));
    m_report->setAccessibleName(QStringLiteral("报表类型"));
    m_report->horizontalHeader()->hide();
    m_report->verticalHeader()->hide();
    m_report->horizontalHeader()->setStretchLastSection(true);
    m_report->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_report->setSelectionMode(QAbstractItemView::SingleSelection);
    m_report->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < reports.size(); ++i)
        m_report->setItem(i, 0, new QTableWidgetItem(reports.at(i)));
    m_report->setCurrentCell(0, 0);

    auto* plan = new QGroupBox(QStringLiteral("报表选项"), page);
    plan->setObjectName(QStringLiteral("fraPlan"));
    auto* grid = new QGridLayout(plan);
    grid->addWidget(new QLabel(QStringLiteral("输出内容:"), plan), 0, 0, Qt::AlignTop);
    auto* boxes = new QVBoxLayout;
    // Boxes are stored by their index. Only indices 3 to 7 start ticked, which options() reads as
    // commission, tax, list price, discount and net price. Neither subclass passes index 2, and an
    // index that was not passed reads as unticked through option().
    for (const auto& [index, caption] : options) {
        auto* box = new QCheckBox(caption, plan);
        box->setObjectName(QStringLiteral("chkOption%1").arg(index));
        boxes->addWidget(box);
        box->setChecked(index >= 3 && index <= 7);
        m_options[index] = box;
    }
    grid->addLayout(boxes, 0, 1);
    // Each combo holds "none", a middle entry and the client caption, in that order. Its current
    // index (0, 1 or 2) goes unchanged into leftLogo or rightLogo. The left combo starts on its
    // middle entry and the right combo on the client caption.
    auto logoList = [&](const QString& label, const QString& name, const QString& middle, int row) {
        auto* lab = new QLabel(label, plan);
        auto* combo = new QComboBox(plan);
        combo->setObjectName(name);
        combo->addItems({QStringLiteral("无"), middle, rightClient});
        lab->setBuddy(combo);
        grid->addWidget(lab, row, 0);
        grid->addWidget(combo, row, 1);
        return combo;
    };
    m_left = logoList(QStringLiteral("左侧图标:"), QStringLiteral("cboLeftIcon"), QStringLiteral("广告代理公司"), 1);
    m_right = logoList(QStringLiteral("右侧图标:"), QStringLiteral("cboRightIcon"), QStringLiteral("广告代理商"), 2);
    m_left->setCurrentIndex(1);
    m_right->setCurrentIndex(2);

    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->addWidget(m_report, 1);
    pageLayout->addWidget(plan);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_ok->setDefault(true);
    m_ok->setEnabled(!m_keys.isEmpty());
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &OutputDialog::confirm);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_report, &QTableWidget::cellDoubleClicked, this, &OutputDialog::confirm);
}

QCheckBox* OutputDialog::option(int index) const
{
    const auto it = m_options.find(index);
    return it == m_options.end() ? nullptr : it->second;
}

OutputOptions OutputDialog::options() const
{
    // option() returns null for an index that was never created, so ticked must check it before
    // isChecked. For example, index 8 is false in the order dialog, which has no such box.
    auto ticked = [this](int i) { return option(i) && option(i)->isChecked(); };
    OutputOptions o;
    o.monthPerSheet = ticked(0);
    o.ratings = ticked(1);
    o.commission = ticked(3);
    o.tax = ticked(4);
    o.listPrice = ticked(5);
    o.discount = ticked(6);
    o.netPrice = ticked(7);
    o.mediaPerSheet = ticked(8);
    o.leftLogo = m_left->currentIndex();
    o.rightLogo = m_right->currentIndex();
    o.showPrices = showPrices();
    return o;
}

void OutputDialog::confirm()
{
    // currentRow is -1 when nothing is selected. The upper bound also rejects a stale row left
    // after rows were removed.
    const int row = m_report->currentRow();
    if (row < 0 || row >= m_report->rowCount()) {
        ui::messages().show(this, ui::Icon::Critical, windowTitle(), QStringLiteral("请选择要打印的报表!"),
                            ui::Buttons::Ok, ui::Answer::Ok);
        m_report->setFocus();
        return;
    }
    // The dialog stays hidden while the report runs. Its result is kept in m_result before
    // accept() closes it.
    hide();
    m_result = runReport(row);
    accept();
}

OrderOutputDialog::OrderOutputDialog(const QStringList& orderNos, const QString& sysMediaType, QWidget* parent)
    : OutputDialog(orderNos, sysMediaType,
                   [](const QString& no) { return orderMediaType(Session::current().db(), no); },
                   {orderStyleName(OrderStyle::Schedule), orderStyleName(OrderStyle::List)},
                   {{0, QStringLiteral("分月份打印")}, {1, QStringLiteral("收视率")}, {3, QStringLiteral("打印佣金")},
                    {4, QStringLiteral("打印税金")}, {5, QStringLiteral("打印刊例价")}, {6, QStringLiteral("打印折扣")},
                    {7, QStringLiteral("打印净价")}},
                   QStringLiteral("客户"), parent)
{
    setObjectName(QStringLiteral("frmOrderPrint"));
    // option(1) exists because index 1 is in the list above. It is enabled only when the media
    // type resolved in the base constructor carries ratings.
    option(1)->setEnabled(mediaTypeHasRatings(Session::current().db(), this->sysMediaType()));
}

RunResult OrderOutputDialog::runReport(int row)
{
    // Row 0 is the schedule and any other row is the list, matching the order of the report names
    // passed to the base.
    const OrderStyle style = row == 0 ? OrderStyle::Schedule : OrderStyle::List;
    const OutputOptions o = options();
    OrderWriter writer(style, sysMediaType(), o.ratings);
    return RunWithProgress(writer, keys(), o, orderStyleName(style), fileBase(QStringLiteral("order"), keys()));
}

bool OrderOutputDialog::showPrices() const
{
    // Order reports show prices according to the session's client cost flag, and purchase reports
    // according to its vendor cost flag.
    return Session::current().blnCostShowClient;
}

PurchaseOutputDialog::PurchaseOutputDialog(const QStringList& purchaseNos, const QString& sysMediaType,
                                           QWidget* parent)
    : OutputDialog(purchaseNos, sysMediaType,
                   [](const QString& no) { return purchaseMediaType(Session::current().db(), no); },
                   {purchaseStyleName()},
                   {{0, QStringLiteral("分月份打印")}, {1, QStringLiteral("收视率/点成本")}, {3, QStringLiteral("打印佣金")},
                    {4, QStringLiteral("打印税金")}, {5, QStringLiteral("打印刊例价")}, {6, QStringLiteral("打印折扣")},
                    {7, QStringLiteral("打印净价")}, {8, QStringLiteral("不同媒体分页")}},
                   QStringLiteral("供应商"), parent)
{
    setObjectName(QStringLiteral("frmPurchasePrint"));
    leftLogo()->setItemText(2, QStringLiteral("供应商"));
    // Each purchase order is one month: the month and ratings boxes only show it.
    option(0)->setChecked(true);
    option(0)->setEnabled(false);
    option(1)->setEnabled(false);
}

// A purchase dialog lists a single report, so the row is not used.
RunResult PurchaseOutputDialog::runReport(int)
{
    PurchaseWriter writer(sysMediaType());
    return RunWithProgress(writer, keys(), options(), purchaseStyleName(), fileBase(QStringLiteral("purchase"), keys()));
}

bool PurchaseOutputDialog::showPrices() const
{
    return Session::current().blnCostShowVendor;
}

void ShowOrderOutputDialog(QWidget* parent, const QStringList& orderNos)
{
    // Passing an empty system media type makes the constructor resolve it from the first order
    // number; exec blocks until the dialog closes.
    OrderOutputDialog dlg(orderNos, QString(), parent);
    dlg.exec();
}

void ShowPurchaseOutputDialog(QWidget* parent, const QStringList& purchaseNos)
{
    PurchaseOutputDialog dlg(purchaseNos, QString(), parent);
    dlg.exec();
}

} // namespace k7::output
