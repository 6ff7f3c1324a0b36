/*
 * Registers a mail list factory and a label list factory for both the client side and the vendor
 * side. Each factory captures a pointer to its static ContactSide.
 */
#include "outreach/Registration.h"

#include "core/WindowRegistry.h"
#include "outreach/ContactListWindow.h"

namespace k7::outreach {

void registerWindows(core::WindowRegistry& registry)
{
    for (const ContactSide* side : {&clientSide(), &vendorSide()}) {
        registry.setWindow(side->mailForm, [side](QWidget* p) { return new MailListWindow(*side, p); });
        registry.setWindow(side->labelForm, [side](QWidget* p) { return new LabelListWindow(*side, p); });
    }
}

} // namespace k7::outreach
