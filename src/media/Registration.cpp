#include "media/Registration.h"

#include "core/WindowRegistry.h"
#include "media/ResourceMonthView.h"
#include "media/TimeSlotWindow.h"

namespace k7::media {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0201"), [](QWidget* p) { return new TimeSlotWindow(p); });
    registry.setWindow(QStringLiteral("frm0203"), [](QWidget* p) { return new ResourceMonthView(p); });
}

} // namespace k7::media
