#pragma once
// The constants of the windows that share the analysis frame: one row per
// window, read by the frame instead of a copy of the frame per window.
#include <QString>
#include <vector>

namespace k7::analysis {

struct FrameSpec {
    QString form;          // the window's name, e.g. "frm0302"
    QString caption;
    QString command;       // menu command that opens it
    QString programId;     // rights (for the account view), log rows, log viewer
    // The toolbar mask at load; empty: the load runs the refresh.
    QString loadMask;
    // When true the window opens empty whatever the display mode (the
    // analyses); otherwise display mode 1 opens it empty.
    bool alwaysEmpty = false;
    // The mask after a refresh, 'X' standing for "the grid has data rows".
    QString refreshMask;
    // Description of the print's log row; printLogs false: no log row.
    QString printDescription;
    bool printLogs = true;
    QString keyColumn;     // key handed to the log viewer; empty for none
    // Default order of the windows that remember a header-click sort;
    // empty for the windows whose own query gives the order.
    QString orderField;
    bool rightsFromProgram = false;  // rights of the program, not of the menu command
    bool popupMenu = true;
    bool autoSizeItem = true;
    bool ellipsisCaptions = false;   // "新增..." and "打开..." in the popup
    bool consumesKeys = false;       // Ctrl+F, Ctrl+P, Ctrl+L and F5 never reach the grid
};

// Every window of the frame, in the order of its table.
const std::vector<FrameSpec>& FrameTable();
// The row of `form`; nullptr for a window that is not in the table.
const FrameSpec* FindFrame(const QString& form);
// The toolbar mask of `spec` after a refresh that found rows or none.
QString RefreshMask(const FrameSpec& spec, bool hasRows);

} // namespace k7::analysis
