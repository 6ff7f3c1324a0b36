#pragma once

namespace k7::shell {
class MainWindow;
class Messaging;
}

namespace k7::app {

// Connects the folders to the main window: each folder's windows behind the
// command table, the home page's reminders of airing orders, the purchase
// orders following the order save and approval, the order list's vendor
// assignment. The program calls it once before the sign-in; tests that walk
// the program through its main window call the same.
void wireProgram(shell::MainWindow& mainWindow, shell::Messaging& messaging);

} // namespace k7::app
