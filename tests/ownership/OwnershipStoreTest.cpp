#include "OwnershipFixture.h"
#include "support/LockWait.h"
#include "clients/data/PartyStore.h"
#include "ownership/data/OwnershipStore.h"
#include "vendors/data/VendorStore.h"

#include <memory>

using namespace k7;
using namespace k7::ownership;

class OwnershipData : public test::OwnershipFixture {
protected:
    UserContext me() { return UserContext::fromSession(session()); }
    OwnershipStore store(OwnershipView view) { return OwnershipStore(db(), me(), view); }
    // Client IDs of the list of one view and tab (and keyword condition).
    QStringList listed(OwnershipView view, int tab, const SqlFragment& more = {})
    {
        SqlFragment q = ownershipSelect() + QStringLiteral(" ") + ownershipCondition(view, me()) + tabCondition(view, tab) + more;
        q += QStringLiteral(" Order By C.Client_ID");
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << q.text.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, QStringLiteral("Client_ID"));
        return out;
    }
};
K7_DB_TEST_SUITE(OwnershipData);

TEST_P(OwnershipData, AuditMovesMarkedClientsAndLogsOnlyThoseUpdated)
{
    EXPECT_EQ(listed(OwnershipView::Audit, 1), (QStringList{"1", "2"}));
    const OwnershipStore audit = store(OwnershipView::Audit);
    // 99 was deleted by another user meanwhile: nothing to update, no log row.
    ASSERT_TRUE(audit.setChecked({2, 99, 1}, true).ok());
    EXPECT_EQ(listed(OwnershipView::Audit, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_TRUE(listed(OwnershipView::Audit, 1).isEmpty());
    EXPECT_EQ(logs("ClientProctect"), (QStringList{"1|编辑|设定已审核[甲广告]", "2|编辑|设定已审核[乙传媒]"}));

    ASSERT_TRUE(audit.setChecked({3}, false).ok());
    EXPECT_EQ(listed(OwnershipView::Audit, 1), (QStringList{"3"}));
    EXPECT_EQ(logs("ClientProctect").last(), "3|编辑|设定未审核[O'Neil 甲乙]");
}

TEST_P(OwnershipData, GradeNeedsChangeOnTheLevelProgramAndKeepsTheAuditFlag)
{
    const OwnershipStore audit = store(OwnershipView::Audit);
    ASSERT_TRUE(audit.setGrade({3, 4}, "B's").ok());
    EXPECT_EQ(rows("SELECT Client_ID, Client_Level, Checked_Flag FROM crm_Client WHERE Client_ID IN (3, 4) ORDER BY Client_ID"),
              (QStringList{"3|B's|1", "4|B's|1"}));
    EXPECT_EQ(logs("ClientProctect"), (QStringList{"3|编辑|设定[O'Neil 甲乙]客保等级为[B's]", "4|编辑|设定[丙食品]客保等级为[B's]"}));
    EXPECT_EQ(audit.grades()->mid(audit.grades()->size() - 2), (QStringList{"A", "B's"}));

    // Without a row for the level program the group has "0000".
    ASSERT_TRUE(db().exec("DELETE FROM Security_Group WHERE Program_ID = 'ClientLevel'"));
    EXPECT_EQ(*audit.levelRights(), "0000");
    const Status refused = audit.setGrade({1}, "B's");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(text("SELECT Client_Level FROM crm_Client WHERE Client_ID = 1"), "A");
}

TEST_P(OwnershipData, CommandsWithoutTheChangeRightAreRefusedByTheStore)
{
    for (const char* rights : {"0010", "0100"}) {
        session().strRights = rights;
        const OwnershipStore audit = store(OwnershipView::Audit);
        const OwnershipStore owners = store(OwnershipView::Assignment);
        EXPECT_FALSE(audit.mayChange());
        EXPECT_EQ(audit.setChecked({1}, true).error().kind, StoreError::Kind::Refused) << rights;
        EXPECT_EQ(owners.setOwner({1}, "o'b", "奥").error().kind, StoreError::Kind::Refused);
        EXPECT_EQ(owners.setFree({1}).error().kind, StoreError::Kind::Refused);
        EXPECT_EQ(owners.replaceCollaborators({1}, {1}, {}).error().kind, StoreError::Kind::Refused);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client WHERE Checked_Flag = 1"), 2);
    EXPECT_EQ(text("SELECT Create_User FROM crm_Client WHERE Client_ID = 1"), "me");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log"), 0);
}

TEST_P(OwnershipData, OwnerAssignmentWritesHistoryAndOnlyMissingGrants)
{
    EXPECT_EQ(listed(OwnershipView::Assignment, 1), (QStringList{"3"}));
    // o'b holds a grant for client 1 already.
    ASSERT_TRUE(db().exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('o''b', 1)"));
    const OwnershipStore owners = store(OwnershipView::Assignment);
    ASSERT_TRUE(owners.setOwner({3, 1}, "o'b", "奥").ok());
    EXPECT_EQ(rows("SELECT Client_ID, User_1, User_2, Change_Date, Remark FROM crm_Client_Change ORDER BY Client_ID"),
              (QStringList{"1|me|o'b|20240911|", "3||o'b|20240911|"}));
    EXPECT_EQ(rows("SELECT Client_ID, COUNT(*) FROM Security_Client WHERE User_ID = 'o''b' GROUP BY Client_ID ORDER BY Client_ID"),
              (QStringList{"1|1", "3|1"}));
    EXPECT_EQ(logs("ClientBelong"), (QStringList{"1|编辑|设定[甲广告]所属人员为[奥]", "3|编辑|设定[O'Neil 甲乙]所属人员为[奥]"}));

    // The owner already: no history row; a user who sees every client: no grant.
    ASSERT_TRUE(owners.setOwner({1, 4}, "ann", "安").ok());
    ASSERT_TRUE(owners.setOwner({1}, "ann", "安").ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Change WHERE User_2 = 'ann'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client WHERE User_ID = 'ann'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Program_ID = 'ClientBelong'"), 5);
}

TEST_P(OwnershipData, SettingFreeKeepsGrantsAndWritesNoHistory)
{
    ASSERT_TRUE(db().exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('me', 1)"));
    ASSERT_TRUE(store(OwnershipView::Assignment).setFree({1, 4}).ok());
    EXPECT_EQ(listed(OwnershipView::Assignment, 1), (QStringList{"1", "3", "4"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Change"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client WHERE Client_ID = 1"), 1);
    EXPECT_EQ(logs("ClientBelong"), (QStringList{"1|编辑|设定为自由客户[甲广告]", "4|编辑|设定为自由客户[丙食品]"}));
}

TEST_P(OwnershipData, TheAssignmentListKeepsToTheUsersScope)
{
    session().blnAllClients = false;
    // Own clients and granted ones; ann's client 2 stays out.
    ASSERT_TRUE(db().exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('me', 3)"));
    EXPECT_EQ(listed(OwnershipView::Assignment, 0), (QStringList{"1", "4"}));
    EXPECT_EQ(listed(OwnershipView::Assignment, 1), (QStringList{"3"}));
    // The audit and the conflict query show every active client.
    EXPECT_EQ(listed(OwnershipView::Conflict, 0), (QStringList{"1", "2", "3", "4"}));
}

TEST_P(OwnershipData, CollaboratorsAreReplacedExactlyForChangedClients)
{
    ASSERT_TRUE(db().exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('me', 1), ('me', 2), ('ann', 2), "
                          "('ann', 4)"));
    const OwnershipStore owners = store(OwnershipView::Assignment);
    auto set = owners.collaborators({1, 2, 4});
    ASSERT_TRUE(set.ok()) << set.error().text.toStdString();
    ASSERT_EQ(set->clients.size(), 3u);
    EXPECT_EQ(set->clients[0].name, "甲广告");
    EXPECT_EQ(set->clients[0].companyName, "总部");
    // Grants listed with the client's company and the user's department.
    ASSERT_EQ(set->users.size(), 4u);
    EXPECT_EQ(set->users[1], (Collaborator{2, "ann", "安", "总部", "销售部"}));

    // Client 1 gets two more users (one listed twice), client 2 loses ann, client 4 is untouched.
    std::vector<Collaborator> users = set->users;
    users.push_back({1, "ann", "安", "分部", "销售部"});
    users.push_back({1, "o'b", "奥", "总部", "销售部"});
    users.push_back({1, "ann", "安", "分部", "销售部"});
    std::erase_if(users, [](const Collaborator& u) { return u.client == 2 && u.userId == "ann"; });
    ASSERT_TRUE(owners.replaceCollaborators({1, 2, 4}, {1, 2}, users).ok());
    EXPECT_EQ(rows("SELECT Client_ID, User_ID FROM Security_Client ORDER BY Client_ID, User_ID"),
              (QStringList{"1|ann", "1|me", "1|o'b", "2|me", "4|ann"}));
    EXPECT_EQ(logs("ClientBelong"), (QStringList{"1|编辑|设定合作人员[甲广告]", "2|编辑|设定合作人员[乙传媒]",
                                                 "4|编辑|设定合作人员[丙食品]"}));

    // Nothing changed: nothing written, nothing logged.
    ASSERT_TRUE(owners.replaceCollaborators({1, 2}, {}, users).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log"), 3);
    // A changed client without users loses every grant.
    ASSERT_TRUE(owners.replaceCollaborators({4}, {4}, {}).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client WHERE Client_ID = 4"), 0);
}

TEST_P(OwnershipData, ConflictWordsSplitOnRunsOfBlanksAndKeepWildcards)
{
    struct Case {
        const char* text;
        QStringList ids;
    };
    const Case cases[] = {
        {"甲  乙", {"1", "2", "3"}},   // two blanks: no empty word matching every client
        {"  ", {"1", "2", "3", "4"}},  // no word: every active client
        {"甲%告", {"1"}},               // % stays a wildcard
        {"O'N", {"3"}},                 // an apostrophe is searched as typed
        {"o'n", {"3"}},                 // letters match in either case, on both databases
        {"旧", {}},                     // inactive clients never
    };
    for (const Case& c : cases) {
        const SqlFragment words = keywordCondition(QString::fromUtf8(c.text), db().dialect());
        EXPECT_EQ(listed(OwnershipView::Conflict, 0, words), c.ids) << c.text;
    }
    EXPECT_EQ(keywordCondition(" a  b ", db().dialect()).params, (QVariantList{"%a%", "%b%"}));
}

TEST_P(OwnershipData, HandOverWritesOwnerHistoryByTheServersDateAndOneGrant)
{
    const clients::PartyStore party(db(), me(), clients::clientKind());
    auto before = party.owner(1);
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(before->name, "我");
    const QString today = *party.serverDate();
    EXPECT_EQ(today.size(), 8);
    EXPECT_NE(today, "20240911");  // the session's date is not the server's

    ASSERT_TRUE(party.handOver(1, "o'b", "交接 O'Neil").ok());
    EXPECT_EQ(text("SELECT Create_User FROM crm_Client WHERE Client_ID = 1"), "o'b");
    EXPECT_EQ(rows("SELECT User_1, User_2, Change_Date, Remark FROM crm_Client_Change WHERE Client_ID = 1"),
              (QStringList{"me|o'b|" + today + "|交接 O'Neil"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client WHERE Client_ID = 1 AND User_ID = 'o''b'"), 1);
    // Again to the same user: a second history row, no second grant, no failure.
    ASSERT_TRUE(party.handOver(1, "o'b", QString()).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Change WHERE Client_ID = 1"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client WHERE Client_ID = 1"), 1);
    // A user who sees every client takes no grant; a gone record is missing.
    ASSERT_TRUE(party.handOver(3, "ann", QString()).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client WHERE User_ID = 'ann'"), 0);
    EXPECT_EQ(text("SELECT User_1 FROM crm_Client_Change WHERE Client_ID = 3"), "");
    EXPECT_EQ(party.handOver(99, "ann", QString()).error().kind, StoreError::Kind::Missing);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log"), 0);
}

TEST_P(OwnershipData, HandOverOfAVendorWritesTheVendorTables)
{
    ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Company_ID, Create_User) VALUES (7, '台', 'HQ', 'ann')"));
    const clients::PartyStore party(db(), me(), vendors::vendorKind());
    EXPECT_EQ(party.owner(7)->id, "ann");
    // A reason beyond its column is refused before anything changes; one of
    // its width in Chinese characters is stored whole.
    auto refused = party.handOver(7, "me", QString(201, QChar(u'因')));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "交接原因不能超过200个字符!");
    EXPECT_EQ(text("SELECT Create_User FROM sms_Vendor WHERE Vendor_ID = 7"), "ann");
    const QString reason(200, QChar(u'因'));
    ASSERT_TRUE(party.handOver(7, "me", reason).ok());
    EXPECT_EQ(text("SELECT Create_User FROM sms_Vendor WHERE Vendor_ID = 7"), "me");
    EXPECT_EQ(rows("SELECT User_1, User_2, Remark FROM sms_Vendor_Change WHERE Vendor_ID = 7"),
              (QStringList{"ann|me|" + reason}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Vendor WHERE Vendor_ID = 7 AND User_ID = 'me'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Change"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client"), 0);
}

// Every path that changes an owner names, as previous owner, the one the
// record has when the change is written, not the one its window showed.
TEST_P(OwnershipData, OwnerChangesNameTheOwnerTheRecordHadWhenWritten)
{
    const clients::PartyStore clientsOf(db(), me(), clients::clientKind());
    // The assignment list showed client 1 owned by me; another user handed it
    // to ann meanwhile, and client 4 to o'b, the owner now chosen.
    ASSERT_TRUE(clientsOf.handOver(1, "ann", QString()).ok());
    ASSERT_TRUE(clientsOf.handOver(4, "o'b", QString()).ok());
    ASSERT_TRUE(store(OwnershipView::Assignment).setOwner({1, 4}, "o'b", "奥").ok());
    EXPECT_EQ(rows("SELECT Client_ID, User_1, User_2 FROM crm_Client_Change ORDER BY Client_ID, User_2"),
              (QStringList{"1|me|ann", "1|ann|o'b", "4|me|o'b"}));
    // Already the owner: no further row, no further grant.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client WHERE User_ID = 'o''b' AND Client_ID = 4"), 1);

    // A vendor handed over twice: the second row starts where the first ended.
    ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Company_ID, Create_User) VALUES (7, '台', 'HQ', 'ann')"));
    const clients::PartyStore vendorsOf(db(), me(), vendors::vendorKind());
    ASSERT_TRUE(vendorsOf.handOver(7, "me", "一").ok());
    ASSERT_TRUE(vendorsOf.handOver(7, "o'b", "二").ok());
    EXPECT_EQ(rows("SELECT User_1, User_2, Remark FROM sms_Vendor_Change ORDER BY Remark"),
              (QStringList{"ann|me|一", "me|o'b|二"}));
}

// The first hand-over holds the client's row from its read of the owner to
// its commit: a second one waits for it and then hands over from the first
// one's new owner.
TEST_P(OwnershipData, ASecondHandOverWaitsForTheFirstAndChainsOnIt)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    // The first hand-over stops after locking the client, at its read of the
    // owner's name, until this transaction lets go of the users.
    Transaction hold(db());
    ASSERT_TRUE(db().exec("LOCK TABLE sys_User IN ACCESS EXCLUSIVE MODE"));
    const UserContext user = me();
    const auto handOver = [user](const char* to, QString* error) {
        return [user, to, error](Database& second) {
            const Status s = clients::PartyStore(second, user, clients::clientKind()).handOver(1, to, QString());
            *error = s.ok() ? QString() : s.error().text;
        };
    };
    QString firstError = "not run", secondError = "not run";
    test::SecondConnection first(testDb().settings(), handOver("ann", &firstError));
    EXPECT_EQ(first.waitUntilWaitingOnLock(), "relation");
    test::SecondConnection second(testDb().settings(), handOver("o'b", &secondError));
    // On the client's row, which the first holds.
    EXPECT_EQ(second.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(hold.commit());
    first.join();
    second.join();
    EXPECT_EQ(first.openError(), "");
    EXPECT_EQ(second.openError(), "");
    EXPECT_EQ(firstError, "");
    EXPECT_EQ(secondError, "");
    EXPECT_EQ(text("SELECT Create_User FROM crm_Client WHERE Client_ID = 1"), "o'b");
    EXPECT_EQ(rows("SELECT User_1, User_2 FROM crm_Client_Change WHERE Client_ID = 1 ORDER BY User_1"),
              (QStringList{"ann|o'b", "me|ann"}));
}

// Eight users handing one client over at once, each to users of their own:
// the history is one unbroken chain from the first owner to the last.
TEST_P(OwnershipData, ConcurrentHandOversLeaveOneUnbrokenChain)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    constexpr int kUsers = 8, kEach = 5;
    for (int u = 0; u < kUsers; ++u)
        for (int k = 0; k < kEach; ++k)
            ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Group_ID, Dept_ID, Company_ID, Flag_Client, "
                                  "Flag_Vendor) VALUES (?, ?, 'G', 'S', 'HQ', 1, 1)",
                                  {QStringLiteral("u%1_%2").arg(u).arg(k), QStringLiteral("用户%1_%2").arg(u).arg(k)}));
    const UserContext user = me();
    std::vector<std::unique_ptr<test::SecondConnection>> users;
    std::vector<QString> errors(kUsers);
    for (int u = 0; u < kUsers; ++u)
        users.push_back(std::make_unique<test::SecondConnection>(testDb().settings(), [user, u, &errors](Database& d) {
            const clients::PartyStore party(d, user, clients::clientKind());
            for (int k = 0; k < kEach && errors[size_t(u)].isEmpty(); ++k)
                if (const Status s = party.handOver(1, QStringLiteral("u%1_%2").arg(u).arg(k), QString()); !s)
                    errors[size_t(u)] = s.error().text;
        }));
    for (auto& u : users) {
        u->join();
        EXPECT_EQ(u->openError(), "");
    }
    for (const QString& e : errors)
        EXPECT_EQ(e, "");
    QHash<QString, QString> next;
    for (const QString& row : rows("SELECT User_1, User_2 FROM crm_Client_Change WHERE Client_ID = 1")) {
        const QStringList pair = row.split(QLatin1Char('|'));
        EXPECT_FALSE(next.contains(pair[0])) << "two hand-overs from " << pair[0].toStdString();
        next.insert(pair[0], pair[1]);
    }
    ASSERT_EQ(next.size(), kUsers * kEach);
    QString owner = "me";
    for (int step = 0; step < kUsers * kEach; ++step) {
        ASSERT_TRUE(next.contains(owner)) << "the chain breaks after " << step << " steps at " << owner.toStdString();
        owner = next.value(owner);
    }
    EXPECT_EQ(owner, text("SELECT Create_User FROM crm_Client WHERE Client_ID = 1"));
}
