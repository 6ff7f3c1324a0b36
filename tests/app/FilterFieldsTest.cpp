// Every filter field of every list, as a user fills the filter dialog: the
// program started on the demo database, each list opened from its menu
// command, each field tried with each condition kind its dialog offers.
// On SQLite and on PostgreSQL no try may fail, and both must list the same
// rows: a text field over a number column, a code or a flag, included.
#include "admin/GroupList.h"
#include "app/Wiring.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/SignIn.h"
#include "core/Startup.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/ListFeed.h"
#include "dialogs/ListWindow.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/grid/Grid.h"
#include "finance/LinePicker.h"
#include "finance/PayablePicker.h"
#include "shell/Commands.h"
#include "shell/HomePage.h"
#include "shell/MainWindow.h"
#include "shell/Messaging.h"
#include "support/ModalCloser.h"
#include "support/TestDb.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>

using namespace k7;

namespace {

// A field of a list's filter dialog, as its grid holds it.
struct FieldRow {
    QString name, type, kinds;
    bool multiple = false, required = false;
};

// A required field that is not the one tried gets a value that keeps every row.
void keepAll(grid::Grid* g, int r, const FieldRow& f)
{
    if (f.type == QLatin1String("STRING") && f.kinds.contains(QStringLiteral("包含"))) {
        g->setText(r, "Filter_Type", QStringLiteral("包含"));
        g->setText(r, "Filter1", QStringLiteral("%"));
        return;
    }
    const bool date = f.type == QLatin1String("DATE");
    g->setText(r, "Filter_Type", QStringLiteral("区间"));
    g->setText(r, "Filter1", date ? QStringLiteral("1900-01-01") : QStringLiteral("-99999999"));
    g->setText(r, "Filter2", date ? QStringLiteral("2999-12-31") : QStringLiteral("99999999"));
}

// What the walk of one database found.
struct Walk {
    // "list|field|kind|values" -> the rows listed, sorted; "list" -> unfiltered.
    std::map<QString, QStringList> answers;
    QStringList failures;
    QStringList fields;  // "list|field" of every field tried
};

// The values tried for a kind on a field of a type: a number as text (codes
// and flags are text fields over number columns) and a word in either case.
std::vector<std::pair<QString, QString>> probes(const QString& type, const QString& kind)
{
    const bool range = kind == QStringLiteral("区间");
    if (type == QLatin1String("STRING")) {
        if (range)
            return {{"1", "9"}, {"A", "z"}};
        if (kind == QStringLiteral("近似"))
            return {{"1", ""}, {"A", ""}};
        return {{"1", ""}, {"a", ""}};
    }
    if (type == QLatin1String("DATE"))
        return range ? std::vector<std::pair<QString, QString>>{{"2026-01-01", "2027-12-31"}}
                     : std::vector<std::pair<QString, QString>>{{"2026-12-14", ""}};
    if (type == QLatin1String("TIME"))
        return range ? std::vector<std::pair<QString, QString>>{{"0000", "2359"}}
                     : std::vector<std::pair<QString, QString>>{{"0930", ""}};
    if (type == QLatin1String("NUMBER") || type == QLatin1String("CURR"))
        return range ? std::vector<std::pair<QString, QString>>{{"0", "100"}}
                     : std::vector<std::pair<QString, QString>>{{"1", ""}};
    // A period: the days it holds.
    return {{"20261214", ""}};
}

class FilterWalk {
public:
    explicit FilterWalk(const QString& backend) : m_db(test::TestDb::create(backend, true)) {}

    Walk run()
    {
        Session::install(&m_db->session());
        Session& s = m_db->session();
        s.strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
        s.strTempPath = m_tmp.path();
        s.strIniFile = m_tmp.filePath(QStringLiteral("config_R4.ini"));
        core::WriteConnectionSettings(m_db->settings(), s.strIniFile);
        Database& db = m_db->db();
        EXPECT_TRUE(db.exec(QStringLiteral("UPDATE sys_User SET Password = ?, PW_Status = 1, PW_Date = ? WHERE User_ID = 'admin'"),
                            {core::HashPassword(QStringLiteral("pw")), QDate::currentDate().toString("yyyyMMdd")}));
        // Lists read their rows as they open.
        EXPECT_TRUE(db.exec(QStringLiteral("UPDATE sys_System SET DisplayMode = 0")));
        core::InstallCoreDialogs();
        {
            shell::MainWindow main;
            main.endProgram = [] {};
            shell::Messaging messaging(&main, main.mdiArea());
            messaging.poll().showAlert = [] {};
            app::wireProgram(main, messaging);
            core::SignIn signIn;
            EXPECT_TRUE(signIn.attempt(QStringLiteral("admin"), QStringLiteral("pw"), QStringLiteral("x"), &main).signedIn);
            s.strToday = QStringLiteral("20261214");  // the demo data's day
            main.show();
            // The toolbar acts on the active window, as a user's clicks do.
            main.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
            m_main = &main;
            for (const shell::Command& c : shell::Commands())
                if ((c.way == shell::Way::List || c.way == shell::Way::Generic) && c.bandName() != QLatin1String("ToolBar"))
                    walkCommand(c);
            walkTheOthers();
            main.closeChildWindows();
            settle();
            shell::SignOut(&main);
            m_main = nullptr;
        }
        shell::HomePage::hooks() = {};
        Session::install(nullptr);
        return std::move(m_walk);
    }

private:
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Tool* tool(const QString& band, const QString& name) const { return m_main->commandBar()->tool(band, name); }

    void walkCommand(const shell::Command& c)
    {
        Tool* t = tool(c.bandName(), c.toolName());
        if (!t || !t->isEnabled())
            return;
        const QStringList unexpected = test::ModalCloser()
                                           .during([&] {
                                               t->action()->trigger();
                                               settle();
                                           })
                                           .unexpected;
        QMdiSubWindow* sub = m_main->mdiArea()->currentSubWindow();
        auto* list = sub ? qobject_cast<dialogs::ListWindow*>(sub->widget()) : nullptr;
        if (list && unexpected.isEmpty())
            walkList(list, c.captionText());
        m_main->closeChildWindows();
        settle();
    }

    // The lists no menu command opens: the group list, and the line pickers
    // of the finance documents for the party with the most lines.
    void walkTheOthers()
    {
        auto* groups = new admin::GroupList;
        QMdiSubWindow* sub = m_main->mdiArea()->addSubWindow(groups);
        sub->show();
        m_main->mdiArea()->setActiveSubWindow(sub);
        settle();
        walkList(groups, QStringLiteral("用户组管理"));
        m_main->closeChildWindows();
        settle();

        Database& db = m_db->db();
        const struct {
            QString view, party;
            receivables::LinePickerSetup (*setup)(const receivables::LinePickerRequest&);
        } pickers[] = {{QStringLiteral("v_OrderPaymentDetail"), QStringLiteral("Client_ID"), &receivables::receivablePickerSetup},
                       {QStringLiteral("v_VendorPaymentDetail"), QStringLiteral("Vendor_ID"), &receivables::payablePickerSetup}};
        for (const auto& p : pickers) {
            receivables::LinePickerRequest request;
            request.partyId = db.scalar(QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 ORDER BY COUNT(*) DESC, %1 LIMIT 1")
                                            .arg(p.party, p.view))
                                  .toLongLong();
            receivables::LinePicker picker(p.setup(request), m_main);
            picker.show();
            picker.reload();
            settle();
            walk(picker.windowTitle() + QLatin1Char('/') + picker.objectName(), [&] { picker.filter(); },
                 [&] { return rows(picker.list()); });
        }
    }

    // Opens the filter dialog with `open`, the dialog answered by `answer`.
    bool filter(const std::function<void()>& open, const std::function<void(dialogs::FilterDialog*)>& answer,
                const QString& where)
    {
        bool isFilter = false;
        // The first box is the filter dialog; any further one is a fault.
        test::ModalCloser boxes;
        boxes.expect({}, [&](QWidget* w) {
            auto* d = qobject_cast<dialogs::FilterDialog*>(w);
            isFilter = d != nullptr;
            if (d)
                answer(d);
            else if (auto* other = qobject_cast<QDialog*>(w))
                other->reject();
        });
        const QStringList unexpected = boxes.during([&] {
                                                open();
                                                settle();
                                            }).unexpected;
        for (const QString& u : unexpected)
            m_walk.failures << where + QStringLiteral(": a dialog opened: ") + u;
        return isFilter;
    }

    static QStringList rows(const grid::Grid* g)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < g->columnCount(); ++c)
                cells << g->text(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    void takeMessages(const QString& where)
    {
        for (const QString& t : m_seams.messages.texts())
            m_walk.failures << where + QStringLiteral(": ") + t;
        m_seams.messages.clear();
    }

    // A list window in front: its filter is the toolbar's, as a user presses it.
    void walkList(dialogs::ListWindow* list, const QString& caption)
    {
        Tool* f = tool(QStringLiteral("ToolBar"), QStringLiteral("mnuFilter"));
        walk(
            caption + QLatin1Char('/') + list->objectName(),
            [=] {
                if (f && f->isEnabled())
                    f->action()->trigger();
            },
            [=] {
                list->feed()->fetchAll();
                return rows(list->grid());
            });
    }

    // Every field of the filter that `open` shows, with every kind its row
    // offers and the values of probes(); the rows after each.
    void walk(const QString& name, const std::function<void()>& open, const std::function<QStringList()>& listed)
    {
        takeMessages(name);
        m_walk.answers[name] = listed();
        std::vector<FieldRow> fields;
        const bool offered = filter(
            open,
            [&](dialogs::FilterDialog* d) {
                grid::Grid* g = d->grid();
                for (int r = 0; r < g->rowCount(); ++r)
                    fields.push_back({g->text(r, "Field_Name"), g->text(r, "Field_Type"), g->text(r, "Condition_Type"),
                                      g->text(r, "Allow_Mulit") == QLatin1String("1"),
                                      g->text(r, "Allow_Empty") == QLatin1String("1")});
                d->reject();
            },
            name);
        if (!offered)
            return;
        for (int r = 0; r < int(fields.size()); ++r) {
            const FieldRow& field = fields[size_t(r)];
            m_walk.fields << name + QLatin1Char('|') + field.name;
            for (const QString& kind : field.kinds.split(QLatin1Char('|'), Qt::SkipEmptyParts))
                for (const auto& [v1, v2] : probes(field.type, kind)) {
                    const QString where = name + QLatin1Char('|') + field.name + QLatin1Char('|') + kind + QLatin1Char('|') +
                                          v1 + QLatin1Char('~') + v2;
                    bool refused = false;
                    filter(
                        open,
                        [&](dialogs::FilterDialog* d) {
                            grid::Grid* g = d->grid();
                            d->clearFilter();
                            for (int other = 0; other < int(fields.size()); ++other)
                                if (other != r && fields[size_t(other)].required)
                                    keepAll(g, other, fields[size_t(other)]);
                            g->setText(r, "Filter_Type", kind);
                            g->setText(r, "Filter1", v1);
                            g->setText(r, "Filter2", v2);
                            if (field.multiple)
                                g->setText(r, "Value1", v1 + QLatin1Char('\t'));
                            d->confirm();
                            if (d->isVisible()) {
                                refused = true;
                                d->reject();
                            }
                        },
                        where);
                    takeMessages(where);
                    if (refused)
                        m_walk.failures << where + QStringLiteral(": the dialog refused the values");
                    m_walk.answers[where] = listed();
                }
        }
    }

    std::unique_ptr<test::TestDb> m_db;
    ui::ScopedSeams m_seams;
    QTemporaryDir m_tmp;
    shell::MainWindow* m_main = nullptr;
    Walk m_walk;
};

TEST(FilterFields, EveryFieldOfEveryListAnswersAlikeOnBothDatabases)
{
    std::map<QString, Walk> walks;
    for (const QString& backend : test::backends())
        walks[backend] = FilterWalk(backend).run();
    const Walk& sqlite = walks.at(QStringLiteral("sqlite"));
    // The fields the text-over-number fault was seen on are among those tried.
    for (const char* field : {"供应商代号", "所属省份", "城市", "性别", "主联系人", "广告产品", "组代号"})
        EXPECT_TRUE(std::any_of(sqlite.fields.cbegin(), sqlite.fields.cend(),
                                [&](const QString& f) { return f.endsWith(QLatin1Char('|') + QString::fromUtf8(field)); }))
            << field;
    for (const auto& [backend, walk] : walks) {
        EXPECT_TRUE(walk.failures.isEmpty()) << backend.toStdString() << ":\n" << walk.failures.join('\n').toStdString();
        EXPECT_EQ(walk.fields, sqlite.fields) << backend.toStdString();
        if (backend == QLatin1String("sqlite"))
            continue;
        for (const auto& [where, rows] : sqlite.answers) {
            const auto other = walk.answers.find(where);
            ASSERT_NE(other, walk.answers.end()) << where.toStdString();
            EXPECT_EQ(other->second, rows) << backend.toStdString() << " " << where.toStdString();
        }
    }
}

} // namespace
