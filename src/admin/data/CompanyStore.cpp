/*
 * Reads and writes companies in m_Company through companyTable, which gives each field its column,
 * its stored and typed lengths and its caption. load reads the row and, only when IconFileType is
 * set, the picture bytes. save checks the required fields and a new key, checks the type of any
 * new picture, then writes the row and the picture columns in one transaction. readLogo and
 * logoType refuse bytes that are not a recognised picture.
 */
#include "admin/data/CompanyStore.h"

#include "admin/data/KeyDraw.h"
#include "platform/workbook/Workbook.h"

#include <QFile>

namespace k7::admin {

const RecordTable<Company>& companyTable()
{
    // The key is stored as typed: other programs match it with its blanks.
    static const RecordTable<Company> t(QStringLiteral("m_Company"), {
        col(&Company::id, "Company_ID", RawText(20)).typedAtMost(15).key().named(u"公司代号"),
        col(&Company::group, "Company_Group", Text(100)).typedAtMost(50).named(u"所属集团"),
        col(&Company::name, "Company_Name", Text(100)).typedAtMost(50).named(u"中文名称"),
        col(&Company::englishName, "English_Name", Text(100)).typedAtMost(50).named(u"英文名称"),
        col(&Company::addRegister, "Add_Register", Text(200)).named(u"注册地址"),
        col(&Company::postcodeRegister, "Postcode_Register", Text(10)).typedAtMost(6).named(u"邮编"),
        col(&Company::addInvoice, "Add_Invoice", Text(200)).named(u"营业地址"),
        col(&Company::postcodeInvoice, "Postcode_Invoice", Text(10)).typedAtMost(6).named(u"邮编"),
        col(&Company::accountId, "Account_ID", Text(50)).named(u"公司帐号"),
        col(&Company::accountName, "Account_Name", Text(100)).typedAtMost(50).named(u"开户名称"),
        col(&Company::bankName, "Bank_Name", Text(100)).typedAtMost(30).named(u"开户银行"),
        col(&Company::taxNo, "Tax_No", Text(50)).typedAtMost(30).named(u"税务登记号"),
        col(&Company::licence, "Business_Licence", Text(50)).typedAtMost(30).named(u"营业执照"),
        col(&Company::corporation, "Corporation", Text(50)).typedAtMost(30).named(u"联系人"),
        col(&Company::tel, "Tel", Text(50)).typedAtMost(30).named(u"电话号码"),
        col(&Company::fax, "Fax", Text(50)).typedAtMost(30).named(u"传真号码"),
        col(&Company::mail, "Mail", Text(100)).typedAtMost(50).named(u"电子邮件"),
        col(&Company::description, "Description", Text(500)).typedAtMost(200).named(u"备注"),
        col(&Company::logoType, "IconFileType", Text()).readOnly(),
    });
    return t;
}

Result<Company> CompanyStore::load(const QString& id) const
{
    const SqlFragment q = companyTable().select({QStringLiteral("Company_ID = ?"), {id}});
    auto rs = readOne(q.text, q.params);
    if (!rs)
        return rs.error();
    Company c = companyTable().read(*rs, 0);
    if (c.logoType.isEmpty())
        return c;
    // The picture is read only when the row says it has one.
    auto logo = readOne(QStringLiteral("SELECT IconFile FROM m_Company WHERE Company_ID = ?"), {id});
    if (!logo)
        return logo.error();
    // A null picture leaves logo at its default.
    if (const QVariant bytes = logo->value(0, 0); !bytes.isNull())
        c.logo = bytes.toByteArray();
    return c;
}

// A blank id or name (after trimming) is refused, naming its column. An existing company needs
// nothing more; a new one is refused when its key is taken.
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
    // The picture type is found before the transaction opens, so a file that is not a picture
    // writes nothing.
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
    // For a change, the row must still be there; a failed read is returned as it is.
    if (!isNew)
        if (auto stored = readOne(QStringLiteral("SELECT 1 FROM m_Company WHERE Company_ID = ?"), {key}); !stored)
            return stored.error();
    // What the stored company holds unchanged was not typed now.
    const auto judged = isNew ? companyTable().judge(c) : companyTable().judge(c, db());
    if (!judged)
        return judged.error();
    std::vector<ColumnValue> logoValues;
    // Without a logo, both picture columns are left out of the write. An empty logo clears the
    // type to empty text and the bytes to an empty array. Otherwise the bytes are written together
    // with their type's extension.
    if (logo) {
        logoValues.push_back({QStringLiteral("IconFileType"), logo->isEmpty() ? QStringLiteral("") : logoTypeText});
        logoValues.push_back({QStringLiteral("IconFile"), logo->isEmpty() ? QVariant(QByteArray("")) : QVariant(*logo)});
    }
    const SqlFragment w = isNew ? judged->insert(user(), std::move(logoValues)) : judged->update(user(), std::move(logoValues));
    // The write and the commit share e, so either failure returns its database error.
    if (!db().exec(w.text, w.params, &e) || !tx.commit(&e))
        return StoreError::database(e);
    return key;
}

Result<QString> CompanyStore::logoType(const QByteArray& bytes)
{
    // The type is found from the bytes themselves, not from a file name, and the stored text is
    // that type's extension.
    const xl::PictureType t = xl::pictureTypeOf(bytes.toStdString());
    if (t == xl::PictureType::Unknown)
        return StoreError::refused(QStringLiteral("所选文件不是图片!"));
    return xl::pictureExtension(t);
}

Result<QByteArray> CompanyStore::readLogo(const QString& path)
{
    QFile f(path);
    // An unreadable file is refused with the file's own error text.
    if (!f.open(QIODevice::ReadOnly))
        return StoreError::refused(f.errorString());
    const QByteArray bytes = f.readAll();
    if (auto t = logoType(bytes); !t)
        return t.error();
    return bytes;
}

} // namespace k7::admin
