/*
 * A base list window for one medium's resources. It puts a query frame above the grid, with a
 * media box filled from the media the user may see. Whenever the chosen medium changes, it applies
 * that medium type's column settings again and reloads. Subclasses add their own boxes through
 * addQueryBox and end their constructor with start, which clears the loading flag; until then a
 * change of medium does nothing.
 */
#include "media/ResourceList.h"

#include "core/StoreCalls.h"
#include "media/ColumnSettingsGrid.h"
#include "media/data/ColumnSettings.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace k7::media {

ResourceList::ResourceList(QWidget* parent, const QString& objectName, const QString& caption,
                           const QString& programId, int mediaBoxTwips)
    : dialogs::ListWindow(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setProgramId(programId);
    grid()->setAccessibleName(caption);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("fraQuery"));
    m_row = new QHBoxLayout(frame);
    m_row->setContentsMargins(4, 4, 4, 4);
    m_mediaBox = addQueryBox(QStringLiteral("媒体名称:"), "cboMediaName", mediaBoxTwips);
    m_row->addStretch(1);
    // The frame goes at index 0 of the window's layout, above the grid; that layout is taken to be
    // vertical.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, frame);

    DbError e;
    // A failed read leaves the box empty, so systemType and mediaId return empty strings.
    if (!listResourceMedia(Session::current().db(), UserContext::fromSession(Session::current()), m_media, &e))
        core::ReportWriteError(this, QStringLiteral("错误"), e);
    for (const ResourceMedium& m : m_media)
        m_mediaBox->addItem(m.mediaName);

    connect(m_mediaBox, &QComboBox::currentIndexChanged, this, [this] {
        // Filling the box during construction fires this signal; m_loading keeps it from loading
        // before the subclass is ready.
        if (m_loading)
            return;
        ui::BusyCursor busy;
        setupColumns();
        columnsSetUp(false);
        refresh();
    });
}

QComboBox* ResourceList::addQueryBox(const QString& caption, const char* name, int widthTwips)
{
    auto* label = new QLabel(caption, m_row->parentWidget());
    auto* box = new QComboBox(m_row->parentWidget());
    box->setObjectName(QLatin1String(name));
    box->setMinimumWidth(grid::twips(widthTwips));
    label->setBuddy(box);
    // Boxes go in front of the stretch that ends the row.
    const int at = m_row->count() > 0 && m_row->itemAt(m_row->count() - 1)->spacerItem() ? m_row->count() - 1
                                                                                          : m_row->count();
    m_row->insertWidget(at, label);
    m_row->insertWidget(at + 1, box);
    return box;
}

QString ResourceList::systemType() const
{
    const int i = m_mediaBox->currentIndex();
    // An index of -1 (nothing chosen) or one out of range gives an empty string.
    return i >= 0 && i < static_cast<int>(m_media.size()) ? m_media[size_t(i)].systemType : QString();
}

QString ResourceList::mediaId() const
{
    const int i = m_mediaBox->currentIndex();
    return i >= 0 && i < static_cast<int>(m_media.size()) ? m_media[size_t(i)].mediaId : QString();
}

void ResourceList::setupColumns()
{
    std::vector<ColumnSetting> settings;
    DbError e;
    // On a failed read the grid keeps its current columns.
    if (!readColumnSettings(Session::current().db(), systemType(), ResourceGrid::Lists, settings, &e)) {
        core::ReportWriteError(this, QStringLiteral("错误"), e);
        return;
    }
    ApplyColumnSettings(*grid(), settings);
}

void ResourceList::start(const QString& displayMask)
{
    ui::BusyCursor busy;
    setupColumns();
    columnsSetUp(true);
    load();
    if (Session::current().intDisplayMode == 1)
        setToolbarMask(displayMask);
    // Only from here on does a change of medium reload.
    m_loading = false;
}

} // namespace k7::media
