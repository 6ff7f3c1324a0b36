#include "core/output/GridExport.h"

#include "platform/seams/Seams.h"
#include "platform/workbook/Output.h"
#include "platform/workbook/Workbook.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::core {

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("进度显示"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Progress"));
    m_text = new QLabel(QStringLiteral("当前完成0%,剩余100%....."), this);
    m_text->setObjectName(QStringLiteral("ProgressName"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_bar);
    lay->addWidget(m_text);
    lay->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::reject);
}

void ProgressWindow::show(const QString& caption, long max, const QString& cancelPrompt)
{
    m_prompt = cancelPrompt;
    m_max = max;
    m_value = 0;
    m_cancelled = false;
    setWindowTitle(caption);
    m_bar->setRange(0, static_cast<int>(std::max(0L, max)));
    m_bar->setValue(0);
    QDialog::show();
    raise();
    QApplication::processEvents();
}

void ProgressWindow::setTitle(const QString& text)
{
    m_text->setText(text);
    QApplication::processEvents();
}

void ProgressWindow::setValue(long v)
{
    v = std::min(v, m_max);
    m_value = v;
    m_bar->setValue(static_cast<int>(v));
    if (v == m_max || m_max <= 0)
        m_text->clear();
    else
        m_text->setText(QStringLiteral("当前完成%1%,请等待......").arg(qRound(100.0 * double(v) / double(m_max))));
    // One step per cell: let the event loop run often enough to paint and see 取消, not at every cell.
    if (!m_lastPaint.isValid() || m_lastPaint.elapsed() >= 30 || v == m_max) {
        m_lastPaint.restart();
        QApplication::processEvents();
    }
}

void ProgressWindow::reject()
{
    if (!m_prompt.isEmpty() &&
        ui::question(this, QStringLiteral("询问"), m_prompt, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    m_text->setText(QStringLiteral("正在停止,请稍候......"));
    m_cancelled = true;
    hide();
    QApplication::processEvents();
}

void ExportGridToExcel(const GridExportSource& grd, const QString& strTitle, int intFirstCol,
                       ExportProgress* progress)
{
    std::vector<int> visible;
    for (int c = std::max(0, intFirstCol); c < grd.colCount(); ++c)
        if (!grd.colHidden(c))
            visible.push_back(c);
    const int g = static_cast<int>(visible.size());
    if (g == 0)
        return;  // nothing the user sees: no workbook
    const int h = grd.fixedRows();
    const int R = grd.rowCount();

    std::unique_ptr<ProgressWindow> own;
    if (!progress) {
        own = std::make_unique<ProgressWindow>(QApplication::activeWindow());
        progress = own.get();
    }
    progress->show(QStringLiteral("打印报表-\"") + strTitle + QLatin1Char('"'), long(g) * (R - 1) + 10,
                   QStringLiteral("你确定要停止导出报表吗?"));
    progress->setTitle(QStringLiteral("正在加载Excel,请稍候......"));

    auto wb = xl::Workbook::blank();
    xl::Worksheet ws = wb->sheet(0);
    ws.setText(1, 1, strTitle);
    ws.setFont(xl::Range{1, 1, 1, g}, xl::Font{std::nullopt, 20.0, std::nullopt});
    ws.setHorizontalAlignment(xl::Range{1, 1, 1, g}, xl::HAlign::Center);
    ws.merge(xl::Range{1, 1, 1, g});
    ws.setText(2, g, QStringLiteral("打印日期:") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    ws.setFont(xl::Range::cell(2, g), xl::Font{std::nullopt, 10.0, std::nullopt});
    ws.setHorizontalAlignment(xl::Range::cell(2, g), xl::HAlign::Right);

    // Header rows, merged down a merge-flagged column where texts repeat.
    for (int i = 0; i < g; ++i) {
        const int c = visible[static_cast<size_t>(i)];
        ws.setColumnWidth(i + 1, grd.colWidthTwips(c) / 100.0);
        for (int r = 0; r < h; ++r)
            if (const QString t = grd.text(r, c); !t.isEmpty())
                ws.setText(r + 4, i + 1, t);
        if (!grd.colMerge(c))
            continue;
        int start = 0;
        for (int r = 1; r <= h; ++r) {
            if (r < h && grd.text(r, c) == grd.text(start, c))
                continue;
            if (r - start >= 2)
                ws.merge(xl::Range{start + 4, i + 1, r + 3, i + 1});
            start = r;
        }
    }
    // ... and across a merge-flagged header row where the sheet's texts repeat.
    for (int r = 0; r < h; ++r) {
        if (!grd.rowMerge(r))
            continue;
        int start = 1;
        for (int i = 2; i <= g + 1; ++i) {
            if (i <= g && ws.text(r + 4, i) == ws.text(r + 4, start))
                continue;
            if (i - start >= 2)
                ws.merge(xl::Range{r + 4, start, r + 4, i - 1});
            start = i;
        }
    }
    if (R > 0)
        ws.setBorders(xl::Range{4, 1, R + 3, g}, xl::Border::Medium, xl::Border::Thin);
    if (h > 0) {
        ws.setHorizontalAlignment(xl::Range{4, 1, h + 3, g}, xl::HAlign::Center);
        ws.setEdge(xl::Range{4, 1, h + 3, g}, xl::EdgeBottom, xl::Border::Medium);
    }
    progress->setValue(5);

    int sheetCol = 0;
    for (int c = std::max(0, intFirstCol); c < grd.colCount() && !progress->cancelled(); ++c) {
        if (grd.colHidden(c))
            continue;
        ++sheetCol;
        const bool check = grd.colIsCheckBox(c);
        for (int r = h; r < R; ++r) {
            const QString t = check ? (grd.value(r, c) != 0 ? QStringLiteral("Y") : QStringLiteral("N"))
                                    : grd.text(r, c);
            if (!t.isEmpty())
                ws.setText(r + 4, sheetCol, t);
            progress->setValue(progress->value() + 1);
        }
    }
    wb->renameSheet(0, QStringLiteral("Template"));
    if (!progress->cancelled()) {
        while (wb->sheetCount() > 1)
            wb->deleteSheet(1);
        wb->setActiveSheet(0);
    }
    progress->setValue(progress->value() + 5);
    own.reset();

    QString error;
    if (xl::saveAndOpen(*wb, strTitle, &error).isEmpty())
        ui::critical(QApplication::activeWindow(), QStringLiteral("错误"), error);
}

} // namespace k7::core
