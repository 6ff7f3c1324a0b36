/*
 * Copies the user, day, rights, row scopes and price switches out of a Session into a separate
 * UserContext. Paths, settings and workflow fields are not copied.
 */
#include "platform/session/UserContext.h"

#include "platform/session/Session.h"

namespace k7 {

UserContext UserContext::fromSession(const Session& s)
{
    UserContext c;
    c.userId = s.strUserID;
    c.userName = s.strUserName;
    c.groupId = s.strGroupID;
    c.groupName = s.strGroupName;
    c.today = s.strToday;
    c.rights = s.strRights;
    c.allClients = s.blnAllClients;
    c.allMarkets = s.blnAllMarkets;
    c.allVendors = s.blnAllVendors;
    c.allMedia = s.blnAllMedia;
    c.allMediaTypes = s.blnAllMediaTypes;
    c.allDayparts = s.blnAllDayparts;
    c.costShowClient = s.blnCostShowClient;
    c.costShowVendor = s.blnCostShowVendor;
    c.costChangeClient = s.blnCostChangeClient;
    c.costChangeVendor = s.blnCostChangeVendor;
    // Only the setting 1 turns capitals on. For example, 0 or 2 both give false.
    c.keyUseUpper = s.intKeyUseUpper == 1;
    return c;
}

} // namespace k7
