#pragma once
#include "schedule/SpotModel.h"

#include <QWidget>
#include <functional>
#include <optional>

class QTableView;
class QMenu;

namespace k7::schedule {

// The spot grid of an order: a line's spots per day beside the line grid.
// Counts are typed into open cells, read whole (SpotSheet::readTyped; what
// is refused is said once the editor closed); Enter moves to the next day;
// Delete empties the open cells of the selection; the context menu "次数" offers
// "输入档次" and "粘贴" (right click, also on the open editor, the Menu key
// or Shift+F10 at the current cell). Rows follow the line grid one for one.
class SpotGrid : public QWidget {
    Q_OBJECT
public:
    // Asks for the count of "输入档次"; nullopt when cancelled.
    using CountPrompt = std::function<std::optional<QString>(QWidget* parent, const QString& title,
                                                             const QString& prompt, const QString& answer)>;

    explicit SpotGrid(QWidget* parent = nullptr);

    SpotModel* model() const { return m_model; }
    SpotSheet& sheet() { return m_model->sheet(); }
    QTableView* view() const { return m_view; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_model->sheet().isReadOnly(); }
    // Whether the current cell takes an entry (typing, Delete, the menu).
    bool isEditableHere() const;

    // The selection as sheet cells (days from 0).
    SpotRange selectedRange() const;
    void setCurrentCell(int row, int day);
    int currentRow() const;
    int topRow() const;
    void setTopRow(int row);

    // "输入档次" over the selection.
    void inputSpots();
    // "粘贴": the clipboard's block at the current cell; a block with a cell
    // that is no count is refused whole ("剪贴板中未含表格以及档次内容!").
    void pasteSpots();
    void deleteSpots();
    QMenu* spotMenu() const { return m_menu; }

    void setCountPrompt(CountPrompt prompt) { m_prompt = std::move(prompt); }
    // The caption the messages carry (the order window's).
    void setMessageTitle(const QString& title) { m_title = title; }

signals:
    void spotsChanged(const k7::schedule::SpotChange& change);
    void currentRowChanged(int row);
    void topRowChanged(int row);
    // Left arrow on the first day: the line grid takes the focus.
    void leftFromFirstDay();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(const QPoint* globalPos);  // nullptr: below the current cell
    void finishEditing();
    QString title() const;

    SpotModel* m_model;
    QTableView* m_view;
    QMenu* m_menu;
    CountPrompt m_prompt;
    QString m_title;
};

} // namespace k7::schedule
