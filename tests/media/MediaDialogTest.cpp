// The media dialog as a user drives it: picks, grids, tabs and the save.
#include "core/RowScopes.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "lists/ListHooks.h"
#include "media/MaterialDialog.h"
#include "media/MediaDialog.h"
#include "media/Registration.h"
#include "platform/grid/Grid.h"
#include "support/ModalCloser.h"
#include "support/TestDb.h"
#include "support/UserTyping.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace k7;
using namespace k7::media;

namespace {

// The user typing into a cell and leaving it.
void type(grid::Grid* g, int row, const QString& key, const QString& text)
{
    g->model()->setData(g->model()->index(row, g->columnByKey(key)), text, Qt::EditRole);
}

void tick(grid::Grid* g, int row, bool on)
{
    g->model()->setData(g->model()->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// "id:length:name" of the data rows of the length grid.
QStringList lengthRows(const MediaDialog& d)
{
    QStringList out;
    grid::Grid* g = d.lengthGrid();
    for (int r = 0; r < g->rowCount() - 1; ++r)
        out << g->text(r, "Length_ID") + ":" + g->text(r, "Length") + ":" + g->text(r, "Length_Name");
    return out;
}

QStringList tickedMarkets(const MediaDialog& d)
{
    QStringList out;
    grid::Grid* g = d.marketGrid();
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->isChecked(r, 0))
            out << g->text(r, "Market_ID");
    return out;
}

} // namespace

class MediaWindow : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "me";
        session().strToday = "20261214";
        session().intKeyUseUpper = 0;
        session().blnAllMarkets = true;
        session().blnAllMediaTypes = true;
        session().blnAllVendors = true;
        ASSERT_TRUE(db().exec("INSERT INTO m_Market (Market_ID, Market_Name, Parent_Market, Monitor_ACN) VALUES "
                              "('BJ', '北京', '', 1), ('SH', '上海', '', 1), ('HZ', '杭州', 'ZJ', 0), "
                              "('NB', '宁波', 'ZJ', 1)"));
        ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User) VALUES "
                              "(7, '七号', 'me'), (9, '九号', 'other'), (11, '十一', 'other')"));
    }
    QStringList shown() const { return seams.messages.texts(); }
    int number(const QString& sql) { return db().scalar(sql).toInt(); }

    // A new TV medium as the user fills it in, up to OK.
    void fillTv(MediaDialog& d, const QString& code)
    {
        d.field(0)->setText(code);
        d.typeList()->setCurrentIndex(d.typeList()->findText("电视"));
        d.field(1)->setText("中央二套");
        d.chooseMarket("BJ", "北京");
        d.chooseLevel("02", "省级");
        d.field(5)->setText("分钟");
        d.field(6)->setText("60");
        d.field(8)->setText("秒");
    }
};
K7_DB_TEST_SUITE(MediaWindow);

TEST_P(MediaWindow, ATvMediumWithVendorsLengthsAndCoverageReopensTheSame)
{
    {
        MediaDialog d(RecordRequest::newRecord());
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        fillTv(d, "CCTV2");
        EXPECT_TRUE(d.tabs()->isTabVisible(2));
        d.chooseVendor(0, 9, "九号");
        d.chooseVendor(1, 7, "七号");  // into the entry row: a new entry row follows
        EXPECT_EQ(d.vendorGrid()->rowCount(), 3);
        d.importLengths({{"电视", "15", "15秒", ""}, {"电视", "30", "30秒", "标准"}});
        type(d.lengthGrid(), 2, "Length", "5");
        type(d.lengthGrid(), 2, "Length_Name", "5秒");
        EXPECT_EQ(d.lengthGrid()->rowCount(), 4);
        EXPECT_EQ(d.marketGrid()->rowCount(), 0);  // coverage comes once the medium exists
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.recordResult().savedKey, "CCTV2");
    }
    EXPECT_EQ(db().scalar("SELECT Description FROM Log WHERE Program_ID = 'Media' AND Action_Name = '新增'").toString(),
              "媒体名称[中央二套]");

    QStringList keysBefore;
    {
        MediaDialog d(RecordRequest::edit("CCTV2"));
        EXPECT_TRUE(d.field(0)->isReadOnly());
        EXPECT_TRUE(d.continuousBox()->isHidden());
        keysBefore = lengthRows(d);
        ASSERT_EQ(keysBefore.size(), 3);
        EXPECT_EQ(d.marketGrid()->rowCount(), 4);
        for (int r = 0; r < d.marketGrid()->rowCount(); ++r)
            if (d.marketGrid()->text(r, "Market_ID") != "SH")
                tick(d.marketGrid(), r, true);
        EXPECT_TRUE(d.isChanged());
        d.okButton()->click();
        EXPECT_EQ(shown().last(), "修改保存成功!");
    }

    MediaDialog again(RecordRequest::edit("CCTV2"));
    EXPECT_EQ(again.field(1)->text(), "中央二套");
    EXPECT_EQ(again.field(4)->text(), "北京");
    EXPECT_EQ(again.field(13)->text(), "省级");
    EXPECT_EQ(again.field(6)->text(), "60");
    EXPECT_EQ(again.typeList()->currentText(), "电视");
    EXPECT_EQ(again.vendorGrid()->rowCount(), 3);
    EXPECT_EQ(again.vendorGrid()->text(0, "Short_Name") + again.vendorGrid()->text(1, "Short_Name"), "七号九号");
    EXPECT_EQ(lengthRows(again), keysBefore);
    EXPECT_EQ(lengthRows(again)[2].section(':', 1), "5:5秒");
    QStringList ticked = tickedMarkets(again);
    ticked.sort();
    EXPECT_EQ(ticked, (QStringList{"BJ", "HZ", "NB"}));
    EXPECT_FALSE(again.isChanged());

    // With the first length removed, an edited one keeps its key.
    again.lengthGrid()->setCurrentCell(0, 2);
    again.deleteButton(1)->click();
    type(again.lengthGrid(), 0, "Length_Name", "三十秒");
    again.okButton()->click();
    MediaDialog third(RecordRequest::edit("CCTV2"));
    EXPECT_EQ(lengthRows(third), (QStringList{keysBefore[1].section(':', 0, 1) + ":三十秒", keysBefore[2]}));
    EXPECT_EQ(number("SELECT COUNT(*) FROM Log WHERE Program_ID = 'Media' AND Action_Name = '浏览'"), 3);
}

TEST_P(MediaWindow, RefusalsBringTheirTabAndFieldForward)
{
    MediaDialog d(RecordRequest::newRecord());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    fillTv(d, "TV9");
    d.chooseLevel({}, {});
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"频道级别不能为空!"});
    EXPECT_EQ(d.tabs()->currentIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), d.field(13));

    seams.messages.clear();
    d.chooseLevel("01", "中央级");
    d.importLengths({{"电视", "15", "15秒", ""}, {"电视", "30", "30秒", ""}, {"电视", "15", "15秒", ""}});
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"发现重复的规格!"});
    EXPECT_EQ(d.tabs()->currentIndex(), 3);
    EXPECT_EQ(d.lengthGrid()->currentRow(), 2);
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media"), 0);

    // Removing the twin lets the save through; a non-TV type hides the monitoring tab.
    seams.messages.clear();
    d.deleteButton(1)->click();
    d.typeList()->setCurrentIndex(d.typeList()->findText("广播"));
    EXPECT_FALSE(d.tabs()->isTabVisible(2));
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media_Length WHERE Media_ID = 'TV9'"), 2);
    EXPECT_EQ(db().scalar("SELECT Media_Level FROM m_Media").toString(), "01");  // kept as it stands
}

// The number of units and a length are read whole at the save as typed: one
// beyond the column is refused naming the field and nothing is stored, never
// cut to a number that fits. The unit names stop at their columns' width.
TEST_P(MediaWindow, NumbersAreReadWholeAsTyped)
{
    MediaDialog d(RecordRequest::newRecord());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    fillTv(d, "TV9");
    d.field(5)->clear();
    test::typeText(d.field(5), "分钟分钟分");
    EXPECT_EQ(d.field(5)->text(), "分钟分钟");
    grid::Grid* lengths = d.lengthGrid();
    for (const char* typed : {"2147483648", "3000000000", "12345678901234567890"}) {
        SCOPED_TRACE(typed);
        seams.messages.clear();
        d.field(6)->clear();
        test::typeText(d.field(6), typed);
        EXPECT_EQ(d.field(6)->text(), typed);
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"资源统计 单位数不能大于2,147,483,647!"});
        EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media"), 0);
    }
    d.field(6)->setText("60");
    for (const char* typed : {"2147483648", "3000000000", "12345678901234567890"}) {
        SCOPED_TRACE(typed);
        seams.messages.clear();
        d.tabs()->setCurrentIndex(3);
        ASSERT_TRUE(test::typeIntoCell(*lengths, 0, "Length", typed));
        EXPECT_EQ(lengths->value(0, "Length").toString(), typed);
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"规格不能大于2,147,483,647!"});
        EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media"), 0);
    }
    seams.messages.clear();
    ASSERT_TRUE(test::typeIntoCell(*lengths, 0, "Length", "15"));
    // A full-width digit from an input method that hands it on as a key
    // is its plain digit.
    ASSERT_EQ(lengths->rowCount(), 2);
    ASSERT_TRUE(test::keyIntoCell(*lengths, 1, "Length", QString::fromUtf16(u"３０")));
    EXPECT_EQ(lengths->value(1, "Length").toString(), "30");
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    EXPECT_EQ(rows("SELECT M.Unit, M.Unit_Name1, L.Length FROM m_Media M "
                   "INNER JOIN m_Media_Length L ON L.Media_ID = M.Media_ID ORDER BY L.Length"),
              (QStringList{"60|分钟分钟|15", "60|分钟分钟|30"}));
}

TEST_P(MediaWindow, EveryVendorIsOfferedWhateverTheScopeAndOnlyOnce)
{
    MediaDialog d(RecordRequest::newRecord());
    d.chooseVendor(0, 7, "七号");
    seams.messages.clear();
    d.chooseVendor(1, 7, "七号");
    EXPECT_EQ(shown(), QStringList{"媒体供应商输入重复!"});
    EXPECT_EQ(d.vendorGrid()->rowCount(), 2);

    // Text typed into a vendor's name is not taken.
    type(d.vendorGrid(), 0, "Short_Name", "乱写");
    EXPECT_EQ(d.vendorGrid()->text(0, "Short_Name"), "七号");

    auto pickable = [this] {
        Recordset rs;
        EXPECT_TRUE(core::OpenRecordset(rs, vendorPickQuery()));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.text(r, 0) + rs.text(r, 1);
        return out;
    };
    EXPECT_EQ(pickable(), (QStringList{"7七号", "9九号", "11十一"}));
    // A user limited to one vendor still gets every vendor (audited or not:
    // none of the three is).
    session().blnAllVendors = false;
    ASSERT_TRUE(db().exec("INSERT INTO Security_Vendor (User_ID, Vendor_ID) VALUES ('me', 11)"));
    EXPECT_EQ(pickable(), (QStringList{"7七号", "9九号", "11十一"}));
}

TEST_P(MediaWindow, TheCoverageFilterHidesRowsAndTicksReachHiddenOnes)
{
    ASSERT_TRUE(db().exec("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID) VALUES ('R1', '交通台', '广播', 'BJ')"));
    MediaDialog d(RecordRequest::edit("R1"));
    EXPECT_EQ(d.parentList()->itemText(0), "所有");
    ASSERT_EQ(d.parentList()->count(), 2);
    auto visible = [&d] {
        QStringList out;
        for (int r = 0; r < d.marketGrid()->rowCount(); ++r)
            if (!d.marketGrid()->isRowHidden(r))
                out << d.marketGrid()->text(r, "Market_ID");
        out.sort();
        return out;
    };
    d.parentList()->setCurrentIndex(1);  // ZJ
    EXPECT_EQ(visible(), (QStringList{"HZ", "NB"}));
    d.showAllBox()->setChecked(false);
    EXPECT_EQ(visible(), QStringList{"NB"});
    d.parentList()->setCurrentIndex(0);
    EXPECT_EQ(visible(), (QStringList{"BJ", "NB", "SH"}));
    d.selectButton(1)->click();
    d.okButton()->click();
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media_Market WHERE Media_ID = 'R1'"), 4);

    MediaDialog cleared(RecordRequest::edit("R1"));
    cleared.selectButton(0)->click();
    EXPECT_TRUE(tickedMarkets(cleared).isEmpty());
    cleared.okButton()->click();
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media_Market"), 0);
}

TEST_P(MediaWindow, ContinuousEntryKeepsTheGridsButNotTheLengthKeys)
{
    MediaDialog d(RecordRequest::newRecord());
    d.continuousBox()->setChecked(true);
    fillTv(d, "A1");
    d.importLengths({{"电视", "15", "15秒", ""}});
    d.chooseVendor(0, 7, "七号");
    d.okButton()->click();
    EXPECT_TRUE(d.field(0)->text().isEmpty());
    EXPECT_TRUE(d.field(4)->text().isEmpty());
    EXPECT_EQ(d.lengthGrid()->rowCount(), 2);
    fillTv(d, "A2");
    d.okButton()->click();
    EXPECT_EQ(d.recordResult().savedKey, "A2");
    EXPECT_EQ(number("SELECT COUNT(DISTINCT Length_ID) FROM m_Media_Length WHERE Length = 15"), 2);
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media_Vendor WHERE Vendor_ID = 7"), 2);
}

TEST_P(MediaWindow, TheGenericListsOpenTheirDialogs)
{
    struct Registry : core::WindowRegistry {
        void setWindow(const QString&, Factory) override {}
        void setOpener(const QString&, std::function<void()>) override {}
        void setGenericList(std::function<QWidget*(const QString&)>) override {}
        QWidget* owner() const override { return nullptr; }
    } registry;
    registerWindows(registry);
    for (const char* program : {"Media", "material"}) {
        const auto open = lists::FindRecordDialog(QString::fromLatin1(program).toUpper());
        ASSERT_TRUE(open) << program;
        QString shownName;
        RecordResult result;
        test::ModalCloser()
            .expect({}, [&shownName](QWidget* w) {
                shownName = w->objectName();
                w->close();
            })
            .during([&] { result = open(nullptr, RecordRequest::newRecord()); });
        EXPECT_FALSE(result.changed);
        EXPECT_EQ(shownName, QString::fromLatin1(program).toLower() == "media" ? "frmMedia" : "frmMaterial");
    }
}

TEST_P(MediaWindow, EveryControlOfBothDialogsHasASpokenName)
{
    MediaDialog media(RecordRequest::newRecord());
    MaterialDialog material(RecordRequest::newRecord());
    for (QDialog* d : std::initializer_list<QDialog*>{&media, &material}) {
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        QStringList unnamed;
        const auto widgets = d->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<grid::Grid*>(w);
            // The grid speaks for its own parts, a combo box for its edit.
            bool inside = false;
            for (QWidget* p = w->parentWidget(); p && p != d; p = p->parentWidget())
                inside = inside || qobject_cast<grid::Grid*>(p) || qobject_cast<QComboBox*>(p);
            if (!control || inside)
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << w->objectName() + "(" + w->metaObject()->className() + ")";
        }
        EXPECT_TRUE(unnamed.isEmpty()) << d->objectName().toStdString() << ": " << unnamed.join(", ").toStdString();
    }
}
