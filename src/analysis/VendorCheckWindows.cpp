/*
 * Builds the two vendor check windows on the analysis frame and registers them as frm0408 and
 * frm0409. VendorCheckList sets the shared columns, query, order and filter caption, and it reads
 * filter fields through a VendorCheckStore bound to the current session's database and user. The
 * audit window adds two tabs and two buttons that move ticked vendors between the audited and
 * pending states. The conflict window adds a keyword bar whose search sets the extra condition and
 * reads again. Each subclass calls openFrame() only after its own widgets and conditions exist,
 * because the frame's reads ask extraCondition() for them.
 */
#include "analysis/VendorCheckWindows.h"

#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "dialogs/KeywordBar.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace k7::analysis {

namespace {

// Widths are given in twips and converted by grid::twips; the header text is UTF-8.
grid::Column vendorColumn(const char* key, const char* header, int width)
{
    return {.key = QString::fromLatin1(key), .headers = {QString::fromUtf8(header)}, .width = grid::twips(width)};
}

std::vector<grid::Column> vendorCheckColumns()
{
    // Is_Active is the only non-text column: a centred boolean.
    grid::Column active = vendorColumn("Is_Active", "是否有效", 900);
    active.type = grid::DataType::Boolean;
    active.alignment = Qt::AlignCenter;
    return {vendorColumn("Vendor_ID", "供应商代号", 1200), vendorColumn("Vendor_Name", "供应商名称", 1995),
            vendorColumn("Add_Invoice", "经营地址", 3495),   vendorColumn("Vendor_Level", "供应商等级", 1500),
            active,                                          vendorColumn("Remark", "备注", 900)};
}

QPushButton* auditButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, a button could become the default one that Enter presses.
    b->setAutoDefault(false);
    return b;
}

} // namespace

VendorCheckList::VendorCheckList(const QString& form, VendorCheckView view, QWidget* parent)
    : AnalysisWindow(form, parent),
      m_store(Session::current().db(), UserContext::fromSession(Session::current())),
      m_view(view)
{
    setListColumns(vendorCheckColumns());
    setQuery(vendorCheckSelect(), vendorCheckCondition());
    setOrderBy(vendorCheckOrderBy());
    setOrder(spec().orderField);
    // No field table is passed here; the caption names the audit or the conflict query by view.
    setFilterFields(std::nullopt, view == VendorCheckView::Audit ? QStringLiteral("供应商审核查询")
                                                                 : QStringLiteral("供应商冲突查询"));
}

std::optional<core::FilterFieldTable> VendorCheckList::filterFields() const
{
    // The fields depend on the view, so the audit and conflict filters can offer different ones.
    auto fields = m_store.filterFields(m_view);
    if (!fields) {
        // ReportReadError wants a non-const widget, and this override is const; a failed read
        // yields no field table.
        core::ReportReadError(const_cast<VendorCheckList*>(this), fields.error());
        return std::nullopt;
    }
    return *fields;
}

// --- vendor audit

VendorAuditWindow::VendorAuditWindow(QWidget* parent) : VendorCheckList(QStringLiteral("frm0408"), VendorCheckView::Audit, parent)
{
    // Row marks give the ticks that runOnMarked collects.
    setRowMarks(true);
    addTabBar({QStringLiteral("已审供应商"), QStringLiteral("待审供应商")});
    m_setChecked = auditButton(this, "cmdSetChecked", "设定已审核");
    m_setUnchecked = auditButton(this, "cmdSetUnChecked", "设定未审核");
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(m_setChecked);
    row->addWidget(m_setUnchecked);
    row->addStretch(1);
    // The frame's layout is taken to be vertical; the button row goes below the list.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(m_setChecked, &QPushButton::clicked, this, &VendorAuditWindow::setChecked);
    connect(m_setUnchecked, &QPushButton::clicked, this, &VendorAuditWindow::setUnchecked);
    // Sets the buttons for the first tab: on tab 0 only 设定未审核 can be enabled.
    tabChanged();
    // Opened last so the first read already has the tab condition and the buttons.
    openFrame();
}

SqlFragment VendorAuditWindow::extraCondition() const
{
    // The tab index picks the audited or pending condition.
    return vendorAuditTabCondition(currentTab());
}

void VendorAuditWindow::tabChanged()
{
    // Each tab offers the move to the other; Read or no Change offers none.
    const bool pending = currentTab() == 1;
    // Example: on tab 1 with change rights, 设定已审核 is enabled and 设定未审核 is not; without change
    // rights both are disabled.
    m_setChecked->setEnabled(pending && store().mayChange());
    m_setUnchecked->setEnabled(!pending && store().mayChange());
}

void VendorAuditWindow::setChecked() { audit(true); }
void VendorAuditWindow::setUnchecked() { audit(false); }

void VendorAuditWindow::audit(bool checked)
{
    // Each button reads the ticks of the tab it is enabled on only.
    if (checked != (currentTab() == 1))
        return;
    // runOnMarked is given the no-selection message, the confirmation and the action; the action
    // is passed the ticked vendors' ids.
    runOnMarked(QStringLiteral("请选择要设定的供应商!"),
                checked ? QStringLiteral("您确定要将所选择的供应商设为已审核状态吗?")
                        : QStringLiteral("您确定要将所选择的供应商设为未审核状态吗?"),
                [&](const QList<qint64>& vendors) { return store().setChecked(vendors, checked); });
}

// --- conflict query

VendorConflictWindow::VendorConflictWindow(QWidget* parent)
    : VendorCheckList(QStringLiteral("frm0409"), VendorCheckView::Conflict, parent)
{
    // The keyword bar goes above the list, at index 0 of the frame layout.
    auto* bar = new dialogs::KeywordBar(QStringLiteral("供应商名称:"), this);
    m_keyword = bar->box();
    m_query = bar->button();
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
    connect(m_query, &QPushButton::clicked, this, &VendorConflictWindow::search);
    openFrame();
}

void VendorConflictWindow::search()
{
    // The condition is built for the connected database's dialect and is kept until the next
    // search.
    m_words = vendorNameCondition(m_keyword->text(), Session::current().db().dialect());
    // The read picks up m_words through extraCondition().
    refresh();
}

SqlFragment VendorConflictWindow::extraCondition() const
{
    return m_words;
}

bool VendorConflictWindow::fillRows()
{
    const bool read = VendorCheckList::fillRows();
    // One row per search, whether it read or not; a re-read that only
    // brings the rows of a header sort is no search.
    if (!m_rereadForSort)
        core::WriteLog(programId(), QString(), QStringLiteral("浏览"), QString(), this);
    // Cleared after every read, so only the read right after a header sort goes unlogged.
    m_rereadForSort = false;
    return read;
}

void VendorConflictWindow::sortedByUser(int, Qt::SortOrder)
{
    // The frame reads again in the new order only while rows are still unread.
    m_rereadForSort = !feed()->isComplete();
}

void registerVendorCheckWindows(core::WindowRegistry& registry)
{
    // Each factory builds a new window on the given parent.
    registry.setWindow(QStringLiteral("frm0408"), [](QWidget* p) { return new VendorAuditWindow(p); });
    registry.setWindow(QStringLiteral("frm0409"), [](QWidget* p) { return new VendorConflictWindow(p); });
}

} // namespace k7::analysis
