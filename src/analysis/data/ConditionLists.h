#pragma once
// What the analysis condition dialogs offer and what they hand their
// window: the lists read without widgets, and the conditions as typed values.
#include "platform/store/Store.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace k7::analysis {

// The further lists a condition dialog may offer, each read from its own
// table; the first entry "所有" of each sets no condition.
enum class ConditionList { ClientLevel, ClientType, ClientTrade, ClientKind, ClientSource, Company, VendorPayment };

// The conditions a dialog holds. An empty text or an empty optional sets no
// condition.
struct AnalysisConditions {
    std::optional<QDate> from, to;  // inclusive days
    QString area;                   // client area name
    std::optional<int> province, city;
    QString ownerId, deptId, followerId;
    std::map<ConditionList, QString> lists;  // the chosen value of each list, when not "所有"
    std::optional<int> clientId, vendorId;   // the picked client or vendor
    bool operator==(const AnalysisConditions&) const = default;
};

// An entry of a further list: the value the condition compares, the text shown.
struct ListEntry {
    QString value, text;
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
    // The entries of a further list, in the database's order.
    Result<std::vector<ListEntry>> entries(ConditionList list) const;
};

} // namespace k7::analysis
