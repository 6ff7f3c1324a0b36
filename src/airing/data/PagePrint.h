#pragma once
// The loaded page layout into a workbook made from Template/ad_pos: one cell
// per module, each placed ad a merged, framed range holding its text.
#include <QString>
#include <vector>

namespace k7::output {
class RunProgress;
}

namespace k7::airing {

struct PagePrintAd {
    int c1 = 0, c2 = 0, c3 = 0, c4 = 0;  // 0 when not placed
    QString productName, materialName, lengthName, pib;
};

// What the print takes from the page make-up window.
struct PagePrintJob {
    QString caption;            // the window's caption, the messages' title
    bool unsaved = false;       // placements not saved yet
    int rows = 0, cols = 0;     // module rows and columns of the loaded page
    std::vector<PagePrintAd> ads;  // in list order
    QString mediaText, pageText;   // what the medium and page boxes show now
};

struct PagePrintResult {
    enum class Status { Unsaved, NoAds, MissingTemplate, Cancelled, Failed, Done };
    Status status = Status::Done;
    QString message;  // shown for all but Done and Cancelled
    QString path;     // the workbook written and opened
};

inline const QString kPageTemplate = QStringLiteral("ad_pos");

// Checks, fills the sheet and hands the workbook to the desktop's
// spreadsheet program. Messages go through the message seam; a cancel in the
// progress window stops the run before the next ad and opens nothing.
PagePrintResult printPageLayout(const PagePrintJob& job, output::RunProgress* progress);

} // namespace k7::airing
