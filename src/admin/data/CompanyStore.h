#pragma once
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace k7::admin {

// One row of m_Company as the company dialog edits it.
struct Company {
    QString id, group, name, englishName;
    QString addRegister, postcodeRegister, addInvoice, postcodeInvoice;
    QString accountId, accountName, bankName, taxNo, licence;
    QString corporation, tel, fax, mail, description;
    QString logoType;   // as stored: ".png", ".jpg" …; empty without a logo
    QByteArray logo;    // the picture's bytes; empty without a logo
};

// The text columns of m_Company; the logo travels beside them.
const RecordTable<Company>& companyTable();

// Data work of the company dialog.
class CompanyStore : public Store {
public:
    using Store::Store;

    // The company with that key; Missing when there is none.
    Result<Company> load(const QString& id) const;
    // The checks before a save, in order: "公司代号不能不空!",
    // "公司名称不能为空!", and for a new company "公司代号已经存在!".
    Status check(const Company& c, bool isNew) const;
    // Checks and writes the row in one transaction: the key as typed, the
    // texts trimmed; the logo columns only when `logo` is given (empty bytes: no logo). The
    // saved key comes back.
    Result<QString> save(const Company& c, bool isNew, const std::optional<QByteArray>& logo) const;

    // The stored type of a picture told by its content (".png", ".jpg" …);
    // refused when the bytes are not a picture.
    static Result<QString> logoType(const QByteArray& bytes);
    // Reads a picture file for the logo; refused when it cannot be read or
    // is not a picture.
    static Result<QByteArray> readLogo(const QString& path);
};

} // namespace k7::admin
