#include "rates/data/PricedLines.h"

namespace k7::rates {

int LineCells::find(const QString& key) const
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].first == key)
            return int(i);
    return -1;
}

void LineCells::insert(const QString& key, const QVariant& value)
{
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
    return i < 0 ? QVariant() : m_cells[size_t(i)].second;
}

double PricedLine::number(const QString& key) const
{
    bool ok = false;
    const double d = cells.value(key).toString().remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? d : 0;
}

bool PricedLine::isEmpty() const
{
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (!it.value().toString().trimmed().isEmpty())
            return false;
    for (const auto& [id, p] : lengthPrices)
        if (p.first != 0 || p.second != 0)
            return false;
    return true;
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

std::optional<LineIssue> firstMissingCell(const std::vector<PricedLine>& lines,
                                          const std::vector<RequiredColumn>& required,
                                          const std::function<QString(const QString&)>& caption, const QString& before,
                                          const QString& after, bool blankIsEmpty, bool skipEmptyLines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (skipEmptyLines && lines[i].isEmpty())
            continue;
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
                if (p.second > 0 && p.first == 0)
                    p.first = p.second;
        } else if (l.number(QStringLiteral("Price_Media")) > 0 && l.number(QStringLiteral("Price")) == 0) {
            l.cells.insert(QStringLiteral("Price"), l.number(QStringLiteral("Price_Media")));
        }
    }
}

} // namespace k7::rates
