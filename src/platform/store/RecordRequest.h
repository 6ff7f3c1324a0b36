#pragma once
#include <QString>
#include <utility>

namespace k7 {

enum class OpenMode { New, Edit };

// What a caller asks of a record dialog.
struct RecordRequest {
    OpenMode mode = OpenMode::New;
    QString key;            // Edit: the record to open
    bool readOnly = false;  // counts only with Edit: a new record is never read-only
    QString hint;           // New: a proposal of the caller, e.g. the parent's key

    bool isNew() const { return mode == OpenMode::New; }
    bool isReadOnly() const { return mode == OpenMode::Edit && readOnly; }

    static RecordRequest newRecord(QString hint = {}) { return {OpenMode::New, {}, false, std::move(hint)}; }
    static RecordRequest edit(QString key, bool readOnly = false) { return {OpenMode::Edit, std::move(key), readOnly, {}}; }
};

// What the dialog did: `changed` once any save went through (with "连续新增"
// several may have), `savedKey` the key of the last one.
struct RecordResult {
    bool changed = false;
    QString savedKey;
};

} // namespace k7
