/*
 * Fills the session with program-wide values: fixed defaults and today's date, then name lengths
 * from the ini file, then options and captions from sys_System and workflow steps from sys_Flow.
 * Each table is read on its own, so a failed read leaves that table's session fields as they were
 * while the other still loads. The first failure is returned, but only after the message timer has
 * been started if the options ask for it.
 */
#include "core/SystemSettings.h"

#include "core/Connection.h"
#include "core/Hooks.h"
#include "core/Settings.h"
#include "platform/session/Session.h"

#include <QDate>
#include <optional>

namespace k7::core {

Status LoadSystemSettings()
{
    Session& s = Session::current();
    // The four special step indices are reset here, so they are all 0 when sys_Flow is empty or
    // unreadable.
    s.intFlowLock = s.intFlowPayment = s.intFlowDaypart = s.intFlowBooking = 0;
    s.strWeekDays = QStringLiteral("一二三四五六日");
    s.strToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    s.strRights = QStringLiteral("1111");

    s.intClientNameLength = ReadLengthValue(ReadIni(QStringLiteral("Client"), QStringLiteral("NameLength"), s.strIniFile));
    s.intVendorNameLength = ReadLengthValue(ReadIni(QStringLiteral("Vendor"), QStringLiteral("NameLength"), s.strIniFile));
    // Only the client length gets a default. It is written back to the ini file so later runs read
    // it. A vendor length of 0 stays 0.
    if (s.intClientNameLength == 0) {
        s.intClientNameLength = 8;
        WriteIni(QStringLiteral("Client"), QStringLiteral("NameLength"), QStringLiteral("8"), s.strIniFile);
    }

    std::optional<StoreError> failed;
    const auto system = ReadShared(QStringLiteral("SELECT * FROM sys_System"));
    if (!system)
        failed = system.error();
    if (system) {
        const Recordset& rs = system.value();
        if (!rs.empty()) {
            // An option that cannot be read is taken as not set.
            const auto option = [&rs](const char* column) {
                const Held<int> v = rs.integer(0, QLatin1String(column));
                return v.isHeld() ? *v : 0;
            };
            s.intDisplayMode = option("DisplayMode");
            s.intKeyUseUpper = option("KeyUseUpper");
            s.intCheckMessage = option("Check_Message");
            s.intCheckMinute = option("Check_Minute");
            // P5 and P6 are the contacts' items, numbered 1 and 2 of their own.
            for (int n = 1; n <= 6; ++n) {
                const QString v = rs.text(0, QStringLiteral("P%1").arg(n));
                const int own = n <= 4 ? n : n - 4;
                // A stored caption gets ':' appended. An empty one gets the numbered default,
                // which already ends in a colon.
                s.strCustomCaption[n - 1] = v.isEmpty() ? QStringLiteral("自定义项目%1:").arg(own) : v + QLatin1Char(':');
            }
            s.strDayStart.clear();
            // A check minute of 0 turns message checks off, whatever Check_Message held.
            if (s.intCheckMinute == 0)
                s.intCheckMessage = 0;
        } else {
            // An empty sys_System gives built-in defaults, including six empty captions with no
            // colon and a day start of 0200.
            s.intDisplayMode = 1;
            s.intKeyUseUpper = 1;
            s.intCheckMessage = 1;
            s.intCheckMinute = 10;
            s.strCustomCaption = QStringList(6, QString());
            s.strDayStart = QStringLiteral("0200");
        }
    }

    const auto flow = ReadShared(QStringLiteral("SELECT * FROM sys_Flow ORDER BY Item"));
    // A sys_System failure takes precedence; a flow failure is kept only when none came before.
    if (!flow && !failed)
        failed = flow.error();
    if (flow && !flow->empty()) {
        const Recordset& rs = flow.value();
        s.strFlowTitle.clear();
        s.intFlowFlag.clear();
        s.lngFlowColor.clear();
        int* special[] = {&s.intFlowLock, &s.intFlowPayment, &s.intFlowDaypart, &s.intFlowBooking};
        const char* flags[] = {"Lock_Flag", "Payment_Flag", "Daypart_Flag", "Booking_Flag"};
        // Example: with Lock_Flag on steps 2 and 5, step 2 sets intFlowLock to 2 and step 5 finds
        // it non-zero and leaves it.
        for (int i = 0; i < rs.size(); ++i) {
            s.strFlowTitle << rs.text(i, QStringLiteral("Flow_Title"));
            const Held<int> flag = rs.integer(i, QStringLiteral("Flag"));
            s.intFlowFlag << (flag.isHeld() ? *flag : 0);  // unread: no mark, as not set
            s.lngFlowColor << rs.value(i, QStringLiteral("Color")).toLongLong();
            // A flag on the first step counts only when no later step has it.
            for (int k = 0; k < 4; ++k)
                if (rs.integer(i, QLatin1String(flags[k])) == Held<int>(1) && *special[k] == 0)
                    *special[k] = i;
        }
    }

    // The timer starts even when a table failed, as long as intCheckMessage ended at 1 and the
    // hook is set.
    if (s.intCheckMessage == 1 && hooks().startMessageTimer)
        hooks().startMessageTimer();
    if (failed)
        return *failed;
    return ok();
}

} // namespace k7::core
