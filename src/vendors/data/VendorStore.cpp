/*
 * Describes the vendor tables to the shared party bases and adds the vendor's media to the party
 * store. Each kind descriptor is a function-local static, built on its first call and returned by
 * reference, so callers may keep the reference for the life of the program. The contact, visit and
 * document kinds all embed vendorLink(), so their records key and log by the same vendor table and
 * columns. Of the media methods, checkMedia looks up every code, while writeMedia only trims each
 * code before rewriting the vendor's rows in m_Media_Vendor.
 */
#include "vendors/data/VendorStore.h"

#include "core/RowScopes.h"

#include <QSet>

namespace k7::vendors {

using clients::ContactKind;
using clients::DocumentKind;
using clients::PartyKind;
using clients::PartyLink;
using clients::VisitKind;

const PartyKind& vendorKind()
{
    // The values fill PartyKind's members in declaration order, so moving one changes which table,
    // column or message that member holds.
    static const PartyKind kind{
        QStringLiteral("sms_Vendor"),
        QStringLiteral("Vendor_ID"),
        QStringLiteral("Vendor"),
        QStringLiteral("sms_Vendor_Change"),
        QStringLiteral("Security_Vendor"),
        QStringLiteral("Flag_Vendor"),
        {QStringLiteral("Vendor_Level"), QStringLiteral("Vendor_Source"), QStringLiteral("Vendor_Type"),
         QStringLiteral("Vendor_P1"), QStringLiteral("Vendor_P2")},
        QStringLiteral("Vendor"),
        QStringLiteral("供应商信息"),
        QStringLiteral("供应商名称不能不空!"),
        QStringLiteral("供应商名称长度不能小于"),
        QStringLiteral("该供应商已经存在!"),
        QStringLiteral("供应商"),
    };
    return kind;
}

const PartyLink& vendorLink()
{
    // Every record of a vendor logs under the workspace's program.
    static const PartyLink link{QStringLiteral("sms_Vendor"), QStringLiteral("Vendor_ID"), QStringLiteral("Vendor_Name"),
                                QStringLiteral("] 供应商名称["), QStringLiteral("VRM"), QString()};
    return link;
}

const ContactKind& vendorContactKind()
{
    // Built on vendorLink(), so contacts key by sms_Vendor.Vendor_ID; the four trailing flags are
    // passed by position to ContactKind.
    static const ContactKind kind{vendorLink(), QStringLiteral("sms_Contact"), QStringLiteral("供应商联系人信息["),
                                  QStringLiteral("英文名:*"), true, true, true, true};
    return kind;
}

const VisitKind& vendorVisitKind()
{
    // Visits look up their contacts in sms_Contact, the same table the contact kind uses.
    static const VisitKind kind{vendorLink(), QStringLiteral("sms_Visit"), QStringLiteral("sms_Contact"), false, false};
    return kind;
}

const DocumentKind& vendorDocumentKind()
{
    static const DocumentKind kind{vendorLink(), QStringLiteral("sms_File")};
    return kind;
}

// vendorKind() returns a static, so the reference PartyStore receives stays valid as long as the
// store does.
VendorStore::VendorStore(Database& db, UserContext user) : PartyStore(db, std::move(user), vendorKind()) {}

Result<std::vector<VendorMedium>> VendorStore::media(qint64 vendor) const
{
    // The inner join returns only media that still exist in m_Media, and the ORDER BY gives the
    // code order; a vendor with no rows yields an empty vector, not an error.
    auto rs = read(QStringLiteral("SELECT M.Media_ID, M.Media_Name FROM m_Media M INNER JOIN m_Media_Vendor V "
                                  "ON V.Media_ID = M.Media_ID WHERE V.Vendor_ID = ? ORDER BY M.Media_ID"),
                   {vendor});
    if (!rs)
        return rs.error();
    std::vector<VendorMedium> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, 0), rs->text(i, 1)});
    return out;
}

Result<QString> VendorStore::mediumName(const QString& code) const
{
    // The code is trimmed for the lookup and again for the message, so " TV" and "TV" name the
    // same medium.
    auto rs = read(QStringLiteral("SELECT Media_Name FROM m_Media WHERE Media_ID = ?"), {code.trimmed()});
    if (!rs)
        return rs.error();
    // A read failure passes through unchanged; an empty result becomes a Refused error tagged with
    // the Media_ID field.
    if (rs->empty())
        return StoreError::refused(QStringLiteral("媒体代号[") + code.trimmed() + QStringLiteral("]不存在!"),
                                   QStringLiteral("Media_ID"));
    return rs->text(0, 0);
}

Status VendorStore::checkMedia(const QStringList& codes) const
{
    QSet<QString> seen;
    for (const QString& code : codes) {
        const QString c = code.trimmed();
        // Codes are compared after trimming. For {A, B, A}, A and B are looked up and the second A
        // is refused before any lookup of its own.
        if (seen.contains(c))
            return StoreError::refused(QStringLiteral("媒体输入重复!"), QStringLiteral("Media_ID"));
        seen.insert(c);
        // The first unknown code returns mediumName's error at once, and later codes are not
        // checked.
        if (auto name = mediumName(c); !name)
            return name.error();
    }
    return ok();
}

Status VendorStore::writeMedia(qint64 vendor, const QStringList& codes) const
{
    DbError e;
    // All of the vendor's rows are deleted first and each code is then inserted, so the stored set
    // becomes exactly the list; an empty list leaves the vendor with no media. A failure part-way
    // returns at once, after earlier statements have run.
    if (!db().exec(QStringLiteral("DELETE FROM m_Media_Vendor WHERE Vendor_ID = ?"), {vendor}, &e))
        return StoreError::database(e);
    for (const QString& code : codes) {
        if (!db().exec(QStringLiteral("INSERT INTO m_Media_Vendor (Media_ID, Vendor_ID) VALUES (?, ?)"),
                       {code.trimmed(), vendor}, &e))
            return StoreError::database(e);
    }
    return ok();
}

} // namespace k7::vendors
