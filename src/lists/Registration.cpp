/*
 * Registers this folder's windows: every generic list becomes a TemplateList for its program id,
 * and the "News" record dialog runs a NewsEditor and returns its result.
 */
#include "lists/Registration.h"

#include "core/WindowRegistry.h"
#include "lists/ListHooks.h"
#include "lists/TemplateList.h"
#include "messages/NewsEditor.h"

namespace k7::lists {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setGenericList([](const QString& programId) { return new TemplateList(programId); });
    RegisterRecordDialog(QStringLiteral("News"), [](QWidget* parent, const RecordRequest& request) {
        messages::NewsEditor dialog(request, parent);
        return dialog.run();
    });
}

} // namespace k7::lists
