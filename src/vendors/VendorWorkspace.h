#pragma once
#include "dialogs/ListWindow.h"
#include "platform/store/RecordRequest.h"
#include "vendors/WorkspaceStore.h"

#include <QHash>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;

namespace k7::vendors {

// frm0401 "供应商关系管理": the vendors the user may see, narrowed by the
// quick search, the filter, the scope choice and "今天需要联系", and the
// selected vendor on eight pages read when first shown. New, Open and
// Delete act on the record kind of the page shown; 打印 makes the weekly
// work report.
class VendorWorkspace : public dialogs::ListWindow {
    Q_OBJECT
public:
    explicit VendorWorkspace(QWidget* parent = nullptr);

    QRadioButton* ownButton() const { return m_own; }
    QRadioButton* allButton() const { return m_all; }
    QCheckBox* todayBox() const { return m_today; }
    QComboBox* searchField() const { return m_field; }
    QLineEdit* searchValue() const { return m_value; }
    QPushButton* searchButton() const { return m_query; }
    QTabWidget* tabs() const { return m_tabs; }
    QSplitter* splitter() const { return m_split; }
    // The grid of page 1 to 7.
    grid::Grid* pageGrid(VendorPage page) const;
    // A box of the information page by its v_VendorInfo column.
    QLineEdit* infoBox(const QString& column) const { return m_info.value(column.toLower()); }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QCheckBox* activeBox() const { return m_active; }
    QCheckBox* factBox() const { return m_fact; }

    // The selected vendor's key; 0 without one.
    qint64 selectedVendor() const;
    // Reads the current page when it is marked and sets the toolbar.
    void updateToolbarState();
    // The weekly report of the selected vendor (Ctrl+P, 打印).
    void openWeeklyReport();

protected:
    SqlFragment listQuery() const override;
    bool fillRows() override;
    QString stateMask(bool hasRows) const override;
    void newRecord() override;
    void openRecord() override;
    void deleteRecord() override;
    void sortedByUser(int column, Qt::SortOrder order) override;
    void runCommand(core::ToolbarKey key) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildInfoPage();
    grid::Grid* addPageGrid(const QString& caption, int index, std::vector<grid::Column> columns);
    void markAll();
    void loadCurrentTab();
    // A contact, visit or file record of the vendor; a change reloads its page.
    void runPageRecord(VendorPage page, const RecordRequest& request);
    void loadInfo(qint64 vendor);
    void loadPage(VendorPage page, qint64 vendor);
    void clearPages();
    void openVendor(bool readOnly);
    void openFromList();
    VendorPage currentPage() const;
    grid::Grid* currentGrid() const;
    // The current row of the page's grid when it is a record; -1 else.
    int pageRow() const;
    void deleteVendor();
    void deleteOnPage(VendorPage page, int row);
    bool mayPrint() const { return rights().size() > 2 && rights().at(2) == QLatin1Char('1'); }

    WorkspaceStore m_store;
    QRadioButton* m_own;
    QRadioButton* m_all;
    QCheckBox* m_today;
    QComboBox* m_field;
    QLineEdit* m_value;
    QPushButton* m_query;
    QSplitter* m_split;
    QTabWidget* m_tabs;
    QHash<QString, QLineEdit*> m_info;
    QPlainTextEdit* m_remark = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_fact = nullptr;
    std::array<grid::Grid*, kVendorPageCount> m_grids{};
    std::array<bool, kVendorPageCount> m_reload{};
    bool m_loading = false;
    int m_lastRow = -1;
};

} // namespace k7::vendors
