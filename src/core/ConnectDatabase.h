#pragma once

class QWidget;

namespace k7::core {

// Opens the shared connection from the settings file, brings an older
// schema up to date, stamps and checks the client version. Reports its
// own failures; true when the client may work with this database.
bool ConnectDatabase(QWidget* parent = nullptr);

} // namespace k7::core
