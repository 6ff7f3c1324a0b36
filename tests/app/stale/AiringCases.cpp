// Airing windows read an order's lines or spots (or a run-down) before
// another user took the line (or the run-down) away and saved another
// order (or run-down), which holds the freed number.
#include "app/stale/StaleRows.h"
#include "airing/data/AuditStore.h"
#include "airing/data/MonitorStore.h"
#include "airing/data/PageStore.h"
#include "airing/data/RundownStore.h"
#include "orders/data/OrderStore.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace k7::test::stale {

namespace {

using orders::OrderDocument;

// The lines of an order with their spots.
QStringList linesAndSpots(Database& db, const QString& orderId)
{
    return rowsOf(db, QStringLiteral("SELECT D.*, S.* FROM ad_Order_Detail D LEFT JOIN ad_Order_Spot S ON S.Item = D.Item "
                                     "WHERE D.Order_ID = ? ORDER BY D.Item, S.Show_Date, S.ID"),
                  {orderId});
}

struct OrderRead {
    QString orderId;  // the order A's window read
    qint64 lastLine = 0;
    std::shared_ptr<QString> other = std::make_shared<QString>();
};

// B saves order X, a copy of demo order `source` with at least two lines
// (an order of one line gets it once more); the window reads X. Then B
// takes X's last line away and saves another copy of `source`, whose last
// line, with its spots on the same days, holds the freed number.
OrderRead readAndRedraw(Users& u, Story& s, const QString& source)
{
    OrderRead o;
    OrderDocument x = newOrder(u.b, u.userB, source);
    o.orderId = x.header.orderId;
    orders::OrderStore store(u.b, u.userB);
    if (x.lines.size() == 1) {
        x.lines.push_back(x.lines.front());
        x.lines.back().item = 0;
        x.changes.modified = x.changes.lines = x.changes.spots = true;
        const Status saved = statusOf(store.save(x, orders::FlowSteps{}));
        EXPECT_TRUE(saved.ok()) << saved.error().text.toStdString();
        if (auto again = store.load(o.orderId); again.ok())
            x = *again;
    }
    EXPECT_GE(x.lines.size(), 2u);
    if (!x.lines.empty())
        o.lastLine = x.lines.back().item;
    s.removeAndRedraw = [&u, o, source] {
        orders::OrderStore store(u.b, u.userB);
        auto loaded = store.load(o.orderId);
        ASSERT_TRUE(loaded.ok()) << loaded.error().text.toStdString();
        OrderDocument doc = *loaded;
        ASSERT_EQ(doc.lines.back().item, o.lastLine);
        doc.lines.pop_back();
        doc.changes.modified = doc.changes.lines = doc.changes.spots = true;
        const Status saved = statusOf(store.save(doc, orders::FlowSteps{}));
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        const OrderDocument y = newOrder(u.b, u.userB, source);
        ASSERT_FALSE(y.lines.empty());
        *o.other = y.header.orderId;
        takeNumber(u.b, QStringLiteral("ad_Order_Detail"), QStringLiteral("Item"), y.lines.back().item, o.lastLine,
                   {{QStringLiteral("ad_Order_Spot"), QStringLiteral("Item")}});
    };
    s.otherRows = [&u, o] { return linesAndSpots(u.b, *o.other); };
    return o;
}

// B makes the run-down of `media` on `day`, its spots numbered in the order
// listed; its number.
qint64 newRundown(Users& u, const QString& media, const QString& day)
{
    const airing::RundownStore store(u.b, u.userB);
    auto spots = store.spots(media, day);
    EXPECT_TRUE(spots.ok());
    std::vector<airing::RundownPosition> positions;
    if (spots.ok())
        for (const airing::RundownSpot& spot : *spots)
            positions.push_back({spot.orderId, spot.item, spot.id, int(positions.size()) + 1});
    auto made = store.save(media, day, true, positions);
    EXPECT_TRUE(made.ok()) << (made.ok() ? std::string() : made.error().text.toStdString());
    return made.ok() ? made->listId : 0;
}

} // namespace

std::vector<Case> airingCases()
{
    return {
        {"audit_lines",
         [](Users& u) {
             // 资源审核管理: X waits for the slot audit; A ticks every line
             // and marks them audited.
             Story s;
             const OrderRead o = readAndRedraw(u, s, QStringLiteral("BK261211001"));
             auto lines = airing::AuditStore(u.a, u.userA).lines(o.orderId);
             EXPECT_TRUE(lines.ok());
             QList<qint64> items;
             if (lines.ok())
                 for (const airing::AuditLine& l : *lines)
                     items << l.item;
             EXPECT_TRUE(items.contains(o.lastLine));
             s.save = [&u, o, items] { return airing::AuditStore(u.a, u.userA).setFlags(o.orderId, items, 1); };
             return s;
         }},
        {"monitor_spots",
         [](Users& u) {
             // 广告监播管理: A marks every spot of X aired, with a remark.
             Story s;
             const OrderRead o = readAndRedraw(u, s, QStringLiteral("BK261201001"));
             auto spots = airing::MonitorStore(u.a, u.userA).spots(o.orderId);
             EXPECT_TRUE(spots.ok());
             std::vector<airing::MonitorMark> marks;
             if (spots.ok())
                 for (const airing::MonitorSpot& spot : *spots)
                     marks.push_back({spot.orderId, spot.item, spot.showDate, spot.id, true, QStringLiteral("准时"),
                                      QStringLiteral("停电")});
             EXPECT_TRUE(std::ranges::any_of(marks, [&](const auto& m) { return m.item == o.lastLine; }));
             s.save = [&u, marks] { return statusOf(airing::MonitorStore(u.a, u.userA).save(marks)); };
             return s;
         }},
        {"rundown_positions",
         [](Users& u) {
             // 广告播出编排: A numbers the stored run-down of BTV1 on
             // 2027-01-16, X's last line among its spots.
             Story s;
             const OrderRead o = readAndRedraw(u, s, QStringLiteral("BK261201001"));
             const QString media = QStringLiteral("BTV1"), day = QStringLiteral("20270116");
             auto spots = airing::RundownStore(u.a, u.userA).spots(media, day);
             EXPECT_TRUE(spots.ok());
             std::vector<airing::RundownPosition> positions;
             if (spots.ok())
                 for (const airing::RundownSpot& spot : *spots)
                     positions.push_back({spot.orderId, spot.item, spot.id, int(positions.size()) + 1});
             EXPECT_TRUE(std::ranges::any_of(positions, [&](const auto& p) { return p.item == o.lastLine; }));
             s.save = [&u, media, day, positions] {
                 return statusOf(airing::RundownStore(u.a, u.userA).save(media, day, false, positions));
             };
             return s;
         }},
        {"page_blocks",
         [](Users& u) {
             // 广告划版管理: A places X's second half page of 2027-02-06 on
             // the lower half of 南方日报's B叠生活版.
             Story s;
             const OrderRead o = readAndRedraw(u, s, QStringLiteral("BK261208001"));
             const QString day = QStringLiteral("20270206");
             auto layout = airing::PageStore(u.a, u.userA).load(QStringLiteral("7"), day);
             EXPECT_TRUE(layout.ok());
             std::vector<airing::PagePlacement> placed;
             if (layout.ok())
                 for (const airing::PageAd& ad : layout->ads)
                     if (ad.item == o.lastLine)
                         placed.push_back({ad.orderId, ad.item, ad.id, 5, 1, 8, 6});
             EXPECT_EQ(placed.size(), 1u);
             s.save = [&u, day, placed] { return airing::PageStore(u.a, u.userA).save(day, placed); };
             return s;
         }},
        {"rundown_delete",
         [](Users& u) {
             // The run-down list shows the run-down of SHFM on 2027-02-02 B
             // has made; B deletes it and makes one for BTV1 on 2027-01-17,
             // which holds its number.
             Story s;
             const QString media = QStringLiteral("SHFM"), day = QStringLiteral("20270202");
             const qint64 made = newRundown(u, media, day);
             auto read = airing::RundownStore(u.a, u.userA).listId(media, day);
             EXPECT_TRUE(read.ok() && read->has_value());
             const qint64 listId = read.ok() && read->has_value() ? **read : 0;
             EXPECT_EQ(listId, made);
             s.removeAndRedraw = [&u, listId, media, day] {
                 auto removed = airing::RundownStore(u.b, u.userB).remove(listId, media, day);
                 ASSERT_TRUE(removed.ok()) << removed.error().text.toStdString();
                 takeNumber(u.b, QStringLiteral("s_AdList"), QStringLiteral("List_ID"),
                            newRundown(u, QStringLiteral("BTV1"), QStringLiteral("20270117")), listId);
             };
             s.otherRows = [&u, listId] {
                 return rowsOf(u.b, QStringLiteral("SELECT * FROM s_AdList WHERE List_ID = ?"), {listId});
             };
             s.save = [&u, listId, media, day] {
                 return statusOf(airing::RundownStore(u.a, u.userA).remove(listId, media, day));
             };
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
    };
}

} // namespace k7::test::stale
