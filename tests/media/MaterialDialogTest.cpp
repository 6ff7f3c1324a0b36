// The materials dialog: its header and the files stored with it.
#include "media/MaterialDialog.h"
#include "media/data/MaterialFiles.h"
#include "platform/grid/Grid.h"
#include "support/TestDb.h"
#include "support/TempFiles.h"
#include "support/UserTyping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace k7;
using namespace k7::media;

namespace {

using test::writeFile;

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class MaterialWindow : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "me";
        session().blnAllMediaTypes = true;
        session().blnAllClients = true;
        ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Product_Name, Client_ID) VALUES (3, '可乐', 1)"));
        MaterialDialog::clock() = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 11, 12)); };
    }
    QStringList shown() const { return seams.messages.texts(); }
    int number(const QString& sql) { return db().scalar(sql).toInt(); }
    void fill(MaterialDialog& d, const QString& name)
    {
        d.chooseProduct(3, "可乐");
        d.field(1)->setText(name);
        d.field(7)->setText("15秒");
    }
    void addFile(MaterialDialog& d, const QString& path)
    {
        seams.files.files = {path};
        d.addFileButton()->click();
    }
    QTemporaryDir dir;
};
K7_DB_TEST_SUITE(MaterialWindow);

TEST_P(MaterialWindow, TwoFilesAreStoredOpenedAndSavedAsTheSameBytes)
{
    QByteArray video(50000, '\0');
    for (int i = 0; i < video.size(); ++i)
        video[i] = char(i * 7 % 251);
    const QString a = writeFile(dir, "spot.mp4", video);
    const QString b = writeFile(dir, "脚本.txt", "第一稿\r\n");
    QString key;
    {
        MaterialDialog d(RecordRequest::newRecord());
        fill(d, "春节版");
        addFile(d, a);
        addFile(d, b);
        ASSERT_EQ(d.fileGrid()->rowCount(), 2);
        EXPECT_EQ(d.fileGrid()->text(1, "File_Name"), "脚本.txt");
        EXPECT_EQ(d.fileGrid()->text(1, "File_Path"), b);
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
        key = d.recordResult().savedKey;
    }
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material_Attach WHERE Material_ID = " + key), 2);

    MaterialDialog d(RecordRequest::edit(key));
    EXPECT_EQ(d.field(1)->text(), "春节版");
    EXPECT_EQ(d.field(2)->text(), "可乐");
    EXPECT_TRUE(d.field(2)->isReadOnly());
    ASSERT_EQ(d.fileGrid()->rowCount(), 2);
    EXPECT_EQ(d.fileGrid()->currentRow(), 0);
    EXPECT_TRUE(d.openButton()->isEnabled());
    const QByteArray expected[] = {video, "第一稿\r\n"};
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(d.fileGrid()->text(row, "File_Path"), "服务器");
        d.fileGrid()->setCurrentCell(row, 2);
        d.openButton()->click();
        ASSERT_EQ(seams.desktop.opened.size(), row + 1);
        const QString copy = seams.desktop.opened.back();
        EXPECT_EQ(QFileInfo(copy).absolutePath(), QDir(privateCopyFolder()).absolutePath());
        EXPECT_EQ(QFileInfo(copy).fileName(), "20261214101112" + d.fileGrid()->text(row, "File_Name"));
        EXPECT_EQ(readFile(copy), expected[row]);

        const QString target = dir.filePath(QStringLiteral("out%1").arg(row));
        seams.files.files = {target};
        d.saveAsButton()->click();
        EXPECT_EQ(readFile(target), expected[row]);
    }
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    EXPECT_FALSE(d.isChanged());
}

TEST_P(MaterialWindow, ALongFileNameStopsTheSaveWithNothingWritten)
{
    const QString name46 = QString(42, QChar(u'长')) + ".doc";
    const QString ok = writeFile(dir, "ok.doc", "ok");
    const QString longName = writeFile(dir, name46, "long");
    MaterialDialog d(RecordRequest::newRecord());
    fill(d, "夏季版");
    addFile(d, ok);
    addFile(d, longName);
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"文件名太长，请重新命名文件后再保存!"});
    EXPECT_EQ(d.tabs()->currentIndex(), 1);
    EXPECT_TRUE(d.isChanged());
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material_Attach"), 0);

    // Without the long one the same dialog saves.
    seams.messages.clear();
    seams.messages.answers = {ui::Answer::Yes};
    d.fileGrid()->setCurrentCell(1, 2);
    d.deleteFileButton()->click();
    EXPECT_EQ(d.fileGrid()->rowCount(), 1);
    d.okButton()->click();
    EXPECT_EQ(shown(), (QStringList{"你确定要删除附件[" + name46 + "]吗?", "修改保存成功!"}));
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material_Attach"), 1);
}

TEST_P(MaterialWindow, ContinuousEntryDoesNotStoreTheLastFilesAgain)
{
    const QString a = writeFile(dir, "a.png", "png");
    MaterialDialog d(RecordRequest::newRecord());
    d.continuousBox()->setChecked(true);
    fill(d, "一版");
    addFile(d, a);
    d.okButton()->click();
    const QString first = d.recordResult().savedKey;
    EXPECT_EQ(d.fileGrid()->rowCount(), 0);
    EXPECT_TRUE(d.field(2)->text().isEmpty());
    fill(d, "二版");
    d.okButton()->click();
    const QString second = d.recordResult().savedKey;
    ASSERT_NE(first, second);
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material_Attach WHERE Material_ID = " + first), 1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material_Attach WHERE Material_ID = " + second), 0);
}

TEST_P(MaterialWindow, ProgramsAreNotOpenedAndFailuresAreTold)
{
    const QString script = writeFile(dir, "install.sh", "#!/bin/sh\nrm -rf ~\n");
    const QString disguised = writeFile(dir, "photo.jpg", QByteArray("\x7f" "ELF\x02\x01"));
    const QString picture = writeFile(dir, "ok.jpg", "\xff\xd8\xff");
    MaterialDialog d(RecordRequest::newRecord());
    fill(d, "版本");
    for (const QString& f : {script, disguised, picture})
        addFile(d, f);
    d.okButton()->click();
    const QString key = d.recordResult().savedKey;

    MaterialDialog stored(RecordRequest::edit(key));
    seams.messages.clear();
    for (int row = 0; row < 3; ++row) {
        stored.fileGrid()->setCurrentCell(row, 2);
        stored.openButton()->click();
    }
    EXPECT_EQ(shown(), (QStringList{"文件[install.sh]是可执行程序,不能打开,请另存后查看!",
                                    "文件[photo.jpg]是可执行程序,不能打开,请另存后查看!"}));
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    EXPECT_TRUE(seams.desktop.opened[0].endsWith("ok.jpg"));

    // Saving into a folder that is not there says so.
    seams.messages.clear();
    seams.files.files = {dir.filePath("missing/folder/x.jpg")};
    stored.saveAsButton()->click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("文件另存失败!")) << shown()[0].toStdString();

    // A stored file deleted by someone else meanwhile: no copy, a message.
    seams.messages.clear();
    ASSERT_TRUE(db().exec("DELETE FROM m_Material_Attach"));
    stored.openButton()->click();
    EXPECT_EQ(shown(), QStringList{"文件没有找到!"});
    EXPECT_EQ(seams.desktop.opened.size(), 1);
}

TEST_P(MaterialWindow, AStoredFileMarkedDeletedGoesOnlyWithTheSave)
{
    const QString a = writeFile(dir, "a.txt", "a");
    MaterialDialog d(RecordRequest::newRecord());
    fill(d, "版本");
    addFile(d, a);
    d.okButton()->click();
    const QString key = d.recordResult().savedKey;

    {
        MaterialDialog edit(RecordRequest::edit(key));
        seams.messages.answers = {ui::Answer::Yes, ui::Answer::No};  // delete it, then close without saving
        edit.deleteFileButton()->click();
        EXPECT_TRUE(edit.fileGrid()->isRowHidden(0));
        EXPECT_FALSE(edit.openButton()->isEnabled());
        edit.cancelButton()->click();
        EXPECT_FALSE(edit.isVisible());
    }
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material_Attach"), 1);

    MaterialDialog edit(RecordRequest::edit(key));
    seams.messages.answers = {ui::Answer::Yes};
    edit.deleteFileButton()->click();
    edit.okButton()->click();
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material_Attach"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Log WHERE Program_ID = 'Material' AND Action_Name = '编辑'"), 1);

    // Read-only: files can be added and opened, closing asks nothing and stores nothing.
    MaterialDialog view(RecordRequest::edit(key, true));
    EXPECT_TRUE(view.okButton()->isHidden());
    addFile(view, a);
    seams.messages.clear();
    view.cancelButton()->click();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material_Attach"), 0);
}

TEST_P(MaterialWindow, TheHeaderIsStoredAsEachColumnKeepsItAndShownAgain)
{
    ASSERT_TRUE(db().exec("INSERT INTO re_Media_Type (Media_Type, Media_Type_SYS, Order_ID) VALUES "
                          "('新广播', 'RD', 9002), ('新电视', 'TV', 9001)"));
    QString key;
    {
        MaterialDialog d(RecordRequest::newRecord());
        const int n = d.typeList()->count();
        ASSERT_GE(n, 2);
        EXPECT_EQ(d.typeList()->itemText(n - 2), "新电视");
        EXPECT_EQ(d.typeList()->itemText(n - 1), "新广播");
        d.typeList()->setCurrentIndex(n - 1);
        fill(d, "  一版 ");
        d.field(4)->setText("");
        d.field(5)->setText("  宽幅 ");
        d.field(6)->setText(" A-1 ");
        d.remarkBox()->setPlainText(" 备注 ");
        d.okButton()->click();
        key = d.recordResult().savedKey;
        ASSERT_FALSE(key.isEmpty()) << shown().join('|').toStdString();
    }
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Material_Name, Product_ID, Length, Length_Name, Length_Remark, Type_Code, Remark, "
                            "Media_Type FROM m_Material WHERE Material_ID = ?",
                            {key.toLongLong()}, rs));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, 0), "一版");
    EXPECT_EQ(rs.value(0, 1).toLongLong(), 3);
    EXPECT_FALSE(rs.value(0, 2).isNull());
    EXPECT_EQ(rs.value(0, 2).toLongLong(), 0);
    EXPECT_EQ(rs.text(0, 3), "15秒");
    EXPECT_EQ(rs.text(0, 4), "  宽幅 ");
    EXPECT_EQ(rs.text(0, 5), "A-1");
    EXPECT_EQ(rs.text(0, 6), "备注");
    EXPECT_EQ(rs.text(0, 7), "新广播");

    // A type since taken off the list still shows and is kept by a save.
    ASSERT_TRUE(db().exec("UPDATE m_Material SET Media_Type = '户外', Length = 30 WHERE Material_ID = ?",
                          {key.toLongLong()}));
    MaterialDialog edit(RecordRequest::edit(key));
    EXPECT_EQ(edit.field(0)->text(), key);
    EXPECT_EQ(edit.field(1)->text(), "一版");
    EXPECT_EQ(edit.field(2)->text(), "可乐");
    EXPECT_EQ(edit.field(4)->text(), "30");
    EXPECT_EQ(edit.field(5)->text(), "  宽幅 ");
    EXPECT_EQ(edit.field(6)->text(), "A-1");
    EXPECT_EQ(edit.remarkBox()->toPlainText(), "备注");
    EXPECT_EQ(edit.typeList()->currentText(), "户外");
    edit.field(6)->setText("B-2");
    edit.okButton()->click();
    EXPECT_EQ(edit.recordResult().savedKey, key);
    EXPECT_EQ(db().scalar("SELECT Media_Type || '/' || Type_Code || '/' || Length FROM m_Material WHERE Material_ID = ?",
                          {key.toLongLong()})
                  .toString(),
              "户外/B-2/30");
}

// The length is read whole at the save as typed: letters never reach the
// box, a number beyond the column is refused naming the field and nothing
// is stored, never cut to a length that fits.
TEST_P(MaterialWindow, TheLengthIsReadWholeAsTyped)
{
    MaterialDialog d(RecordRequest::newRecord());
    fill(d, "一版");
    for (const char* typed : {"2147483648", "3000000000", "12345678901234567890"}) {
        SCOPED_TRACE(typed);
        seams.messages.clear();
        d.field(4)->clear();
        test::typeText(d.field(4), typed);
        EXPECT_EQ(d.field(4)->text(), typed);
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"规格不能大于2,147,483,647!"});
        EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material"), 0);
    }
    d.field(4)->clear();
    test::typeText(d.field(4), "1a0000");
    EXPECT_EQ(d.field(4)->text(), "10000");
    d.okButton()->click();
    ASSERT_FALSE(d.recordResult().savedKey.isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(db().scalar("SELECT Length FROM m_Material").toLongLong(), 10000);
}
