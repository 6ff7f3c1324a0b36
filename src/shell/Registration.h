#pragma once

namespace k7::shell {

class MainWindow;
class Messaging;

// The shell's own windows behind the command table (messages, home page,
// reminder settings) and the home page's way into the menu commands.
void registerWindows(MainWindow& main, Messaging& messaging);

} // namespace k7::shell
