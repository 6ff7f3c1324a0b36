/*
 * Reads, checks and writes m_Company rows, with the logo kept as bytes in IconFile and its type
 * text in IconFileType. One column table maps each database column to a Company member and a
 * width, and drives both the load loop and the save statement. A save reruns check, works out the
 * logo type, then inside one transaction confirms that an edited row still exists and runs a
 * single INSERT or UPDATE built from that table.
 */
#include "admin/CompanyStore.h"

#include "admin/KeyDraw.h"
#include "platform/workbook/Workbook.h"

#include <QFile>
#include <QStringList>

namespace k7::admin {

const std::vector<CompanyColumn>& companyColumns()
{
    // A function-local static, built once on the first call; the numbers and order match the
    // dialog's box list.
    static const std::vector<CompanyColumn> cols = {
        {0, "Company_ID", &Company::id, 15},
        {1, "Company_Group", &Company::group, 50},
        {2, "Company_Name", &Company::name, 50},
        {3, "English_Name", &Company::englishName, 50},
        {4, "Add_Register", &Company::addRegister, 200},
        {6, "Postcode_Register", &Company::postcodeRegister, 6},
        {5, "Add_Invoice", &Company::addInvoice, 200},
        {17, "Postcode_Invoice", &Company::postcodeInvoice, 6},
        {7, "Account_ID", &Company::accountId, 50},
        {8, "Account_Name", &Company::accountName, 50},
        {9, "Bank_Name", &Company::bankName, 30},
        {16, "Tax_No", &Company::taxNo, 30},
        {10, "Business_Licence", &Company::licence, 30},
        {11, "Corporation", &Company::corporation, 30},
        {12, "Tel", &Company::tel, 30},
        {13, "Fax", &Company::fax, 30},
        {14, "Mail", &Company::mail, 50},
        {15, "Description", &Company::description, 200},
    };
    return cols;
}

Result<Company> CompanyStore::load(const QString& id) const
{
    auto rs = readOne(QStringLiteral("SELECT * FROM m_Company WHERE Company_ID = ?"), {id});
    if (!rs)
        return rs.error();
    Company c;
    for (const CompanyColumn& col : companyColumns())
        c.*col.member = rs->text(0, QString::fromLatin1(col.column));
    const QVariant logo = rs->value(0, QStringLiteral("IconFile"));
    c.logoType = rs->text(0, QStringLiteral("IconFileType"));
    // A logo is kept only when both the type text and the blob are present.
    if (!c.logoType.isEmpty() && !logo.isNull())
        c.logo = logo.toByteArray();
    return c;
}

Status CompanyStore::check(const Company& c, bool isNew) const
{
    if (c.id.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("公司代号不能不空!"), QStringLiteral("Company_ID"));
    if (c.name.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("公司名称不能为空!"), QStringLiteral("Company_Name"));
    if (!isNew)
        return ok();
    // The key is tested and stored as typed: other programs match it with its blanks.
    return refuseTakenKey(db(), QStringLiteral("m_Company"), QStringLiteral("Company_ID"), c.id,
                          QStringLiteral("公司代号已经存在!"));
}

Result<QString> CompanyStore::save(const Company& c, bool isNew, const std::optional<QByteArray>& logo) const
{
    if (Status s = check(c, isNew); !s)
        return s.error();
    QString logoTypeText;
    // The type is worked out before the transaction, so a file that is not a picture is refused
    // without touching the database.
    if (logo && !logo->isEmpty()) {
        auto t = logoType(*logo);
        if (!t)
            return t.error();
        logoTypeText = *t;
    }
    const QString& key = c.id;
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // For an edit, a failed read of the row is returned before anything is written.
    if (!isNew)
        if (auto stored = readOne(QStringLiteral("SELECT 1 FROM m_Company WHERE Company_ID = ?"), {key}); !stored)
            return stored.error();
    QStringList names;
    QVariantList values;
    for (const CompanyColumn& col : companyColumns()) {
        // The key is left out here and added back by position: first for the INSERT, last for the
        // UPDATE's WHERE.
        if (QLatin1String(col.column) == QLatin1String("Company_ID"))
            continue;
        names << QString::fromLatin1(col.column);
        // Every other column is stored trimmed; the key is not.
        values << trimmed(c.*col.member);
    }
    // With no logo value both logo columns stay out of the statement, so an edit keeps the stored
    // picture; empty bytes write an empty type and an empty blob, which clears it.
    if (logo) {
        names << QStringLiteral("IconFileType") << QStringLiteral("IconFile");
        values << (logo->isEmpty() ? QStringLiteral("") : logoTypeText)
               << (logo->isEmpty() ? QVariant(QByteArray("")) : QVariant(*logo));
    }
    QString sql;
    if (isNew) {
        names.prepend(QStringLiteral("Company_ID"));
        values.prepend(key);
        // Seventeen text columns plus the key give 18 names and 18 placeholders; with a logo the
        // count is 20.
        sql = QStringLiteral("INSERT INTO m_Company (%1) VALUES (%2)")
                  .arg(names.join(QLatin1Char(',')), QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    } else {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE m_Company SET %1 WHERE Company_ID = ?").arg(sets.join(QLatin1Char(',')));
        values << key;
    }
    if (!db().exec(sql, values, &e) || !tx.commit(&e))
        return StoreError::database(e);
    return key;
}

Result<QString> CompanyStore::logoType(const QByteArray& bytes)
{
    // Anything classed Unknown is refused; otherwise the type's extension becomes the stored type
    // text.
    const xl::PictureType t = xl::pictureTypeOf(bytes.toStdString());
    if (t == xl::PictureType::Unknown)
        return StoreError::refused(QStringLiteral("所选文件不是图片!"));
    return xl::pictureExtension(t);
}

// Reads the whole file and returns it only when its bytes are recognised as a picture; save works
// out the type again.
Result<QByteArray> CompanyStore::readLogo(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return StoreError::refused(f.errorString());
    const QByteArray bytes = f.readAll();
    if (auto t = logoType(bytes); !t)
        return t.error();
    return bytes;
}

} // namespace k7::admin
