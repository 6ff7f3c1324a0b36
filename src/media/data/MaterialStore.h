#pragma once
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace k7::media {

// One row of the file list: a stored file (`id` not 0, `path` empty) or a
// file still to be stored from `path`. `removed` marks a stored file that
// the next save deletes.
struct MaterialFile {
    qint64 id = 0;
    QString name;
    QString path;
    bool removed = false;
    bool isStored() const { return id != 0; }
};

struct Material {
    Held<qint64> id = 0;  // 0 for a new material
    QString name;
    Held<qint64> productId = 0;
    QString productName;
    QString mediaType;
    QString length;  // digits as typed; empty stores 0
    QString lengthName, lengthRemark, typeCode, remark;
};

// m_Material; the product's name is read beside it.
const RecordTable<Material>& materialTable();

// A file row the save cannot take: the row to show and the text.
struct FileProblem {
    int row = -1;
    QString text;
};

// Data work of the materials dialog: m_Material and its stored files.
class MaterialStore : public Store {
public:
    using Store::Store;

    // Longest file name that can be stored.
    static constexpr int kMaxFileName = 45;

    // The material with its product's name (one whose product is gone is
    // missing) and its stored files in key order.
    Result<Material> load(qint64 id) const;
    // The media types the user may choose, in list order.
    Result<QStringList> mediaTypes() const;
    Result<std::vector<MaterialFile>> files(qint64 materialId) const;
    // The stored content of a file; missing when someone deleted it.
    Result<QByteArray> content(qint64 fileId) const;

    // "材料名称不能为空!", "产品不能为空!", "规格名称不能为空!" (the length
    // name as typed: blanks pass), naming the field.
    static Status check(const Material& m);
    // The first file to store whose path is empty or names no file.
    static std::optional<FileProblem> checkFiles(const std::vector<MaterialFile>& files);

    struct Saved {
        qint64 id = 0;
        std::vector<qint64> fileIds;  // per file row: its stored key, 0 for a removed one
    };
    // Checks, then writes the material, deletes the removed files and stores
    // the new ones in one transaction; a file name that is too long or a
    // file that cannot be read fails the whole save, and so does a removed
    // file the material no longer holds (missing).
    Result<Saved> save(const Material& m, const std::vector<MaterialFile>& files) const;
};

} // namespace k7::media
