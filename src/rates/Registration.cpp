#include "rates/Registration.h"

#include "core/WindowRegistry.h"
#include "lists/ListHooks.h"
#include "rates/PackageDialog.h"
#include "rates/QuotationPrint.h"
#include "rates/RatecardDialog.h"

namespace k7::rates {

namespace {
template <class Dialog>
lists::RecordDialog dialogOf()
{
    return [](QWidget* parent, const RecordRequest& request) {
        Dialog d(request, parent);
        return d.run();
    };
}
} // namespace

void registerWindows(core::WindowRegistry&)
{
    lists::RegisterRecordDialog(QStringLiteral("Ratecard"), dialogOf<RatecardDialog>());
    lists::RegisterRecordDialog(QStringLiteral("Package"), dialogOf<PackageDialog>());
    lists::listHooks().ratecardPrint = [](QWidget* parent, const QString& ratecardId) {
        QuotationPrint print(ratecardId, parent);
        print.exec();
    };
}

} // namespace k7::rates
