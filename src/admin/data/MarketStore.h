#pragma once
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QStringList>

namespace k7::admin {

struct Market {
    QString id, name, englishName, type;
    QString parentId, parentName;  // parentName empty when the parent row is missing
    QString acn, sofres, remark;
    bool monitorAcn = false, monitorSofres = false, active = true;
    QString code;
    Held<int> level = 0;
};

// m_Market: Code and Level are drawn by the save, never typed.
const RecordTable<Market>& marketTable();

// The code of a market under a parent whose code is `prefix` (empty for
// the top level), after the highest code of its siblings: three digits per
// level ("001", "002003").
QString nextMarketCode(const QString& prefix, const QString& highestSibling);

// Data work of the market dialog. Codes, levels and leaf flags are kept
// here and never typed.
class MarketStore : public Store {
public:
    using Store::Store;

    Result<Market> load(const QString& id) const;
    // The market proposed as parent of a new one: id and name, or empty.
    Market proposedParent(const QString& id) const;
    // True when another market names this one as its parent.
    bool hasChildren(const QString& id) const;
    // "市场代号不能不空!", "中文名称不能为空!", "市场类型不能为空!", and for a
    // new one "市场代号已经存在!".
    Status check(const Market& m, bool isNew) const;
    // Checks and writes in one transaction: a new market, or one whose
    // parent differs from the stored one, draws its code and level there (a
    // market with children keeps its parent), and every leaf flag is
    // recomputed before the commit.
    Result<QString> save(const Market& m, bool isNew) const;
};

} // namespace k7::admin
