#pragma once

class QWidget;

namespace k7::core {

// Today's date, week-day letters, name lengths, system options and workflow
// steps into the session; starts the message timer when checks are on.
void LoadSystemSettings(QWidget* parent = nullptr);

} // namespace k7::core
