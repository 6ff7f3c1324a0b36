#include "core/Menus.h"

#include "core/Connection.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/database/Dialect.h"
#include "platform/session/Session.h"

namespace k7::core {

const QStringList& RightsGovernedBands()
{
    static const QStringList bands = {
        QStringLiteral("menuMaster"), QStringLiteral("menuImplement"), QStringLiteral("menuAnalysis"),
        QStringLiteral("menuSystem"), QStringLiteral("menuSource"),    QStringLiteral("menuFinance"),
        QStringLiteral("menuCRM"),    QStringLiteral("menuSMS"),
    };
    return bands;
}

bool ApplyMenuRights(CommandBar& bar, QWidget* parent)
{
    const QString main = QStringLiteral("menuMain");
    for (const QString& b : RightsGovernedBands())
        if (Tool* entry = bar.tool(main, b))
            entry->setVisible(false);

    // The group's rows joined in, so the whole menu costs one read.
    const QString sql =
        QStringLiteral("SELECT P.Program_Name, P.Band_ID, P.Menu_ID, S.Group_ID AS Has_Rights, "
                       "S.Change AS R1, S.%1 AS R2, S.Print AS R3, S.%2 AS R4 "
                       "FROM sys_Program_List P LEFT JOIN Security_Group S "
                       "ON S.Program_ID = P.Program_ID AND S.Group_ID = ? "
                       "WHERE COALESCE(P.Menu_ID, '') <> '' ORDER BY P.Order_ID, P.Program_ID")
            .arg(Dialect::quote(QStringLiteral("Read")), Dialect::quote(QStringLiteral("Lock")));
    Recordset rs;
    if (!OpenRecordset(rs, sql, {Session::current().strGroupID}, 0, parent))
        return false;

    const int fName = rs.indexOf(QStringLiteral("Program_Name"));
    const int fBand = rs.indexOf(QStringLiteral("Band_ID"));
    const int fMenu = rs.indexOf(QStringLiteral("Menu_ID"));
    const int fHas = rs.indexOf(QStringLiteral("Has_Rights"));
    const int fR1 = rs.indexOf(QStringLiteral("R1"));
    for (int i = 0; i < rs.size(); ++i) {
        const QString band = rs.text(i, fBand);
        if (band.isEmpty())
            continue;
        QString rights = QStringLiteral("0000");
        if (!rs.value(i, fHas).isNull())
            for (int k = 0; k < 4; ++k)
                rights[k] = rs.value(i, fR1 + k).toInt() != 0 ? QLatin1Char('1') : QLatin1Char('0');
        Tool* command = bar.tool(band, rs.text(i, fMenu));
        if (!command)
            continue;
        if (rights == QLatin1String("0000")) {
            command->setVisible(false);
            continue;
        }
        command->setCaption(rs.text(i, fName));
        command->setVisible(true);
        command->setTag(rights);
        if (Tool* entry = bar.tool(main, band))
            entry->setVisible(true);
    }
    return true;
}

void ApplyStatusBarNames(CommandBar& bar)
{
    const Session& s = Session::current();
    if (Tool* t = bar.tool(QStringLiteral("StatusBar"), QStringLiteral("mnuUserName")))
        t->setCaption(QStringLiteral("当前用户:") + s.strUserName);
    if (Tool* t = bar.tool(QStringLiteral("StatusBar"), QStringLiteral("mnuGroupName")))
        t->setCaption(QStringLiteral("当前组:") + s.strGroupName);
}

} // namespace k7::core
