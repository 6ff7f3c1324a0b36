#pragma once
#include "platform/database/Database.h"
#include "platform/store/Store.h"

#include <QDialog>
#include <optional>
#include <type_traits>
#include <vector>

class QPushButton;

namespace k7::grid {
class Grid;
}

namespace k7::dialogs {

// What every hand-made picker shares: 确定 and 取消 (cmdOk, cmdCancel), a
// list with a tick column, a failed read told through the message seam and
// the typed answer of an accepted picker (see runPicker). Each picker lays
// out its own lists and makes its answer.
class PickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit PickerDialog(QWidget* parent = nullptr);

    // Made on first use, so that they follow the picker's own controls in
    // the tab order.
    QPushButton* okButton();
    QPushButton* cancelButton();

protected:
    // The list whose column `tickColumn` carries the ticks.
    void setTickList(grid::Grid* list, int tickColumn);
    grid::Grid* tickList() const { return m_tickList; }
    void tickAllRows(bool on);
    void tickOtherRows();
    // The ticked rows in list order; `shownOnly` leaves hidden rows out.
    std::vector<int> tickedRows(bool shownOnly = false) const;

    // A failed read under "错误"; with a database error the lost connection
    // is offered again. `to` is the window the message belongs to.
    void reportReadFailure(const QString& text);
    void reportReadFailure(QWidget* to, const DbError& error);
    // The value of a read, or an empty one after the failure was reported.
    template <class T>
    T valueOrReport(Result<T> read)
    {
        if (read)
            return std::move(read.value());
        reportReadFailure(read.error().text);
        return T();
    }

private:
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    grid::Grid* m_tickList = nullptr;
    int m_tickColumn = 0;
};

// Shows `picker` modally; its answer when it was accepted, else nullopt.
template <class Picker>
auto runPicker(Picker& picker) -> std::optional<std::decay_t<decltype(picker.answer())>>
{
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.answer();
}

} // namespace k7::dialogs
