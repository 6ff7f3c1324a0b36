#pragma once
#include "core/DocumentWindow.h"
#include "dialogs/PickList.h"
#include "orders/data/OrderColumns.h"
#include "orders/data/OrderDocument.h"
#include "orders/data/OrderStore.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QTabWidget;

namespace k7::rates {
class PricedLineGrid;
}

namespace orders {

class OrderHeaderPart;
class OrderLinesPart;
class OrderPaymentsPart;
class OrderSpotPart;
class OrderVersionsPart;

// How an order window is opened: a new order (empty key) or a stored one.
struct OrderOpen {
    QString orderId;
    int mode = 0;
    bool readOnly = false;
};

// frmOrder: one order, its parts each in a class of its own (header, lines,
// versions, payment plan, spots). The window keeps the frame: the two pages,
// Save and Close, loading and saving through the store and what one part's
// edit means for the others. The spot grid of the schedule tab plugs in
// beside the line grid through scheduleHook(); until something plugs in, the
// tab shows the lines alone.
class OrderEditor : public k7::core::DocumentWindow {
    Q_OBJECT
public:
    explicit OrderEditor(const OrderOpen& open, QWidget* parent = nullptr);
    ~OrderEditor() override;

    // False when the order to open could not be read (the window then
    // closes instead of turning into a new order).
    bool loaded() const { return m_loaded; }
    bool readOnly() const { return isDocumentReadOnly(); }

    // The order as the window holds it; the header is read from the
    // controls first and the change flags from the window's parts. Who
    // edits it from outside reports through the mark functions.
    OrderDocument& document();
    const EditContext& editContext() const { return m_edit; }
    const FlowSteps& flow() const { return m_flow; }
    void markLinesChanged();
    void markSpotsChanged();
    // The parts changed since the load or the last save.
    OrderChanges changes() const;
    // Shows the totals the document now holds (after a recalculation).
    void showTotals();
    // Writes the document's lines into the line grid again (after lines
    // were added or removed from outside).
    void reloadLines();
    k7::rates::PricedLineGrid* lineGrid() const;
    // The pane right of the line grid: the spot grid goes here.
    void setSpotPane(QWidget* pane);
    QWidget* spotPane() const;

    // Saves as Ctrl+S does; true when the order was written.
    bool save() { return saveDocument(); }

    // Called once per new window: the schedule folder plugs its spot grid
    // and line pickers in here.
    static std::function<void(OrderEditor&)>& scheduleHook();
    // Recomputes the order's totals (the schedule folder sets it).
    static std::function<void(OrderDocument&)>& totalsHook();
    // Pick lists; tests answer them without a dialog.
    using Picker = std::function<std::optional<k7::dialogs::PickAnswer>(
        const QString& caption, const k7::SqlFragment& query, bool multiple, QWidget* parent)>;
    static Picker& picker();

    // For the parts: the document without reading the controls, the store,
    // the pick lists and what an edit in one part does to the others.
    OrderDocument& heldDocument() { return m_doc; }
    OrderStore& store() { return m_store; }
    std::optional<k7::dialogs::PickAnswer> pick(const QString& caption, const k7::SqlFragment& query, bool multiple);
    OrderHeaderPart& header() const { return *m_header; }
    OrderLinesPart& lines() const { return *m_lines; }
    // Recomputes the totals through totalsHook() and shows them; without the
    // hook they are shown again only when `showAlways`.
    void recomputeTotals(bool showAlways = true);
    // A client or product change takes the versions away, from the lines too.
    void dropVersions();
    // A market change takes the lines and their spots away.
    void dropLines();
    // A media type change takes both away.
    void dropVersionsAndLines();
    // The line columns, the spot mode and the required columns of the media
    // type at `index` of the list.
    void applyMediaType(int index);
    void showHeaderPage();

signals:
    void linesReloaded();
    void mediaTypeChanged();
    void periodChanged();
    void saved(const QString& orderId);
    // The line menu's rate-card and package commands, for the schedule folder.
    void addRatecardLinesRequested();
    void addPackageRequested();

protected:
    bool writeDocument() override;
    void rereadBeforeSave() override;
    // Without the Save command in its state nothing is written or asked.
    bool isWritable() const override;
    void documentCommand(k7::core::ToolbarKey key) override;

private:
    void buildGeneralPage(QWidget* page);
    void initOrderForm();
    bool loadOrder(const QString& orderId);
    void lockOrderForm();
    void setCaption();
    void showIssue(const ValidationIssue& issue);

    k7::Database& m_db;
    OrderStore m_store;
    FlowSteps m_flow;
    EditContext m_edit;
    OrderDocument m_doc;
    OrderOpen m_open;
    bool m_loaded = true;
    std::vector<MediaTypeChoice> m_mediaTypes;
    std::vector<RequiredColumn> m_required;

    QTabWidget* m_tabs = nullptr;  // tabMain: 常规 and 广告排期
    QPushButton* m_ok = nullptr;      // cmdOk
    QPushButton* m_cancel = nullptr;  // cmdCancel
    OrderHeaderPart* m_header = nullptr;
    OrderVersionsPart* m_versions = nullptr;
    OrderPaymentsPart* m_payments = nullptr;
    OrderLinesPart* m_lines = nullptr;
    OrderSpotPart* m_spots = nullptr;
};

} // namespace orders
