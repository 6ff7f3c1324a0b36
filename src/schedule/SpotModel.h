#pragma once
#include "schedule/data/SpotSheet.h"

#include <QAbstractTableModel>
#include <QColor>

namespace k7::schedule {

// The spot sheet as a table: column 0 the row total, then one column per
// day. Open cells are light yellow, closed cells white; a package header's
// figures are red; weekend headers are red.
class SpotModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static const QColor OpenColor;
    static const QColor ClosedColor;

    explicit SpotModel(QObject* parent = nullptr);

    SpotSheet& sheet() { return m_sheet; }
    const SpotSheet& sheet() const { return m_sheet; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed count (SpotSheet::readTyped); false when refused: a closed
    // cell quietly, what is no count with entryRefused.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Changes through the model so that the view follows.
    void setPeriod(const QDate& start, const QDate& end);
    void setContext(const SpotContext& context);
    void setReadOnly(bool readOnly);
    // Open cells take any typed text; one that is no number counts 0.
    void setTakesAnyText(bool any) { m_anyText = any; }
    void insertLines(int at, int count = 1);
    void removeLines(int at, int count = 1);
    void setLine(int row, const SpotLine& line);
    void setMask(int row, const QString& mask);
    void setSpots(int row, const std::map<QDate, qint64>& spots);
    void copySpots(int from, int to);
    SpotChange fill(const SpotRange& range, int count);
    SpotChange clear(const SpotRange& range);
    SpotChange paste(int row, int day, const QString& block);
    // Loads many rows at once: one reset for the view.
    void beginLoad();
    void endLoad();

    static int dayColumn(int day) { return day + 1; }
    static int columnDay(int column) { return column - 1; }

signals:
    // Counts changed by an entry: the window's totals and the lines whose
    // approval was reset follow from it.
    void spotsChanged(const k7::schedule::SpotChange& change);
    // A typed text an open cell did not take, and why ("次数必须是整数!"),
    // or an entry (typed, pasted, filled) refused whole by the sheet's spot limit.
    void entryRefused(const QString& message);

private:
    void announce(const SpotChange& change);
    void rowsChanged(int first, int last);
    SpotSheet m_sheet;
    bool m_loading = false;
    bool m_anyText = false;
};

} // namespace k7::schedule
