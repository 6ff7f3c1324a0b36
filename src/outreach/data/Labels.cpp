/*
 * Turns label-list rows into either workbook label text or printed envelope pages. labelAction
 * maps the vendor flag and the dialog choice to what the window does. labelText builds the
 * six-line text that becomes a workbook key, and LabelWriter puts each key into column 1 of the
 * first sheet, copying the format of row 1. For envelopes, envelopeLayout gives the page, and
 * envelopeTexts places four texts on a 210 by 297 grid. paintEnvelopes scales that grid to the
 * device and paints one page per row.
 */
#include "outreach/data/Labels.h"

#include "platform/workbook/CellRef.h"

#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace k7::outreach {

LabelAction labelAction(bool vendor, LabelOutput choice)
{
    // None is checked before the vendor flag, so a vendor choosing None also gets Nothing.
    if (choice == LabelOutput::None)
        return LabelAction::Nothing;
    // For example, a vendor choosing A3Envelopes gets WriteList, while a client choosing
    // A3Envelopes falls through to NoA3Layout.
    if (vendor || choice == LabelOutput::List)
        return LabelAction::WriteList;
    return choice == LabelOutput::A4Envelopes ? LabelAction::PrintEnvelopes : LabelAction::NoA3Layout;
}

QString labelText(const LabelRow& r, const Sender& s)
{
    const QChar sp(QLatin1Char(' '));
    // Empty fields still keep their separators, so a row with no company ends its third line with
    // a space.
    return QStringList{r.postcode,
                       QString(),
                       QString(6, sp) + r.address + sp + r.company,
                       QString(10, sp) + r.recipient + sp + r.salutation + sp + QStringLiteral("(收)"),
                       QString(),
                       QString(20, sp) + s.address + sp + s.company + sp + s.name}
        .join(QLatin1Char('\n'));
}

QString LabelWriter::missingTemplateMessage(const QString& path) const
{
    return QStringLiteral("文件模板") + path + QStringLiteral("丢失,请联系管理员!");
}

bool LabelWriter::writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext&)
{
    xl::Worksheet sheet = wb.sheet(0);
    // The index counts from 0, so index 0 writes row 1, the template's own formatted row, and
    // index 2 writes row 3.
    const int row = index + 1;
    sheet.setText(row, 1, key);
    // The template formats its first row; every label takes that format and height.
    if (row > 1) {
        sheet.copyFormat(1, 1, xl::Range::cell(row, 1));
        sheet.setRowHeight(row, sheet.rowHeight(1));
    }
    return true;
}

QPageLayout envelopeLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

std::vector<EnvelopeText> envelopeTexts(const LabelRow& r, const Sender& s)
{
    const QChar sp(QLatin1Char(' '));
    return {{r.postcode, {20, 30}},
            {r.address + sp + r.company, {40, 80}},
            {r.recipient + sp + r.salutation + sp + QStringLiteral("(收)"), {120, 100}},
            {s.address + sp + s.company + sp + s.name, {50, 250}}};
}

bool paintEnvelopes(QPagedPaintDevice& device, const std::vector<LabelRow>& rows, const Sender& sender)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(20);
    painter.setFont(font);
    // The printable area is 210 units across and 297 down, whatever its shape.
    const QRectF area(0, 0, device.width(), device.height());
    // For example, a device 2970 wide and 2100 high gives ux ≈ 14.14 and uy ≈ 7.07, so the
    // recipient text at {120, 100} starts near (1697, 707).
    const double ux = area.width() / 210.0;
    const double uy = area.height() / 297.0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // New pages are asked for only between rows; if one fails, the painter is ended before
        // returning false.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        for (const EnvelopeText& t : envelopeTexts(rows[i], sender)) {
            const QPointF at(t.at.x() * ux, t.at.y() * uy);
            // The rectangle is four device widths wide, so a long address stays on one line from
            // its start point.
            painter.drawText(QRectF(at, QSizeF(area.width() * 4, area.height())),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.text);
        }
    }
    // With no rows, the painter begins and ends without painting any text, and the result is
    // whatever end() returns.
    return painter.end();
}

} // namespace k7::outreach
