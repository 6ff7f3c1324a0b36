#pragma once
#include "dialogs/PickerDialog.h"
#include "schedule/data/OrderSchedule.h"

#include <QHash>
#include <optional>

class QCheckBox;
class QComboBox;
class QTabWidget;

namespace k7 {
class Database;
}
namespace k7::grid {
class Grid;
}

namespace k7::schedule {

// How the order's line grid shows a column: shared columns of the pickers
// take its caption and hidden state.
struct ColumnLook {
    QString caption;
    bool hidden = false;
};

// What the pickers read of the order window.
struct PickerContext {
    PickerFilter filter;                       // market, media type, first day, current line
    std::vector<orders::OrderVersion> versions;  // the order's versions in order
    QHash<QString, ColumnLook> lineColumns;    // keys in capitals
    bool showClientPrices = true;
    bool showVendorPrices = true;
};

// The filter of an order document and the line the user stands on
// (currentRow == lines.size() for the blank row).
PickerContext pickerContextOf(const orders::OrderDocument& doc, int currentRow);

// "选择价格表": rate-card lines that fit the order and the current line.
class RatecardPicker : public dialogs::PickerDialog {
    Q_OBJECT
public:
    RatecardPicker(Database& db, const PickerContext& context, QWidget* parent = nullptr);
    // The ticked rows still shown and the chosen version.
    RatecardSelection selection() const;
    RatecardSelection answer() const { return selection(); }
    grid::Grid* grid() const { return m_grid; }
    QComboBox* versionBox() const { return m_version; }
    void setTicked(int row, bool ticked);

    static std::optional<RatecardSelection> pick(Database& db, const PickerContext& context, QWidget* parent);

private:
    void applyVersionFilter();
    PickerContext m_context;
    grid::Grid* m_grid;
    QComboBox* m_version;
    std::vector<OfferedLine> m_lines;
    std::vector<int> m_versionIndex;  // box entry -> the order's version, -1 for "无"
};

// "增加套播": a package, its price for a version's length and its lines or
// ticked rate-card lines of its medium and vendor.
class PackagePicker : public dialogs::PickerDialog {
    Q_OBJECT
public:
    PackagePicker(Database& db, const PickerContext& context, QWidget* parent = nullptr);
    PackageSelection selection() const;
    PackageSelection answer() const { return selection(); }
    grid::Grid* packageGrid() const { return m_packages; }
    grid::Grid* costGrid() const { return m_cost; }
    grid::Grid* lineGrid() const { return m_detail; }
    grid::Grid* ratecardGrid() const { return m_ratecard; }
    QCheckBox* ratecardBox() const { return m_useRatecard; }
    QComboBox* versionBox() const { return m_version; }
    QTabWidget* tabs() const { return m_tabs; }
    void setCurrentPackage(int row);
    // Tab 2: the rate-card lines of the current package, read once per package.
    void showRatecardLines();
    // "确定": true when the choice has lines to add (else its message).
    bool confirm();

    static std::optional<PackageSelection> pick(Database& db, const PickerContext& context, QWidget* parent);

private:
    void showPackage(int row);
    Held<int> currentLength() const;
    Database& m_db;
    PickerContext m_context;
    QTabWidget* m_tabs;
    grid::Grid* m_packages;
    grid::Grid* m_cost;
    grid::Grid* m_detail;
    grid::Grid* m_ratecard;
    QCheckBox* m_useRatecard;
    QComboBox* m_version;
    std::vector<PackageChoice> m_choices;
    std::vector<PackagePrice> m_prices;
    std::vector<OfferedLine> m_ratecardLines;
    QString m_ratecardPackage = QStringLiteral("0");
    int m_shown = -1;
};

} // namespace k7::schedule
