#pragma once
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace k7 {
struct UserContext;
}

namespace k7::grid {
class Grid;
}

namespace k7::dialogs {

// The chosen rows, each the cells of the query's columns in query order
// (hidden ones included): one row for a single choice, the ticked rows in
// list order for a multiple choice.
using PickAnswer = QList<QStringList>;

// Picks rows out of a query's result, with a begins-with filter on one
// column and sorting by a header click.
class PickList : public QDialog {
    Q_OBJECT
public:
    // AutoComplete: single or multiple choice; Complete: multiple choice
    // only, with a centred tick column.
    enum class Kind { AutoComplete, Complete };
    explicit PickList(Kind kind = Kind::AutoComplete, QWidget* parent = nullptr);

    // Runs the query once and shows its rows. `hiddenColumns`: list column
    // numbers separated by ",", 1 being the query's first column.
    void load(const QString& caption, const SqlFragment& query, const QString& hiddenColumns, bool multiple);

    // Set after a successful 确定; empty after any other way out.
    const std::optional<PickAnswer>& answer() const { return m_answer; }

    grid::Grid* list() const { return m_grid; }
    QLineEdit* filterBox() const { return m_filter; }
    QLabel* columnLabel() const { return m_column; }
    QPushButton* okButton() const { return m_ok; }

    void applyFilter();  // Enter in the filter box
    void confirm();      // 确定, double click, Enter in the list

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    bool isRecordRow(int row) const { return row >= 0 && row < m_rowsShown; }

    Kind m_kind;
    bool m_multiple = false;
    bool m_loaded = false;
    Recordset m_rs;
    std::vector<int> m_visible;  // records shown after the filter
    int m_rowsShown = 0;
    int m_filterField = 0;       // query column the filter works on
    std::optional<PickAnswer> m_answer;
    grid::Grid* m_grid;
    QLineEdit* m_filter;
    QLabel* m_column;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// Opens a single-choice (multiple 0) or multiple-choice pick list modally;
// nullopt when the user cancelled.
std::optional<PickAnswer> ShowAutoComplete(const QString& caption, const SqlFragment& query,
                                           const QString& hiddenColumns, int multiple, QWidget* parent = nullptr);
// The multiple-choice pick list that windows open directly to add several records.
std::optional<PickAnswer> ShowComplete(const QString& caption, const SqlFragment& query,
                                       const QString& hiddenColumns, QWidget* parent = nullptr);

// Opens the single-choice pick list `key` of the catalogue (core/PickCatalogue.h)
// for the signed-in user, under the list's caption or `caption` when given.
std::optional<PickAnswer> ShowCataloguePick(const QString& key, QWidget* parent = nullptr,
                                            const QString& caption = QString());
// Opens the single-choice pick list `key` narrowed to `arguments` for `user`
// (core::NarrowedPickQuery), under the list's caption.
std::optional<PickAnswer> ShowNarrowedPick(const QString& key, const UserContext& user, const QVariantList& arguments,
                                           QWidget* parent = nullptr);
// The first cell of the row chosen from `key`; a null text when cancelled.
QString PickFirstCell(const QString& key, QWidget* parent = nullptr);

} // namespace k7::dialogs
