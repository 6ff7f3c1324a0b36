#pragma once
// The run-down editor (frmAdListEdit), "广告播出编排": the spots of one
// television or radio medium on one day under their slots; the user drags
// spots within their slot and saves the positions. One window at a time.
#include "airing/data/Airing.h"
#include "airing/data/RundownStore.h"
#include "core/DocumentWindow.h"

namespace k7::grid {
class Grid;
}

namespace k7::airing {

class RundownEditor : public core::DocumentWindow {
    Q_OBJECT
public:
    // `isNew`: no run-down of the medium and day is stored yet. `readOnly`
    // (the list's read-only mark) only spares the closing question.
    RundownEditor(const QString& mediaId, const QString& showDate, bool isNew, bool readOnly,
                  QWidget* parent = nullptr);

    grid::Grid* grid() const { return m_grid; }
    const QString& mediaId() const { return m_mediaId; }
    const QString& showDate() const { return m_showDate; }
    qint64 listId() const { return m_listId; }
    bool isNewRundown() const { return m_isNew; }
    bool hasChangeRight() const { return rights().startsWith(QLatin1Char('1')); }

    // F5: reads the day again and numbers every slot.
    void reload();
    // Ctrl+S: checks the order and writes header and positions.
    bool saveRundown();
    // What Ctrl+P prints: the grid as shown, the medium, day and key.
    RundownPrintJob printJob() const;

    // The one open editor, if any.
    static RundownEditor* openEditor();
    // Brings the open editor forward, or opens one for the medium and day.
    static void open(const QString& mediaId, const QString& showDate, bool isNew, bool readOnly);

protected:
    bool writeDocument() override { return saveRundown(); }
    bool isWritable() const override;
    void runCommand(core::ToolbarKey key) override;
    void documentCommand(core::ToolbarKey key) override;
    void documentClosed() override;

private:
    void load();
    void fill();
    void renumber(std::optional<int> daypartId);
    void showPositions();
    void rowMoved(int from, int to);
    RundownStore store() const;

    grid::Grid* m_grid = nullptr;
    QString m_mediaId;
    QString m_showDate;
    bool m_isNew = true;
    qint64 m_listId = 0;
    std::vector<RundownRow> m_rows;
};

} // namespace k7::airing
