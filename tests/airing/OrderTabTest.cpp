/*
 * Tests the order tab's list query and its helpers against the AuditDb data. The scope is built
 * from a UserContext taken from the session, so a test changes the session flags first and then
 * builds the scope. The checks cover: which orders the scope keeps and in what order; how the
 * client and slot flags narrow them; whether each filter field runs as a term in the query; how
 * step numbers map to colours; and how a ListFeed colours grid rows while loading.
 */
#include "AuditFixture.h"

#include "airing/OrderTab.h"
#include "airing/data/OrderTabQuery.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/session/UserContext.h"

#include <gtest/gtest.h>

namespace k7::test {
namespace {

class OrderTabQueryTest : public AuditDb {
protected:
    // Runs orderTabQuery with the given condition and returns the Order_ID column in row order. A
    // failed select prints the SQL. firstTitle is written only when a row came back, so on an
    // empty result the caller's string is left unchanged.
    QStringList orders(const SqlFragment& condition, QString* firstTitle = nullptr)
    {
        Recordset rs;
        const SqlFragment q = airing::orderTabQuery(condition);
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << q.text.toStdString();
        QStringList ids;
        for (int r = 0; r < rs.size(); ++r)
            ids << rs.text(r, QStringLiteral("Order_ID"));
        if (firstTitle && !rs.empty())
            *firstTitle = rs.text(0, QStringLiteral("Order_Status_Name"));
        return ids;
    }
};

TEST_P(OrderTabQueryTest, ScopeKeepsActiveOrdersInOrderNumberOrder)
{
    QString title;
    // The scope is an expression, not a clause, so the test adds "Where " in front of it.
    const SqlFragment where = QStringLiteral("Where ") + airing::orderTabScope(UserContext::fromSession(session()));
    EXPECT_EQ(orders(where, &title), (QStringList{"A1", "A2", "A3", "A4", "A6", "A8"}));
    EXPECT_EQ(title, QStringLiteral("订位"));
}

TEST_P(OrderTabQueryTest, ClientAndSlotScopesNarrowTheOrders)
{
    // Client 1 gets another creator, and all-clients is turned off. Only A2 and A6 stay in scope.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE crm_Client SET Create_User='bob' WHERE Client_ID=1")));
    session().blnAllClients = false;
    SqlFragment where = QStringLiteral("Where ") + airing::orderTabScope(UserContext::fromSession(session()));
    EXPECT_EQ(orders(where), (QStringList{"A2", "A6"}));

    // All clients is turned back on and all dayparts is turned off. The scope is rebuilt from the
    // session, and no order is left.
    session().blnAllClients = true;
    session().blnAllDayparts = false;
    where = QStringLiteral("Where ") + airing::orderTabScope(UserContext::fromSession(session()));
    EXPECT_TRUE(orders(where).isEmpty()) << "no slot granted to the user";
}

TEST_P(OrderTabQueryTest, FilterFieldsNameTheListAliases)
{
    const core::FilterFieldTable f = airing::orderTabFilterFields();
    // Each of the 8 rows gives the term in its SlotFieldId column. The term is run as "term Is Not
    // Null" only to prove the select accepts it; the rows returned are not checked.
    ASSERT_EQ(f.size(), 8);
    // Every field must be a term the list query can run with.
    for (const QStringList& row : f) {
        const QString term = row.at(core::SlotFieldId);
        const SqlFragment where = QStringLiteral("Where ") + term + QStringLiteral(" Is Not Null ");
        Recordset rs;
        const SqlFragment q = airing::orderTabQuery(where);
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << term.toStdString();
    }
}

TEST_P(OrderTabQueryTest, StepColourIsReadAsBlueGreenRed)
{
    // Step 2 maps to red and step 3 maps to blue. Steps with no colour, such as 0 or 9, give an
    // invalid QColor, so the cell keeps the grid's own background.
    EXPECT_EQ(airing::orderTabStepColor(2), QColor(255, 0, 0));
    EXPECT_EQ(airing::orderTabStepColor(3), QColor(0, 0, 255));
    EXPECT_FALSE(airing::orderTabStepColor(0).isValid()) << "a step without colour keeps the grid's";
    EXPECT_FALSE(airing::orderTabStepColor(9).isValid());
}

TEST_P(OrderTabQueryTest, RowsTakeTheColourOfTheirStepFromColumnOne)
{
    grid::Grid g;
    // A blank first column stands for the row header, so the list's own columns start at column 1.
    std::vector<grid::Column> columns{{.key = "", .headers = {""}}};
    for (grid::Column& c : airing::orderTabColumns())
        columns.push_back(c);
    g.setColumns(columns);
    dialogs::ListFeed feed(&g);
    // The colouring is hooked to the feed before load, so rows are coloured as they are fetched.
    // fetchAll then brings in every row, not only the first batch.
    airing::colourOrderTabRows(&feed, &g);
    const SqlFragment where = QStringLiteral("Where ") + airing::orderTabScope(UserContext::fromSession(session()));
    ASSERT_TRUE(feed.load(airing::orderTabQuery(where)));
    feed.fetchAll();
    ASSERT_EQ(g.text(0, QStringLiteral("Order_ID")), QStringLiteral("A1"));
    ASSERT_EQ(g.text(1, QStringLiteral("Order_ID")), QStringLiteral("A2"));
    // Reads the background a cell would paint, from the model's BackgroundRole.
    const auto back = [&](int row, int c) { return g.model()->index(row, c).data(Qt::BackgroundRole).value<QColor>(); };
    // A1 at step 2 (red), A2 at step 3 (blue); the row header keeps its own.
    EXPECT_EQ(back(0, 1), QColor(255, 0, 0));
    EXPECT_EQ(back(0, g.columnCount() - 1), QColor(255, 0, 0));
    EXPECT_EQ(back(1, 3), QColor(0, 0, 255));
    EXPECT_NE(back(0, 0), QColor(255, 0, 0));
}

K7_DB_TEST_SUITE(OrderTabQueryTest);

} // namespace
} // namespace k7::test
