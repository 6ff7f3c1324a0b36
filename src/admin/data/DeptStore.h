#pragma once
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QStringList>

namespace k7::admin {

struct Dept {
    QString id, name, companyId, parentId, remark;
};

const RecordTable<Dept>& deptTable();

// What the two lists of the department dialog offer.
struct DeptChoices {
    QStringList companies;  // every company key
    QStringList parents;    // possible parents: all departments (new) or all but itself
    bool parentLocked = false;  // it has sub-departments: its parent stays
};

// Data work of the department dialog.
class DeptStore : public Store {
public:
    using Store::Store;

    // The lists for a new department (empty key) or for the one with `key`.
    Result<DeptChoices> choices(const QString& key) const;
    Result<Dept> load(const QString& id) const;
    // "部门代号不能不空!", "部门名称不能为空!", for a new one "部门代号已经存在!".
    Status check(const Dept& d, bool isNew) const;
    // Checks and writes in one transaction; everything trimmed. A department
    // with sub-departments keeps its stored parent whatever `d` says.
    Result<QString> save(const Dept& d, bool isNew) const;
};

} // namespace k7::admin
