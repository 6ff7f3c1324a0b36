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

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QVBoxLayout;

namespace k7::grid {
class Grid;
}
namespace k7::rates {
class PricedLineGrid;
}

namespace orders {

// How an order window is opened: a new order (empty key) or a stored one.
struct OrderOpen {
    QString orderId;
    int mode = 0;
    bool readOnly = false;
};

// frmOrder: one order with its header, versions, payment plan and lines.
// The spot grid of the schedule tab plugs in beside the line grid through
// scheduleHook(); until something plugs in, the tab shows the lines alone.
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
    // controls first. Parts that edit it call the mark functions.
    OrderDocument& document();
    const EditContext& editContext() const { return m_edit; }
    const FlowSteps& flow() const { return m_flow; }
    void markLinesChanged();
    void markSpotsChanged();
    // Shows the totals the document now holds (after a recalculation).
    void showTotals();
    // Writes the document's lines into the line grid again (after lines
    // were added or removed from outside).
    void reloadLines();
    k7::rates::PricedLineGrid* lineGrid() const { return m_lines; }
    // The pane right of the line grid: the spot grid goes here.
    void setSpotPane(QWidget* pane);
    QWidget* spotPane() const { return m_spotPane; }

    // Saves as Ctrl+S does; true when the order was written.
    bool save() { return saveDocument(); }
    // The order's own part flags (header, lines, spots, payments, versions)
    // travel with the document to the store.
    bool isChanged() const override { return m_doc.changes.modified; }

    // Called once per new window: the schedule folder plugs its spot grid
    // and line pickers in here.
    static std::function<void(OrderEditor&)>& scheduleHook();
    // Recomputes the order's totals (the schedule folder sets it).
    static std::function<void(OrderDocument&)>& totalsHook();
    // Pick lists; tests answer them without a dialog.
    using Picker = std::function<std::optional<k7::dialogs::PickAnswer>(
        const QString& caption, const k7::SqlFragment& query, bool multiple, QWidget* parent)>;
    static Picker& picker();

signals:
    void linesReloaded();
    void mediaTypeChanged();
    void periodChanged();
    void saved(const QString& orderId);
    // The line menu's rate-card and package commands, for the schedule folder.
    void addRatecardLinesRequested();
    void addPackageRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool writeDocument() override;
    void rereadBeforeSave() override { readHeader(); }
    // Without the Save command in its state nothing is written or asked.
    bool isWritable() const override;
    void documentCommand(k7::core::ToolbarKey key) override;

private:
    void buildHeader(QWidget* page);
    void buildVersionsAndPlan(QWidget* page, QGridLayout* grid);
    // A captioned box holding one grid of the right column.
    k7::grid::Grid* addGridBox(QWidget* page, const QString& caption, const QString& boxName, const QString& gridName,
                           QGroupBox*& box, QVBoxLayout*& layout);
    void buildLines(QWidget* page);
    void initOrderForm();
    void applyMediaType(int index);
    void useDateEditors();
    bool loadOrder(const QString& orderId);
    void fillHeader();
    void readHeader();
    void fillVersions();
    // A client or product change takes the versions away, from the lines too.
    void dropVersions();
    void fillPayments();
    void fillLines();
    void fillLineRow(int row, const OrderLine& line);
    void readLineRow(int row);
    void lockOrderForm();
    void setCaption();
    void setModified();
    void showIssue(const ValidationIssue& issue);
    std::optional<k7::dialogs::PickAnswer> pick(const QString& caption, const k7::SqlFragment& query, bool multiple);

    // Header handlers.
    void pickClient();
    void pickProduct();
    void pickMarket();
    void pickUser(int field);
    void pickVendor();
    void mediaTypeChosen(int index);
    void percentLeft(int field);
    void discountLeft();
    void periodLeft(int which);
    // Versions and payment plan.
    void pickVersions();
    void removeVersion();
    void newMaterial();
    void addPayment();
    void removePayment();
    // Lines.
    void lineEdited(int row, const QString& key);
    void lineLookup(int row, const QString& key);
    void copyRow();
    void pasteRow();
    void insertRow();
    void deleteRow();
    void freezeColumns();
    void refreshPasteAction();
    // A row command refused: says why and gives the lines back the focus.
    void refuseRow(const QString& text);
    void rebuildVersionList();

    k7::Database& m_db;
    OrderStore m_store;
    FlowSteps m_flow;
    EditContext m_edit;
    OrderDocument m_doc;
    OrderOpen m_open;
    bool m_loaded = true;
    int m_suppress = 0;
    std::vector<MediaTypeChoice> m_mediaTypes;
    std::vector<RequiredColumn> m_required;
    int m_mediaIndex = -1;
    int m_copiedRow = -1;
    QString m_remembered[24];
    QDate m_periodKept[2];

    QTabWidget* m_tabs = nullptr;
    std::vector<QLineEdit*> m_txt;  // txtField(0..23) but the remarks
    QPlainTextEdit* m_remark = nullptr;       // txtField(14)
    QPlainTextEdit* m_orderRemark = nullptr;  // txtField(15)
    QComboBox* m_mediaTypeBox = nullptr;        // cboField_0
    QComboBox* m_orderClassBox = nullptr;       // cboField_1
    QComboBox* m_salesTypeBox = nullptr;        // cboField_2
    QComboBox* m_systemMediaTypeBox = nullptr;  // cboField_3, hidden
    std::vector<QDateEdit*> m_dtp;
    std::vector<QCheckBox*> m_dtpSet;  // the tick of an optional date (2..7)
    QCheckBox* m_contractSentBox = nullptr;      // chkFlag_0
    QCheckBox* m_contractReceivedBox = nullptr;  // chkFlag_1
    QCheckBox* m_contractSignedBox = nullptr;    // chkFlag_2
    QCheckBox* m_taxAdBox = nullptr;             // chkTax_0
    QCheckBox* m_taxMediaBox = nullptr;          // chkTax_1
    std::vector<QPushButton*> m_cmdHelp;
    // Versions: cmdMaterial_0..2; payment plan: cmdPayment_0..1.
    QPushButton* m_pickVersionsButton = nullptr;
    QPushButton* m_removeVersionButton = nullptr;
    QPushButton* m_newMaterialButton = nullptr;
    QPushButton* m_addPaymentButton = nullptr;
    QPushButton* m_removePaymentButton = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    k7::grid::Grid* m_versions = nullptr;
    k7::grid::Grid* m_payments = nullptr;
    k7::rates::PricedLineGrid* m_lines = nullptr;
    QSplitter* m_split = nullptr;
    QWidget* m_spotPane = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_mnuRatecard = nullptr;
    QAction* m_mnuPackage = nullptr;
    QAction* m_mnuCopy = nullptr;
    QAction* m_mnuPaste = nullptr;
    QAction* m_mnuInsert = nullptr;
    QAction* m_mnuDelete = nullptr;
    QAction* m_mnuFix = nullptr;
};

} // namespace orders
