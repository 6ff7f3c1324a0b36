#pragma once

class QMainWindow;
class QMdiArea;

namespace k7 {
class CommandBar;
}

namespace k7::core {

// What the core reaches of the main window: its menu bar control and the
// area of its child windows. The shell fills it; tests fill their own.
struct MainFrame {
    QMainWindow* window = nullptr;
    CommandBar* bar = nullptr;
    QMdiArea* area = nullptr;
};

MainFrame& mainFrame();

} // namespace k7::core
