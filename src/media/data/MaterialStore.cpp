/*
 * Reads and saves materials in m_Material together with their attached files in m_Material_Attach.
 * materialTable() maps Material fields to columns; load() reads through it and adds the product
 * name from a join. save() checks the material and its new files before opening a transaction,
 * judges the row, inserts it under a newly allocated key or updates the existing one, then applies
 * each file entry in order and commits. Every failure returns before the commit, and Saved.fileIds
 * runs parallel to the given file list.
 */
#include "media/data/MaterialStore.h"

#include "admin/data/KeyDraw.h"
#include "core/RowScopes.h"
#include "platform/database/KeyAllocator.h"

#include <QFile>
#include <QFileInfo>

namespace k7::media {

const RecordTable<Material>& materialTable()
{
    // The length description and the media type are kept as typed.
    static const RecordTable<Material> t(QStringLiteral("m_Material"), {
        col(&Material::id, "Material_ID", Integer()).key(),
        col(&Material::name, "Material_Name", Text(50)).named(u"材料名称"),
        col(&Material::productId, "Product_ID", Integer()).named(u"产品名称"),
        col(&Material::remark, "Remark", Text(200)).named(u"备注"),
        col(&Material::length, "Length", Integer()).named(u"规格"),
        col(&Material::lengthName, "Length_Name", Text(50)).named(u"规格名称"),
        col(&Material::typeCode, "Type_Code", Text(50)).named(u"审批文号"),
        col(&Material::lengthRemark, "Length_Remark", RawText(50)).named(u"规格描述"),
        col(&Material::mediaType, "Media_Type", RawText(20)).named(u"媒体类型"),
    });
    return t;
}

Result<Material> MaterialStore::load(qint64 id) const
{
    // The inner join gives no row for a material whose product row is missing; Product_Name is
    // then read by its column name.
    auto rs = readOne(QStringLiteral("SELECT M.*, P.Product_Name AS Product_Name FROM m_Material M "
                                        "INNER JOIN m_Product P ON P.Product_ID = M.Product_ID WHERE M.Material_ID = ?"),
                      {id});
    if (!rs)
        return rs.error();
    Material m = materialTable().read(*rs, 0);
    m.productName = rs->text(0, QStringLiteral("Product_Name"));
    return m;
}

Result<QStringList> MaterialStore::mediaTypes() const
{
    const SqlFragment q = core::LookupListSQL(user(), QStringLiteral("MediaType"));
    return readColumn(q.text, q.params);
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
    // Rules are checked in order, and the first failure is returned with the column it concerns.
    if (m.name.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("材料名称不能为空!"), QStringLiteral("Material_Name"));
    // A product key that cannot be read names no product: one must be chosen.
    if (m.productId.isUnread() || *m.productId == 0 || m.productName.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("产品不能为空!"), QStringLiteral("Product_ID"));
    if (m.lengthName.isEmpty())
        return StoreError::refused(QStringLiteral("规格名称不能为空!"), QStringLiteral("Length_Name"));
    return ok();
}

std::optional<FileProblem> MaterialStore::checkFiles(const std::vector<MaterialFile>& files)
{
    // Only new entries that are not removed need a local file; the returned index points at the
    // first bad one.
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
    // Both checks above run before the transaction, so a refused material never opens one.
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);

    // The key chooses the path below: 0 inserts under a newly allocated key, any other value
    // updates that row.
    const auto key = heldKey(m.id);
    if (!key)
        return key.error();
    Saved saved;
    saved.id = *key;
    Material row = m;
    // A stored material keeps what it holds unchanged; a new one (key 0) is
    // checked whole, whatever a row keyed 0 may hold.
    const auto judged = *key == 0 ? materialTable().judge(row) : materialTable().judge(row, db());
    if (!judged)
        return judged.error();
    KeyAllocator keys(db());
    if (*key == 0) {
        const auto next = keys.nextKey(QStringLiteral("m_Material"), QStringLiteral("Material_ID"), &e);
        if (!next)
            return StoreError::database(e);
        saved.id = *next;
        row.id = *next;
        const SqlFragment w = judged->insert(user());
        if (!db().exec(w.text, w.params, &e))
            return StoreError::database(e);
    } else {
        // An update first confirms the row still exists, so a material deleted meanwhile comes
        // back as missing instead of updating nothing.
        Recordset rs;
        if (!db().select(QStringLiteral("SELECT 1 FROM m_Material WHERE Material_ID = ?"), {*key}, rs, &e))
            return StoreError::database(e);
        if (rs.empty())
            return StoreError::missing();
        const SqlFragment w = judged->update(user());
        if (!db().exec(w.text, w.params, &e))
            return StoreError::database(e);
    }

    // fileIds gets one entry per given file, in order: the kept id, the new id, or 0 for a removed
    // one; stored 7, removed, new gives [7, 0, new id].
    for (const MaterialFile& f : files) {
        if (f.removed) {
            // Held to this material: a file another user deleted meanwhile
            // (its number perhaps another material's now) is told as gone.
            if (f.isStored())
                if (Status s = deleteHeld({QStringLiteral("DELETE FROM m_Material_Attach WHERE ID = ? AND Material_ID = ?"),
                                           {f.id, saved.id}});
                    !s)
                    return s.error();
            saved.fileIds.push_back(0);
            continue;
        }
        if (f.isStored()) {
            saved.fileIds.push_back(f.id);
            continue;
        }
        // The name length is checked before the file is read, so an overlong name costs no read.
        if (f.name.size() > kMaxFileName)
            return StoreError::refused(QStringLiteral("文件名太长，请重新命名文件后再保存!"), QStringLiteral("vsgFile"));
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly))
            return StoreError::refused(QStringLiteral("文件") + f.path + QStringLiteral("不能读取!"),
                                       QStringLiteral("vsgFile"));
        const QByteArray bytes = file.readAll();
        // A read failure shows only through error() after readAll, so it is checked here.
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

    // Only here do the material and all its file changes take effect together; every earlier
    // return leaves the transaction uncommitted.
    if (!tx.commit(&e))
        return StoreError::database(e);
    return saved;
}

} // namespace k7::media
