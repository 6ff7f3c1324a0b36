#pragma once
// The vendor audit (frm0408) and the vendor name conflict query (frm0409):
// the active vendors of every owner, without row scope, in one list each.
#include "core/FilterFields.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QHash>
#include <QList>
#include <QString>

namespace k7::analysis {

// The select both windows read, without its condition.
SqlFragment vendorCheckSelect();
// The condition at opening: active vendors ("Where Is_Active=1 ").
SqlFragment vendorCheckCondition();
// ORDER BY column of each sortable column key.
QHash<QString, QString> vendorCheckOrderBy();
// The audit's tab 0 (audited) or 1 (awaiting audit), after the condition.
SqlFragment vendorAuditTabCondition(int tab);
// The conflict query's words, ORed LIKE conditions on the vendor's name.
SqlFragment vendorNameCondition(const QString& text, const Dialect& dialect);

enum class VendorCheckView { Audit, Conflict };

// Data work of both windows: the filter's fields and the audit flag.
class VendorCheckStore : public Store {
public:
    using Store::Store;

    // Change without Read: a user with both is read-only here.
    bool mayChange() const;
    // The filter dialog's fields (the level list read here).
    Result<core::FilterFieldTable> filterFields(VendorCheckView view) const;
    // Audited (true) or awaiting audit for the listed vendors in one
    // transaction, then one "编辑" log row per vendor that was there,
    // named as read in that transaction. Refused without mayChange().
    Status setChecked(const QList<qint64>& vendors, bool checked) const;
};

} // namespace k7::analysis
