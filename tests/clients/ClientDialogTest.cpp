/*
 * Drives ClientDialog against a test database to check how a new client is proposed, how each save
 * is checked and written, and how edits, owner changes, logos and product rows behave. The
 * ClientRecords fixture seeds users, companies, client levels and categories and sets the session
 * user, today and a minimum name length. storedClient saves a client through the dialog itself, so
 * later cases start from a real row. Each test builds dialogs from a RecordRequest and a rights
 * string, types into named boxes and clicks OK. It then reads the messages from seams.messages and
 * the stored rows back with SQL, so seams.messages is cleared before any click whose messages are
 * counted.
 */
#include "clients/ClientDialog.h"
#include "core/PickCatalogue.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"
#include "support/StoredValues.h"
#include "support/TestDb.h"
#include "support/UserTyping.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace k7;
using namespace k7::clients;

namespace {

// Encodes a 4×3 image filled with one colour as PNG in memory, so a test can write real PNG
// content under any file name and compare the stored bytes exactly.
QByteArray pngBytes(QColor colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save can only write into the buffer once it is open for writing; the encoded bytes
    // end up in `bytes` through it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class ClientRecords : public test::DbTest {
protected:
    void SetUp() override
    {
        // Base setup comes first so the database and session exist before they are filled in.
        test::DbTest::SetUp();
        session().strUserID = "me";
        session().strUserName = "我";
        session().strGroupID = "G";
        // The new-client proposals derive from this value: the next contact date is the following
        // day and the creation date is this day itself.
        session().strToday = "20261214";
        session().intKeyUseUpper = 0;
        // The minimum client name length is 8 here; the checks test lowers it to 6 after storing a
        // longer name.
        session().intClientNameLength = 8;
        // 'boss' carries Flag_Client 1, which the owner test treats as seeing every client. 'gone'
        // is inactive but must still appear in the owner pick list.
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Flag_Client, Is_Active) VALUES "
                              "('me', '我', 0, 1), ('boss', '老板', 1, 1), ('ann', '安', 0, 1), ('gone', '离职', 0, 0)"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', '甲'), ('C2', '乙')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Client_Level (Client_Level) VALUES ('A'), ('B')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Category (Category_ID) VALUES ('食品'), ('饮料')"));
    }
    // Reads one value as text; `p` binds the ? placeholders in order.
    QString text(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toString(); }
    int count(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }
    // Texts of the messages shown since seams.messages was last cleared.
    QStringList shown() const { return seams.messages.texts(); }
    // A stored client owned by `owner`, with a product.
    qint64 storedClient(const QString& name, const QString& owner = "me")
    {
        // "1111" is the rights string used throughout for a dialog whose products page is shown
        // and editable.
        ClientDialog d(RecordRequest::newRecord(), nullptr, "1111");
        d.box("Client_Name")->setText(name);
        // The same string is passed as both owner id and display name.
        d.chooseOwner(owner, owner);
        d.okButton()->click();
        // A refused save leaves no usable key, so toLongLong yields 0; callers assert the key is
        // positive.
        return d.recordResult().savedKey.toLongLong();
    }
};
K7_DB_TEST_SUITE(ClientRecords);

TEST_P(ClientRecords, ANewClientStartsWithItsProposals)
{
    ClientDialog d(RecordRequest::newRecord(), nullptr, "1111");
    EXPECT_EQ(d.windowTitle(), "客户信息");
    EXPECT_EQ(d.ownerBox()->text(), "我");
    EXPECT_EQ(d.ownerBox()->property("userId").toString(), "me");
    EXPECT_EQ(d.list("Company_ID")->currentText(), "C1");
    // The next contact is proposed as the day after the session's today.
    EXPECT_EQ(d.nextContact()->value(), "20261215");
    EXPECT_TRUE(d.activeBox()->isChecked());
    EXPECT_TRUE(d.factBox()->isChecked());
    EXPECT_EQ(d.list("Client_Level")->currentText(), "");
    // The level list holds every stored level plus one blank entry, which is why the current text
    // above is empty.
    EXPECT_EQ(d.list("Client_Level")->count(), count("SELECT COUNT(*) FROM t_Client_Level") + 1);
    EXPECT_EQ(d.list("Province")->currentText(), "");
    // With no province chosen the city list has no selection at all.
    EXPECT_EQ(d.list("City")->currentIndex(), -1);
    EXPECT_EQ(d.products()->rowCount(), 0);
    EXPECT_FALSE(d.continuousBox()->isHidden());
    // The proposals themselves do not count as a change.
    EXPECT_FALSE(d.isChanged());

    // The city list follows the province and leaves the city to be chosen.
    d.list("Province")->setCurrentIndex(d.list("Province")->findData(11));
    EXPECT_GT(d.list("City")->count(), 0);
    EXPECT_EQ(d.list("City")->currentIndex(), -1);
    for (int i = 0; i < d.list("City")->count(); ++i)
        EXPECT_EQ(count("SELECT Province FROM m_City WHERE City = ?", {d.list("City")->itemData(i)}), 11);
    // Choosing a province alone marks the dialog changed.
    EXPECT_TRUE(d.isChanged());

    // An untouched new client is not saved.
    ClientDialog untouched(RecordRequest::newRecord(), nullptr, "1111");
    untouched.okButton()->click();
    // A new dialog with no user input is refused with an information message rather than saved.
    EXPECT_EQ(shown().last(), "请输入相关的数据!");
    EXPECT_EQ(seams.messages.shown.back().icon, ui::Icon::Information);
}

TEST_P(ClientRecords, TheChecksComeInOrderWithTheirMessages)
{
    // This stored name is the target of the duplicate-name case below; it was saved while the
    // minimum length was still 8.
    const qint64 taken = storedClient("已有客户有限公司");
    ASSERT_GT(taken, 0);
    session().intClientNameLength = 6;
    struct Case {
        const char* name;
        bool company;
        const char* mail;
        bool blankProduct;
        const char* message;
        ui::Icon icon;
        int page;
    };
    // Each row breaks one rule, in the order the dialog checks them, and `page` is the tab the
    // dialog must switch to with the message. The short name has five characters once its
    // surrounding spaces are dropped, so the spaces do not count toward the minimum of 6. The
    // duplicate name matches the stored one despite its leading space. The last row has no message
    // and expects the success text.
    const Case cases[] = {
        {"   ", true, "", false, "客户名称不能不空!", ui::Icon::Critical, 0},
        {" 五个字公司 ", true, "", false, "客户名称长度不能小于6!", ui::Icon::Information, 0},
        {"六个字的公司", false, "", false, "所属公司不能为空!", ui::Icon::Critical, 0},
        {"六个字的公司", true, "a@b", false, "邮箱格式不正确!", ui::Icon::Critical, 0},
        {" 已有客户有限公司", true, "a@b.cn", false, "该客户已经存在!", ui::Icon::Critical, 0},
        {"六个字的公司", true, "", true, "产品名称不能为空!", ui::Icon::Critical, 3},
        {"六个字的公司", true, "x.y@b.cn", true, nullptr, ui::Icon::Information, 0},
    };
    for (const Case& c : cases) {
        seams.messages.clear();
        ClientDialog d(RecordRequest::newRecord(), nullptr, "1111");
        d.box("Client_Name")->setText(QString::fromUtf8(c.name));
        if (!c.company)
            d.list("Company_ID")->setCurrentIndex(-1);
        d.box("Mail")->setText(QString::fromUtf8(c.mail));
        // Every case adds one product row so that only the blank-name case trips the product
        // check.
        d.addProduct();
        // A blank product name is typed only when the case expects a message, so the success row,
        // though flagged blankProduct, gets a real name.
        d.products()->setText(0, "Product_Name", c.blankProduct && c.message ? " " : "饼干");
        d.okButton()->click();
        // Each click must produce exactly one message, whatever rule fails first.
        ASSERT_EQ(seams.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(shown().first(), c.message ? QString::fromUtf8(c.message) : QStringLiteral("修改保存成功!")) << c.name;
        EXPECT_EQ(seams.messages.shown.front().icon, c.icon) << c.name;
        if (c.message) {
            EXPECT_EQ(d.tabs()->currentIndex(), c.page) << c.message;
            // A refused save leaves the dialog marked changed.
            EXPECT_TRUE(d.isChanged());
        }
    }
    // Only the success case wrote a client under this name, and only it wrote a product.
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client WHERE Client_Name = '六个字的公司'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Product"), 1);

    // A stored client is not tested for its name, also when it is renamed
    // to another client's.
    seams.messages.clear();
    // Editing the stored client and renaming it to the name just saved must pass: the duplicate
    // check applies to new clients only.
    ClientDialog rename(RecordRequest::edit(QString::number(taken)), nullptr, "1111");
    rename.box("Client_Name")->setText(" 六个字的公司");
    rename.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    // Two rows now match the name exactly, so the leading space typed in the rename was dropped on
    // save.
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client WHERE Client_Name = '六个字的公司'"), 2);
}

TEST_P(ClientRecords, ASaveWritesTheRowItsHistoryAndGrantTogetherOrNothing)
{
    ClientDialog d(RecordRequest::newRecord(), nullptr, "1111");
    // The name carries a single quote and surrounding spaces, checking both quoting and trimming
    // on save.
    d.box("Client_Name")->setText("  O'Brien 广告有限公司 ");
    d.box("Client_P3")->setText(" 留白 ");
    d.list("Client_Level")->setCurrentText("B");
    d.okButton()->click();
    const qint64 key = d.recordResult().savedKey.toLongLong();
    ASSERT_GT(key, 0);
    // The stored name is trimmed and keeps its quote.
    EXPECT_EQ(text("SELECT Client_Name FROM crm_Client WHERE Client_ID = ?", {key}), "O'Brien 广告有限公司");
    // Client_P3 is stored exactly as typed, surrounding spaces included.
    EXPECT_EQ(text("SELECT Client_P3 FROM crm_Client WHERE Client_ID = ?", {key}), " 留白 ");
    EXPECT_EQ(text("SELECT Client_Level FROM crm_Client WHERE Client_ID = ?", {key}), "B");
    // The creator, the creation date (today) and the next contact date (the following day) are
    // written with the row.
    EXPECT_EQ(text("SELECT Create_User || '/' || Create_Date || '/' || Date1 FROM crm_Client WHERE Client_ID = ?", {key}),
              "me/20261214/20261215");
    // Creating a client writes one ownership history row from an empty previous owner to the
    // creator.
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Change WHERE Client_ID = ? AND User_1 = '' AND User_2 = 'me' "
                    "AND Change_Date = '20261214'",
                    {key}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Change"), 1);
    // The creator is granted access to the new client.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client WHERE User_ID = 'me' AND Client_ID = ?", {key}), 1);
    // The log description keeps the name as typed, untrimmed, inside the brackets.
    EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'Client' AND Action_Name = '新增'"),
              "客户信息[  O'Brien 广告有限公司 ]");

    // The last statement fails: neither the row nor its history stays.
    ASSERT_TRUE(db().exec("DROP TABLE Security_Client"));
    seams.messages.clear();
    ClientDialog failing(RecordRequest::newRecord(), nullptr, "1111");
    failing.box("Client_Name")->setText("第二家广告有限公司");
    failing.addProduct();
    failing.products()->setText(0, "Product_Name", "饼干");
    failing.okButton()->click();
    // The failure is reported once, as a critical message, and the dialog stays changed.
    EXPECT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown.back().icon, ui::Icon::Critical);
    EXPECT_TRUE(failing.isChanged());
    // The counts are still those of the first client, and the product typed here was not kept: the
    // whole save was rolled back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Change"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Product"), 0);
}

TEST_P(ClientRecords, AnOwnerChangeWritesOneHistoryRowAndGrantsOnlyWhatIsMissing)
{
    const qint64 key = storedClient("换人测试广告公司");
    // 'ann' already holds a grant, so handing the client to her must not add a second one.
    ASSERT_TRUE(db().exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('ann', ?)", {key}));
    // Opens the stored client, picks a new owner and saves.
    auto edit = [&](const char* owner) {
        ClientDialog d(RecordRequest::edit(QString::number(key)), nullptr, "1111");
        d.chooseOwner(owner, owner);
        d.okButton()->click();
    };
    {
        // Unchanged owner: no history, no grant.
        ClientDialog d(RecordRequest::edit(QString::number(key)), nullptr, "1111");
        d.box("Web")->setText("www.example.cn");
        d.okButton()->click();
    }
    // Only the creation history row exists after a save that kept the owner.
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Change WHERE Client_ID = ?", {key}), 1);
    edit("ann");  // holds a grant already
    edit("boss"); // sees every client
    EXPECT_EQ(text("SELECT Create_User FROM crm_Client WHERE Client_ID = ?", {key}), "boss");
    // Creation rows have an empty User_1 and are excluded; the rest are sorted by previous owner.
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT User_1, User_2 FROM crm_Client_Change WHERE Client_ID = ? AND User_1 <> '' ORDER BY User_1",
                            {key}, rs));
    ASSERT_EQ(rs.size(), 2);
    // The two changes read as previous>new: me to ann, then ann to boss.
    EXPECT_EQ(rs.text(0, 0) + ">" + rs.text(0, 1), "ann>boss");
    EXPECT_EQ(rs.text(1, 0) + ">" + rs.text(1, 1), "me>ann");
    // The existing grant for ann was not duplicated.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client WHERE User_ID = 'ann'"), 1);
    // No grant is written for 'boss'.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Security_Client WHERE User_ID = 'boss'"), 0);

    // The owner pick list offers every user, active or not.
    Recordset users;
    // The pick list query is built with an empty UserContext.
    const SqlFragment q = core::PickQuery("PartyOwner", UserContext());
    ASSERT_TRUE(db().select(q.text, q.params, users));
    QStringList ids;
    for (int i = 0; i < users.size(); ++i)
        ids << users.text(i, 0);
    // The inactive user 'gone' is listed, and so is 'admin', which this fixture does not insert.
    EXPECT_EQ(ids, (QStringList{"admin", "ann", "boss", "gone", "me"}));
}

// Another user hands the client over while two dialogs have it open: each
// save's history row starts from the owner the client has then. A save
// writes its owner box whether it was changed or not, and says so.
TEST_P(ClientRecords, ASaveNamesTheOwnerTheClientHasNotTheOneItLoaded)
{
    const qint64 key = storedClient("交接期间的广告公司");
    // Both dialogs load the client while it still belongs to 'me'.
    ClientDialog changing(RecordRequest::edit(QString::number(key)), nullptr, "1111");
    ClientDialog keeping(RecordRequest::edit(QString::number(key)), nullptr, "1111");
    // The handover goes straight through PartyStore, bypassing both dialogs.
    ASSERT_TRUE(PartyStore(db(), UserContext::fromSession(session()), clientKind()).handOver(key, "ann", "交接").ok());
    changing.chooseOwner("boss", "老板");
    changing.okButton()->click();
    EXPECT_EQ(text("SELECT Create_User FROM crm_Client WHERE Client_ID = ?", {key}), "boss");
    keeping.box("Web")->setText("www.example.cn");
    // This dialog never touched its owner box, yet its save writes the owner it loaded back,
    // undoing the handover.
    keeping.okButton()->click();
    EXPECT_EQ(text("SELECT Create_User FROM crm_Client WHERE Client_ID = ?", {key}), "me");
    // Each entry joins previous and new owner with a bar: creation, then changing's save starting
    // from ann (the owner at save time, not the loaded me), then keeping's save from boss back to
    // me, then the handover from me to ann.
    EXPECT_EQ(rows("SELECT User_1, User_2 FROM crm_Client_Change WHERE Client_ID = ? ORDER BY User_1", {key}),
              (QStringList{"|me", "ann|boss", "boss|me", "me|ann"}));
}

TEST_P(ClientRecords, TheLogoTakesItsTypeFromItsContentAndCanBeRemoved)
{
    QTemporaryDir dir;
    const QByteArray red = pngBytes(Qt::red);
    const QString path = dir.filePath("logo.bmp");  // the name lies
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(red);
    }
    ClientDialog d(RecordRequest::newRecord(), nullptr, "1111");
    d.box("Client_Name")->setText("有商标的广告公司");
    // The faked file dialog returns this path when the change-logo button asks for a file.
    seams.files.files = {path};
    d.changeLogoButton()->click();
    // A non-null pixmap shows the file was read and displayed.
    EXPECT_FALSE(d.logo()->pixmap().isNull());
    d.okButton()->click();
    const qint64 key = d.recordResult().savedKey.toLongLong();
    // The file type comes from the PNG content, not from the misleading .bmp extension.
    EXPECT_EQ(text("SELECT IconFileType FROM crm_Client WHERE Client_ID = ?", {key}), ".png");
    // The file's bytes are stored unchanged.
    EXPECT_EQ(db().scalar("SELECT IconFile FROM crm_Client WHERE Client_ID = ?", {key}).toByteArray(), red);

    {
        // Shown again; an edit that leaves it alone keeps it.
        ClientDialog again(RecordRequest::edit(QString::number(key)), nullptr, "1111");
        EXPECT_FALSE(again.logo()->pixmap().isNull());
        again.box("Tel")->setText("010-1234");
        again.okButton()->click();
        // Saving an edit that never touched the logo leaves the stored bytes as they were.
        EXPECT_EQ(db().scalar("SELECT IconFile FROM crm_Client WHERE Client_ID = ?", {key}).toByteArray(), red);
    }
    ClientDialog clear(RecordRequest::edit(QString::number(key)), nullptr, "1111");
    clear.clearLogoButton()->click();
    EXPECT_TRUE(clear.logo()->pixmap().isNull());
    // Removing a shown logo counts as a change.
    EXPECT_TRUE(clear.isChanged());
    clear.okButton()->click();
    // After removal both the type and the image bytes are empty.
    EXPECT_EQ(text("SELECT IconFileType FROM crm_Client WHERE Client_ID = ?", {key}), "");
    EXPECT_TRUE(db().scalar("SELECT IconFile FROM crm_Client WHERE Client_ID = ?", {key}).toByteArray().isEmpty());

    // Nothing to remove: no change.
    ClientDialog none(RecordRequest::edit(QString::number(key)), nullptr, "1111");
    // Clicking remove when there is no logo leaves the dialog unchanged.
    none.clearLogoButton()->click();
    EXPECT_FALSE(none.isChanged());
}

TEST_P(ClientRecords, TheProductsPageFollowsTheProductRights)
{
    const qint64 key = storedClient("产品权限广告公司");
    ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name, Is_Active) VALUES (1, ?, '饼干', 1)", {key}));
    {
        // With "0000" the products page is not shown at all.
        ClientDialog none(RecordRequest::edit(QString::number(key)), nullptr, "0000");
        EXPECT_FALSE(none.productsShown());
    }
    // With "0100" products are shown but read-only, and the add and delete buttons are disabled.
    ClientDialog readOnly(RecordRequest::edit(QString::number(key)), nullptr, "0100");
    EXPECT_TRUE(readOnly.productsShown());
    EXPECT_EQ(readOnly.products()->rowCount(), 1);
    EXPECT_FALSE(readOnly.products()->isEditable());
    EXPECT_FALSE(readOnly.addButton()->isEnabled());
    EXPECT_FALSE(readOnly.deleteButton()->isEnabled());
    // Without Change the products are neither tested nor written.
    readOnly.products()->setText(0, "Product_Name", " ");
    readOnly.box("Web")->setText("www.example.cn");
    readOnly.okButton()->click();
    EXPECT_EQ(shown().last(), "修改保存成功!");
    EXPECT_EQ(text("SELECT Product_Name FROM m_Product WHERE Product_ID = 1"), "饼干");
}

TEST_P(ClientRecords, AStoredProductIsDeletedAtOnceAndOnlyChangedRowsAreSaved)
{
    const qint64 key = storedClient("产品删除广告公司");
    // Three stored products of the client, with Product_ID 1 to 3 so row positions can be
    // predicted.
    ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name, Brand, Is_Active) VALUES "
                          "(1, ?, '饼干', 'A', 1), (2, ?, '汽水', 'B', 1), (3, ?, '面包', 'C', 1)",
                          {key, key, key}));
    {
        // No question; the product is gone before the dialog closes, and
        // Cancel does not bring it back.
        ClientDialog d(RecordRequest::edit(QString::number(key)), nullptr, "1111");
        // Row 0 is the product with Product_ID 1.
        d.products()->setCurrentCell(0, 2);
        seams.messages.clear();
        // A stored product is deleted from the database at once, with no confirmation message, so
        // the dialog has nothing left to save.
        d.deleteProduct();
        EXPECT_TRUE(seams.messages.shown.empty());
        EXPECT_EQ(d.products()->rowCount(), 2);
        EXPECT_FALSE(d.isChanged());
        EXPECT_EQ(count("SELECT COUNT(*) FROM m_Product WHERE Product_ID = 1"), 0);
        EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'Product' AND Action_Name = '删除'"), "产品[饼干]");
        // The Key column name goes through Dialect::quote so it is written the way the running
        // backend quotes identifiers; it holds the deleted product's id.
        EXPECT_EQ(text("SELECT " + Dialect::quote("Key") + " FROM Log WHERE Program_ID = 'Product'"), "1");
        d.cancelButton()->click();
        EXPECT_FALSE(d.isVisible());
    }
    // Cancelling did not restore the deleted product.
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Product"), 2);

    // Another user edits 汽水 meanwhile; our save leaves that row alone.
    ClientDialog d(RecordRequest::edit(QString::number(key)), nullptr, "1111");
    // The change is made after the dialog loaded the row, so the dialog still holds the old brand.
    ASSERT_TRUE(db().exec("UPDATE m_Product SET Brand = 'B2' WHERE Product_ID = 2"));
    // The new row goes in at index 2, after the two remaining stored products.
    d.addProduct();
    d.products()->setText(2, "Product_Name", "牛奶");
    // After the first deletion row 1 holds Product_ID 3.
    d.products()->setText(1, "Brand", "C9");  // 面包
    // A row not stored yet only leaves the page.
    d.addProduct();
    d.products()->setCurrentCell(3, 2);
    d.deleteProduct();
    EXPECT_EQ(d.products()->rowCount(), 3);
    d.okButton()->click();
    EXPECT_EQ(shown().last(), "修改保存成功!");
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Product_Name, Brand, Is_Active FROM m_Product ORDER BY Product_ID", {}, rs));
    ASSERT_EQ(rs.size(), 3);
    // The row the dialog never edited was not written back, so the other writer's brand survives.
    EXPECT_EQ(rs.text(0, 0) + rs.text(0, 1), "汽水B2");
    EXPECT_EQ(rs.text(1, 0) + rs.text(1, 1), "面包C9");
    // The new product is stored active.
    EXPECT_EQ(rs.text(2, 0) + rs.text(2, 2), "牛奶1");

    // A product that orders name is refused with the routine's text and stays,
    // on the page and in the table.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Product_ID) VALUES ('O1', 2)"));
    ClientDialog refused(RecordRequest::edit(QString::number(key)), nullptr, "1111");
    // Row 0 is now Product_ID 2, the first remaining product.
    refused.products()->setCurrentCell(0, 2);
    seams.messages.clear();
    refused.deleteProduct();
    EXPECT_EQ(shown(), QStringList{"该记录已被使用,不能删除!"});
    EXPECT_EQ(seams.messages.shown.back().icon, ui::Icon::Critical);
    EXPECT_EQ(refused.products()->rowCount(), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Product WHERE Product_ID = 2"), 1);
    // The refusal writes no delete log; the single entry is the earlier deletion.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Program_ID = 'Product' AND Action_Name = '删除'"), 1);
}

TEST_P(ClientRecords, AClientDeletedMeanwhileIsNotWrittenAgain)
{
    const qint64 key = storedClient("被删除的广告公司");
    ClientDialog d(RecordRequest::edit(QString::number(key)), nullptr, "1111");
    // The continuous-entry box is hidden when editing, though shown for a new client.
    EXPECT_TRUE(d.continuousBox()->isHidden());
    d.box("Tel")->setText("123");
    // The row is removed behind the open dialog's back.
    ASSERT_TRUE(db().exec("DELETE FROM crm_Client"));
    seams.messages.clear();
    d.okButton()->click();
    // The save reports the row as deleted and does not insert it again; the dialog stays changed.
    EXPECT_EQ(shown(), QStringList{"数据已被删除,请重新查询!"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client"), 0);
    EXPECT_TRUE(d.isChanged());
}

TEST_P(ClientRecords, ProductsAreStoredAsTypedAndShownAgain)
{
    const qint64 key = storedClient("产品原样广告公司");
    {
        ClientDialog d(RecordRequest::edit(QString::number(key)), nullptr, "1111");
        d.addProduct();
        grid::Grid* g = d.products();
        // Each text carries leading or trailing spaces that must survive the save.
        g->setText(0, "Product_Name", " 果汁 ");
        g->setText(0, "Brand", "鲜 ");
        g->setText(0, "Category_ID", "饮料");
        g->setText(0, "Tel", "010 ");
        g->setText(0, "Remark", "  说明");
        // The Is_Active box is cleared so the stored flag must read 0.
        g->setChecked(0, g->columnByKey("Is_Active"), false);
        d.okButton()->click();
        EXPECT_EQ(shown().last(), "修改保存成功!");
    }
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Client_ID, Product_Name, Brand, Category_ID, Tel, Remark, Is_Active, Mail "
                            "FROM m_Product",
                            {}, rs));
    ASSERT_EQ(rs.size(), 1);
    // The product is stored under the client being edited.
    EXPECT_EQ(rs.value(0, 0).toLongLong(), key);
    EXPECT_EQ(rs.text(0, 1), " 果汁 ");
    EXPECT_EQ(rs.text(0, 2), "鲜 ");
    EXPECT_EQ(rs.text(0, 3), "饮料");
    EXPECT_EQ(rs.text(0, 4), "010 ");
    EXPECT_EQ(rs.text(0, 5), "  说明");
    EXPECT_EQ(rs.value(0, 6).toInt(), 0);
    // Mail was never typed, yet the stored value is not null.
    EXPECT_FALSE(rs.value(0, 7).isNull());

    ClientDialog again(RecordRequest::edit(QString::number(key)), nullptr, "1111");
    grid::Grid* g = again.products();
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->text(0, "Product_Name"), " 果汁 ");
    EXPECT_EQ(g->text(0, "Remark"), "  说明");
    EXPECT_FALSE(g->isChecked(0, g->columnByKey("Is_Active")));
    // Loading back gives the row its stored key, a positive Product_ID.
    EXPECT_GT(g->value(0, "Product_ID").toLongLong(), 0);
}

// A remark an older version stored beyond what its column takes today is
// shown whole and saved back as it was when the user changes only the
// phone. Typed anew, a remark that long is refused.
TEST_P(ClientRecords, ARemarkTheUserDidNotTouchDoesNotStopASave)
{
    const qint64 key = storedClient("旧备注的广告公司");
    ASSERT_GT(key, 0);
    // The Remark column is widened so that a 600-character remark fits in the table.
    test::widenColumn(db(), "crm_Client", "Remark", 1000);
    // widenColumn asserts internally, and an ASSERT in a helper only leaves the helper, so the
    // fatal failure is checked here.
    ASSERT_FALSE(HasFatalFailure());
    const QString remark(600, QChar(u'注'));
    ASSERT_TRUE(db().exec("UPDATE crm_Client SET Remark = ? WHERE Client_ID = ?", {remark, key}));
    {
        seams.messages.clear();
        ClientDialog d(RecordRequest::edit(QString::number(key)), nullptr, "1111");
        EXPECT_EQ(d.remarkBox()->toPlainText(), remark);
        // Focus first so the simulated keystrokes reach the Tel box.
        d.box("Tel")->setFocus();
        test::typeText(d.box("Tel"), "010-88");
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
        // A successful save clears the changed state.
        EXPECT_FALSE(d.isChanged());
    }
    EXPECT_EQ(text("SELECT Tel FROM crm_Client WHERE Client_ID = ?", {key}), "010-88");
    EXPECT_EQ(text("SELECT Remark FROM crm_Client WHERE Client_ID = ?", {key}), remark);

    seams.messages.clear();
    ClientDialog d(RecordRequest::edit(QString::number(key)), nullptr, "1111");
    // A 600-character remark typed in the dialog exceeds the 500-character limit.
    d.remarkBox()->setPlainText(QString(600, QChar(u'新')));
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"备注不能超过500个字符!"});
    EXPECT_TRUE(d.isChanged());
    // The refused save leaves the old remark in place.
    EXPECT_EQ(text("SELECT Remark FROM crm_Client WHERE Client_ID = ?", {key}), remark);
}
