// The contact lists' queries, the label texts and envelopes on both
// databases: who is listed, the sex and salutation texts, every header sort
// reading again, the sender's defaults, what each print option makes.
#include "OutreachFixture.h"
#include "outreach/data/ContactLists.h"
#include "outreach/data/Labels.h"
#include "platform/database/Database.h"
#include "platform/seams/Seams.h"
#include "platform/session/UserContext.h"
#include "support/HeldValues.h"

#include <QFile>
#include <QPageLayout>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <tuple>

namespace k7::test {
namespace {

using namespace k7::outreach;

class ContactListsTest : public OutreachTest {
protected:
    // The condition follows a space, and the order text is followed by " Asc". With a list such as
    // "C.Client_ID, Con.ID", Asc attaches to the last column only; the earlier ones sort ascending
    // by SQL default. EXPECT rather than ASSERT lets the test go on to check whatever rows were
    // read.
    Recordset run(const SqlFragment& select, const SqlFragment& condition, const QString& order)
    {
        SqlFragment q = select;
        q += QStringLiteral(" ");
        q += condition;
        q += QStringLiteral(" ORDER BY ") + order + QStringLiteral(" Asc");
        Recordset rs;
        DbError err;
        EXPECT_TRUE(db().select(q.text, q.params, rs, &err)) << err.text.toStdString();
        return rs;
    }
    static QStringList column(const Recordset& rs, const QString& field)
    {
        QStringList out;
        // One entry per row, in the order the query returned them.
        for (int r = 0; r < rs.size(); ++r)
            out << rs.text(r, field);
        return out;
    }
};

TEST_P(ContactListsTest, MailListsTheOfficeAddressesOfActivePartiesOnly)
{
    // The client and vendor fixtures hold identical data, so the same expectations must hold for
    // both. SCOPED_TRACE names the master table when one of them fails.
    for (const ContactSide* side : {&clientSide(), &vendorSide()}) {
        SCOPED_TRACE(side->master.toStdString());
        // Sorting on Con.ID puts contact 1 (sex 2, read as 女) before contact 2 (sex 1, read as 男).
        const Recordset rs = run(mailSelect(*side), mailCondition(*side), QStringLiteral("Con.ID"));
        // The contact without an address and the inactive party's contact are not listed.
        EXPECT_EQ(column(rs, QStringLiteral("Mail_Office")), (QStringList{"wang@k7.test", "li@k7.test"}));
        EXPECT_EQ(column(rs, QStringLiteral("Sex")), (QStringList{"女", "男"}));
        EXPECT_EQ(column(rs, side->name), (QStringList{"甲方传媒", "甲方传媒"}));
        // The contact's remark, not the party's.
        EXPECT_EQ(column(rs, QStringLiteral("Remark")), (QStringList{"联系人备注", "联系人备注"}));
        // Contact 1 is the main contact, with Flag 1.
        EXPECT_EQ(rs.integer(0, QStringLiteral("Flag")), Held<int>(1));
    }
}

TEST_P(ContactListsTest, LabelsGiveARowPerContactAndOneForAPartyWithout)
{
    // Adds contact 5 for client 1, with an empty name, sex 2 and the title 顾问.
    ASSERT_TRUE(db().exec("INSERT INTO crm_Contact (ID, Client_ID, Linkman, Sex, Title) VALUES (5, 1, '', 2, '顾问')"));
    // The rows come out by client, then by contact. Client 1's contacts 1, 2, 3 and 5 come first;
    // client 2 is inactive and absent; client 3, which has no contact, comes last.
    const Recordset rs = run(labelSelect(clientSide()), labelCondition(clientSide()), QStringLiteral("C.Client_ID, Con.ID"));
    // Recipient and salutation: a named contact without a title by sex, a
    // title as it stands, an empty name as it is, no contact "负责人" alone.
    EXPECT_EQ(column(rs, QStringLiteral("Linkman")), (QStringList{"王芳", "李强", "赵六", "", "负责人"}));
    // Contact 5 has sex 2, but its title 顾问 is used as it stands rather than 女士.
    EXPECT_EQ(column(rs, QStringLiteral("Title")), (QStringList{"女士", "先生", "经理", "顾问", ""}));
    // Client 3 has no postcode, so its row's postcode is empty.
    EXPECT_EQ(column(rs, QStringLiteral("Postcode")), (QStringList{"210000", "210000", "210000", "210000", ""}));
    EXPECT_EQ(column(rs, QStringLiteral("Add_Invoice")).last(), QStringLiteral("苏州干将路3号"));
}

TEST_P(ContactListsTest, EveryHeaderSortReadsOnBothEngines)
{
    // The select holds no second column of a sortable name, so none is ambiguous.
    for (const ContactSide* side : {&clientSide(), &vendorSide()}) {
        // Every ordering offered by both queries on both sides is run. A sort that fails or reads
        // nothing shows up as zero rows.
        for (const auto& [select, condition, orders] :
             {std::tuple{mailSelect(*side), mailCondition(*side), mailOrder(*side)},
              std::tuple{labelSelect(*side), labelCondition(*side), labelOrder(*side)}}) {
            for (auto it = orders.begin(); it != orders.end(); ++it) {
                // The key of the order map names the sort, so a failure reports which one.
                SCOPED_TRACE(it.key().toStdString());
                EXPECT_GT(run(select, condition, it.value()).size(), 0);
            }
        }
    }
}

TEST_P(ContactListsTest, FilterRowsReadTheirListsAndNameRowsCompareNames)
{
    for (const ContactSide* side : {&clientSide(), &vendorSide()}) {
        auto fields = OutreachStore(db(), UserContext::fromSession(session()), *side).filterFields();
        ASSERT_TRUE(fields) << fields.error().text.toStdString();
        ASSERT_FALSE(fields->isEmpty());
        // The first filter field is the master's name column, qualified by the side's alias.
        EXPECT_EQ(fields->first().at(core::SlotFieldId), side->alias + QLatin1Char('.') + side->name);
        bool contactRows = false;
        for (const QStringList& f : *fields) {
            contactRows = contactRows || f.at(core::SlotFieldId).startsWith(QLatin1String("Con."));
            // The sex filter's choices are separated by '|' and must include the value 2.
            if (f.at(core::SlotFieldId) == QLatin1String("Con.Sex")) {
                EXPECT_TRUE(f.at(core::SlotComboList).split(QLatin1Char('|')).contains(QStringLiteral("2")));
            }
        }
        // Fields on the contact alias are expected on the client side only.
        EXPECT_EQ(contactRows, !side->vendor);
    }
}

TEST_P(ContactListsTest, SenderComesFromTheUserAndCompanyCutToTwentyCharacters)
{
    // Removes the user and the company first, then recreates the user without a company, so
    // sender() starts with nothing to read.
    ASSERT_TRUE(db().exec("DELETE FROM sys_User WHERE User_ID = 'ann'"));
    ASSERT_TRUE(db().exec("DELETE FROM m_Company WHERE Company_ID = 'K7'"));
    ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name) VALUES ('ann', '安')"));
    const OutreachStore store(db(), UserContext::fromSession(session()), clientSide());
    auto none = store.sender();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->name.isEmpty()) << "a user without a company leaves every box empty";
    // Longer than twenty characters, so the cut is visible.
    const QString longAddress = QStringLiteral("北京市朝阳区建国路八十八号现代城写字楼二十三层二三零一室");
    ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name, Add_Invoice) VALUES ('K7', '七星传媒', ?)",
                          {longAddress}));
    ASSERT_TRUE(db().exec("UPDATE sys_User SET Company_ID = 'K7' WHERE User_ID = 'ann'"));
    // The same store read again picks up the company linked in the meantime; only the first 20
    // characters of its address are kept.
    auto s = store.sender();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, QStringLiteral("安"));
    EXPECT_EQ(s->company, QStringLiteral("七星传媒"));
    EXPECT_EQ(s->address, longAddress.left(20));
}

K7_DB_TEST_SUITE(ContactListsTest);

TEST(Labels, SixLinesPerLabel)
{
    // Sender fields in the order name, company, address.
    const Sender me{QStringLiteral("安"), QStringLiteral("七星传媒"), QStringLiteral("北京建国路88号")};
    const struct {
        LabelRow row;
        QString text;
    } cases[] = {
        {{"210000", "南京中山路1号", "甲方传媒", "王芳", "女士"},
         "210000\n\n      南京中山路1号 甲方传媒\n          王芳 女士 (收)\n\n                    北京建国路88号 七星传媒 安"},
        // No postcode still gives six lines; no salutation leaves two blanks.
        {{"", "苏州干将路3号", "丙方广告", "负责人", ""},
         "\n\n      苏州干将路3号 丙方广告\n          负责人  (收)\n\n                    北京建国路88号 七星传媒 安"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(labelText(c.row, me), c.text);
        // Six lines means five newlines, and the count holds even when the first line is empty.
        EXPECT_EQ(labelText(c.row, me).split(QLatin1Char('\n')).size(), 6);
    }
}

TEST(Labels, WhatEachOptionMakesPerWindow)
{
    using O = LabelOutput;
    using A = LabelAction;
    const struct {
        bool vendor;
        O choice;
        A action;
    } cases[] = {
        {false, O::None, A::Nothing},      {false, O::List, A::WriteList},       {false, O::A4Envelopes, A::PrintEnvelopes},
        {false, O::A3Envelopes, A::NoA3Layout}, {true, O::None, A::Nothing}, {true, O::List, A::WriteList},
        {true, O::A4Envelopes, A::WriteList},  {true, O::A3Envelopes, A::WriteList},
    };
    // On the client side each choice has its own action, and A3 has none to offer. On the vendor
    // side every choice other than None writes the list.
    for (const auto& c : cases)
        EXPECT_EQ(labelAction(c.vendor, c.choice), c.action) << c.vendor << int(c.choice);
}

// Pages of a PDF written by Qt: one "/Type /Page" object each.
int pdfPages(const QString& path)
{
    // Returns -1 when the file cannot be read, which never equals an expected page count.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The `[^s]` stops the regex from matching the /Pages tree node, so only single page objects
    // are counted.
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

TEST(Labels, FiveEnvelopesPrintFivePagesAndNoBlankSixth)
{
    QTemporaryDir dir;
    ui::PdfPrinter pdf(dir.path());
    const Sender me{QStringLiteral("安"), QStringLiteral("七星传媒"), QStringLiteral("北京建国路88号")};
    // One printer serves both runs; written.last() is the file from the current run.
    for (int n : {1, 5}) {
        std::vector<LabelRow> rows(size_t(n), LabelRow{"210000", "南京中山路1号", "甲方传媒", "王芳", "女士"});
        QString error;
        // The callback paints every envelope onto the device; on failure the error text is
        // appended to the assertion message.
        ASSERT_TRUE(pdf.print(QStringLiteral("信封"), envelopeLayout(),
                              [&](QPagedPaintDevice& d) { return paintEnvelopes(d, rows, me); }, &error))
            << error.toStdString();
        EXPECT_EQ(pdfPages(pdf.written.last()), n);
    }
    // A4 across its long side.
    EXPECT_EQ(envelopeLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(envelopeLayout().pageSize().id(), QPageSize::A4);
}

} // namespace
} // namespace k7::test
