#include "core/StoreCalls.h"

#include "core/Hooks.h"

namespace k7::core {

void OfferReconnect(QWidget* parent, const StoreError& error)
{
    if (error.connectionLost && hooks().reconnect)
        hooks().reconnect(parent);
}

void ReportReadError(QWidget* parent, const StoreError& error)
{
    ui::critical(parent, QStringLiteral("错误"), error.text);
    OfferReconnect(parent, error);
}

void ReportWriteError(QWidget* parent, const QString& title, const StoreError& error)
{
    ui::critical(parent, title, error.text);
    OfferReconnect(parent, error);
}

} // namespace k7::core
