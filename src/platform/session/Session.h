#pragma once
#include "platform/database/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace k7 {

// The values every window shares from sign-in to sign-out.
class Session {
public:
    static Session& current();
    // Tests install their own; nullptr restores the program's.
    static void install(Session* session);

    // The one shared connection. The object lives as long as the session:
    // connect and reconnect reopen it, so a reference taken from it (a store's,
    // a transaction's) never dangles.
    Database& db();
    // True while the shared connection is open.
    bool hasDb() const { return m_db && m_db->isOpen(); }
    // Closes the shared connection and returns it, ready to be opened again.
    Database& newDb();
    // Closes the shared connection.
    void dropDb();

    // Signed-in user.
    QString strUserID, strUserName, strGroupID, strGroupName;
    int intLoginState = 0;

    // Paths.
    QString strAppPath, strTempPath, strIniFile;

    QString strToday;  // yyyymmdd
    QString strWeekDays = QStringLiteral("一二三四五六日");
    QString strRights = QStringLiteral("1111");

    // Row scopes: true when the user sees every row of that kind.
    bool blnAllClients = false, blnAllMarkets = false, blnAllVendors = false;
    bool blnAllMedia = false, blnAllMediaTypes = false, blnAllDayparts = false;
    // Price switches.
    bool blnCostShowClient = false, blnCostShowVendor = false;
    bool blnCostChangeClient = false, blnCostChangeVendor = false;

    // Settings file and system options.
    int intClientNameLength = 8, intVendorNameLength = 0;
    int intDisplayMode = 1, intKeyUseUpper = 1, intCheckMessage = 1, intCheckMinute = 10;
    QString strDayStart;
    // Custom items 1 to 4 of clients and vendors, then the contacts' items 1 and 2.
    QStringList strCustomCaption = {QString(), QString(), QString(), QString(), QString(), QString()};

    // Workflow steps.
    QStringList strFlowTitle;
    QVector<int> intFlowFlag;
    QVector<qint64> lngFlowColor;
    int intFlowLock = 0, intFlowPayment = 0, intFlowDaypart = 0, intFlowBooking = 0;

    long lngMessageCount = 0;

private:
    std::unique_ptr<Database> m_db;
};

} // namespace k7
