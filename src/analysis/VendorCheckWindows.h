#pragma once
// The vendor audit (frm0408) and the vendor name conflict query (frm0409) on
// the analysis frame: the active vendors of every owner in one list with the
// frame's filter, sort memory, find, print and log viewer.
#include "analysis/AnalysisWindow.h"
#include "analysis/data/VendorCheck.h"

class QLineEdit;
class QPushButton;

namespace k7::core {
class WindowRegistry;
}

namespace k7::analysis {

// What both windows share: the columns, the query, the one sort pair that
// the next read asks the database for, the filter's fields.
class VendorCheckList : public AnalysisWindow {
    Q_OBJECT
public:
    VendorCheckList(const QString& form, VendorCheckView view, QWidget* parent = nullptr);

    const VendorCheckStore& store() const { return m_store; }

protected:
    std::optional<core::FilterFieldTable> filterFields() const override;

private:
    VendorCheckStore m_store;
    VendorCheckView m_view;
};

// frm0408 "供应商审核": audited vendors on tab 0, those awaiting audit on
// tab 1; the ticked vendors of the tab shown move to the other.
class VendorAuditWindow : public VendorCheckList {
    Q_OBJECT
public:
    explicit VendorAuditWindow(QWidget* parent = nullptr);

    QPushButton* checkedButton() const { return m_setChecked; }
    QPushButton* uncheckedButton() const { return m_setUnchecked; }
    // 设定已审核 (ticks of tab 1) and 设定未审核 (ticks of tab 0).
    void setChecked();
    void setUnchecked();

protected:
    SqlFragment extraCondition() const override;
    void tabChanged() override;

private:
    void audit(bool checked);

    QPushButton* m_setChecked;
    QPushButton* m_setUnchecked;
};

// frm0409 "供应商冲突查询": the vendors whose name holds any word of the last
// search; every read writes one "浏览" log row.
class VendorConflictWindow : public VendorCheckList {
    Q_OBJECT
public:
    explicit VendorConflictWindow(QWidget* parent = nullptr);

    QLineEdit* keywordBox() const { return m_keyword; }
    QPushButton* queryButton() const { return m_query; }
    // 查询: the words of the box become the search; the list is read.
    void search();

protected:
    SqlFragment extraCondition() const override;
    bool fillRows() override;
    void sortedByUser(int column, Qt::SortOrder order) override;

private:
    QLineEdit* m_keyword;
    QPushButton* m_query;
    SqlFragment m_words;
    bool m_rereadForSort = false;
};

void registerVendorCheckWindows(core::WindowRegistry& registry);

} // namespace k7::analysis
