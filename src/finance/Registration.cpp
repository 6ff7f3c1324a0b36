#include "finance/Registration.h"

#include "core/WindowRegistry.h"
#include "finance/DocumentRegistration.h"
#include "finance/PayablesWindow.h"
#include "finance/ReceiptList.h"
#include "finance/ReceivablesWindow.h"
#include "finance/VoucherList.h"

namespace k7::receivables {

void registerWindows(core::WindowRegistry& registry)
{
    // One line per part: each registers the commands of its windows.
    registerLinesWindows(registry);
    registerDocumentWindows(registry);
    registerReceiptWindows(registry);
    registerPayablesWindows(registry);
    registerVoucherWindows(registry);
}

} // namespace k7::receivables
