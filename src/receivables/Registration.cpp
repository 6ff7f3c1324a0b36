#include "receivables/Registration.h"

#include "core/WindowRegistry.h"
#include "receivables/DocumentRegistration.h"
#include "receivables/PayablesWindow.h"
#include "receivables/ReceiptList.h"
#include "receivables/ReceivablesWindow.h"

namespace k7::receivables {

void registerWindows(core::WindowRegistry& registry)
{
    // One line per part: each registers the commands of its windows.
    registerLinesWindows(registry);
    registerDocumentWindows(registry);
    registerReceiptWindows(registry);
    registerPayablesWindows(registry);
}

} // namespace k7::receivables
