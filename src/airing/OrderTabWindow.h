#pragma once
// The frame of the windows built on the order tab "广告订单": the tab bar
// with the order list on tab 0 and a detail grid on tab 1 ("排期明细"), the
// list's columns, colours, query, filter and toolbar mask, the detail that
// is rebuilt only when its tab is shown after the current order changed,
// and the print of the tab on view.
#include "airing/OrderTab.h"
#include "dialogs/OutlineListWindow.h"
#include "media/data/ColumnSettings.h"
#include "platform/grid/GridModel.h"
#include "platform/store/Store.h"

#include <functional>
#include <vector>

class QTabBar;

namespace k7::grid {
class Grid;
}

namespace k7::airing {

// A read-only column of a detail grid, `twips` wide, its header centred.
grid::Column orderTabDetailColumn(const QString& key, const QString& header, int twips,
                                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

class OrderTabWindow : public dialogs::OutlineListWindow {
    Q_OBJECT
public:
    QTabBar* tabs() const { return m_tabs; }
    grid::Grid* detailGrid() const { return m_detail; }

    // The select of the tab, the condition in force, listCondition(), the order.
    SqlFragment listQuery() const override;

protected:
    // `baseCondition` starts with "Where "; a confirmed filter replaces it
    // by itself followed by the entries, so it always stays in force.
    OrderTabWindow(const QString& programId, const QString& filterTitle, const SqlFragment& baseCondition,
                   OrderTabLook look, QWidget* parent = nullptr);

    // What the list adds after the condition in force (" And ..."), so that
    // no filter drops it.
    virtual SqlFragment listCondition() const { return {}; }
    // A tab came to the front (the detail, when stale, is loaded after this).
    virtual void tabShown(int index) { Q_UNUSED(index); }

    // How Print behaves: with `needsOrder` nothing is exported without a
    // current order; `logged` writes the log row "打印" with `logText` after
    // the export.
    void setPrintRule(bool needsOrder, bool logged, const QString& logText = {});
    // Lays the detail out by the column settings the reader gives for the
    // media type of the list's `row`; a failed read is shown and changes nothing.
    using SettingsRead = std::function<Result<std::vector<media::ColumnSetting>>(const QString& mediaType)>;
    void applyDetailSettings(int row, const SettingsRead& read);

    bool readList() override;
    bool detailShown() const override;
    QString stateMask(bool hasRows) const override;
    void runCommand(core::ToolbarKey key) override;

private:
    void showTab(int index);

    QTabBar* m_tabs;
    grid::Grid* m_detail;
    bool m_printNeedsOrder = false;
    bool m_printLogged = true;
    QString m_printLogText;
};

} // namespace k7::airing
