/*
 * Builds a workbook from a JSON description. The top-level "sheets" array holds, per sheet, a
 * name, column widths keyed by letter, row heights keyed by number, cells keyed by A1 name, range
 * formats and merge ranges. The first sheet reuses the blank workbook's sheet 0 under the given
 * name, and the others are appended. Within a sheet, columns, rows, cell values and per-cell
 * formats, range formats and merges are applied in that order. The first bad cell name, range,
 * merge or alignment word stops the build: it returns nullptr with a message.
 */
#include "platform/workbook/TemplateSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace k7::xl {

namespace {

// Any other text, including an empty or missing value, means no border.
Border borderOf(const QString& s)
{
    if (s == QLatin1String("thin")) return Border::Thin;
    if (s == QLatin1String("medium")) return Border::Medium;
    return Border::None;
}

// Only the keys present in `o` are applied. An unknown align or valign word fails with *error set,
// while unknown edge names are skipped.
bool applyFormat(Worksheet& ws, const Range& r, const QJsonObject& o, QString* error)
{
    if (o.contains(QLatin1String("font"))) {
        const QJsonObject f = o.value(QLatin1String("font")).toObject();
        // Only the font keys given are set on `font`; the rest keep Font's defaults.
        Font font;
        if (f.contains(QLatin1String("name"))) font.name = f.value(QLatin1String("name")).toString();
        if (f.contains(QLatin1String("size"))) font.size = f.value(QLatin1String("size")).toDouble();
        if (f.contains(QLatin1String("bold"))) font.bold = f.value(QLatin1String("bold")).toBool();
        ws.setFont(r, font);
    }
    if (o.contains(QLatin1String("align"))) {
        const QString a = o.value(QLatin1String("align")).toString();
        static const std::map<QString, HAlign> m = {{QStringLiteral("left"), HAlign::Left},
                                                    {QStringLiteral("center"), HAlign::Center},
                                                    {QStringLiteral("right"), HAlign::Right},
                                                    {QStringLiteral("general"), HAlign::General}};
        if (!m.count(a)) {
            *error = QStringLiteral("unknown align \"%1\"").arg(a);
            return false;
        }
        ws.setHorizontalAlignment(r, m.at(a));
    }
    if (o.contains(QLatin1String("valign"))) {
        const QString a = o.value(QLatin1String("valign")).toString();
        static const std::map<QString, VAlign> m = {{QStringLiteral("top"), VAlign::Top},
                                                    {QStringLiteral("center"), VAlign::Center},
                                                    {QStringLiteral("bottom"), VAlign::Bottom}};
        if (!m.count(a)) {
            *error = QStringLiteral("unknown valign \"%1\"").arg(a);
            return false;
        }
        ws.setVerticalAlignment(r, m.at(a));
    }
    if (o.contains(QLatin1String("wrap")))
        ws.setWrap(r, o.value(QLatin1String("wrap")).toBool());
    if (o.contains(QLatin1String("fill")))
        ws.setFill(r, QColor(o.value(QLatin1String("fill")).toString()));
    if (o.contains(QLatin1String("numberFormat")))
        ws.setNumberFormat(r, o.value(QLatin1String("numberFormat")).toString());
    if (o.contains(QLatin1String("border"))) {
        const QJsonValue b = o.value(QLatin1String("border"));
        // An array passes its first two entries as the two borders. A single string passes the
        // same border for both.
        if (b.isArray())
            ws.setBorders(r, borderOf(b.toArray().at(0).toString()), borderOf(b.toArray().at(1).toString()));
        else
            ws.setBorders(r, borderOf(b.toString()), borderOf(b.toString()));
    }
    if (o.contains(QLatin1String("edge"))) {
        const QJsonObject e = o.value(QLatin1String("edge")).toObject();
        static const std::map<QString, Edge> m = {{QStringLiteral("left"), EdgeLeft},
                                                  {QStringLiteral("right"), EdgeRight},
                                                  {QStringLiteral("top"), EdgeTop},
                                                  {QStringLiteral("bottom"), EdgeBottom}};
        // Each known side gets its own style, for example {"top": "medium"}.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (m.count(it.key()))
                ws.setEdge(r, m.at(it.key()), borderOf(it.value().toString()));
    }
    return true;
}

} // namespace

std::unique_ptr<Workbook> buildFromSource(const QByteArray& json, QString* error)
{
    QString dummy;
    // err can be written unconditionally; without a caller's string the message goes into dummy.
    QString& err = error ? *error : dummy;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    // A parse failure gives a null document, and the parser's message becomes the error.
    if (doc.isNull()) {
        err = pe.errorString();
        return nullptr;
    }
    const QJsonArray sheets = doc.object().value(QLatin1String("sheets")).toArray();
    if (sheets.isEmpty()) {
        err = QStringLiteral("no sheets");
        return nullptr;
    }
    auto wb = Workbook::blank();
    for (int i = 0; i < sheets.size(); ++i) {
        const QJsonObject so = sheets.at(i).toObject();
        // A sheet without a name gets "Sheet" plus its 1-based position, so the first one is
        // "Sheet1".
        const QString name = so.value(QLatin1String("name")).toString(QStringLiteral("Sheet%1").arg(i + 1));
        Worksheet ws = i == 0 ? wb->sheet(0) : wb->addSheet(name);
        if (i == 0)
            wb->renameSheet(0, name);
        const QJsonObject cols = so.value(QLatin1String("columns")).toObject();
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            // Appending row 1 lets the cell parser read a column key: "C" becomes "C1", giving
            // column 3. Keys with digits or more than three letters fail.
            const auto p = parseCell(it.key() + QLatin1String("1"));
            if (!p) {
                err = QStringLiteral("bad column \"%1\"").arg(it.key());
                return nullptr;
            }
            ws.setColumnWidth(p->col, it.value().toDouble());
        }
        const QJsonObject rows = so.value(QLatin1String("rows")).toObject();
        // A key that is not a number gives row 0.
        for (auto it = rows.begin(); it != rows.end(); ++it)
            ws.setRowHeight(it.key().toInt(), it.value().toDouble());
        const QJsonObject cells = so.value(QLatin1String("cells")).toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const auto p = parseCell(it.key());
            if (!p) {
                err = QStringLiteral("bad cell \"%1\"").arg(it.key());
                return nullptr;
            }
            QJsonValue v = it.value();
            QJsonObject fmt;
            // The object form carries "f" for a formula, "v" for the value and format keys beside
            // them. A plain value leaves fmt empty, so no format is applied.
            if (v.isObject()) {
                fmt = v.toObject();
                if (fmt.contains(QLatin1String("f")))
                    ws.setFormula(p->row, p->col, fmt.value(QLatin1String("f")).toString());
                v = fmt.value(QLatin1String("v"));
            }
            // A missing or null value writes nothing. Only strings, numbers and booleans are
            // stored.
            if (v.isString())
                ws.setText(p->row, p->col, v.toString());
            else if (v.isDouble())
                ws.setNumber(p->row, p->col, v.toDouble());
            else if (v.isBool())
                ws.setBool(p->row, p->col, v.toBool());
            if (!fmt.isEmpty() && !applyFormat(ws, Range::cell(p->row, p->col), fmt, &err))
                return nullptr;
        }
        const QJsonArray formats = so.value(QLatin1String("formats")).toArray();
        for (const QJsonValue& f : formats) {
            // Each entry has a "range" such as "A1:C1" or a single cell, with the same format keys
            // as a cell object.
            const auto r = parseRange(f.toObject().value(QLatin1String("range")).toString());
            if (!r) {
                err = QStringLiteral("bad range in formats");
                return nullptr;
            }
            if (!applyFormat(ws, *r, f.toObject(), &err))
                return nullptr;
        }
        // Merges come after all values and formats of the sheet, each given as range text.
        for (const QJsonValue& m : so.value(QLatin1String("merges")).toArray()) {
            const auto r = parseRange(m.toString());
            if (!r) {
                err = QStringLiteral("bad merge \"%1\"").arg(m.toString());
                return nullptr;
            }
            ws.merge(*r);
        }
    }
    return wb;
}

} // namespace k7::xl
