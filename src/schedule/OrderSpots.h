#pragma once
#include <QObject>

namespace orders {
class OrderEditor;
}
namespace k7::core {
class WindowRegistry;
}

namespace k7::schedule {

class SpotGrid;
struct PickerContext;

// The schedule's share of an order window: the spot grid beside the line
// grid, the totals, the weekday guard and the two line pickers.
class OrderSpots : public QObject {
    Q_OBJECT
public:
    explicit OrderSpots(orders::OrderEditor& window);
    SpotGrid* grid() const { return m_grid; }
    // Rebuilds the sheet from the order (lines, period, deadlines, locks).
    void reload();
    void addRatecardLines();
    void addPackage();
    PickerContext pickerContext() const;

    // Found on an order window, or nullptr.
    static OrderSpots* of(const orders::OrderEditor& window);

private:
    void levelHeaders();
    void lineEdited(int row, const QString& key);
    orders::OrderEditor& m_window;
    SpotGrid* m_grid;
};

// Plugs the schedule into every order window and gives it the totals.
void plugIntoOrderWindows();
void registerWindows(core::WindowRegistry& registry);  // plugIntoOrderWindows()

} // namespace k7::schedule
