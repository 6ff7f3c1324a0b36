#pragma once
#include "platform/grid/Grid.h"
#include "finance/data/WriteOff.h"

#include <QWidget>
#include <optional>
#include <vector>

class QLineEdit;

namespace k7::receivables {

// The lines of one document that spreads its amount over open lines (a
// receipt's write-off, a payment voucher's allocation): the grid, the three
// sums, adding, removing, typed amounts, 单笔核销 / 自动核销 and the save.
// The kind says what differs; the window places the commands and decides
// which document is current. The lines shown always belong to the document
// they were read for: a new current document empties them until load().
class WriteOffGrid : public QWidget {
    Q_OBJECT
public:
    struct Layout {
        // Keys: the kind's shown keys and Cost, Cost_Pay, Cost_Balance,
        // Remark_Balance, User_ID, Balance_Date, ID.
        std::vector<grid::Column> columns;
        QStringList boxCaptions;  // amount, written off, rest
    };
    struct Document {
        qint64 id = 0;
        qint64 partyId = 0;
        Money amount;
    };

    WriteOffGrid(const WriteOffKind& kind, Layout layout, QWidget* parent = nullptr);

    grid::Grid* grid() const { return m_grid; }
    // The row of the six boxes, for the window to place.
    QWidget* summary() const { return m_summary; }
    QLineEdit* box(int index) const { return m_boxes.at(index); }

    // The current document, or none. Another document than the one the
    // lines were read for empties them and drops unsaved changes.
    void setDocument(std::optional<Document> document);
    const std::optional<Document>& document() const { return m_document; }
    bool loaded() const { return m_document && m_loadedFor == m_document->id; }
    // Reads the current document's stored lines.
    void load();

    void setWritable(bool on);
    bool isWritable() const { return m_writable; }
    bool isDirty() const { return m_dirty; }

    // Lines picked for the document; lines already held are skipped.
    // Unsaved changes stay as they are.
    void addLines(const std::vector<WriteOffLine>& picked);
    std::vector<qint64> ids() const;
    void removeSelected();
    // 自动核销 (true) or 单笔核销 on the current line (false).
    void spread(bool automatic);
    // Checks, then saves in one transaction; messages under the window's caption.
    bool save();

    const std::vector<WriteOffLine>& lines() const { return m_lines; }

signals:
    void dirtyChanged(bool dirty);
    // The check or the store refused the save; the lines stay as they are.
    void saveRefused();
    void saveDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void showLine(int row);
    void showSums();
    void setDirty(bool on);
    void cellEdited(int row, int column);
    void emptySelected();
    void updateEditable();
    QString caption() const;

    const WriteOffKind& m_kind;
    Layout m_layout;
    grid::Grid* m_grid;
    QWidget* m_summary;
    std::vector<QLineEdit*> m_boxes;
    std::optional<Document> m_document;
    qint64 m_loadedFor = -1;
    std::vector<WriteOffLine> m_lines;
    bool m_writable = false;
    bool m_dirty = false;
    bool m_filling = false;
};

// The receipt's columns and boxes.
WriteOffGrid::Layout receiptWriteOffLayout();

} // namespace k7::receivables
