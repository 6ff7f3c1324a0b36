#pragma once
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/store/Store.h"

#include <QString>
#include <utility>

class QWidget;

namespace k7::core {

// A store of the signed-in user on the shared connection.
template <class S, class... Args>
S SessionStore(Args&&... args)
{
    Session& s = Session::current();
    return S(s.db(), UserContext::fromSession(s), std::forward<Args>(args)...);
}

// Offers the reconnect dialog when the connection was lost.
void OfferReconnect(QWidget* parent, const StoreError& error);

// Shows a failed read as the shared connection's reads always have: the
// database's text under "错误", then the reconnect dialog when the
// connection was lost.
void ReportReadError(QWidget* parent, const StoreError& error);

// Shows a failed write: its text under `title`, then the reconnect dialog
// when the connection was lost.
void ReportWriteError(QWidget* parent, const QString& title, const StoreError& error);

// Runs a store's read. A database failure is shown (ReportReadError) and,
// when the connection was lost, the read is tried once more after the
// reconnect. Other failures (missing, refused) come back unshown: they are
// the window's to tell.
template <class Read>
auto Reported(QWidget* parent, Read read) -> decltype(read())
{
    auto first = read();
    if (first.ok() || first.error().kind != StoreError::Kind::Database)
        return first;
    ui::critical(parent, QStringLiteral("错误"), first.error().text);
    if (!first.error().connectionLost)
        return first;
    OfferReconnect(parent, first.error());
    auto again = read();
    if (!again.ok() && again.error().kind == StoreError::Kind::Database)
        ui::critical(parent, QStringLiteral("错误"), again.error().text);
    return again;
}

} // namespace k7::core
