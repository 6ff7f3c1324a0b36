#include "rates/RatesFixture.h"
#include "support/StoredValues.h"
#include "support/UserTyping.h"
#include "support/TypedNumbers.h"

#include "platform/grid/Grid.h"
#include "rates/PackageDialog.h"
#include "rates/RatecardDialog.h"
#include "rates/SlotPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::rates;

namespace {

class EditorTest : public test::RatesDbTest {
protected:
    void SetUp() override
    {
        RatesDbTest::SetUp();
        session().strDayStart = "0200";
        session().blnAllMedia = session().blnAllMediaTypes = session().blnAllMarkets = session().blnAllVendors = true;
        // Slots of the vendor: two active this year (listed by start time), one
        // inactive, one of another year.
        const char* rows[] = {
            "(501, 'TV1', 7, '20260101', '20261231', '1900', '1930', '晚间', 1)",
            "(502, 'TV1', 7, '20250101', '20260105', '0600', '0630', '早间', 1)",
            "(503, 'TV1', 7, '20260101', '20261231', '1200', '1230', '停用', 0)",
            "(504, 'TV1', 7, '20270101', '20271231', '0800', '0830', '明年', 1)",
        };
        for (const char* r : rows)
            ASSERT_TRUE(db().exec(QString("INSERT INTO s_Daypart (Daypart_ID, Media_ID, Vendor_ID, Start_Date, End_Date, "
                                          "Start_Time, End_Time, Program_Name, Is_Active) VALUES ")
                                  + r));
    }
    void header(PricedEditor& d)
    {
        d.chooseMedium("TV1", "一台", "电视台");
        d.chooseVendor(7, "一台广告部");
        d.field(3)->setText("15秒");
    }
    // Ticks rows of the picker and puts the chosen slots into the editor.
    void importSlots(PricedEditor& d, bool package)
    {
        SlotPicker picker(db(), *d.lines(), "TV1", 7, 2026);
        ASSERT_EQ(picker.list()->rowCount(), 2);
        EXPECT_EQ(picker.list()->text(0, "Program_Name"), "早间");
        EXPECT_EQ(picker.list()->text(1, "Start_Time"), "19:00");
        picker.tickAll(true);
        picker.accept();
        insertSlotLines(*d.lines(), picker.chosen(), package);
    }
};
K7_DB_TEST_SUITE(EditorTest);

// A failed read of the slots is reported with the database's text; no
// empty picker stands in for it.
TEST_P(EditorTest, SlotImportReportsAFailedReadInsteadOfAnEmptyList)
{
    RatecardDialog d(RecordRequest::newRecord());
    header(d);
    ASSERT_TRUE(db().exec("ALTER TABLE s_Daypart RENAME TO s_Daypart_Gone"));
    const auto expectReported = [&] {
        ASSERT_FALSE(seams.messages.shown.empty());
        const auto& m = seams.messages.shown.back();
        EXPECT_EQ(m.icon, ui::Icon::Critical);
        EXPECT_EQ(m.title, "错误");
        EXPECT_TRUE(m.text.contains("s_Daypart", Qt::CaseInsensitive)) << m.text.toStdString();
        seams.messages.clear();
    };
    {
        SlotPicker picker(db(), *d.lines(), "TV1", 7, 2026);
        EXPECT_FALSE(picker.loaded());
        expectReported();
    }
    // Through the editor's button: the message, and no picker to close.
    bool pickerShown = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* p = qobject_cast<SlotPicker*>(QApplication::activeModalWidget())) {
            pickerShown = true;
            p->reject();
        }
    });
    closer.start(0);
    d.button("cmdImport")->click();
    EXPECT_FALSE(pickerShown);
    expectReported();
    EXPECT_EQ(d.lines()->lineCount(), 0);
}

TEST_P(EditorTest, RatecardFromTypedAndImportedLinesSavesReopensAndSavesAs)
{
    RatecardDialog d(RecordRequest::newRecord());
    EXPECT_FALSE(d.isOldStyle());
    header(d);
    PricedLineGrid* lines = d.lines();
    lines->setCell(0, "Program_Name", "自填");
    lines->setCell(0, "Start_Time", "2100");
    lines->setCell(0, "End_Time", "2130");
    lines->setCell(0, "Length_ID", 13);
    lines->setCell(0, "Price_Media", 800.0);
    EXPECT_EQ(lines->rowCount(), 2);
    lines->grid()->setCurrentCell(1, 1);  // the entry row: slots go above it
    importSlots(d, false);
    ASSERT_EQ(lines->lineCount(), 3);
    EXPECT_EQ(lines->text(1, "Program_Name"), "早间");
    EXPECT_TRUE(lines->isSlotLine(2));
    EXPECT_EQ(lines->grid()->model()->data(lines->grid()->model()->index(2, 3), Qt::BackgroundRole).value<QBrush>().color(),
              PricedLineGrid::slotColor());
    // A slot line takes only a length and prices.
    EXPECT_FALSE(lines->isCellEditable(2, "Program_Name"));
    for (int r : {1, 2})
        lines->setCell(r, "Length_ID", 12);
    d.findChild<QCheckBox*>("chkCopyPrice")->setChecked(true);
    d.okButton()->click();
    ASSERT_TRUE(d.recordResult().changed) << seams.messages.texts().join('|').toStdString();
    const QString id = d.recordResult().savedKey;
    EXPECT_EQ(id, "RA261213001");
    EXPECT_EQ(rows("SELECT Item, \"row\", Daypart_ID, Program_Name, 'T' || Start_Time, Price FROM s_Ratecard_Detail "
                   "WHERE Ratecard_ID = ? ORDER BY Item",
                   {id}),
              QStringList({"1|2|0|自填|T2100|800", "2|3|502|早间|T0600|0", "3|4|501|晚间|T1900|0"}));

    // Reopened read-only nothing can change; opened for editing it saves as a copy.
    RatecardDialog view(RecordRequest::edit(id, true));
    EXPECT_FALSE(view.okButton()->isVisible() && !view.okButton()->isHidden());
    EXPECT_TRUE(view.findChild<QPushButton*>("cmdSaveas")->isHidden());
    EXPECT_EQ(view.lines()->lineCount(), 3);
    EXPECT_FALSE(view.lines()->isCellEditable(0, "Remark"));
    RatecardDialog edit(RecordRequest::edit(id));
    EXPECT_TRUE(edit.lines()->isSlotLine(1));
    EXPECT_EQ(edit.lines()->text(0, "Start_Time"), "21:00");
    EXPECT_FALSE(edit.isChanged());
    seams.messages.clear();
    edit.saveAs();
    EXPECT_EQ(seams.messages.texts(), QStringList{"另存成功,另存单号为[ RA261213002 ]"});
}

// A price typed into a rate card's line is stored as typed on either engine,
// or refused naming the column and nothing stored.
TEST_P(EditorTest, TypedPricesAreStoredAsTypedOrRefused)
{
    for (const test::TypedAmount& c : test::typedAmounts()) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        seams.messages.clear();
        RatecardDialog d(RecordRequest::newRecord());
        header(d);
        PricedLineGrid* lines = d.lines();
        lines->setCell(0, "Program_Name", "自填");
        lines->setCell(0, "Start_Time", "2100");
        lines->setCell(0, "End_Time", "2130");
        lines->setCell(0, "Length_ID", 13);
        ASSERT_TRUE(test::pasteIntoCell(*lines->grid(), 0, "Price", typed));
        if (!c.stored) {
            EXPECT_TRUE(seams.messages.texts().value(0).startsWith("刊例价")) << seams.messages.texts().join('|').toStdString();
            EXPECT_EQ(test::giveUpRefusedEntry(*lines->grid()), typed);
            EXPECT_TRUE(lines->text(0, "Price").isEmpty());
            continue;
        }
        d.okButton()->click();
        ASSERT_TRUE(d.recordResult().changed) << seams.messages.texts().join('|').toStdString();
        EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Price FROM s_Ratecard_Detail WHERE Ratecard_ID = ?",
                                                 {d.recordResult().savedKey}))
                      .toPlain(2),
                  c.stored);
    }
}

// A rate card line keeps the stored row it was read from through the
// editor: dragged below another, its remark stored beyond its column (by an
// older version) goes back as it was; the same remark in a line typed into
// the entry row is refused naming the field and nothing is written, and
// the card saves once that line is deleted.
TEST_P(EditorTest, ARatecardLineKeepsTheStoredRowItWasReadFrom)
{
    test::widenColumn(db(), "s_Ratecard_Detail", "Remark", 300);
    ASSERT_FALSE(HasFatalFailure());
    const QString remark(250, u'备');
    const auto id = RatecardStore(db(), user())
                        .save({cardHeader(),
                               {line({{"Program_Name", "一"}, {"Start_Time", "0800"}, {"End_Time", "0830"}, {"Length_ID", 13}}),
                                line({{"Program_Name", "二"}, {"Start_Time", "0900"}, {"End_Time", "0930"}, {"Length_ID", 12}})}},
                              true, false, lengths());
    ASSERT_TRUE(id) << id.error().text.toStdString();
    ASSERT_TRUE(db().exec("UPDATE s_Ratecard_Detail SET Remark = ? WHERE Ratecard_ID = ? AND Item = 1", {remark, *id}));
    const QString describe =
        "SELECT Program_Name, LENGTH(Remark) FROM s_Ratecard_Detail WHERE Ratecard_ID = ? ORDER BY Item";
    const QStringList asStored = rows(describe, {*id});

    RatecardDialog d(RecordRequest::edit(*id));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    PricedLineGrid* lines = d.lines();
    grid::Grid* g = lines->grid();
    ASSERT_EQ(lines->lineCount(), 2);
    g->moveRow(0, 1);
    emit g->rowMoved(0, 1);
    ASSERT_EQ(lines->text(1, "Program_Name"), "一");
    const int typed = lines->entryRow();
    const std::pair<const char*, QVariant> cells[] = {{"Program_Name", "三"}, {"Start_Time", "1000"},
                                                      {"End_Time", "1030"}, {"Length_ID", 13}, {"Remark", remark}};
    for (const auto& [key, value] : cells)
        lines->setCell(typed, key, value);
    ASSERT_EQ(lines->lineCount(), 3);
    seams.messages.clear();
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList{"备注不能超过200个字符!"});
    EXPECT_FALSE(d.recordResult().changed);
    EXPECT_EQ(rows(describe, {*id}), asStored);

    g->setCurrentCell(typed, g->columnByKey("Program_Name"));
    lines->deleteRowCommand();
    ASSERT_EQ(lines->lineCount(), 2);
    seams.messages.clear();
    d.okButton()->click();
    ASSERT_TRUE(d.recordResult().changed) << seams.messages.texts().join('|').toStdString();
    EXPECT_EQ(rows(describe, {*id}), QStringList({"二|0", "一|250"}));
}

TEST_P(EditorTest, RatecardChecksShowTheirPlace)
{
    RatecardDialog d(RecordRequest::newRecord());
    header(d);
    d.lines()->setCell(0, "Program_Name", "缺时间");
    d.lines()->setCell(0, "Length_ID", 12);
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList{"[开始时间] 不能为空!"});
    EXPECT_EQ(d.lines()->grid()->currentRow(), 0);
    EXPECT_EQ(d.lines()->grid()->columnKey(d.lines()->grid()->currentColumn()), "Start_Time");
    EXPECT_FALSE(d.recordResult().changed);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Ratecard").toInt(), 0);
}

TEST_P(EditorTest, WithoutADefaultMediaTypeOnlyCloseIsLeft)
{
    ASSERT_TRUE(db().exec("UPDATE sys_MediaType_Control SET Default_Flag = 0"));
    RatecardDialog d(RecordRequest::newRecord());
    EXPECT_TRUE(d.okButton()->isHidden());
    EXPECT_EQ(d.cancelButton()->text(), "关闭");
    EXPECT_FALSE(d.lines()->isEnabledTo(&d));
    EXPECT_EQ(seams.messages.texts(), QStringList{"系统没有设置默认的媒体类型,不能新增!"});
}

TEST_P(EditorTest, ChangesThatRemoveLinesAskFirst)
{
    ASSERT_TRUE(db().exec("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV2', '二台', '电视台')"));
    RatecardDialog d(RecordRequest::newRecord());
    header(d);
    d.lines()->setCell(0, "Program_Name", "留");
    seams.messages.answers = {ui::Answer::No};
    d.chooseMedium("TV2", "二台", "电视台");
    EXPECT_EQ(seams.messages.texts(), QStringList{"更换媒体将删除现有的价格明细,您确定要继续吗?"});
    EXPECT_EQ(d.field(0)->text(), "一台");
    EXPECT_EQ(d.lines()->lineCount(), 1);
    seams.messages.answers = {ui::Answer::Yes};
    d.chooseMedium("TV2", "二台", "电视台");
    EXPECT_EQ(d.field(0)->text(), "二台");
    EXPECT_EQ(d.lines()->lineCount(), 0);
    EXPECT_TRUE(d.field(1)->text().isEmpty());

    PackageDialog p(RecordRequest::newRecord());
    header(p);
    p.lines()->grid()->setCurrentCell(0, 1);
    importSlots(p, true);
    p.lines()->setCell(2, "Program_Name", "自填");
    seams.messages.clear();
    seams.messages.answers = {ui::Answer::No};
    p.chooseVendor(7, "一台广告部");
    EXPECT_EQ(p.lines()->lineCount(), 3);
    seams.messages.answers = {ui::Answer::Yes};
    p.chooseVendor(7, "一台广告部");
    ASSERT_EQ(p.lines()->lineCount(), 1);  // the typed line stays
    EXPECT_EQ(p.lines()->text(0, "Program_Name"), "自填");
}

TEST_P(EditorTest, OldStyleCardKeepsOnePricePairPerLength)
{
    ASSERT_TRUE(db().exec("UPDATE sys_MediaType_Control SET Ratecard_Flag = 0 WHERE Media_Type_SYS = 'TV'"));
    RatecardDialog d(RecordRequest::newRecord());
    ASSERT_TRUE(d.isOldStyle());
    header(d);
    d.chooseMedium("TV1", "一台", "电视台");  // the same medium again
    QStringList keys;
    for (int c : d.lines()->grid()->visibleColumns())
        keys << d.lines()->grid()->columnKey(c);
    EXPECT_EQ(keys.filter(QRegularExpression("^ID")),
              QStringList({"ID12", "ID13", "ID14", "ID12_Media", "ID13_Media", "ID14_Media"}));
    EXPECT_EQ(d.lines()->grid()->headerText(1, d.lines()->grid()->columnByKey("ID13")), "15秒");
    d.lines()->setCell(0, "Program_Name", "两档");
    d.lines()->setCell(0, "Start_Time", "0800");
    d.lines()->setCell(0, "End_Time", "0830");
    d.lines()->setCell(0, "ID12", 100.0);
    d.lines()->setCell(0, "ID14_Media", 300.0);
    d.okButton()->click();
    ASSERT_TRUE(d.recordResult().changed) << seams.messages.texts().join('|').toStdString();
    RatecardDialog again(RecordRequest::edit(d.recordResult().savedKey));
    EXPECT_EQ(again.lines()->lineCount(), 1);
    EXPECT_DOUBLE_EQ(again.lines()->number(0, "ID12"), 100);
    EXPECT_DOUBLE_EQ(again.lines()->number(0, "ID14_Media"), 300);
    EXPECT_TRUE(again.lines()->text(0, "ID13").isEmpty());
}

TEST_P(EditorTest, PackagePricesFollowTheLengthsAndTheSwitches)
{
    {
        PackageDialog d(RecordRequest::newRecord());
        EXPECT_TRUE(d.findChild<QCheckBox*>("chkCopyPrice")->isChecked());
        header(d);
        d.field(2)->setText("黄金套播");
        grid::Grid* p = d.prices();
        ASSERT_EQ(p->columnCount(), 5);
        EXPECT_EQ(p->headerText(0, 2), "5秒");
        EXPECT_EQ(p->headerText(0, 4), "30秒");
        p->setValue(1, 3, "1500");
        // 85 typed into the client discount is 85 %, 120 is refused.
        ASSERT_TRUE(test::typeIntoCell(*p, 0, "Discount", "85"));
        EXPECT_EQ(p->value(0, 1).toString(), "0.85");
        ASSERT_TRUE(test::typeIntoCell(*p, 0, "Discount", "120"));
        EXPECT_EQ(seams.messages.texts(), QStringList{"折扣不能大小100%!"});
        EXPECT_EQ(p->value(0, 1).toString(), "0.85");
        EXPECT_EQ(test::giveUpRefusedEntry(*p), "120");

        d.lines()->grid()->setCurrentCell(0, 1);
        importSlots(d, true);
        EXPECT_EQ(d.lines()->text(0, "Media_ID"), "TV1");
        d.lines()->setCell(2, "Program_Name", "自填");
        ASSERT_TRUE(test::keyIntoCell(*d.lines()->grid(), 2, "Vendor_Code", "ab-1"));
        EXPECT_EQ(d.lines()->text(2, "Vendor_Code"), "AB-1");
        d.lines()->setCell(2, "Start_Time", "2200");
        d.lines()->setCell(2, "End_Time", "2230");
        // Row 1 of a package can be deleted like any line.
        d.lines()->grid()->setCurrentCell(0, 1);
        d.lines()->deleteRowCommand();
        EXPECT_EQ(d.lines()->lineCount(), 2);
        seams.messages.clear();
        d.okButton()->click();
        ASSERT_TRUE(d.recordResult().changed) << seams.messages.texts().join('|').toStdString();
        EXPECT_EQ(rows("SELECT Length_ID, Price, Price_Media FROM s_Package_Price ORDER BY Length_ID"),
                  QStringList({"12|0|0", "13|1500|1500", "14|0|0"}));
        EXPECT_EQ(rows("SELECT Discount FROM s_Package"), QStringList{"0.85"});
    }
    session().blnCostShowVendor = false;
    session().blnCostChangeVendor = false;
    PackageDialog d(RecordRequest::edit("PA261213001"));
    EXPECT_FALSE(d.prices()->isRowHidden(0));
    EXPECT_TRUE(d.prices()->isRowHidden(1));
    EXPECT_FALSE(d.findChild<QPushButton*>("cmdCopyPrice")->isEnabled());
    EXPECT_EQ(d.lines()->lineCount(), 2);
    session().blnCostShowClient = false;
    PackageDialog none(RecordRequest::newRecord());
    EXPECT_TRUE(none.prices()->isHidden());
}

} // namespace
