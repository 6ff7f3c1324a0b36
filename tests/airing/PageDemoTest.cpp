// The demo database has a newspaper page with a placed ad and ads to place.
#include "airing/data/PageStore.h"
#include "support/TestDb.h"

namespace k7::test {
namespace {

using namespace k7::airing;

class PageDemo : public DbTest {
protected:
    bool withDemo() const override { return true; }
    // Sets the admin user and all the media, market and media-type flags before the UserContext is
    // taken from the session. The store therefore sees every medium of the demo data.
    PageStore store()
    {
        session().strUserID = "admin";
        session().blnAllMedia = session().blnAllMarkets = session().blnAllMediaTypes = true;
        return PageStore(db(), UserContext::fromSession(session()));
    }
};

TEST_P(PageDemo, TheNewspapersLifePageHoldsItsHalfPageAdOnItsGrid)
{
    PageStore s = store();
    auto media = s.media();
    ASSERT_TRUE(media.ok()) << media.error().text.toStdString();
    QStringList names;
    for (const auto& m : *media)
        names << m.name;
    EXPECT_EQ(names, QStringList({"南方日报", "时尚生活"}));

    // The demo newspaper has exactly two pages. Each one must load for 20270206 as sized, with
    // positive module rows and columns.
    auto pages = s.pages("NFRB");
    ASSERT_TRUE(pages.ok());
    ASSERT_EQ(pages->size(), 2u);
    for (const PageChoice& p : *pages) {
        auto layout = s.load(p.id, "20270206");
        ASSERT_TRUE(layout.ok()) << p.name.toStdString() << ": " << layout.error().text.toStdString();
        EXPECT_TRUE(layout->sized);
        EXPECT_GT(layout->rows, 0);
        EXPECT_GT(layout->cols, 0);
    }

    // Page 7 holds one ad on 20270206, and its block lies wholly inside the page. On 20270213 the
    // one ad's stored block falls outside the page, so placedOnPage rejects it.
    auto placed = s.load("7", "20270206");
    ASSERT_TRUE(placed.ok());
    ASSERT_EQ(placed->ads.size(), 1u);
    const PageAd& ad = placed->ads[0];
    EXPECT_EQ(ad.productName, "金桥江景苑");
    EXPECT_TRUE(placedOnPage(ad.c1, ad.c2, ad.c3, ad.c4, placed->rows, placed->cols));

    auto later = s.load("7", "20270213");
    ASSERT_TRUE(later.ok());
    ASSERT_EQ(later->ads.size(), 1u);
    EXPECT_FALSE(placedOnPage(later->ads[0].c1, later->ads[0].c2, later->ads[0].c3, later->ads[0].c4, later->rows,
                              later->cols));
}

K7_DB_TEST_SUITE(PageDemo);

} // namespace
} // namespace k7::test
