#include "media/Registration.h"

#include "core/WindowRegistry.h"
#include "lists/ListHooks.h"
#include "media/MaterialDialog.h"
#include "media/MediaDialog.h"

namespace k7::media {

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
    lists::RegisterRecordDialog(QStringLiteral("Media"), dialogOf<MediaDialog>());
    lists::RegisterRecordDialog(QStringLiteral("Material"), dialogOf<MaterialDialog>());
}

} // namespace k7::media
