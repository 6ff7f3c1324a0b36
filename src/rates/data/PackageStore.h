#pragma once
#include "platform/database/SqlFragment.h"
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"
#include "rates/data/RatecardStore.h"

namespace k7::rates {

struct PackageHeader {
    QString id;
    QString name;
    QString mediaId, mediaName;
    Held<int> vendorId = 0;  // one stored that cannot be read names no vendor: never saved
    QString vendorName;
    QString startDate, endDate;  // yyyymmdd
    QString materialRemark, remark;
    bool active = true;
    Money discount, discountMedia;  // fractions, 0 = none
    MediaKind kind;
};

// The client and media price of one length.
struct PackagePrice {
    Held<int> lengthId = 0;
    Money price, priceMedia;
};

// s_Package_Price; the package's key is written beside each row.
const RecordTable<PackagePrice>& packagePriceTable();

struct Package {
    PackageHeader header;
    std::vector<PricedLine> lines;     // empty lines are neither checked nor stored
    std::vector<PackagePrice> prices;  // one per length of the medium, in its order
};

// The checks before a save, in their order; `required` empty means the
// media type has no line columns configured.
std::optional<LineIssue> validatePackage(const Package& pkg, const std::vector<RequiredColumn>& required,
                                         const std::function<QString(const QString&)>& caption);

// The media of a package line: of the package's media type, sold by its vendor.
SqlFragment packageMediaPickQuery(const UserContext& user, const QString& mediaType, int vendorId);

class PackageStore : public Store {
public:
    using Store::Store;
    // The package, its lines (by time, programme …) and prices; writes the
    // "浏览" log row.
    Result<Package> load(const QString& id) const;
    // Header, lines and prices in one transaction; a new package draws its
    // number inside it; one another user deleted is not written again.
    // Writes the "新增" / "编辑" log row after the commit.
    Result<QString> save(const Package& pkg, bool isNew) const;
};

} // namespace k7::rates
