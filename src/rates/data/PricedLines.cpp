/*
 * Holds the cells of priced lines and the rules for reading and writing them. LineCells keeps a
 * line's cells as a small list searched in order. PricedLine reads those cells as text, numbers or
 * amounts. cellColumn and the two line tables declare which cell goes into which table column and
 * what that column holds. wholeCell, amountCell and writtenText convert values on the way in from
 * the database and on the way out to it. firstMissingCell and copyMediaPrices work on a whole list
 * of lines.
 */
#include "rates/data/PricedLines.h"

#include <limits>

namespace k7::rates {

int LineCells::find(const QString& key) const
{
    // A linear search with an exact, case-sensitive key match. It returns the first match, and
    // insert never adds a second entry for the same key.
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].first == key)
            return int(i);
    return -1;
}

void LineCells::insert(const QString& key, const QVariant& value)
{
    // Replacing a value keeps the cell in its place, so cells stay in the order they were first
    // added.
    if (const int i = find(key); i >= 0)
        m_cells[size_t(i)].second = value;
    else
        m_cells.emplace_back(key, value);
}

void LineCells::remove(const QString& key)
{
    if (const int i = find(key); i >= 0)
        m_cells.erase(m_cells.begin() + i);
}

QVariant LineCells::value(const QString& key) const
{
    const int i = find(key);
    // An absent key gives an invalid QVariant, whose text is empty.
    return i < 0 ? QVariant() : m_cells[size_t(i)].second;
}

double PricedLine::number(const QString& key) const
{
    bool ok = false;
    // Thousands separators are dropped before parsing, so "1,234.5" reads as 1234.5. Empty or
    // unparsable text gives 0.
    const double d = cells.value(key).toString().remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? d : 0;
}

bool PricedLine::isEmpty() const
{
    // A cell holding the number 0 has the text "0", so it counts as filled. Only absent, invalid
    // or blank cells count as empty.
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (!it.value().toString().trimmed().isEmpty())
            return false;
    // In the old style, a line whose only content is a nonzero per-length price is still not
    // empty.
    for (const auto& [id, p] : lengthPrices)
        if (!p.first.isZero() || !p.second.isZero())
            return false;
    return true;
}

RecordColumn<PricedLine> cellColumn(const char* key, ColumnType type, const char16_t* caption)
{
    RecordColumn<PricedLine> c;
    c.name = QString::fromLatin1(key);
    c.type = type;
    c.caption = QString::fromUtf16(caption);
    const QString k = c.name;
    // A whole-number cell showing the unread mark's text holds a stored
    // value no line can (wholeCell): judged as unread, kept only as stored.
    if (type.kind == ColumnKind::Integer)
        c.get = [k](const PricedLine& l) {
            const QVariant v = l.cells.value(k);
            return v.toString() == Money::unreadText()
                       ? QVariant::fromValue(UnreadValue{std::numeric_limits<qint64>::min(),
                                                         std::numeric_limits<qint64>::max()})
                       : v;
        };
    else
        c.get = [k](const PricedLine& l) { return l.cells.value(k); };
    c.put = [k](PricedLine& l, const QVariant& v) { l.cells.insert(k, v); };
    // Reading a value from the database stores it into the cell the same way put does.
    c.read = c.put;
    return c;
}

namespace {

// The columns both line tables share, the same in each.
RecordTable<PricedLine> lineTable(const QString& table, int programWidth, std::initializer_list<RecordColumn<PricedLine>> own)
{
    std::vector<RecordColumn<PricedLine>> cols = {
        cellColumn("Program_Name", Text(programWidth), u"节目名称"),
        cellColumn("Position", Text(50), u"时段位置"),
        cellColumn("Program_Type", Text(20), u"节目类型"),
        cellColumn("Project", Text(20), u"项目"),
        cellColumn("Project_Detail", Text(20), u"栏目"),
        cellColumn("Dayofweek", Text(7), u"播出星期"),
        cellColumn("Vendor_Code", Text(30), u"供应商编号"),
        cellColumn("Remark", Text(200), u"备注"),
    };
    // The ten note captions: the first five go to the text fields and the last five to the number
    // fields of the same index.
    static const char16_t* const notes[] = {u"说明1", u"说明2", u"说明3", u"说明4", u"说明5",
                                            u"说明6", u"说明7", u"说明8", u"说明9", u"说明10"};
    // Interleaves c_FieldN (Text 50) with n_FieldN (Amount) for N from 1 to 5, giving ten columns
    // after the eight shared ones.
    for (int i = 0; i < 5; ++i) {
        cols.push_back(cellColumn(qPrintable(QStringLiteral("c_Field%1").arg(i + 1)), Text(50), notes[i]));
        cols.push_back(cellColumn(qPrintable(QStringLiteral("n_Field%1").arg(i + 1)), Amount(), notes[i + 5]));
    }
    // Each table's own columns are appended after the shared ones.
    cols.insert(cols.end(), own);
    return RecordTable<PricedLine>(table, std::move(cols));
}

} // namespace

const RecordTable<PricedLine>& ratecardLineTable()
{
    // The rate card's Program_Name holds 50 characters, while the package line's holds 60.
    static const RecordTable<PricedLine> t = lineTable(QStringLiteral("s_Ratecard_Detail"), 50, {
        cellColumn("PIB", Text(50), u"颜色"),
        cellColumn("Price", Amount(), u"客户刊例价"),
        cellColumn("Discount", Decimal(9, 4), u"客户折扣"),
        cellColumn("Price_Media", Amount(), u"媒体刊例价"),
        cellColumn("Discount_Media", Decimal(9, 4), u"媒体折扣"),
    });
    return t;
}

const RecordTable<PricedLine>& packageLineTable()
{
    static const RecordTable<PricedLine> t = lineTable(QStringLiteral("s_Package_Detail"), 60, {
        cellColumn("Media_ID", Text(20), u"媒体代号"),
        cellColumn("Spots", Integer(NumberRange::integer().nonNegative()), u"次数"),
    });
    return t;
}

const QStringList& lineTextColumns()
{
    static const QStringList cols = {
        QStringLiteral("Start_Time"), QStringLiteral("End_Time"),   QStringLiteral("Program_Name"),
        QStringLiteral("Position"),   QStringLiteral("Program_Type"), QStringLiteral("Project"),
        QStringLiteral("Project_Detail"), QStringLiteral("Dayofweek"), QStringLiteral("c_Field1"),
        QStringLiteral("c_Field2"),   QStringLiteral("c_Field3"),   QStringLiteral("c_Field4"),
        QStringLiteral("c_Field5"),   QStringLiteral("Vendor_Code"), QStringLiteral("Remark"),
    };
    return cols;
}

const QStringList& lineNumberColumns()
{
    static const QStringList cols = {QStringLiteral("n_Field1"), QStringLiteral("n_Field2"), QStringLiteral("n_Field3"),
                                     QStringLiteral("n_Field4"), QStringLiteral("n_Field5")};
    return cols;
}

QVariant writtenText(const RecordTable<PricedLine>& table, const PricedLine& line, const QString& key,
                     const KeptValues& kept)
{
    if (key.endsWith(QLatin1String("_Time")))
        return line.text(key).remove(QLatin1Char(':'));
    if (const RecordColumn<PricedLine>* c = table.column(key))
        return kept.bound(c->name, c->type, c->get(line));
    return line.text(key);
}

QVariant wholeCell(const QVariant& stored)
{
    const std::optional<qlonglong> n = detail::storedWhole(stored);
    // A value that is not a whole number fitting in 64 bits becomes the unread mark's text.
    return n ? QVariant(*n) : QVariant(Money::unreadText());
}

QString amountCell(const QVariant& stored)
{
    const Money m = Money::fromVariant(stored);
    // Zero gives an empty cell, so load leaves such a cell out.
    if (m.isZero())
        return {};
    return m.isHeld() ? numberText(m) : storedText(Amount(), stored);
}

std::optional<LineIssue> firstMissingCell(const std::vector<PricedLine>& lines,
                                          const std::vector<RequiredColumn>& required,
                                          const std::function<QString(const QString&)>& caption, const QString& before,
                                          const QString& after, bool blankIsEmpty, bool skipEmptyLines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        // Line indexes count the skipped lines too, so the issue's line is the row in the vector.
        if (skipEmptyLines && lines[i].isEmpty())
            continue;
        // Lines come first and columns second: a missing cell on an earlier line is reported
        // before one on a later line, whatever the columns' order.
        for (const RequiredColumn& r : required) {
            if (r.mayBeEmpty)
                continue;
            QString t = lines[i].text(r.key);
            if (blankIsEmpty)
                t = t.trimmed();
            if (t.isEmpty())
                return LineIssue{before + caption(r.key) + after, QString(), int(i), r.key};
        }
    }
    return std::nullopt;
}

void copyMediaPrices(std::vector<PricedLine>& lines, bool oldStyle)
{
    for (PricedLine& l : lines) {
        if (oldStyle) {
            for (auto& [id, p] : l.lengthPrices)
                if (p.second > Money() && p.first.isZero())
                    p.first = p.second;
        } else if (l.amount(QStringLiteral("Price_Media")) > Money() && l.amount(QStringLiteral("Price")).isZero()) {
            // Price takes the Price_Media cell exactly as it is held, text included.
            l.cells.insert(QStringLiteral("Price"), l.cell(QStringLiteral("Price_Media")));
        }
    }
}

} // namespace k7::rates
