#pragma once
#include <QString>

namespace k7 {

class Session;

// Who is working and what they may see: taken from the session when a store
// is made, so that the store needs no global state.
struct UserContext {
    QString userId, userName, groupId, groupName;
    QString today;                // yyyymmdd
    QString rights = QStringLiteral("1111");  // of the program the window serves
    // Row scopes: true when the user sees every row of that kind.
    bool allClients = false, allMarkets = false, allVendors = false;
    bool allMedia = false, allMediaTypes = false, allDayparts = false;
    // Price switches.
    bool costShowClient = false, costShowVendor = false;
    bool costChangeClient = false, costChangeVendor = false;
    // Typed letters of code boxes turn to capitals.
    bool keyUseUpper = true;

    static UserContext fromSession(const Session& session);
};

} // namespace k7
