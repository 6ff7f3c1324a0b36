#pragma once
#include "finance/data/FinanceLines.h"

class QWidget;

namespace k7::receivables {

// The documents a list starts from its ticked lines.
enum class FollowUpKind { Adjustment, BadDebt, InvoiceApplication, PaymentApplication };

// The hand-over from the finance lines list to the document editors: the
// list passes the checked selection as a typed object and reloads when the
// editor saved. The documents' folder installs the real editors at start.
class FollowUpEditors {
public:
    virtual ~FollowUpEditors() = default;
    // Opens a new document of `kind` for `lines` modally over `parent`;
    // true when the user saved it.
    virtual bool openNew(FollowUpKind kind, const FinanceLineSelection& lines, QWidget* parent) = 0;
};

// The installed editors; null until a folder installs them (the buttons then
// do nothing beyond their checks). The caller keeps ownership.
FollowUpEditors* followUpEditors();
void setFollowUpEditors(FollowUpEditors* editors);

} // namespace k7::receivables
