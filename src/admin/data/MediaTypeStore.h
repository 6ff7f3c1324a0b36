#pragma once
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <vector>

namespace k7::admin {

// One entry of a level of the media classification: level 1 media types,
// level 2 media classes, level 3 page categories.
struct MediaTypeEntry {
    QString key;   // empty for an entry not saved yet
    QString name;
    bool changed = false;
};

// The table of `level` (1..3): its key and name (a level below also keeps
// its parent's key, which the store writes). Names are stored as typed.
const RecordTable<MediaTypeEntry>& mediaTypeTable(int level);

class MediaTypeStore : public Store {
public:
    using Store::Store;

    // The entries of `level` (1..3) under `parent` (levels 2 and 3).
    Result<std::vector<MediaTypeEntry>> load(int level, const QString& parent) const;
    // Writes the changed entries of one level in one transaction, in order:
    // names of stored ones, held to `parent` (one gone, or another parent's
    // now, refuses the save as changed), new ones under `parent` with their
    // drawn keys (a new entry left without a name is not inserted). The rows
    // written come back; a name beyond its column refuses the save before
    // anything is written, naming the level's field.
    Result<int> save(int level, const QString& parent, const std::vector<MediaTypeEntry>& entries) const;
    // Deletes one stored entry of `parent` (levels 2 and 3) in a
    // transaction; refused while a level below refers to it
    // ("该媒体类型在媒体分类资料中引用,不能删除!",
    // "该媒体分类在版面类别资料中引用,不能删除!"), and told as gone when it is
    // gone or another parent's now.
    Status remove(int level, const QString& parent, const QString& key) const;
};

} // namespace k7::admin
