/*
 * Presents a SpotSheet as a Qt table: column 0 holds a row's total and column c the sheet's day c
 * - 1, through dayColumn and columnDay. Every change goes through the model so the view follows.
 * Row inserts, removals and period changes send Qt's structural notifications; cell writes go to
 * the sheet and then to announce, which reports refusals, repaints the changed rows and emits
 * spotsChanged. Between beginLoad and endLoad, m_loading holds back the per-change notifications
 * so a whole load ends in a single reset.
 */
#include "schedule/SpotModel.h"
#include "media/data/Weekdays.h"
#include "platform/money/Money.h"

#include <QColor>

namespace k7::schedule {

const QColor SpotModel::OpenColor(255, 255, 192);
const QColor SpotModel::ClosedColor(255, 255, 255);

SpotModel::SpotModel(QObject* parent) : QAbstractTableModel(parent) {}

int SpotModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sheet.rowCount();
}

int SpotModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sheet.dayCount() + 1;
}

QVariant SpotModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row(), col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // Column 0 shows the row total, a day column that day's count.
        const qint64 n = col == 0 ? m_sheet.total(row) : m_sheet.count(row, columnDay(col));
        // A day whose count is 0 but which holds typed text (taken when setTakesAnyText is on)
        // shows that text.
        if (n == 0 && col > 0) {
            const QString text = m_sheet.text(row, columnDay(col));
            if (!text.isEmpty())
                return text;
        }
        // A zero shows as blank, and so does a negative total; the edit role gives an empty string
        // so the editor opens empty.
        if (n == 0 || (col == 0 && n < 0))
            return role == Qt::EditRole ? QVariant(QString()) : QVariant();
        return QString::number(n);
    }
    case Qt::BackgroundRole:
        if (col == 0)
            return QVariant();
        return m_sheet.isOpen(row, columnDay(col)) ? OpenColor : ClosedColor;
    case Qt::ForegroundRole:
        // A package header's figures are red only on day cells; its total keeps the default
        // colour.
        if (col > 0 && m_sheet.line(row).isPackageHeader())
            return QColor(Qt::red);
        return QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant SpotModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section == 0) {
        if (role == Qt::DisplayRole)
            return QStringLiteral("星期\n合计");
        if (role == Qt::AccessibleTextRole)
            return QStringLiteral("合计");
        return QVariant();
    }
    const QDate d = m_sheet.date(columnDay(section));
    switch (role) {
    case Qt::DisplayRole:
        // Qt numbers Monday 1, so dayOfWeek - 1 indexes the letter table; the day of the month
        // goes on a second line, e.g. a Wednesday the 5th gives the letter at index 2 over "5".
        return QString(media::kWeekdayLetters.at(d.dayOfWeek() - 1)) + QLatin1Char('\n')
               + QString::number(d.day());
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return fmt::date(d);
    case Qt::ForegroundRole:
        return SpotSheet::isWeekend(d) ? QVariant(QColor(Qt::red)) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

Qt::ItemFlags SpotModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only a day the sheet lets be edited gets the editable flag, so the view opens no editor on
    // the total or a closed day.
    if (index.column() > 0 && m_sheet.canEdit(index.row(), columnDay(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool SpotModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only edits write, and never to the total column.
    if (role != Qt::EditRole || index.column() == 0)
        return false;
    const QString text = value.toString();
    // The text is read as a count, as free text (when any text is taken), or refused.
    const TypedSpots typed = SpotSheet::readTyped(text, m_anyText);
    SpotChange c;
    switch (typed.kind) {
    case TypedSpots::Kind::Refused:
        // A closed or read-only cell is refused quietly; only an open cell's unreadable text is
        // reported.
        if (m_sheet.canEdit(index.row(), columnDay(index.column())))
            emit entryRefused(typed.refusal);
        return false;
    case TypedSpots::Kind::Text:
        c = m_sheet.typeText(index.row(), columnDay(index.column()), text);
        break;
    case TypedSpots::Kind::Count:
        c = m_sheet.type(index.row(), columnDay(index.column()), typed.count);
        break;
    }
    // The sheet may still refuse a count, for example over its spot limit; a refusal with no
    // message stays silent.
    if (c.refused) {
        if (!c.refusal.isEmpty())
            emit entryRefused(c.refusal);
        return false;
    }
    announce(c);
    return true;
}

void SpotModel::announce(const SpotChange& change)
{
    // A change may carry a message even when it went through.
    if (!change.refusal.isEmpty())
        emit entryRefused(change.refusal);
    if (change.changed())
        rowsChanged(change.firstRow, change.lastRow);
    // spotsChanged also goes out when only approvals were reset and no count changed.
    if (change.changed() || !change.approvalReset.empty())
        emit spotsChanged(change);
}

void SpotModel::rowsChanged(int first, int last)
{
    // While loading, the closing reset repaints everything; a negative first row sends nothing.
    if (m_loading || first < 0)
        return;
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void SpotModel::setPeriod(const QDate& start, const QDate& end)
{
    // During a load the outer reset already covers the period change, so no nested reset is begun.
    if (!m_loading)
        beginResetModel();
    m_sheet.setPeriod(start, end);
    if (!m_loading)
        endResetModel();
}

void SpotModel::setContext(const SpotContext& context)
{
    m_sheet.setContext(context);
    // Colours and editability are read from the sheet on demand, so every row is repainted.
    rowsChanged(0, rowCount() - 1);
}

void SpotModel::setReadOnly(bool readOnly)
{
    m_sheet.setReadOnly(readOnly);
    rowsChanged(0, rowCount() - 1);
}

void SpotModel::insertLines(int at, int count)
{
    if (m_loading) {
        m_sheet.insertRows(at, count);
        return;
    }
    beginInsertRows({}, at, at + count - 1);
    m_sheet.insertRows(at, count);
    endInsertRows();
}

void SpotModel::removeLines(int at, int count)
{
    // Out-of-range requests do nothing and the count is cut to the rows that exist: with 5 rows,
    // at 3 and count 4 remove rows 3 and 4.
    if (count <= 0 || at < 0 || at >= rowCount())
        return;
    count = std::min(count, rowCount() - at);
    if (m_loading) {
        m_sheet.removeRows(at, count);
        return;
    }
    beginRemoveRows({}, at, at + count - 1);
    m_sheet.removeRows(at, count);
    endRemoveRows();
}

void SpotModel::setLine(int row, const SpotLine& line)
{
    m_sheet.setLine(row, line);
    rowsChanged(row, row);
}

void SpotModel::setMask(int row, const QString& mask)
{
    m_sheet.setMask(row, mask);
    rowsChanged(row, row);
}

void SpotModel::setSpots(int row, const std::map<QDate, qint64>& spots)
{
    m_sheet.setSpots(row, spots);
    rowsChanged(row, row);
}

void SpotModel::copySpots(int from, int to)
{
    m_sheet.copySpots(from, to);
    // Only the target row changes, so only it is repainted.
    rowsChanged(to, to);
}

SpotChange SpotModel::fill(const SpotRange& range, int count)
{
    const SpotChange c = m_sheet.fill(range, count);
    announce(c);
    return c;
}

SpotChange SpotModel::clear(const SpotRange& range)
{
    const SpotChange c = m_sheet.clear(range);
    announce(c);
    return c;
}

SpotChange SpotModel::paste(int row, int day, const QString& block)
{
    const SpotChange c = m_sheet.paste(row, day, block);
    announce(c);
    return c;
}

void SpotModel::beginLoad()
{
    // The reset begins before m_loading is set, and endLoad clears it before ending the reset; the
    // two calls must come in pairs.
    beginResetModel();
    m_loading = true;
}

void SpotModel::endLoad()
{
    m_loading = false;
    endResetModel();
}

} // namespace k7::schedule
