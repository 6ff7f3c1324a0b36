/*
 * Tests the contact, contact-record and document dialogs against a test database. SetUp fixes the
 * current user "me", today 20261214, two users, two clients (one with phone, address and postcode,
 * one blank) and the visit kinds and types. Each test builds a dialog from a record kind and a
 * RecordRequest, which is either new with a client id or edit with a record id. It fills widgets,
 * clicks OK and checks the messages from seams.messages, the rows written and the Log entries. In
 * continuous mode a dialog stays open after saving and clears its fields for the next record.
 */
#include "clients/PartyRecordDialogs.h"
#include "platform/grid/GridEditors.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace k7;
using namespace k7::clients;

class PartyRecords : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "me";
        session().strUserName = "我";
        // Drives the dated defaults: Create_Date is stamped 20261214, and the next-contact date
        // defaults to 20261217.
        session().strToday = "20261214";
        session().intKeyUseUpper = 0;
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name) VALUES ('me', '我'), ('ann', '安')"));
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name, Tel, Add_Invoice, PostCode) VALUES "
                              "(1, '甲客户', '010-1', '长安街1号', '100000'), (2, '乙客户', '', '', '')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Visit_Kind (Visit_Kind) VALUES ('电话'), ('拜访')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Visit_Type (Visit_Type) VALUES ('初访'), ('回访')"));
    }
    QString text(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toString(); }
    int count(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }
    QStringList shown() const { return seams.messages.texts(); }
    // Sex index 1 is used because index 0 is refused as empty; OK saves a new contact for the
    // given client.
    void addContact(const QString& name, qint64 client, bool main)
    {
        ContactDialog d(clientContactKind(), RecordRequest::newRecord(QString::number(client)));
        d.box("Linkman")->setText(name);
        d.sexList()->setCurrentIndex(1);
        d.mainBox()->setChecked(main);
        d.okButton()->click();
    }
};
K7_DB_TEST_SUITE(PartyRecords);

TEST_P(PartyRecords, ContactsTakeTheClientsDefaultsAndKeepOneMainContact)
{
    {
        // A new contact is prefilled from the client's phone, invoice address and postcode.
        ContactDialog d(clientContactKind(), RecordRequest::newRecord("1"));
        EXPECT_EQ(d.box("Tel_Office")->text(), "010-1");
        EXPECT_EQ(d.box("Address")->text(), "长安街1号");
        EXPECT_EQ(d.box("Postcode")->text(), "100000");
        // The prefilled defaults do not count as a change.
        EXPECT_FALSE(d.isChanged());
        // The checks in order.
        struct Case { const char* name; int sex; const char* mail; const char* message; };
        // The checks run in order: a name of only spaces is blank, sex index 0 is empty, and "w@x"
        // fails the mail format. Each case fixes the field the one before failed, so the next
        // check is reached.
        const Case cases[] = {{"  ", 1, "", "联系人不能不空!"}, {"王", 0, "", "性别不能为空!"}, {"王", 2, "w@x", "邮箱格式不正确!"}};
        for (const Case& c : cases) {
            seams.messages.clear();
            d.box("Linkman")->setText(QString::fromUtf8(c.name));
            d.sexList()->setCurrentIndex(c.sex);
            d.box("Mail_Office")->setText(QString::fromUtf8(c.mail));
            d.okButton()->click();
            EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)});
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Contact"), 0);
    }
    addContact("张", 1, true);
    // Making 李 main takes the mark from 张 for client 1 only; client 2's main contact is
    // unaffected, and adding 钱 as non-main leaves 李 main.
    addContact("李", 1, true);
    addContact("赵", 2, true);
    addContact("钱", 1, false);
    EXPECT_EQ(text("SELECT Linkman FROM crm_Contact WHERE Client_ID = 1 AND Flag = 1"), "李");
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Contact WHERE Client_ID = 1 AND Flag = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Contact WHERE Client_ID = 2 AND Flag = 1"), 1);

    // An existing contact made main takes the mark; the log rows are keyed by the client.
    const qint64 zhang = db().scalar("SELECT ID FROM crm_Contact WHERE Linkman = '张'").toLongLong();
    ContactDialog edit(clientContactKind(), RecordRequest::edit(QString::number(zhang)));
    // The continuous option applies only to new records and is hidden when editing.
    EXPECT_TRUE(edit.continuousBox()->isHidden());
    edit.mainBox()->setChecked(true);
    edit.birthday()->setValue("19800102");
    // The remark is stored trimmed, and the apostrophe is kept as data.
    edit.remarkBox()->setPlainText(" O'Neil ");
    edit.okButton()->click();
    EXPECT_EQ(text("SELECT Linkman FROM crm_Contact WHERE Client_ID = 1 AND Flag = 1"), "张");
    // One main contact per client: 张 for client 1 and 赵 for client 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Contact WHERE Flag = 1"), 2);
    EXPECT_EQ(text("SELECT Brithday || '/' || Remark FROM crm_Contact WHERE ID = ?", {zhang}), "19800102/O'Neil");
    EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'CRM' AND Action_Name = '编辑'"), "客户联系人信息[张] 客户名称[甲客户]");
    // Key is quoted through Dialect for the database under test; contact log rows are keyed by the
    // client id.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Program_ID = 'CRM' AND " + Dialect::quote("Key") + " = '1'"), 5);
}

TEST_P(PartyRecords, AContactRecordStampsTheClientAndKeepsItsNextContactDate)
{
    addContact("张", 1, true);
    addContact("李", 1, false);
    {
        // A client without contacts cannot have a record.
        VisitDialog none(clientVisitKind(), RecordRequest::newRecord("2"));
        EXPECT_EQ(none.contactList()->count(), 0);
        none.recordBox()->setPlainText("电话没人接");
        none.okButton()->click();
        EXPECT_EQ(shown().last(), "对方人员不能为空!");
    }
    VisitDialog d(clientVisitKind(), RecordRequest::newRecord("1"));
    EXPECT_EQ(d.staffBox()->text(), "我");
    // The next-contact date defaults to three days after today: 20261214 becomes 20261217.
    EXPECT_EQ(d.nextContact()->value(), "20261217");
    // With nothing entered, OK reports that no data was given.
    d.okButton()->click();
    EXPECT_EQ(shown().last(), "请输入相关的数据!");
    d.continuousBox()->setChecked(true);
    // Index 1 is 李, the second contact added; the stored row is checked against 李's id below.
    d.contactList()->setCurrentIndex(1);
    d.chooseStaff("ann", "安");
    d.validBox()->setChecked(true);
    d.okButton()->click();
    EXPECT_EQ(shown().last(), "联系记录不能为空!");
    // Stored trimmed as "谈了价格".
    d.recordBox()->setPlainText(" 谈了价格 ");
    d.nextContact()->setValue("20261220");
    d.okButton()->click();
    EXPECT_EQ(shown().last(), "修改保存成功!");
    // Cleared for the next one: what shows is what goes with it.
    EXPECT_TRUE(d.recordBox()->toPlainText().isEmpty());
    EXPECT_FALSE(d.validBox()->isChecked());
    EXPECT_EQ(d.staffBox()->text(), "我");
    d.recordBox()->setPlainText("第二次");
    d.okButton()->click();

    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Linkman, User_ID, Remark, Flag, Chance_ID FROM crm_Visit ORDER BY ID", {}, rs));
    ASSERT_EQ(rs.size(), 2);
    const qint64 li = db().scalar("SELECT ID FROM crm_Contact WHERE Linkman = '李'").toLongLong();
    EXPECT_EQ(rs.value(0, 0).toLongLong(), li);
    // User_ID, then trimmed remark, then Flag 1 from the valid box.
    EXPECT_EQ(rs.text(0, 1) + rs.text(0, 2) + rs.text(0, 3), "ann谈了价格1");
    EXPECT_EQ(rs.text(1, 1) + rs.text(1, 3), "me0");
    // The client's Date1 takes the record's next-contact date, and Date2 and Date3 are stamped.
    EXPECT_EQ(text("SELECT Date1 FROM crm_Client WHERE Client_ID = 1"), "20261220");
    const QString first = text("SELECT Date2 FROM crm_Client WHERE Client_ID = 1");
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(text("SELECT Date3 FROM crm_Client WHERE Client_ID = 1").isEmpty());

    // Date2 is stamped once; Date3 moves forward only, also when an old record is edited.
    ASSERT_TRUE(db().exec("UPDATE crm_Client SET Date2 = '2020-01-01 08:00:00', Date3 = '2020-01-02 08:00:00' WHERE Client_ID = 1"));
    const qint64 firstVisit = db().scalar("SELECT MIN(ID) FROM crm_Visit").toLongLong();
    {
        VisitDialog edit(clientVisitKind(), RecordRequest::edit(QString::number(firstVisit)));
        // Editing reloads the saved contact and next-contact date.
        EXPECT_EQ(edit.contactList()->currentText(), "李");
        EXPECT_EQ(edit.nextContact()->value(), "20261220");
        edit.recordBox()->setPlainText("改过");
        edit.okButton()->click();
    }
    EXPECT_TRUE(text("SELECT Date2 FROM crm_Client WHERE Client_ID = 1").startsWith("2020-01-01"));
    EXPECT_FALSE(text("SELECT Date3 FROM crm_Client WHERE Client_ID = 1").startsWith("2020"));
    // A Date3 later than now is kept when an old record is edited.
    ASSERT_TRUE(db().exec("UPDATE crm_Client SET Date3 = '2099-01-01 08:00:00' WHERE Client_ID = 1"));
    {
        VisitDialog edit(clientVisitKind(), RecordRequest::edit(QString::number(firstVisit)));
        edit.recordBox()->setPlainText("又改过");
        edit.okButton()->click();
    }
    EXPECT_TRUE(text("SELECT Date3 FROM crm_Client WHERE Client_ID = 1").startsWith("2099-01-01"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Program_ID = 'CRM' AND Description LIKE '联系信息 [%'"), 6);

    // A record of a sales opportunity logs under its program.
    VisitDialog chance(clientVisitKind(), RecordRequest::newRecord("1"), 7);
    chance.recordBox()->setPlainText("商机跟进");
    chance.okButton()->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Visit WHERE Chance_ID = 7"), 1);
    EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'ClientChance'"), "联系信息 [张] 客户名称[甲客户]");
}

TEST_P(PartyRecords, DocumentsAreRegisteredOncePerPath)
{
    DocumentDialog d(clientDocumentKind(), RecordRequest::newRecord("1"));
    d.continuousBox()->setChecked(true);
    d.okButton()->click();
    // With nothing chosen, OK reports that no data was given.
    EXPECT_EQ(shown().last(), "请输入相关的数据!");
    // The file seam supplies the path the picker returns; picking it marks the dialog changed.
    seams.files.files = {"/srv/合同/a.pdf"};
    d.pathButton()->click();
    EXPECT_TRUE(d.isChanged());
    d.okButton()->click();
    EXPECT_EQ(shown().last(), "文件名称不能不空!");
    // The name is stored trimmed as "合同".
    d.nameBox()->setText(" 合同 ");
    d.okButton()->click();
    EXPECT_EQ(shown().last(), "文件类型不能不空!");
    d.chooseType("合同");
    d.okButton()->click();
    EXPECT_EQ(shown().last(), "修改保存成功!");
    // The continuous save clears the path for the next document.
    EXPECT_TRUE(d.pathBox()->text().isEmpty());

    // The same path again, for this client or another, is refused.
    for (const char* client : {"1", "2"}) {
        DocumentDialog again(clientDocumentKind(), RecordRequest::newRecord(client));
        seams.files.files = {"/srv/合同/a.pdf"};
        again.pathButton()->click();
        again.nameBox()->setText("副本");
        again.chooseType("合同");
        seams.messages.clear();
        again.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"该文件已经存在!"}) << client;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_File"), 1);
    // Create_User and Create_Date come from the session: "me" and 20261214.
    EXPECT_EQ(text("SELECT File_Name || '/' || Create_User || '/' || Create_Date FROM crm_File"), "合同/me/20261214");

    // Cancelling the file dialog keeps the path; editing a document does not test its path again.
    const qint64 id = db().scalar("SELECT ID FROM crm_File").toLongLong();
    DocumentDialog edit(clientDocumentKind(), RecordRequest::edit(QString::number(id)));
    // An empty pick acts as a cancel and leaves the path as it was.
    seams.files.files = {""};
    edit.pathButton()->click();
    EXPECT_EQ(edit.pathBox()->text(), "/srv/合同/a.pdf");
    edit.remarkBox()->setPlainText("签字版");
    edit.okButton()->click();
    EXPECT_EQ(text("SELECT Remark FROM crm_File WHERE ID = ?", {id}), "签字版");
    EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'CRM' AND Action_Name = '编辑'"), "相关文档[合同] 客户名称[甲客户]");

    // Deleted by someone else while open: not written again.
    DocumentDialog gone(clientDocumentKind(), RecordRequest::edit(QString::number(id)));
    gone.nameBox()->setText("新名");
    // The row is deleted behind the open dialog; OK then reports it gone and does not write it
    // back.
    ASSERT_TRUE(db().exec("DELETE FROM crm_File"));
    seams.messages.clear();
    gone.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"数据已被删除,请重新查询!"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_File"), 0);
}
