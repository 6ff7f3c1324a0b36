#include "media/ResourceMonthView.h"

#include "core/Connection.h"
#include "media/MonthGrid.h"
#include "media/data/ColumnSettings.h"
#include "media/data/MonthCapacity.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace k7::media {

namespace {
const QString kCaption = QStringLiteral("广告资源管理");

QComboBox* labelled(QWidget* parent, QHBoxLayout* row, const QString& caption, const char* name, int widthTwips)
{
    auto* label = new QLabel(caption, parent);
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setMinimumWidth(grid::twips(widthTwips));
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box);
    return box;
}
} // namespace

ResourceMonthView::ResourceMonthView(QWidget* parent) : dialogs::ListWindow(parent)
{
    setObjectName(QStringLiteral("frm0203"));
    setWindowTitle(kCaption);
    setProgramId(QStringLiteral("Source"));
    setKeyColumn(QStringLiteral("Daypart_ID"));
    setListColumns(monthSlotColumns());
    grid()->setAccessibleName(kCaption);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("fraQuery"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(4, 4, 4, 4);
    m_mediaBox = labelled(frame, row, QStringLiteral("媒体名称:"), "cboMediaName", 2490);
    m_monthBox = labelled(frame, row, QStringLiteral("月份:"), "cboMonth", 1455);
    m_frozenBox = labelled(frame, row, QStringLiteral("设为固定行:"), "cboFrozenCol", 2040);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, frame);

    DbError e;
    if (!listResourceMedia(Session::current().db(), UserContext::fromSession(Session::current()), m_media, &e))
        core::ReportWriteError(this, QStringLiteral("错误"), e);
    for (const ResourceMedium& m : m_media)
        m_mediaBox->addItem(m.mediaName);
    setupColumns();
    QDate today = QDate::fromString(Session::current().strToday, QStringLiteral("yyyyMMdd"));
    if (!today.isValid())
        today = QDate::currentDate();
    m_monthBox->addItems(monthChoices(today));
    m_monthBox->setCurrentIndex(12);
    setDayColumns(*grid(), monthDays(m_monthBox->currentText()));
    buildFrozenList();

    connect(m_mediaBox, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading)
            return;
        setupColumns();
        buildFrozenList();
        refresh();
    });
    connect(m_monthBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            refresh();
    });
    connect(m_frozenBox, &QComboBox::currentIndexChanged, this, [this] {
        grid()->setFrozenColumns(m_frozenBox->currentData().toInt());
    });
    grid()->setFrozenColumns(m_frozenBox->currentData().toInt());

    load();
    // Only Refresh until the user asks for the month.
    if (Session::current().intDisplayMode == 1)
        setToolbarMask(QStringLiteral("000000000100"));
    m_loading = false;
}

QString ResourceMonthView::systemType() const
{
    const int i = m_mediaBox->currentIndex();
    return i >= 0 && i < static_cast<int>(m_media.size()) ? m_media[size_t(i)].systemType : QString();
}

QString ResourceMonthView::mediaId() const
{
    const int i = m_mediaBox->currentIndex();
    return i >= 0 && i < static_cast<int>(m_media.size()) ? m_media[size_t(i)].mediaId : QString();
}

void ResourceMonthView::setupColumns()
{
    std::vector<ColumnSetting> settings;
    DbError e;
    if (!readColumnSettings(Session::current().db(), systemType(), ResourceGrid::Lists, settings, &e)) {
        core::ReportWriteError(this, QStringLiteral("错误"), e);
        return;
    }
    grid::Grid* g = grid();
    for (const ColumnSetting& s : settings) {
        const int c = g->columnByKey(s.fieldId);
        if (c <= 0)
            continue;
        g->setHeaderText(0, c, s.caption);
        g->setColumnHidden(c, s.hidden);
        if (!s.format.isEmpty())
            g->setColumnFormat(c, s.format);
    }
}

void ResourceMonthView::buildFrozenList()
{
    const bool wasLoading = m_loading;
    m_loading = true;
    m_frozenBox->clear();
    m_frozenBox->addItem(QStringLiteral("无"), 0);
    grid::Grid* g = grid();
    const int last = g->columnByKey(QStringLiteral("Start_Date"));
    for (int c = 1; c <= last; ++c)
        if (!g->isColumnHidden(c))
            m_frozenBox->addItem(g->headerText(0, c), c);
    m_loading = wasLoading;
    m_frozenBox->setCurrentIndex(m_frozenBox->count() - 1);
}

bool ResourceMonthView::fillRows()
{
    grid::Grid* g = grid();
    setDayColumns(*g, monthDays(m_monthBox->currentText()));
    std::vector<MonthSlot> rows;
    DbError e;
    if (!loadMonthCapacity(Session::current().db(), mediaId(), systemType(), m_monthBox->currentText(), rows, &e)) {
        core::ReportWriteError(this, QStringLiteral("错误"), e);
        return false;
    }
    fillMonthGrid(*g, rows);
    return true;
}

QString ResourceMonthView::stateMask(bool hasRows) const
{
    const QChar f = hasRows ? QLatin1Char('1') : QLatin1Char('0');
    return QStringLiteral("00000") + f + QStringLiteral("0001") + f + f;
}

} // namespace k7::media
