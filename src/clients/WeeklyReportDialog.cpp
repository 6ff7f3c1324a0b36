/*
 * Prints the sales department's weekly work report from a two-tab dialog: a one-row list of report
 * kinds, and options for the logo's place and the start date. OK or a double click on the list
 * calls print, which hides the dialog, builds the report only when row 0 is current, and then
 * accepts. makeReport opens the template workbook, reads the week's rows for the current user from
 * WeeklyReportStore, and writes them through writeWeeklyReport with progress callbacks. It then
 * saves and opens the workbook and keeps the path in m_printed.
 */
#include "clients/WeeklyReportDialog.h"

#include "admin/AdminUi.h"
#include "core/output/Logos.h"
#include "dialogs/ProgressWindow.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/workbook/Output.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::clients {

namespace {
const QString kWhat = QStringLiteral("销售部业务人员工作周报表");
}

WeeklyReportDialog::WeeklyReportDialog(const WorkspaceTables& tables, qint64 party, QWidget* parent)
    : QDialog(parent), m_tables(tables), m_party(party)
{
    // The form name comes from the tables, so each party kind's dialog carries its own name.
    setObjectName(tables.reportForm);
    setWindowTitle(QStringLiteral("报表打印"));
    ui::BusyCursor busy;
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* kinds = new QWidget;
    m_reports = new grid::Grid(kinds);
    m_reports->setObjectName(QStringLiteral("vsgReport"));
    m_reports->setAccessibleName(QStringLiteral("报表类型"));
    // Column 0 has no key and is the fixed column; only column 1 holds the report's name.
    grid::Column fixed;
    fixed.width = grid::twips(345);
    grid::Column name;
    name.key = QStringLiteral("Report");
    name.headers = {QStringLiteral("报表名称")};
    name.width = grid::twips(3000);
    m_reports->setColumns({fixed, name});
    m_reports->setFixedColumns(1);
    m_reports->setStretchLastColumn(true);
    m_reports->setEditable(false);
    m_reports->setSelectionMode(grid::Grid::Selection::SingleRow);
    m_reports->setRowCount(1);
    m_reports->setText(0, QStringLiteral("Report"), QStringLiteral("销售周报"));
    // Column 1, because column 0 is fixed; with row 0 current from the start, OK prints without a
    // click first.
    m_reports->setCurrentCell(0, 1);
    (new QVBoxLayout(kinds))->addWidget(m_reports);
    tabs->addTab(kinds, QStringLiteral("报表类型"));

    auto* options = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("报表选项"), options);
    frame->setObjectName(QStringLiteral("fraOption_0"));
    auto* form = new QFormLayout(frame);
    m_logo = new QComboBox(frame);
    m_logo->setObjectName(QStringLiteral("cboLogo"));
    m_logo->setAccessibleName(QStringLiteral("公司图标"));
    // makeReport casts the current index straight to LogoPlace, so the items must stay in the
    // order of that enum's values.
    m_logo->addItems({QStringLiteral("不使用"), QStringLiteral("报表左侧"), QStringLiteral("报表右侧")});
    m_logo->setCurrentIndex(0);
    auto* logoLabel = new QLabel(QStringLiteral("公司图标:"), frame);
    logoLabel->setBuddy(m_logo);
    form->addRow(logoLabel, m_logo);
    m_start = new grid::DateCellEditor(false, frame);
    m_start->setObjectName(QStringLiteral("dtpField"));
    m_start->dateEdit()->setAccessibleName(QStringLiteral("开始日期"));
    // The session's date is read as yyyyMMdd; when it does not parse, the machine's date is used
    // instead, and the editor keeps its value as a yyyyMMdd string.
    const QDate today = QDate::fromString(Session::current().strToday, QStringLiteral("yyyyMMdd"));
    m_start->setValue(weeklyDefaultStart(today.isValid() ? today : QDate::currentDate()).toString(QStringLiteral("yyyyMMdd")));
    auto* startLabel = new QLabel(QStringLiteral("开始日期:"), frame);
    startLabel->setBuddy(m_start->dateEdit());
    form->addRow(startLabel, m_start);
    (new QVBoxLayout(options))->addWidget(frame);
    tabs->addTab(options, QStringLiteral("报表选项"));

    m_ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    m_cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("关闭"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(ui::buttonRow({m_ok, m_cancel}));
    connect(m_ok, &QPushButton::clicked, this, &WeeklyReportDialog::print);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_reports, &grid::Grid::rowDoubleClicked, this, [this](int row) {
        // A negative row prints nothing: a message appears and the focus goes back to the list.
        if (row < 0) {
            ui::critical(this, windowTitle(), QStringLiteral("请选择要打印的报表!"));
            m_reports->setFocus();
            return;
        }
        print();
    });
}

void WeeklyReportDialog::print()
{
    ui::BusyCursor busy;
    // Hiding first and processing events takes the dialog off the screen before the long report
    // run.
    hide();
    QApplication::processEvents();
    // Row 0 is the only report; any other current row skips the report.
    if (m_reports->currentRow() == 0)
        makeReport();
    // Accepted even when makeReport fails; the caller can tell by m_printed.
    accept();
}

bool WeeklyReportDialog::makeReport()
{
    QString message;
    auto wb = xl::openTemplate(kWhat, m_tables.reportTemplate, &message);
    if (!wb) {
        ui::information(this, windowTitle(), message);
        return false;
    }
    const QDate start = QDate::fromString(m_start->value(), QStringLiteral("yyyyMMdd"));
    auto data = WeeklyReportStore(Session::current().db(), admin::currentUser(), m_tables).read(start);
    if (!data) {
        ui::critical(this, windowTitle(), data.error().text);
        return false;
    }
    const LogoPlace place = static_cast<LogoPlace>(m_logo->currentIndex());
    dialogs::ProgressClass progress;
    progress.strProgressCaption = QStringLiteral("打印报表-\"") + m_reports->text(0, QStringLiteral("Report")) + QLatin1Char('"');
    // One step per report line plus 2, plus 2 more with a logo: 10 lines with a logo give 14.
    progress.lngProgressMax = static_cast<int>(data->lines.size()) + 2 + (place == LogoPlace::None ? 0 : 2);
    progress.strProgressPrompt = QStringLiteral("你确定要停止导出报表吗?");
    progress.blnProgressCancelled = false;
    progress.ShowProgress();
    progress.setProgressTitle(QStringLiteral("正在加载报表模板,请稍候......"));
    progress.setProgressTitle(QStringLiteral("已经加载报表模板,准备导入数据......"));
    // The logo is saved to a temporary file for this party, and removed again once the sheet is
    // written.
    const QString logo = place == LogoPlace::None ? QString()
                                                   : core::SaveIconToTemp(m_tables.iconKind, QString::number(m_party));
    xl::Worksheet sheet = wb->sheet(0);
    // A cancel ends the writing early; what was written is shown all the same.
    writeWeeklyReport(
        sheet, Session::current().strUserName, start, m_tables.reportWeeks, *data, place, logo,
        {[&] { return progress.blnProgressCancelled; }, [&](int n) { progress.setProgressValue(progress.lngProgressValue + n); },
         [&](const QString& t) { progress.setProgressTitle(t); }});
    if (!logo.isEmpty())
        QFile::remove(logo);
    // The bar is set to its end whether or not the writing was cancelled.
    progress.setProgressValue(progress.lngProgressMax);
    QString error;
    // An empty path means saving or opening failed; the error text is then shown.
    m_printed = xl::saveAndOpen(*wb, m_tables.reportTemplate, &error);
    if (m_printed.isEmpty()) {
        ui::critical(this, windowTitle(), error);
        return false;
    }
    return true;
}

} // namespace k7::clients
