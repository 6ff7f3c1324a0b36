#include "media/data/MaterialStore.h"

#include "admin/KeyDraw.h"
#include "platform/database/KeyAllocator.h"

#include <QFile>
#include <QFileInfo>

namespace k7::media {

using admin::trimmed;

Result<Material> MaterialStore::load(qint64 id) const
{
    auto rs = readOne(QStringLiteral("SELECT M.*, P.Product_Name AS Product_Name FROM m_Material M "
                                        "INNER JOIN m_Product P ON P.Product_ID = M.Product_ID WHERE M.Material_ID = ?"),
                      {id});
    if (!rs)
        return rs.error();
    const Recordset& r = *rs;
    auto t = [&r](const char* column) { return r.text(0, QString::fromLatin1(column)); };
    Material m;
    m.id = r.value(0, QStringLiteral("Material_ID")).toLongLong();
    m.name = t("Material_Name");
    m.productId = r.value(0, QStringLiteral("Product_ID")).toLongLong();
    m.productName = t("Product_Name");
    m.mediaType = t("Media_Type");
    m.length = t("Length");
    m.lengthName = t("Length_Name");
    m.lengthRemark = t("Length_Remark");
    m.typeCode = t("Type_Code");
    m.remark = t("Remark");
    return m;
}

Result<std::vector<MaterialFile>> MaterialStore::files(qint64 materialId) const
{
    auto rs = read(QStringLiteral("SELECT ID, File_Name FROM m_Material_Attach WHERE Material_ID = ? ORDER BY ID"),
                   {materialId});
    if (!rs)
        return rs.error();
    std::vector<MaterialFile> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->value(i, 0).toLongLong(), rs->text(i, 1), {}, false});
    return out;
}

Result<QByteArray> MaterialStore::content(qint64 fileId) const
{
    auto rs = readOne(QStringLiteral("SELECT Attach_File FROM m_Material_Attach WHERE ID = ?"), {fileId});
    if (!rs)
        return rs.error();
    return rs->value(0, 0).toByteArray();
}

Status MaterialStore::check(const Material& m)
{
    if (m.name.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("材料名称不能为空!"), QStringLiteral("Material_Name"));
    if (m.productId == 0 || m.productName.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("产品不能为空!"), QStringLiteral("Product_ID"));
    if (m.lengthName.isEmpty())
        return StoreError::refused(QStringLiteral("规格名称不能为空!"), QStringLiteral("Length_Name"));
    return ok();
}

std::optional<FileProblem> MaterialStore::checkFiles(const std::vector<MaterialFile>& files)
{
    for (size_t i = 0; i < files.size(); ++i) {
        const MaterialFile& f = files[i];
        if (f.isStored() || f.removed)
            continue;
        if (f.path.trimmed().isEmpty())
            return FileProblem{static_cast<int>(i), QStringLiteral("文件不能为空!")};
        if (!QFileInfo(f.path).isFile())
            return FileProblem{static_cast<int>(i), QStringLiteral("文件") + f.path + QStringLiteral("不存在!")};
    }
    return std::nullopt;
}

Result<MaterialStore::Saved> MaterialStore::save(const Material& m, const std::vector<MaterialFile>& files) const
{
    if (Status s = check(m); !s)
        return s.error();
    if (auto problem = checkFiles(files))
        return StoreError::refused(problem->text, QStringLiteral("vsgFile"));
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);

    Saved saved;
    saved.id = m.id;
    const QVariantList values = {trimmed(m.name),     m.productId,        trimmed(m.remark),
                                 m.length.trimmed().toLongLong(), trimmed(m.lengthName),
                                 trimmed(m.typeCode), m.lengthRemark.isNull() ? QStringLiteral("") : m.lengthRemark,
                                 m.mediaType.isNull() ? QStringLiteral("") : m.mediaType};
    KeyAllocator keys(db());
    if (m.id == 0) {
        const auto next = keys.nextKey(QStringLiteral("m_Material"), QStringLiteral("Material_ID"), &e);
        if (!next)
            return StoreError::database(e);
        saved.id = *next;
        if (!db().exec(QStringLiteral("INSERT INTO m_Material (Material_Name, Product_ID, Remark, Length, Length_Name, "
                                      "Type_Code, Length_Remark, Media_Type, Material_ID) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       values + QVariantList{saved.id}, &e))
            return StoreError::database(e);
    } else {
        Recordset rs;
        if (!db().select(QStringLiteral("SELECT 1 FROM m_Material WHERE Material_ID = ?"), {m.id}, rs, &e))
            return StoreError::database(e);
        if (rs.empty())
            return StoreError::missing();
        if (!db().exec(QStringLiteral("UPDATE m_Material SET Material_Name = ?, Product_ID = ?, Remark = ?, Length = ?, "
                                      "Length_Name = ?, Type_Code = ?, Length_Remark = ?, Media_Type = ? "
                                      "WHERE Material_ID = ?"),
                       values + QVariantList{m.id}, &e))
            return StoreError::database(e);
    }

    for (const MaterialFile& f : files) {
        if (f.removed) {
            if (f.isStored()
                && !db().exec(QStringLiteral("DELETE FROM m_Material_Attach WHERE ID = ? AND Material_ID = ?"),
                              {f.id, saved.id}, &e))
                return StoreError::database(e);
            saved.fileIds.push_back(0);
            continue;
        }
        if (f.isStored()) {
            saved.fileIds.push_back(f.id);
            continue;
        }
        if (f.name.size() > kMaxFileName)
            return StoreError::refused(QStringLiteral("文件名太长，请重新命名文件后再保存!"), QStringLiteral("vsgFile"));
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly))
            return StoreError::refused(QStringLiteral("文件") + f.path + QStringLiteral("不能读取!"),
                                       QStringLiteral("vsgFile"));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return StoreError::refused(QStringLiteral("文件") + f.path + QStringLiteral("不能读取!"),
                                       QStringLiteral("vsgFile"));
        const auto next = keys.nextKey(QStringLiteral("m_Material_Attach"), QStringLiteral("ID"), &e);
        if (!next)
            return StoreError::database(e);
        if (!db().exec(QStringLiteral("INSERT INTO m_Material_Attach (ID, Material_ID, File_Name, Attach_File) "
                                      "VALUES (?, ?, ?, ?)"),
                       {*next, saved.id, f.name, bytes}, &e))
            return StoreError::database(e);
        saved.fileIds.push_back(*next);
    }

    if (!tx.commit(&e))
        return StoreError::database(e);
    return saved;
}

} // namespace k7::media
