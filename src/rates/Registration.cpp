/*
 * Registers the rate card and package editors under their list names and installs the print hook,
 * which runs QuotationPrint modally for the rate card id it is given.
 */
#include "rates/Registration.h"

#include "core/WindowRegistry.h"
#include "lists/ListHooks.h"
#include "rates/PackageDialog.h"
#include "rates/QuotationPrint.h"
#include "rates/RatecardDialog.h"

namespace k7::rates {

void registerWindows(core::WindowRegistry&)
{
    lists::RegisterRecordDialog(QStringLiteral("Ratecard"), lists::dialogOf<RatecardDialog>());
    lists::RegisterRecordDialog(QStringLiteral("Package"), lists::dialogOf<PackageDialog>());
    lists::listHooks().ratecardPrint = [](QWidget* parent, const QString& ratecardId) {
        QuotationPrint print(ratecardId, parent);
        print.exec();
    };
}

} // namespace k7::rates
