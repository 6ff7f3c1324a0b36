// The order window: new-order defaults, header cascades, versions, payment
// plan, line edits and row commands, save and reopen, read-only mode.
#include "OrderFixture.h"
#include "orders/OrderEditor.h"
#include "orders/OrderPart.h"
#include "orders/Registration.h"
#include "core/PurchaseHooks.h"
#include "core/WindowRegisters.h"
#include "platform/grid/Grid.h"
#include "orders/data/OrderFields.h"
#include "core/WindowRegistry.h"
#include "rates/PricedLineGrid.h"
#include "output/OutputDialogs.h"
#include "support/LostConnection.h"
#include "support/StoredValues.h"
#include "support/UserTyping.h"
#include "support/TypedNumbers.h"
#include "support/WeekdayPopup.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <deque>
#include <functional>

using namespace k7;
using namespace k7::test;
using namespace orders;

namespace {

class OrderWindow : public OrderDbTest {
protected:
    void SetUp() override
    {
        OrderDbTest::SetUp();
        signInOrderWindowUser();
        OrderEditor::picker() = [this](const QString& caption, const SqlFragment&, bool, QWidget*)
            -> std::optional<dialogs::PickAnswer> {
            asked << caption;
            if (answers.empty()) return std::nullopt;
            auto a = answers.front();
            answers.pop_front();
            return a;
        };
    }
    void TearDown() override
    {
        OrderEditor::picker() = nullptr;
        OrderDbTest::TearDown();
    }
    // The sample order, its free line timed, saved after `change`: its number.
    QString savedOrder(const std::function<void(OrderDocument&)>& change = {})
    {
        OrderDocument doc = sampleOrder();
        doc.lines[0].startTime = "0800";
        doc.lines[0].endTime = "0830";
        if (change)
            change(doc);
        const auto saved = store().save(doc, FlowSteps{});
        EXPECT_TRUE(saved.ok()) << saved.error().text.toStdString();
        return saved.ok() ? saved->orderId : QString();
    }
    template <class T> static T* child(QWidget* w, const QString& name)
    {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static void leave(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        emit box->editingFinished();
    }
    // Client, product and market through their look-ups, two versions, the plan.
    void fillHeader(OrderEditor& w)
    {
        answers = {{{"1", "甲公司", "甲客户"}}, {{"11", "甲客户", "甲产品"}}, {{"SH", "上海"}},
                   {{"101", "版本1", "15", "15秒", ""}, {"102", "版本2", "15", "15秒", ""}}};
        child<QPushButton>(&w, "cmdHelp_0")->click();
        child<QPushButton>(&w, "cmdHelp_1")->click();
        child<QPushButton>(&w, "cmdHelp_2")->click();
        child<QPushButton>(&w, "cmdMaterial_0")->click();
    }
    void typeInto(grid::Grid* g, int row, const char* key, const QString& text)
    {
        g->setCurrentCell(row, g->columnByKey(key));
        QTest::keyClick(g->view(), Qt::Key_F2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* le = g->view()->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
        if (!le) le = qobject_cast<QLineEdit*>(g->view()->findChild<QWidget*>(QStringLiteral("cellEditor")));
        ASSERT_NE(le, nullptr) << key;
        le->selectAll();
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 128;
        if (ascii) QTest::keyClicks(le, text);
        else le->insert(text);
        QTest::keyClick(le, Qt::Key_Return);
    }

    std::deque<dialogs::PickAnswer> answers;
    QStringList asked;
};
K7_DB_TEST_SUITE(OrderWindow);

} // namespace

TEST_P(OrderWindow, NewOrderDefaults)
{
    OrderEditor w(OrderOpen{});
    EXPECT_EQ(w.windowTitle(), "客户订单-[新增]");
    EXPECT_EQ(child<QDateEdit>(&w, "dtpDate_0")->date(), QDate(2027, 1, 1));
    EXPECT_EQ(child<QDateEdit>(&w, "dtpDate_1")->date(), QDate(2027, 1, 31));
    EXPECT_EQ(child<QComboBox>(&w, "cboField_0")->currentText(), "电视");
    EXPECT_EQ(child<QComboBox>(&w, "cboField_3")->currentText(), "TV");
    EXPECT_EQ(child<QComboBox>(&w, "cboField_1")->currentText(), "定单");
    grid::Grid* g = w.lineGrid()->grid();
    // This user may see neither side's prices.
    for (const char* key : {"Price", "Discount", "Price_Net", "Production", "Price_Media", "Price_Net_Media"})
        EXPECT_TRUE(g->isColumnHidden(g->columnByKey(key))) << key;
    EXPECT_FALSE(g->isColumnHidden(g->columnByKey("Vendor_Name")));
    EXPECT_FALSE(w.findChild<QAction*>("mnuPasteRow")->isEnabled());
    EXPECT_EQ(w.lineGrid()->rowCount(), 1);  // the entry row alone
}

TEST_P(OrderWindow, HeaderCascadesAndTheirQuestions)
{
    session().blnCostShowClient = true;  // the rebate box is there to type in
    OrderEditor w(OrderOpen{});
    fillHeader(w);
    EXPECT_EQ(asked, QStringList({"客户信息查询", "产品信息查询", "市场信息查询", "广告版本查询"}));
    EXPECT_EQ(child<QLineEdit>(&w, "txtField_2")->text(), "甲客户");
    EXPECT_EQ(w.document().versions.size(), 2u);

    // Another client with versions present: No keeps everything, Yes empties product and versions.
    seams.messages.answers = {ui::Answer::No};
    answers = {{{"2", "乙公司", "乙客户"}}};
    child<QPushButton>(&w, "cmdHelp_0")->click();
    EXPECT_EQ(w.document().header.clientId, 1);
    EXPECT_EQ(seams.messages.texts().last(), "更改客户将清空产品及广告版本相关信息,是否继续?");
    seams.messages.answers = {ui::Answer::Yes};
    answers = {{{"2", "乙公司", "乙客户"}}};
    child<QPushButton>(&w, "cmdHelp_0")->click();
    EXPECT_EQ(w.document().header.clientId, 2);
    EXPECT_EQ(w.document().header.productId, 0);
    EXPECT_TRUE(w.document().versions.empty());
    EXPECT_EQ(child<QLineEdit>(&w, "txtField_3")->text(), "");

    // A media type change on an order with versions asks; No puts the list back.
    answers = {{{"101", "版本1", "15", "15秒", ""}}};
    child<QPushButton>(&w, "cmdMaterial_0")->click();
    auto* type = child<QComboBox>(&w, "cboField_0");
    seams.messages.answers = {ui::Answer::No};
    type->setCurrentIndex(1);
    emit type->activated(1);
    EXPECT_EQ(type->currentIndex(), 0);
    EXPECT_EQ(seams.messages.texts().last(), "更改媒体类型将清空广告版本及排期信息,是否继续?");
    seams.messages.answers = {ui::Answer::Yes};
    type->setCurrentIndex(1);
    emit type->activated(1);
    EXPECT_TRUE(w.document().versions.empty());
    EXPECT_EQ(child<QComboBox>(&w, "cboField_3")->currentIndex(), 1);

    // Percentages: 100 refused with the old text back; the column keeps a
    // fraction of four decimals, so a third decimal of percent is refused too.
    auto* comm = child<QLineEdit>(&w, "txtField_9");
    leave(comm, "12");
    leave(comm, "100");
    EXPECT_EQ(seams.messages.texts().last(), "广告佣金比例不能大于100%!");
    EXPECT_EQ(comm->text(), "12.000");
    leave(comm, "99.999");
    EXPECT_EQ(seams.messages.texts().last(), "创意佣金最多只能有2位小数!");
    EXPECT_EQ(comm->text(), "12.000");
    EXPECT_EQ(w.document().header.adCommPercent, Money::fromInt(12));
    leave(comm, "99.99");
    EXPECT_EQ(w.document().header.adCommPercent, Money::fromUnits(999900));

    // Narrowing the period asks before counts inside the old one go.
    w.document().lines.push_back(OrderLine{});
    w.document().lines.back().spots = {{"20270130", 2}, {"20270105", 1}};
    auto* end = child<QDateEdit>(&w, "dtpDate_1");
    seams.messages.answers = {ui::Answer::No};
    end->setDate(QDate(2027, 1, 20));
    emit end->editingFinished();
    EXPECT_EQ(end->date(), QDate(2027, 1, 31));
    EXPECT_EQ(w.document().lines.back().spots.size(), 2u);
    seams.messages.answers = {ui::Answer::Yes};
    end->setDate(QDate(2027, 1, 20));
    emit end->editingFinished();
    EXPECT_EQ(w.document().header.endDate, "20270120");
    EXPECT_EQ(w.document().lines.back().spots, (std::map<QString, qint64>{{"20270105", 1}}));
    EXPECT_TRUE(w.document().changes.spots);

    // F1 in the salesperson box opens the user look-up; Delete empties it; neither acts on the client box.
    answers = {{{"ann", "安"}}};
    QTest::keyClick(child<QLineEdit>(&w, "txtField_5"), Qt::Key_F1);
    EXPECT_EQ(asked.last(), "用户信息查询");
    EXPECT_EQ(w.document().header.ae, "ann");
    QTest::keyClick(child<QLineEdit>(&w, "txtField_5"), Qt::Key_Delete);
    EXPECT_EQ(w.document().header.ae, "");
    EXPECT_EQ(child<QLineEdit>(&w, "txtField_5")->text(), "");
    QTest::keyClick(child<QLineEdit>(&w, "txtField_2"), Qt::Key_Delete);
    EXPECT_EQ(w.document().header.clientId, 2);

    // A rebate of 1,000.00 on 5,000.00; one that does not read is refused
    // on leaving the box and again by the save, the box's text kept.
    w.document().header.cost = Money::fromInt(5000);
    auto* rebate = child<QLineEdit>(&w, "txtField_18");
    leave(rebate, "1,000.00");
    EXPECT_EQ(child<QLineEdit>(&w, "txtField_17")->text(), "4,000.00");
    leave(rebate, "1e3");
    EXPECT_EQ(seams.messages.texts().last(), "折让金额必须是数字!");
    EXPECT_EQ(rebate->text(), "1,000.00");
    rebate->setText("0.005");
    EXPECT_FALSE(w.save());
    EXPECT_EQ(seams.messages.texts().last(), "折让金额最多只能有2位小数!");
    EXPECT_EQ(w.document().header.discount, Money::fromInt(1000));
}

// A percent box reads the whole of what is typed on leaving it: a percent
// beyond its column or with a decimal more is refused naming the box and the
// text it held comes back; it is never cut to a percent that reads.
TEST_P(OrderWindow, PercentsAreReadWholeAsTyped)
{
    OrderEditor w(OrderOpen{});
    const struct {
        const char* box;
        const char* field;
    } boxes[] = {{"txtField_9", "创意佣金"}, {"txtField_10", "媒介佣金"}, {"txtField_11", "广告税金"}};
    const struct {
        const char* typed;
        const char* why;
    } cases[] = {
        {"50.0001", "%1最多只能有2位小数!"},
        {"3000000000", "%1不能大于9,999,999.99!"},
        {"12345678901234567890", "%1不能大于9,999,999.99!"},
    };
    for (const auto& b : boxes) {
        auto* box = child<QLineEdit>(&w, b.box);
        leave(box, "12");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(b.box) + " " + c.typed);
            seams.messages.clear();
            box->clear();
            QTest::keyClicks(box, c.typed);
            EXPECT_EQ(box->text(), c.typed);
            emit box->editingFinished();
            EXPECT_EQ(seams.messages.texts(), QStringList{QString::fromUtf8(c.why).arg(QString::fromUtf8(b.field))});
            EXPECT_EQ(box->text(), "12.000");
        }
    }
    const OrderHeader& h = w.document().header;
    EXPECT_EQ(h.adCommPercent, Money::fromInt(12));
    EXPECT_EQ(h.agencyCommPercent, Money::fromInt(12));
    EXPECT_EQ(h.taxPercent, Money::fromInt(12));
}

// What a user types into the line grid's numbers is stored as typed, with
// its column's decimals, on either engine; or refused naming the column,
// and nothing stored.
TEST_P(OrderWindow, TypedLineNumbersAreStoredAsTypedOrRefused)
{
    session().blnCostShowClient = session().blnCostChangeClient = true;
    OrderEditor w(OrderOpen{});
    fillHeader(w);
    grid::Grid* g = w.lineGrid()->grid();
    answers = {{{"TV1", "一台"}}, {{"7", "一台广告部"}}};
    emit g->cellButtonClicked(0, g->columnByKey("Media_Name"));
    emit g->cellButtonClicked(0, g->columnByKey("Vendor_Name"));
    typeInto(g, 0, "Program_Name", "晚间");
    typeInto(g, 0, "Start_Time", "1900");
    typeInto(g, 0, "End_Time", "1930");
    ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
    const auto stored = [this](const char* column, int decimals) {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT %1 FROM ad_Order_Detail").arg(QLatin1String(column))))
            .toPlain(decimals);
    };
    // Types into a cell and saves; a refusal (`refused` not empty) says first what it begins with.
    const auto enter = [&](const char* key, const QString& typed, const QString& refused) {
        seams.messages.clear();
        ASSERT_TRUE(pasteIntoCell(*g, 0, key, typed));
        if (!refused.isEmpty()) {
            ASSERT_FALSE(seams.messages.texts().isEmpty());
            EXPECT_TRUE(seams.messages.texts()[0].startsWith(refused)) << seams.messages.texts()[0].toStdString();
            EXPECT_EQ(giveUpRefusedEntry(*g), typed);
        } else {
            EXPECT_TRUE(seams.messages.texts().isEmpty()) << seams.messages.texts().join(" / ").toStdString();
        }
        w.save();
    };

    QString price = "0.00";
    for (const TypedAmount& c : typedAmounts()) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        enter("Price", typed, c.stored ? QString() : QStringLiteral("客户报价"));
        if (c.stored) price = c.stored;
        EXPECT_EQ(stored("Price", 2), price);
        EXPECT_EQ(w.document().lines[0].price.toPlain(2), price);
    }

    struct Case {
        const char* key;
        const char16_t* typed;
        const char* stored;     // null: refused, the column keeps what it held,
        const char16_t* why;    // and the message begins so
    } cases[] = {
        {"Discount", u"85", "0.8500", nullptr},
        {"Discount", u"1e2", nullptr, u"客户折扣必须是数字!"},
        {"Discount", u"100000", nullptr, u"折扣不能大小100%!"},
        {"Discount", u"85.255", nullptr, u"客户折扣最多只能有2位小数!"},
        {"Discount", u"0.85255", nullptr, u"客户折扣最多只能有4位小数!"},
        {"Qty", u"1e2", nullptr, u"数量必须是数字!"},
        {"Qty", u"99999999999999999999", nullptr, u"数量不能大于"},
        {"Qty", u"3000000000", "3000000000.00", nullptr},
        {"GRPs", u"2.5", "2.5000", nullptr},
        {"GRPs", u"1.23456", nullptr, u"收视率最多只能有4位小数!"},
        {"GRPs", u"1e2", nullptr, u"收视率必须是数字!"},
    };
    QHash<QString, QString> kept = {{"Discount", "0.0000"}, {"Qty", "0.00"}, {"GRPs", "0.0000"}};
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString() + " into " + c.key);
        enter(c.key, typed, c.why ? QString::fromUtf16(c.why) : QString());
        if (c.stored) kept[c.key] = c.stored;
        EXPECT_EQ(stored(c.key, kept[c.key].section('.', 1).size()), kept[c.key]);
    }

    // The plan's amounts read the same way.
    child<QPushButton>(&w, "cmdPayment_0")->click();
    auto* plan = child<grid::Grid>(&w, "vsgPayment");
    QString planned = "0.00";
    for (const TypedAmount& c : typedAmounts()) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE("付款金额 " + typed.toStdString());
        seams.messages.clear();
        ASSERT_TRUE(pasteIntoCell(*plan, 0, "Cost", typed));
        if (c.stored) {
            planned = c.stored;
            EXPECT_TRUE(seams.messages.texts().isEmpty()) << seams.messages.texts().join(" / ").toStdString();
        } else {
            EXPECT_TRUE(seams.messages.texts().value(0).startsWith("付款金额")) << seams.messages.texts().value(0).toStdString();
            EXPECT_EQ(giveUpRefusedEntry(*plan), typed);
        }
        EXPECT_EQ(w.document().payments[0].cost.toPlain(2), planned);
    }
}

// A box or a text cell takes at most its column's width (the store refuses
// one character more: OrderStoreTest).
TEST_P(OrderWindow, TextsStopAtTheirColumnsWidths)
{
    OrderEditor w(OrderOpen{});
    fillHeader(w);
    grid::Grid* g = w.lineGrid()->grid();
    answers = {{{"TV1", "一台"}}};
    emit g->cellButtonClicked(0, g->columnByKey("Media_Name"));
    const std::pair<const char*, int> cells[] = {{"Program_Name", 50}, {"PIB", 50}, {"Position", 50}, {"c_Field1", 50}};
    for (const auto& [key, width] : cells) {
        ASSERT_TRUE(typeIntoCell(*g, 0, key, QString(width + 1, u'字')));
        EXPECT_EQ(lineText(w.document().lines[0], key), QString(width, u'字')) << key;
    }
    for (const char* name : {"txtField_14", "txtField_15"}) {
        auto* box = child<QPlainTextEdit>(&w, name);
        box->insertPlainText(QString(501, u'注'));  // as a paste
        EXPECT_EQ(box->toPlainText(), QString(500, u'注')) << name;
    }
    EXPECT_EQ(w.document().header.remark, QString(500, u'注'));
}

TEST_P(OrderWindow, VersionsAndPaymentPlan)
{
    OrderEditor w(OrderOpen{});
    fillHeader(w);
    // A and B taken; B removed leaves A: three picked materials get B, C, D ... after a C is typed.
    w.document().versions[1].version = "C";
    answers = {{{"103", "版本3", "15", "15秒", ""}, {"104", "版本4", "15", "15秒", ""}, {"105", "版本5", "15", "15秒", ""}}};
    child<QPushButton>(&w, "cmdMaterial_0")->click();
    QStringList letters;
    for (const OrderVersion& v : w.document().versions) letters << v.version;
    EXPECT_EQ(letters, QStringList({"A", "C", "B", "D", "E"}));

    // The instalment takes the amount still open.
    w.document().header.costNet = Money::fromInt(10000);
    w.document().payments = {OrderPayment{.cost = Money::fromInt(3000)}, OrderPayment{.cost = Money::fromInt(2500), .audited = true}};
    child<QPushButton>(&w, "cmdPayment_0")->click();
    ASSERT_EQ(w.document().payments.size(), 3u);
    EXPECT_EQ(w.document().payments[2].cost, Money::fromInt(4500));

    // The audited one can neither be edited nor removed.
    auto* plan = child<grid::Grid>(&w, "vsgPayment");
    plan->setCurrentCell(1, plan->columnByKey("Cost"));
    QTest::keyClick(plan->view(), Qt::Key_F2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(plan->view()->findChild<QWidget*>(QStringLiteral("cellEditor")), nullptr);
    child<QPushButton>(&w, "cmdPayment_1")->click();
    EXPECT_EQ(seams.messages.texts().last(), "付款信息入帐已审核,不能删除!");
    EXPECT_EQ(w.document().payments.size(), 3u);
}

TEST_P(OrderWindow, SaveCloseAndReopenShowsTheSameOrder)
{
    struct NoRoutes : core::WindowRegistry {
        void setWindow(const QString&, Factory) override {}
        void setOpener(const QString&, std::function<void()>) override {}
        void setGenericList(std::function<QWidget*(const QString&)>) override {}
        QWidget* owner() const override { return nullptr; }
    } routes;
    orders::registerWindows(routes);
    auto* w = new OrderEditor(OrderOpen{});
    fillHeader(*w);
    // A line typed into the entry row: medium through its look-up, then a GRPs figure.
    grid::Grid* g = w->lineGrid()->grid();
    answers = {{{"TV1", "一台"}}, {{"7", "一台广告部"}}};
    emit g->cellButtonClicked(0, g->columnByKey("Media_Name"));
    emit g->cellButtonClicked(0, g->columnByKey("Vendor_Name"));
    typeInto(g, 0, "Program_Name", "晚间");
    typeInto(g, 0, "GRPs", "2.5");
    typeInto(g, 0, "Start_Time", "1900");
    typeInto(g, 0, "End_Time", "1930");
    ASSERT_EQ(w->document().lines.size(), 1u);
    EXPECT_EQ(w->lineGrid()->rowCount(), 2);  // the line and a new entry row
    w->document().lines[0].spots = {{"20270105", 2}};
    w->document().lines[0].startDate = "20270105";
    w->markSpotsChanged();
    w->document().header.costNet = Money::fromInt(100);
    w->document().payments = {OrderPayment{.payment1 = "首付", .deadline = "20261231", .cost = Money::fromInt(100)}};
    w->markLinesChanged();

    ASSERT_TRUE(w->save()) << seams.messages.texts().join(" / ").toStdString();
    EXPECT_EQ(w->windowTitle(), "客户订单-[BK261214001]");
    EXPECT_EQ(core::documentRegister().find(core::documents::kOrder, "bk261214001"), w);
    const OrderDocument before = w->document();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::documentRegister().find(core::documents::kOrder, "BK261214001"), nullptr);

    OrderEditor again(OrderOpen{"BK261214001"});
    ASSERT_TRUE(again.loaded());
    const OrderDocument& after = again.document();
    EXPECT_EQ(after.header.clientName, "甲客户");
    EXPECT_EQ(after.header.productName, "甲产品");
    EXPECT_EQ(after.versions.size(), 2u);
    ASSERT_EQ(after.lines.size(), 1u);
    EXPECT_EQ(after.lines[0].programName, "晚间");
    EXPECT_EQ(after.lines[0].grps, Money::fromUnits(25000));
    EXPECT_EQ(after.lines[0].vendorName, "一台广告部");
    EXPECT_EQ(after.lines[0].item, before.lines[0].item);
    EXPECT_EQ(after.lines[0].spots, before.lines[0].spots);
    EXPECT_EQ(after.payments.size(), 1u);
    EXPECT_EQ(again.lineGrid()->text(0, "Program_Name"), "晚间");
    EXPECT_EQ(again.lineGrid()->text(0, "Start_Date"), "2027-01-05");
    EXPECT_EQ(again.lineGrid()->text(0, "Start_Time"), "19:00");
    EXPECT_FALSE(again.document().changes.modified);
}

// The totals and the plan's amounts follow the client price switch; the
// media switch has no say over them.
TEST_P(OrderWindow, ClientPriceSwitchHidesTheTotalsAndThePlanAmounts)
{
    const QString id = savedOrder();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        bool client, media;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "client " << c.client << " media " << c.media);
        session().blnCostShowClient = c.client;
        session().blnCostShowVendor = c.media;
        OrderEditor w(OrderOpen{id});
        ASSERT_TRUE(w.loaded());
        for (const char* name : {"txtField_17", "txtField_18", "txtField_19"}) {
            auto* box = child<QLineEdit>(&w, name);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isVisibleTo(&w), c.client) << name;
            // A hidden box holds nothing a screen reader could speak.
            EXPECT_EQ(box->text().isEmpty(), !c.client) << name;
            for (QLabel* label : w.findChildren<QLabel*>()) {
                if (label->buddy() == box) {
                    EXPECT_EQ(label->isVisibleTo(&w), c.client) << name;
                }
            }
        }
        // What stays in view either way.
        EXPECT_TRUE(child<QLineEdit>(&w, "txtField_21")->isVisibleTo(&w));
        EXPECT_TRUE(child<QLineEdit>(&w, "txtField_22")->isVisibleTo(&w));
        auto* plan = child<grid::Grid>(&w, "vsgPayment");
        EXPECT_EQ(!plan->isColumnHidden(plan->columnByKey("Cost")), c.client);
        EXPECT_FALSE(plan->isColumnHidden(plan->columnByKey("Payment1")));
        // Hidden is not lost: the discount goes back as it was loaded.
        EXPECT_EQ(w.document().header.discount, Money::fromInt(1000));
        QTest::keyClicks(child<QLineEdit>(&w, "txtField_7"), "9");
        ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
        EXPECT_EQ(db().scalar("SELECT Discount FROM ad_Order").toDouble(), 1000);
        EXPECT_EQ(db().scalar("SELECT Cost_Net FROM ad_Order").toDouble(), 4000);
        EXPECT_EQ(db().scalar("SELECT Cost FROM ad_Order").toDouble(), 5000);
    }
}

TEST_P(OrderWindow, LockedOrderOpensReadOnlyAndMissingOneDoesNotOpen)
{
    OrderDocument doc = sampleOrder();
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Lock_Status = 1"));
    OrderEditor w(OrderOpen{saved->orderId});
    EXPECT_TRUE(w.readOnly());
    EXPECT_FALSE(child<QPushButton>(&w, "cmdOk")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&w, "cmdHelp_0")->isEnabled());
    EXPECT_FALSE(w.findChild<QAction*>("mnuDelRow")->isEnabled());
    EXPECT_TRUE(w.findChild<QAction*>("mnuFixCol")->isEnabled());
    EXPECT_FALSE(w.lineGrid()->isCellEditable(0, "GRPs"));
    EXPECT_EQ(w.toolbarState(), core::ApplyToolbarRights("000000000010", "1110"));

    OrderEditor gone(OrderOpen{"BK000000999"});
    EXPECT_FALSE(gone.loaded());
    EXPECT_EQ(seams.messages.texts().last(), "数据已被删除,请重新查询!");
}

// A sales type no longer on the list is shown and saved back as stored.
TEST_P(OrderWindow, SalesTypeOffTheListSurvivesASave)
{
    const QString id = savedOrder([](OrderDocument& doc) {
        doc.header.contractType = "旧类型";
    });
    ASSERT_FALSE(HasFatalFailure());
    OrderEditor w(OrderOpen{id});
    ASSERT_TRUE(w.loaded());
    auto* sales = child<QComboBox>(&w, "cboField_2");
    EXPECT_EQ(sales->currentText(), "旧类型");
    EXPECT_EQ(sales->findText("现金"), 0);
    QTest::keyClicks(child<QLineEdit>(&w, "txtField_7"), "9");
    ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
    auto again = store().load(id);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->header.contractType, "旧类型");
}

// The save of an order with purchase orders tells what their generation
// made, and each failure after the commit under its own title.
TEST_P(OrderWindow, SaveReportsThePurchaseOrdersItMadeAndTheirFailures)
{
    struct Restore {
        core::PurchaseHooks saved = core::purchaseHooks();
        ~Restore() { core::purchaseHooks() = saved; }
    } restore;
    QStringList calls;
    core::purchaseHooks().generate = [&](Database&, const UserContext&,
                                         const QString& order) -> Result<core::PurchaseGeneration> {
        calls << "generate " + order;
        return core::PurchaseGeneration{{"ME261214009"}, {}};
    };
    core::purchaseHooks().updateTotals = [&](Database&, const UserContext&, const QString& order) -> Status {
        calls << "totals " + order;
        DbError e;
        e.text = "磁盘已满";
        return StoreError::database(e);
    };
    const QString id = savedOrder();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Purchase_Flag = 1"));
    OrderEditor w(OrderOpen{id});
    ASSERT_TRUE(w.loaded());

    w.document().lines[0].spots["20270106"] = 3;
    w.markSpotsChanged();
    seams.messages.clear();
    ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
    EXPECT_EQ(calls, QStringList({"generate " + id, "totals " + id}));
    ASSERT_EQ(seams.messages.shown.size(), 3u) << seams.messages.texts().join(" / ").toStdString();
    EXPECT_EQ(seams.messages.shown[0].text, "数据保存成功!");
    EXPECT_EQ(seams.messages.shown[1].title, "媒介订单设置");
    EXPECT_EQ(seams.messages.shown[1].text, "系统自动生成了媒介订单:ME261214009.");
    EXPECT_EQ(seams.messages.shown[2].icon, ui::Icon::Critical);
    EXPECT_EQ(seams.messages.shown[2].title, "系统错误");
    EXPECT_EQ(seams.messages.shown[2].text, "磁盘已满");

    // The header alone: the purchase orders are not touched.
    calls.clear();
    seams.messages.clear();
    QTest::keyClicks(child<QLineEdit>(&w, "txtField_7"), "9");
    ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(seams.messages.texts(), QStringList{"数据保存成功!"});
}

TEST_P(OrderWindow, RowCommandsKeepPackagesWhole)
{
    OrderDocument doc = sampleOrder();
    OrderLine header = doc.lines[0];
    header.packageId = "P1";
    header.packageItem = 0;
    OrderLine item1 = header, item2 = header;
    item1.packageItem = 1;
    item2.packageItem = 2;
    doc.lines = {doc.lines[0], header, item1, item2};
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok());
    OrderEditor w(OrderOpen{saved->orderId});
    grid::Grid* g = w.lineGrid()->grid();
    auto run = [&](const char* action, int row) {
        g->setCurrentCell(row, g->columnByKey("Program_Name"));
        w.findChild<QAction*>(action)->trigger();
    };
    ASSERT_EQ(w.document().lines.size(), 4u);
    run("mnuCopyRow", 2);
    EXPECT_EQ(seams.messages.texts().last(), "套播资料不能复制!");
    run("mnuInsertRow", 2);
    EXPECT_EQ(seams.messages.texts().last(), "不能在套播资料中插入行!");
    run("mnuCopyRow", 0);
    EXPECT_TRUE(w.findChild<QAction*>("mnuPasteRow")->isEnabled());
    run("mnuPasteRow", 3);
    EXPECT_EQ(seams.messages.texts().last(), "不能覆盖套播的资料!");
    run("mnuInsertRow", 1);  // above a package header: allowed, and paste turns off
    EXPECT_EQ(w.document().lines.size(), 5u);
    EXPECT_FALSE(w.findChild<QAction*>("mnuPasteRow")->isEnabled());

    // Deleting the header removes its items with it.
    seams.messages.answers = {ui::Answer::Yes};
    run("mnuDelRow", 2);
    ASSERT_EQ(w.document().lines.size(), 2u);
    EXPECT_FALSE(w.document().lines[1].isPackageLine());
    EXPECT_TRUE(w.document().changes.lines);
    EXPECT_TRUE(w.document().changes.spots);
    EXPECT_EQ(w.lineGrid()->rowCount(), 3);
}

// "粘贴行" is held to the order's spot limit as a typed count is: a copied
// line whose spots would take the order beyond it is refused with the
// total named, pasted on the entry row or over a line, and the order keeps
// its lines; one within the limit goes in.
TEST_P(OrderWindow, PastingALineBeyondTheSpotLimitIsRefusedWithTheTotal)
{
    const auto saved = store().save(sampleOrder(), FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    // Each of the free line's three spot rows stands for 50,000 spots.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Spot = 50000 WHERE Item IN "
                          "(SELECT Item FROM ad_Order_Detail WHERE Order_ID = ? AND Program_Name = '自选')",
                          {saved->orderId}));
    OrderEditor w(OrderOpen{saved->orderId});
    ASSERT_EQ(orderSpotRows(w.document()), 150002);
    grid::Grid* g = w.lineGrid()->grid();
    auto run = [&](const char* action, int row) {
        g->setCurrentCell(row, g->columnByKey("Program_Name"));
        w.findChild<QAction*>(action)->trigger();
    };
    const auto lines = [&] {
        QStringList out;
        for (const OrderLine& l : w.document().lines) {
            qint64 spots = 0;
            for (const auto& [day, n] : l.spots) spots += n;
            out << l.programName + "=" + QString::number(spots);
        }
        return out;
    };

    // The slot line's two spots go in on the entry row.
    run("mnuCopyRow", 1);
    seams.messages.clear();
    run("mnuPasteRow", 2);
    EXPECT_EQ(seams.messages.texts(), QStringList{});
    EXPECT_EQ(lines(), QStringList({"自选=150000", "新闻=2", "新闻=2"}));
    EXPECT_EQ(orderSpotRows(w.document()), 150004);

    // The free line's 150,000 would make 300,004 on the entry row, or
    // 300,002 over the copy of the slot line.
    run("mnuCopyRow", 0);
    for (const auto& [row, total] : {std::pair{3, 300004}, std::pair{2, 300002}}) {
        SCOPED_TRACE(row);
        seams.messages.clear();
        run("mnuPasteRow", row);
        EXPECT_EQ(seams.messages.texts(), QStringList{spotLimitMessage(total)});
        EXPECT_EQ(lines(), QStringList({"自选=150000", "新闻=2", "新闻=2"}));
        EXPECT_EQ(orderSpotRows(w.document()), 150004);
        EXPECT_EQ(w.lineGrid()->rowCount(), 4);
    }
}

// After a delete the grid shows the document's lines and one empty entry
// row, wherever the deleted line stood.
TEST_P(OrderWindow, DeletedLineLeavesAnEmptyEntryRowLast)
{
    OrderDocument doc = sampleOrder();
    OrderLine third = doc.lines[0];
    third.programName = "晚间";
    third.startTime = "2100";
    third.endTime = "2130";
    doc.lines.push_back(third);
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok());
    for (int row : {2, 0, 1}) {
        SCOPED_TRACE(row);
        OrderEditor w(OrderOpen{saved->orderId});
        ASSERT_EQ(w.document().lines.size(), 3u);
        rates::PricedLineGrid* lines = w.lineGrid();
        grid::Grid* g = lines->grid();
        g->setCurrentCell(row, g->columnByKey("Program_Name"));
        seams.messages.answers = {ui::Answer::Yes};
        w.findChild<QAction*>("mnuDelRow")->trigger();
        const std::vector<OrderLine>& left = w.document().lines;
        ASSERT_EQ(left.size(), 2u);
        ASSERT_EQ(lines->rowCount(), 3);
        EXPECT_TRUE(lines->isRowEmpty(lines->entryRow()))
            << lines->text(lines->entryRow(), "Program_Name").toStdString();
        EXPECT_FALSE(lines->isSlotLine(lines->entryRow()));
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(lines->text(r, "Program_Name"), left[size_t(r)].programName) << r;
            EXPECT_EQ(lines->value(r, "Start_Time").toString(), left[size_t(r)].startTime) << r;
        }
    }
}

// Reloading the lines refills the grid in one piece: the view is told once
// (a reset), not of every cell, and the cursor stays where it stood, or on
// the entry row when its line is gone.
TEST_P(OrderWindow, ReloadedLinesReachTheViewInOnePieceAndKeepTheCursor)
{
    OrderDocument doc = sampleOrder();
    OrderLine third = doc.lines[0];
    third.programName = "晚间";
    doc.lines.push_back(third);
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok());
    struct Case { int cursorRow; size_t keepLines; int expectedRow; };
    for (const Case c : {Case{1, 3, 1}, Case{2, 1, 1}}) {
        SCOPED_TRACE(c.cursorRow);
        OrderEditor w(OrderOpen{saved->orderId});
        ASSERT_EQ(w.document().lines.size(), 3u);
        rates::PricedLineGrid* lines = w.lineGrid();
        grid::Grid* g = lines->grid();
        const int column = g->columnByKey("Program_Name");
        g->setCurrentCell(c.cursorRow, column);
        w.document().lines.resize(c.keepLines);
        w.document().lines.back().programName = "重载";
        QSignalSpy cells(g->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(g->model(), &QAbstractItemModel::modelReset);
        w.reloadLines();
        EXPECT_EQ(cells.count(), 0);
        EXPECT_EQ(resets.count(), 1);
        EXPECT_EQ(lines->rowCount(), int(c.keepLines) + 1);
        EXPECT_EQ(lines->text(int(c.keepLines) - 1, "Program_Name"), "重载");
        EXPECT_TRUE(lines->isRowEmpty(lines->entryRow()));
        EXPECT_EQ(g->currentRow(), c.expectedRow);
        EXPECT_EQ(g->currentColumn(), column);
    }
}

// A free line's weekday pop-up opens under its cell with every box in reach,
// also when the weekday column stands at the right edge of the grid.
TEST_P(OrderWindow, WeekdayPopupOpensUnderItsCellWithEveryBoxInReach)
{
    OrderDocument doc = sampleOrder();
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok());
    OrderEditor w(OrderOpen{saved->orderId});
    w.show();
    child<QTabWidget>(&w, "tabMain")->setCurrentIndex(1);
    grid::Grid* g = w.lineGrid()->grid();
    ASSERT_TRUE(w.lineGrid()->isCellEditable(0, "Dayofweek"));
    test::fitViewportTo(g, "Dayofweek", 12);
    test::expectWeekdayPopupReachable(g, 0, "Dayofweek", {.rightAlign = true});
    test::fitViewportTo(g, "Dayofweek", 1200);
    test::expectWeekdayPopupReachable(g, 0, "Dayofweek");
}

// Print opens the output dialog on the saved order; with unsaved changes it asks for a save first.
TEST_P(OrderWindow, PrintOpensTheOutputDialogOfTheSavedOrder)
{
    OrderDocument doc = sampleOrder();
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok());
    OrderEditor w(OrderOpen{saved->orderId});
    ASSERT_TRUE(w.loaded());
    w.show();
    // The dialog that Print shows, closed again at once.
    auto print = [&w] {
        QStringList keys;
        QTimer::singleShot(0, [&keys] {
            if (auto* dlg = qobject_cast<output::OrderOutputDialog*>(QApplication::activeModalWidget())) {
                keys = dlg->keys();
                dlg->reject();
            }
        });
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        QCoreApplication::processEvents();
        return keys;
    };
    EXPECT_EQ(print(), QStringList{saved->orderId});
    w.markChanged(parts::kHeader);
    EXPECT_TRUE(print().isEmpty());
    EXPECT_EQ(seams.messages.texts().last(), "请先保存修改!");
}

// An edit in one part of a stored order marks that part alone, so that the
// save rewrites it; a header edit marks the order without any part.
TEST_P(OrderWindow, EachPartReportsItsOwnEdits)
{
    auto saved = store().save(sampleOrder(), FlowSteps{});
    ASSERT_TRUE(saved.ok());
    struct Case {
        const char* part;
        std::function<void(OrderEditor&)> edit;
        OrderChanges expected;
    };
    const std::vector<Case> cases = {
        {"header", [](OrderEditor& w) { QTest::keyClicks(child<QLineEdit>(&w, "txtField_7"), "HT9"); },
         OrderChanges{.modified = true}},
        {"payments", [](OrderEditor& w) { child<QPushButton>(&w, "cmdPayment_0")->click(); },
         OrderChanges{.modified = true, .payments = true}},
        {"versions",
         [this](OrderEditor& w) {
             answers = {{{"103", "版本3", "30", "30秒", ""}}};
             child<QPushButton>(&w, "cmdMaterial_0")->click();
         },
         OrderChanges{.modified = true, .versions = true}},
        {"lines",
         [this](OrderEditor& w) {
             grid::Grid* g = w.lineGrid()->grid();
             typeInto(g, g->rowCount() - 1, "Program_Name", "午间");
         },
         OrderChanges{.modified = true, .lines = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        OrderEditor w(OrderOpen{saved->orderId});
        ASSERT_TRUE(w.loaded());
        EXPECT_FALSE(w.isChanged());
        c.edit(w);
        const OrderChanges got = w.changes();
        EXPECT_EQ(got.modified, c.expected.modified);
        EXPECT_EQ(got.lines, c.expected.lines);
        EXPECT_EQ(got.spots, c.expected.spots);
        EXPECT_EQ(got.payments, c.expected.payments);
        EXPECT_EQ(got.versions, c.expected.versions);
        // The document handed out carries the same flags.
        EXPECT_EQ(w.document().changes.payments, c.expected.payments);
        EXPECT_EQ(w.document().changes.versions, c.expected.versions);
    }
}

// Texts stored longer than their columns take today (an older version's
// wider columns), shown whole and never touched, do not stop the save of
// what the user changed: they are written back as they were.
TEST_P(OrderWindow, TextsStoredLongerThanTheirColumnsDoNotStopASave)
{
    const QString id = savedOrder();
    ASSERT_FALSE(HasFatalFailure());
    // The wider columns of an older version; SQLite keeps any length anyway.
    for (const char* sql : {"ALTER TABLE ad_Order ALTER COLUMN Order_Remark TYPE VARCHAR(1000)",
                            "ALTER TABLE ad_Order_Detail ALTER COLUMN Program_Name TYPE VARCHAR(100)"}) {
        if (GetParam() == "postgres") {
            ASSERT_TRUE(db().exec(sql)) << sql;
        }
    }
    const QString remark(600, u'订'), program(60, u'节');
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Order_Remark = ?", {remark}));
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Program_Name = ? WHERE Daypart_ID = 0", {program}));
    OrderEditor w(OrderOpen{id});
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(child<QPlainTextEdit>(&w, "txtField_15")->toPlainText(), remark);
    seams.messages.clear();
    QTest::keyClicks(child<QLineEdit>(&w, "txtField_12"), "P9");
    ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
    EXPECT_EQ(seams.messages.texts(), QStringList{"数据保存成功!"});
    EXPECT_EQ(rows("SELECT Order_Remark, Project_Code FROM ad_Order"), QStringList{remark + "|P9"});
    EXPECT_EQ(rows("SELECT Program_Name FROM ad_Order_Detail WHERE Daypart_ID = 0"), QStringList{program});
}

// A discount stored beyond what the money type holds shows as unread, and is
// handed on as stored while its box still shows it: a save of another
// change keeps it byte for byte; typed anew it is refused naming the field.
TEST_P(OrderWindow, ADiscountThatCannotBeReadStaysAsStored)
{
    session().blnCostShowClient = true;  // the discount box is there
    const QString id = savedOrder();
    ASSERT_FALSE(HasFatalFailure());
    QVariantList odd{QStringLiteral("1000000000000000.00")};
    if (GetParam() == "sqlite")
        odd << 1e20 << QStringLiteral("abc");
    for (const QVariant& v : odd) {
        SCOPED_TRACE(v.toString().toStdString());
        ASSERT_TRUE(db().exec("UPDATE ad_Order SET Discount = ?, Project_Code = ''", {v}));
        const QStringList before = test::storedAsIs(db(), "ad_Order", {"Discount"}, "1 = 1");
        {
            OrderEditor w(OrderOpen{id});
            ASSERT_TRUE(w.loaded());
            auto* box = child<QLineEdit>(&w, "txtField_18");
            EXPECT_EQ(box->text(), Money::unreadText());
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(box, &in);
            seams.messages.clear();
            emit box->editingFinished();
            EXPECT_TRUE(seams.messages.texts().isEmpty()) << seams.messages.texts().join(" / ").toStdString();
            QTest::keyClicks(child<QLineEdit>(&w, "txtField_12"), "P9");
            ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
            EXPECT_EQ(seams.messages.texts(), QStringList{"数据保存成功!"});
        }
        EXPECT_EQ(test::storedAsIs(db(), "ad_Order", {"Discount"}, "1 = 1"), before);
        EXPECT_EQ(rows("SELECT Project_Code FROM ad_Order"), QStringList{"P9"});

        OrderEditor w(OrderOpen{id});
        ASSERT_TRUE(w.loaded());
        child<QLineEdit>(&w, "txtField_18")->setText("50000000000001");
        QTest::keyClicks(child<QLineEdit>(&w, "txtField_12"), "X");
        seams.messages.clear();
        EXPECT_FALSE(w.save());
        EXPECT_EQ(seams.messages.texts(), QStringList{"折让金额不能大于9,999,999,999,999.99!"});
        EXPECT_EQ(test::storedAsIs(db(), "ad_Order", {"Discount"}, "1 = 1"), before);
    }
}

// The connection lost before the save reads the stored order for its checks:
// a failed read, reported with the reconnect offered, not a value to mend;
// nothing is written, and once connected again the same save goes through.
TEST_P(OrderWindow, ALostConnectionAtTheSavesChecksOffersTheReconnect)
{
    const QString id = savedOrder();
    ASSERT_FALSE(HasFatalFailure());
    if (GetParam() == "postgres") {
        ASSERT_TRUE(db().exec("ALTER TABLE ad_Order ALTER COLUMN Order_Remark TYPE VARCHAR(1000)"));
    }
    const QString remark(600, u'订');
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Order_Remark = ?", {remark}));
    OrderEditor w(OrderOpen{id});
    ASSERT_TRUE(w.loaded());
    QTest::keyClicks(child<QLineEdit>(&w, "txtField_12"), "P9");
    const QStringList before = rows("SELECT Order_Remark, Project_Code FROM ad_Order");
    seams.messages.clear();
    {
        const LostConnection lost(testDb());
        EXPECT_FALSE(w.save());
        EXPECT_EQ(lost.offers(), 1);
    }
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].title, w.windowTitle());
    EXPECT_EQ(seams.messages.shown[0].text, "数据库连接未打开");
    EXPECT_EQ(rows("SELECT Order_Remark, Project_Code FROM ad_Order"), before);

    seams.messages.clear();
    ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
    EXPECT_EQ(rows("SELECT Order_Remark, Project_Code FROM ad_Order"), QStringList{remark + "|P9"});
}

// Percents and a discount stored beyond what their boxes take today (an
// older version's wider columns, a hand), shown as loaded, do not stop the
// save of another change, nor does passing through their boxes: they are
// written back as they were. Typed anew, such a value is refused naming
// its field and nothing is written.
TEST_P(OrderWindow, NumbersStoredBeyondTodaysRangeDoNotStopASave)
{
    session().blnCostShowClient = true;  // the discount box is there
    const QString id = savedOrder();
    ASSERT_FALSE(HasFatalFailure());
    for (const char* column : {"Ad_Comm", "Agency_Comm", "Tax"})
        test::widenColumnTo(db(), "ad_Order", column, "NUMERIC(18,4)");
    ASSERT_FALSE(HasFatalFailure());
    // Percents of 20,000,000 (the boxes take 9,999,999.99) and of 10^14 (beyond
    // any amount), a discount beyond any amount.
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Ad_Comm = 200000, Agency_Comm = 1000000000000, "
                          "Discount = 50000000000000"));
    const QString stored = "SELECT Ad_Comm, Agency_Comm, Tax, Discount, Project_Code FROM ad_Order";
    const auto values = [&] {
        Recordset rs;
        EXPECT_TRUE(db().select(stored, {}, rs));
        QStringList out;
        for (int f = 0; f < 4; ++f)
            out << Money::fromVariant(rs.value(0, f)).toPlain(4);
        return out << rs.text(0, 4);
    };
    const QStringList before = values();
    ASSERT_EQ(before, (QStringList{"200000.0000", "1000000000000.0000", "0.0600", "50000000000000.0000", ""}));

    {
        OrderEditor w(OrderOpen{id});
        ASSERT_TRUE(w.loaded());
        const struct {
            const char* box;
            const char* shown;    // as loaded
            const char* focused;  // once the focus went in
        } boxes[] = {
            {"txtField_9", "20,000,000.000", "20000000.000"},
            {"txtField_10", "100,000,000,000,000.000", "100,000,000,000,000.000"},
            {"txtField_18", "50,000,000,000,000.00", "50,000,000,000,000.00"},
        };
        seams.messages.clear();
        for (const auto& b : boxes) {
            SCOPED_TRACE(b.box);
            auto* box = child<QLineEdit>(&w, b.box);
            EXPECT_EQ(box->text(), b.shown);
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(box, &in);
            EXPECT_EQ(box->text(), b.focused);
            emit box->editingFinished();
            EXPECT_TRUE(seams.messages.texts().isEmpty()) << seams.messages.texts().join(" / ").toStdString();
        }
        QTest::keyClicks(child<QLineEdit>(&w, "txtField_12"), "P9");
        ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
        EXPECT_EQ(seams.messages.texts(), QStringList{"数据保存成功!"});
    }
    QStringList kept = before;
    kept.last() = "P9";
    EXPECT_EQ(values(), kept);

    const struct {
        const char* box;
        const char* typed;
        const char* message;
    } retyped[] = {
        {"txtField_9", "20000001", "创意佣金不能大于9,999,999.99!"},
        {"txtField_10", "-20000000", "媒介佣金不能小于-9,999,999.99!"},
        {"txtField_18", "50000000000001", "折让金额不能大于9,999,999,999,999.99!"},
    };
    for (const auto& r : retyped) {
        SCOPED_TRACE(r.box);
        OrderEditor w(OrderOpen{id});
        ASSERT_TRUE(w.loaded());
        child<QLineEdit>(&w, r.box)->setText(r.typed);
        QTest::keyClicks(child<QLineEdit>(&w, "txtField_12"), "X");
        seams.messages.clear();
        EXPECT_FALSE(w.save());
        EXPECT_EQ(seams.messages.texts(), QStringList{r.message});
        EXPECT_EQ(values(), kept);
    }
}
