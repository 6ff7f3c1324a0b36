// Every text box of a record dialog takes at most what its column holds, as
// the database declares the column (fewer where the dialog's entry limit is
// narrower), never any length: a dialog of each kind is opened for a new
// record and each box that carries a text column is measured.
#include "admin/CompanyDialog.h"
#include "admin/DeptDialog.h"
#include "admin/FlowEditor.h"
#include "admin/GroupDialog.h"
#include "admin/MarketDialog.h"
#include "admin/MediaTypeWindow.h"
#include "admin/ProductDialog.h"
#include "admin/SystemDialog.h"
#include "admin/UserDialog.h"
#include "analysis/FieldChooser.h"
#include "clients/ChanceDialog.h"
#include "clients/ClientDialog.h"
#include "clients/PartyRecordDialogs.h"
#include "clients/data/PartyRecords.h"
#include "media/MaterialDialog.h"
#include "media/MediaDialog.h"
#include "media/ResourceDialogs.h"
#include "dialogs/SchemeNamePrompt.h"
#include "dialogs/SummariesEditor.h"
#include "messages/NewsEditor.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/widgets/TextLimit.h"
#include "reports/SalesGoalDialog.h"
#include "support/TestDb.h"
#include "vendors/VendorDialog.h"
#include "vendors/data/VendorStore.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace k7::test {
namespace {

class RecordDialogLimits : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "admin";
        session().strToday = "20261215";
        session().strRights = "1111";
        session().blnAllClients = session().blnAllVendors = session().blnAllMarkets = session().blnAllMedia =
            session().blnAllMediaTypes = true;
    }

    // The most characters a text column holds, as the database tells it;
    // 0 for a column that is no text of a set width.
    int widthOf(const QString& table, const QString& column)
    {
        if (GetParam() == QLatin1String("postgres"))
            return db().scalar("SELECT character_maximum_length FROM information_schema.columns "
                               "WHERE lower(table_name) = lower(?) AND lower(column_name) = lower(?)",
                               {table, column})
                .toInt();
        Recordset rs;
        EXPECT_TRUE(db().select(QStringLiteral("PRAGMA table_info(%1)").arg(table), {}, rs));
        for (int i = 0; i < rs.size(); ++i)
            if (rs.text(i, QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0) {
                const auto m = QRegularExpression(QStringLiteral("CHAR\\((\\d+)\\)"), QRegularExpression::CaseInsensitiveOption)
                                   .match(rs.text(i, QStringLiteral("type")));
                return m.hasMatch() ? m.captured(1).toInt() : 0;
            }
        return 0;
    }

    // What a box takes at most; 0 when it takes any length.
    static int limitOf(const QWidget* w)
    {
        if (const auto* box = qobject_cast<const QLineEdit*>(w))
            return ui::typingLimit(box);
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
            return ui::textLimit(text);
        if (const auto* combo = qobject_cast<const QComboBox*>(w))
            return combo->lineEdit() ? ui::typingLimit(combo->lineEdit()) : 0;
        return 0;
    }

    // The typed boxes of a dialog over text columns of a set width.
    struct Measured {
        int held = 0;     // held to their columns
        int numbers = 0;  // number boxes: they take any length
    };
    // Every box of `dialog` a user types a text of `table` into, measured
    // against its column.
    Measured measure(QWidget& dialog, const QString& table)
    {
        Measured measured;
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            const QString column = w->property("column").toString();
            if (column.isEmpty())
                continue;
            const auto* box = qobject_cast<QLineEdit*>(w);
            const auto* combo = qobject_cast<QComboBox*>(w);
            const bool typed = (box && !box->isReadOnly()) || qobject_cast<QPlainTextEdit*>(w) ||
                               (combo && combo->isEditable());
            const int width = widthOf(table, column);
            if (!typed || width == 0)
                continue;
            // A number box reads its text whole and its store refuses what
            // does not fit: it is never cut to another number.
            if (box && ui::isNumberBox(box)) {
                ++measured.numbers;
                EXPECT_EQ(limitOf(w), 0) << dialog.objectName().toStdString() << " " << w->objectName().toStdString()
                                         << " " << table.toStdString() << "." << column.toStdString() << ": cut";
                continue;
            }
            ++measured.held;
            // A box may take fewer (the dialog's own entry limit), never more, never any length.
            const int limit = limitOf(w);
            EXPECT_TRUE(limit > 0 && limit <= width)
                << dialog.objectName().toStdString() << " " << w->objectName().toStdString() << " " << table.toStdString()
                << "." << column.toStdString() << ": takes " << limit << " of " << width;
        }
        return measured;
    }
};

TEST_P(RecordDialogLimits, EveryTextBoxTakesWhatItsColumnHolds)
{
    struct Case {
        const char* table;
        std::function<std::unique_ptr<QDialog>()> open;
        int boxes;  // typed text boxes with a column of a set width (picked ones are locked)
        int numberBoxes = 0;  // those of them read whole as numbers, never cut (a goal's year)
    };
    const RecordRequest add = RecordRequest::newRecord(QStringLiteral("1"));
    const Case cases[] = {
        {"sys_User", [&] { return std::make_unique<admin::UserDialog>(add); }, 6},
        {"sys_Group", [&] { return std::make_unique<admin::GroupDialog>(add); }, 3},
        {"sys_System", [&] { return std::make_unique<admin::SystemDialog>(QStringLiteral("1111")); }, 10},
        {"re_Filter", [&] { return std::make_unique<dialogs::SchemeNamePrompt>(); }, 1},
        {"s_Daypart_Maintain", [&] { return std::make_unique<media::MaintenanceDialog>(add, true); }, 1},
        {"m_Company", [&] { return std::make_unique<admin::CompanyDialog>(add); }, 18},
        {"m_Dept", [&] { return std::make_unique<admin::DeptDialog>(add); }, 3},
        {"m_Market", [&] { return std::make_unique<admin::MarketDialog>(add); }, 6},
        {"m_Product", [&] { return std::make_unique<admin::ProductDialog>(add); }, 8},
        {"m_Media", [&] { return std::make_unique<media::MediaDialog>(add); }, 10},
        {"m_Material", [&] { return std::make_unique<media::MaterialDialog>(add); }, 5},
        {"re_News", [&] { return std::make_unique<messages::NewsEditor>(add); }, 1},
        {"an_SalesGoal", [&] { return std::make_unique<reports::SalesGoalDialog>(reports::GoalKind::User, add); }, 1, 1},
        {"crm_Client", [&] { return std::make_unique<clients::ClientDialog>(add); }, 18},
        {"sms_Vendor", [&] { return std::make_unique<vendors::VendorDialog>(add); }, 18},
        {"crm_Contact", [&] { return std::make_unique<clients::ContactDialog>(clients::clientContactKind(), add); }, 11},
        {"sms_Contact", [&] { return std::make_unique<clients::ContactDialog>(vendors::vendorContactKind(), add); }, 11},
        {"crm_Visit",
         [&] {
             clients::VisitForm picked;
             picked.pickedLists = true;
             return std::make_unique<clients::VisitDialog>(clients::clientVisitKind(), add, 0, nullptr, picked);
         },
         1},
        {"crm_File", [&] { return std::make_unique<clients::DocumentDialog>(clients::clientDocumentKind(), add); }, 2},
        {"crm_Client_Chance", [&] { return std::make_unique<clients::ChanceDialog>(add); }, 5},
        {"crm_Client_Quote", [&] { return std::make_unique<clients::QuoteDialog>(add, qint64(0)); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::unique_ptr<QDialog> d = c.open();
        const Measured m = measure(*d, QString::fromLatin1(c.table));
        EXPECT_EQ(m.held, c.boxes);
        EXPECT_EQ(m.numbers, c.numberBoxes);
    }
}

// Every grid column a user types a text of a table into takes at most what
// its column holds (fewer where the window's own limit is narrower).
TEST_P(RecordDialogLimits, EveryGridTextColumnTakesWhatItsColumnHolds)
{
    struct Case {
        std::function<std::unique_ptr<QWidget>()> open;
        const char* grid;
        const char* key;
        const char* table;
        const char* column;
    };
    const RecordRequest add = RecordRequest::newRecord(QStringLiteral("1"));
    const auto flow = [] { return std::make_unique<admin::FlowEditor>(QStringLiteral("1111")); };
    const auto types = [] { return std::make_unique<admin::MediaTypeWindow>(); };
    const Case cases[] = {
        {flow, "vsgFlow", "Flow_Title", "sys_Flow", "Flow_Title"},
        {flow, "vsgFlow", "Remark", "sys_Flow", "Remark"},
        {flow, "vsgDetail_0", "Dept_ID", "sys_Flow_Dept", "Dept_ID"},
        {flow, "vsgDetail_1", "Title", "sys_Flow_Title", "Title"},
        {flow, "vsgDetail_2", "User_ID", "sys_Flow_User", "User_ID"},
        {flow, "vsgDetail_3", "Group_ID", "sys_Flow_Group", "Group_ID"},
        {types, "vsgDetail_0", "Media_Type_Name1", "m_Media_Type1", "Media_Type_Name1"},
        {types, "vsgDetail_1", "Media_Type_Name2", "m_Media_Type2", "Media_Type_Name2"},
        {types, "vsgDetail_2", "Media_Type_Name3", "m_Media_Type3", "Media_Type_Name3"},
        {[] { return std::make_unique<dialogs::SummariesEditor>(QStringLiteral("t_Client_Type\t客户类型"), false); },
         "vsgDetail", "Value", "t_Client_Type", "Client_Type"},
        {[] { return std::make_unique<dialogs::SummariesEditor>(QStringLiteral("t_Reason\t未播原因"), false); },
         "vsgDetail", "Value", "t_Reason", "Reason"},
        {[&] { return std::make_unique<vendors::VendorDialog>(add); }, "vsgDetail", "Media_ID", "m_Media_Vendor",
         "Media_ID"},
        {[] {
             analysis::FieldCatalogue catalogue;
             catalogue.programName = QStringLiteral("frm0302_Filter");
             catalogue.fields.push_back({QStringLiteral("ID"), QStringLiteral("代号"), QStringLiteral("C.Client_ID"), true, {}});
             return std::make_unique<analysis::FieldChooser>(catalogue, QStringLiteral("客户分析"));
         },
         "vsgField", "Order_Kind", "re_Filter_Detail", "Field_Order_Kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const std::unique_ptr<QWidget> w = c.open();
        auto* g = w->findChild<grid::Grid*>(QString::fromLatin1(c.grid));
        ASSERT_NE(g, nullptr);
        const int at = g->columnByKey(QString::fromLatin1(c.key));
        ASSERT_GE(at, 0);
        const int width = widthOf(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        ASSERT_GT(width, 0);
        const int limit = g->model()->column(at).maxLength;
        EXPECT_TRUE(limit > 0 && limit <= width) << "takes " << limit << " of " << width;
    }
}

} // namespace

K7_DB_TEST_SUITE(RecordDialogLimits);

} // namespace k7::test
