/*
 * Declares the media classification editor: a tabbed dialog whose three pages each carry one grid,
 * backed by a media-type store, with save, delete and close buttons that callers can reach. Grids
 * are loaded and saved by page index, and one changed flag answers both isChanged and
 * hasUnsavedChanges.
 */
#pragma once
#include "admin/data/MediaTypeStore.h"
#include "platform/widgets/RecordDialog.h"

class QPushButton;
class QTabWidget;

namespace k7::grid {
class Grid;
}

namespace k7::admin {

// frmMediaType "媒体类型/媒体分类/版面类别定义": the three levels of the media
// classification, one editable grid per page with a blank entry row last.
class MediaTypeWindow : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit MediaTypeWindow(QWidget* parent = nullptr);

    // The page must lie in 0..2, because the index goes into the fixed array of three grids
    // without a check.
    grid::Grid* levelGrid(int page) const { return m_grids[page]; }
    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* saveButton() const { return m_ok; }
    QPushButton* deleteButton() const { return m_del; }
    QPushButton* closeButton() const { return m_cancel; }
    bool isChanged() const { return m_changed; }

    void LoadMediaTypeGrid(int page);
    bool SaveMediaTypeGrid(int page);

protected:
    bool hasUnsavedChanges() const override { return m_changed; }
    bool saveChanges() override;

private:
    QString parentKey(int page) const;
    bool isEntryRow(int page, int row) const;
    void save();
    void deleteEntry();
    void pageChanged(int page);

    MediaTypeStore m_store;
    QTabWidget* m_tabs;
    grid::Grid* m_grids[3];
    QPushButton* m_ok;
    QPushButton* m_del;
    QPushButton* m_cancel;
    bool m_changed = false;
    bool m_switching = false;
    int m_lastTab = 0;
};

} // namespace k7::admin
