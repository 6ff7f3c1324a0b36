/*
 * Offers the client and the media quotation of one rate card in a list, and on 确定 or a double
 * click exports the chosen one. accept reads the kind kept in the item's user data and hands it to
 * exportQuotation. That method reads the quotation, finds its media type's template, fills the
 * first sheet under a progress window, and then saves and opens the workbook. Every failure on the
 * way is shown to the user and yields an empty path.
 */
#include "rates/QuotationPrint.h"

#include "dialogs/ProgressWindow.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/workbook/Output.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::rates {

QuotationPrint::QuotationPrint(const QString& ratecardId, QWidget* parent)
    : QDialog(parent), m_id(ratecardId), m_reports(new QListWidget(this))
{
    setObjectName(QStringLiteral("frm0206_Print"));
    setWindowTitle(QStringLiteral("报表打印"));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    m_reports->setObjectName(QStringLiteral("vsgReport"));
    m_reports->setAccessibleName(QStringLiteral("报表类型"));
    // Both reports, whatever the user's price switches: the list prices of a
    // rate card are what is offered to clients and asked of vendors.
    for (QuotationKind kind : {QuotationKind::Client, QuotationKind::Media}) {
        auto* item = new QListWidgetItem(quotationName(kind), m_reports);
        // The kind is stored as an int under Qt::UserRole, and accept casts it back to
        // QuotationKind.
        item->setData(Qt::UserRole, int(kind));
    }
    // The first report is preselected, so 确定 works without a click; accept still checks for no
    // current item.
    m_reports->setCurrentRow(0);
    tabs->addTab(m_reports, QStringLiteral("报表类型"));
    auto* ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    auto* close = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("关闭"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tabs);
    lay->addLayout(ui::buttonRow({ok, close}));
    connect(ok, &QPushButton::clicked, this, &QuotationPrint::accept);
    connect(close, &QPushButton::clicked, this, &QuotationPrint::reject);
    connect(m_reports, &QListWidget::itemDoubleClicked, this, &QuotationPrint::accept);
}

void QuotationPrint::accept()
{
    QListWidgetItem* item = m_reports->currentItem();
    if (!item) {
        ui::critical(this, windowTitle(), QStringLiteral("请选择要打印的报表!"));
        m_reports->setFocus();
        return;
    }
    // The dialog hides before the export and is accepted afterwards whatever the export returned,
    // since each failing path has already shown its reason.
    hide();
    exportQuotation(QuotationKind(item->data(Qt::UserRole).toInt()));
    QDialog::accept();
}

QString QuotationPrint::exportQuotation(QuotationKind kind)
{
    // The busy cursor stays until the function returns, on every path.
    ui::BusyCursor busy;
    const QString name = quotationName(kind);
    const auto q = readQuotation(Session::current().db(), m_id, kind, Session::current().strUserID);
    if (!q) {
        ui::critical(this, windowTitle(), q.error().text);
        return {};
    }
    const QString base = quotationTemplate(q->systemType);
    if (base.isEmpty()) {
        ui::information(this, windowTitle(), QStringLiteral("该刊例的媒体类型没有报价单模板!"));
        return {};
    }
    dialogs::ProgressClass progress;
    progress.strProgressCaption = QStringLiteral("打印报表-\"%1\"").arg(name);
    // With 3 lines the maximum is 5: the heading sets the value to 2 and each line adds one,
    // ending at 5.
    progress.lngProgressMax = int(q->lines.size()) + 2;
    progress.strProgressPrompt = QStringLiteral("你确定要停止导出报表吗?");
    progress.ShowProgress();
    progress.setProgressTitle(QStringLiteral("正在加载报表模板,请稍候......"));
    QString message;
    std::unique_ptr<xl::Workbook> wb = xl::openTemplate(name, base, &message);
    if (!wb) {
        ui::information(this, windowTitle(), message);
        return {};
    }
    progress.setProgressTitle(QStringLiteral("已经加载报表模板,准备导入数据......"));
    xl::Worksheet ws = wb->sheet(0);
    // A cancel counts before the heading and before the lines; the workbook
    // is shown as far as it was filled.
    writeQuotation(ws, *q, QDateTime::currentDateTime(),
                   {.cancelled = [&progress] { return progress.blnProgressCancelled; },
                    .headed = [&progress] { progress.setProgressValue(2); },
                    .lineDone = [&progress] { progress.setProgressValue(progress.lngProgressValue + 1); }});
    // Set to the maximum even after a cancel, when fewer lines were counted.
    progress.setProgressValue(progress.lngProgressMax);
    QString error;
    const QString path = xl::saveAndOpen(*wb, base, &error);
    if (path.isEmpty())
        ui::critical(this, QStringLiteral("错误"), error);
    return path;
}

} // namespace k7::rates
