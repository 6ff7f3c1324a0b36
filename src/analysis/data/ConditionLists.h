#pragma once
// What the analysis condition dialogs offer and what they hand their
// window: the lists read without widgets, and the conditions as typed values.
#include "platform/store/Store.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace k7::analysis {

// The conditions a dialog holds. An empty text or an empty optional sets no
// condition.
struct AnalysisConditions {
    std::optional<QDate> from, to;  // inclusive days
    QString area;                   // client area name
    std::optional<int> province, city;
    QString ownerId, deptId, followerId;
    bool operator==(const AnalysisConditions&) const = default;
};

struct CodeName {
    int code = 0;
    QString name;
};

class ConditionListStore : public Store {
public:
    using Store::Store;
    // Every m_Province row, in the database's order.
    Result<std::vector<CodeName>> provinces() const;
    // The m_City rows of one province.
    Result<std::vector<CodeName>> cities(int province) const;
    // The first column of t_Client_Area.
    Result<QStringList> clientAreas() const;
};

} // namespace k7::analysis
