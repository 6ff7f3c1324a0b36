#pragma once
#include "dialogs/ListWindow.h"
#include "media/data/Resources.h"

#include <vector>

class QComboBox;
class QHBoxLayout;

namespace k7::media {

// A list of one medium's resources: the media with managed resources that
// the user may see in a list above the grid, the grid's columns set up for
// the chosen medium's system media type, and a new load whenever another
// medium is chosen.
class ResourceList : public dialogs::ListWindow {
    Q_OBJECT
public:
    QComboBox* mediaBox() const { return m_mediaBox; }
    // Of the chosen medium; empty without one.
    QString systemType() const;
    QString mediaId() const;

protected:
    ResourceList(QWidget* parent, const QString& objectName, const QString& caption, const QString& programId,
                 int mediaBoxTwips);

    // The row of the query frame, for a window's own boxes.
    QHBoxLayout* queryRow() const { return m_row; }
    // A labelled box in the query frame.
    QComboBox* addQueryBox(const QString& caption, const char* name, int widthTwips);
    // Applies the list settings of the chosen medium's type to the grid;
    // columns they do not name keep what they had.
    void setupColumns();
    // After each set-up; `first` at the window's load.
    virtual void columnsSetUp(bool first) { Q_UNUSED(first); }
    // Ends the constructor of a window: the set-up for the first medium,
    // then the load (or in display mode 1 the empty list with `displayMask`).
    void start(const QString& displayMask);
    bool isLoading() const { return m_loading; }

private:
    QHBoxLayout* m_row;
    QComboBox* m_mediaBox;
    std::vector<ResourceMedium> m_media;
    bool m_loading = true;
};

} // namespace k7::media
