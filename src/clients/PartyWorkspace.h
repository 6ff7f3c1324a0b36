#pragma once
#include "clients/data/PartyWorkspaceStore.h"
#include "dialogs/OutlineListWindow.h"
#include "platform/grid/Grid.h"
#include "platform/store/RecordRequest.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;

namespace k7::clients {

// Read-only columns of the workspaces' grids: text, the hidden row key and amounts.
grid::Column workspaceColumn(const char* key, const char* header, int twips,
                             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
grid::Column workspaceKeyColumn(int twips = 900);
grid::Column workspaceAmountColumn(const char* key, const char* header, int twips, const char* format);

// The texts in which the client and the vendor workspace differ.
struct WorkspaceTexts {
    QString listHeader;  // 客户名称: the list's column and the log text of a deleted party
    QString own, all, today;  // 我的客户, 全部客户, 今天需联系客户
    QString party;       // 客户: in the delete questions and messages
    QString partyLog;    // the program of the log row of a deleted party
    bool sayVisitCount = false;  // the contact question adds how many records go with it
    bool printInState = true;    // position 11 of the state follows the rows
    bool popupMenu = true;       // the list's popup menu over a row
    bool sortedByName = true;    // the list in name order (else the database's)
    bool newOnInfo = true;       // New on the information tab makes a party
    // The list's rows are the parties; else records of them (several a
    // party), which a deleted party takes along at a reload.
    bool listsParties = true;
    // A double click on the list opens the party as the toolbar state of the
    // tab shown allows (Open or read-only); else as the window's rights do.
    bool listOpensByState = false;
    // Del while the quick-search box has the focus edits the text there;
    // else it is the Delete command wherever the focus is.
    bool delEditsSearch = true;
};

// What a page holds: the party's information, its records (new, open and
// delete act on them) or business rows to look at.
enum class TabRecord { Info, Contact, Chance, Visit, File, Quote, None };

// What the rows of a grid tab were read for: the selected party and the
// tab's key (the party, or the opportunity of the opportunity window).
struct TabRead {
    qint64 party = 0;
    qint64 key = 0;
};

// How the delete of a tab's record asks and logs: "您确定要删除" + question
// + the record's name + "的信息吗?", and log + "[" + name + "]". Empty: the
// record kind's words (with the party's word before them).
struct TabWords {
    QString question, log;
};

// The workspace of a party kind (clients, vendors): the parties the user
// may see, narrowed by the quick search, the filter, the scope choice and
// "today", and the selected party on tab pages each read once per selected
// party when first shown. New, Open and Delete act on the record of the
// page shown; 打印 makes the weekly work report.
class PartyWorkspace : public dialogs::OutlineListWindow {
    Q_OBJECT
public:
    PartyWorkspace(PartyWorkspaceStore& store, WorkspaceTexts texts, QWidget* parent = nullptr);

    QRadioButton* ownButton() const { return m_own; }
    QRadioButton* allButton() const { return m_all; }
    QCheckBox* todayBox() const { return m_today; }
    QComboBox* searchField() const { return m_field; }
    QLineEdit* searchValue() const { return m_value; }
    QPushButton* searchButton() const { return m_query; }
    QTabWidget* tabs() const { return m_tabs; }
    QSplitter* splitter() const { return m_split; }
    // The grid of a record or business tab; nullptr for the information tab.
    grid::Grid* tabGrid(int tab) const;
    // The tab is to be read before it is shown again.
    bool tabMarked(int tab) const;

    // The selected party's key; 0 without one.
    qint64 selectedParty() const;
    // Reads the current tab when it is marked and sets the toolbar.
    void updateToolbarState();
    // The weekly report of the selected party (打印).
    void openWeeklyReport();

protected:
    // --- the derived window's constructor: the tabs in order, then finish().
    void addInfoTab(QWidget* page, const QString& caption);
    // A grid tab; `fitColumn`: the column sized to its contents after a load.
    grid::Grid* addGridTab(const QString& caption, TabRecord record, std::vector<grid::Column> columns,
                           const QString& fitColumn = {}, TabWords words = {});
    // Lays the window out and reads the list.
    void finish();

    // --- what the party kind supplies
    virtual void loadInfo(qint64 party) = 0;
    virtual void clearInfo() = 0;
    virtual Result<PageRows> readTab(int tab, qint64 party) = 0;
    virtual RecordResult runPartyDialog(const RecordRequest& request) = 0;
    // A record of a record tab (Contact, Chance, Visit, File).
    virtual RecordResult runRecordDialog(TabRecord record, const RecordRequest& request) = 0;
    // Deletes a record of a record tab, held to what its rows were read
    // for; the contact, contact record and document by default.
    virtual Status deleteTabRecord(TabRecord record, qint64 id, const TabRead& read);
    // The key the grid tabs are read for: the selected party.
    virtual qint64 tabKey() const { return selectedParty(); }
    // A double click on the list: opens the party.
    virtual void openFromList();
    // Whether 打印 may run; by default the state decides.
    virtual bool mayPrint() const { return true; }

    const PartyWorkspaceStore& store() const { return m_store; }
    int currentTab() const;
    TabRecord currentRecord() const;

    bool readList() override;
    void loadDetail(int row) override;
    SqlFragment listQuery() const override;
    QString stateMask(bool hasRows) const override;
    void newRecord() override;
    void openRecord() override;
    void deleteRecord() override;
    void sortedByUser(int column, Qt::SortOrder order) override;
    void runCommand(core::ToolbarKey key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tab {
        TabRecord record = TabRecord::None;
        grid::Grid* grid = nullptr;
        QString fitColumn;
        TabWords words;
        bool reload = true;
        TabRead read;
    };
    // The list query without its order.
    SqlFragment listBase() const;
    void markAll();
    void loadCurrentTab();
    void loadTab(int tab, qint64 party);
    void clearTabs();
    void runTabRecord(int tab, const RecordRequest& request);
    void openParty(bool readOnly);
    // The current row of the tab's grid when it is a record; -1 else.
    int tabRow() const;
    void deleteParty();
    void deleteOnTab(int tab, int row);

    PartyWorkspaceStore& m_store;
    WorkspaceTexts m_texts;
    QRadioButton* m_own;
    QRadioButton* m_all;
    QCheckBox* m_today;
    QComboBox* m_field;
    QLineEdit* m_value;
    QPushButton* m_query;
    QWidget* m_left;
    QSplitter* m_split = nullptr;
    QTabWidget* m_tabs;
    std::vector<Tab> m_pages;
    bool m_loading = false;
};

} // namespace k7::clients
