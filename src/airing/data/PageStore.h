#pragma once
// Page make-up without widgets: the newspaper and magazine media, their
// pages, the ads of a page and date, and the save of the placed blocks.
#include "platform/store/Store.h"

#include <QString>
#include <vector>

namespace k7::airing {

// A page grid larger than this is not drawn (modules per side).
inline constexpr int kMaxPageModules = 200;

struct PageChoice {
    QString id;
    QString name;
};

// One spot of an order line on the page and date: one ad.
struct PageAd {
    qint64 item = 0;
    int id = 0;
    QString orderId, productName, lengthName, materialName, position, pib;
    int c1 = 0, c2 = 0, c3 = 0, c4 = 0;  // the stored block, 0 when none
};

struct PageLayout {
    bool sized = false;  // the page's size row was found
    int rows = 0, cols = 0;
    std::vector<PageAd> ads;
};

// A changed placement; all 0 when the ad was taken off. With the order the
// window read the ad under.
struct PagePlacement {
    QString orderId;
    qint64 item = 0;
    int id = 0;
    int c1 = 0, c2 = 0, c3 = 0, c4 = 0;
};

// The four lines an ad's block shows (and the print writes), joined by `sep`.
QString pageAdText(const QString& product, const QString& material, const QString& length, const QString& pib,
                   QChar sep);
// All four coordinates inside a page of rows × cols modules.
bool placedOnPage(int c1, int c2, int c3, int c4, int rows, int cols);

class PageStore : public Store {
public:
    using Store::Store;
    // Newspapers and magazines with pages, within the user's scopes, by ID.
    Result<std::vector<PageChoice>> media() const;
    // The active pages of a medium.
    Result<std::vector<PageChoice>> pages(const QString& mediaId) const;
    // The page's module grid and its ads of the date (yyyymmdd): spots of
    // active orders that are not cancelled, own lines only. A page whose size
    // cannot be drawn is refused with a text naming the field.
    Result<PageLayout> load(const QString& daypartId, const QString& showDate) const;
    // Writes the changed blocks of the date's spots in one transaction;
    // needs the Change right. A spot its order no longer holds refuses the
    // save as changed ("数据已被更新,请重新查询!"), nothing written.
    Status save(const QString& showDate, const std::vector<PagePlacement>& changed) const;
};

} // namespace k7::airing
