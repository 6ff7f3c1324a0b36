#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace k7::grid {
class Grid;
}

namespace k7::dialogs {

// Finds the next cell of a grid holding a text; each press moves the grid's
// current cell to the next hit. The caller sees the result as the grid's
// current cell.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    enum Match { Anywhere = 0, WholeField = 1, StartOfField = 2 };

    explicit FindDialog(QWidget* parent = nullptr);

    // Columns before `firstColumn` (a selector column) are never searched.
    void IniForm(k7::grid::Grid& source, int firstColumn);
    // One press of the find button; true on a hit.
    bool findNext();

    QLineEdit* valueEdit() const { return m_value; }
    QComboBox* lookIn() const { return m_lookIn; }
    QComboBox* match() const { return m_match; }
    QPushButton* findButton() const { return m_find; }

private:
    bool matches(const QString& cell, const QString& wanted) const;
    void showHit(int row, int column);

    k7::grid::Grid* m_grid = nullptr;
    int m_firstColumn = 1;
    QLineEdit* m_value;
    QComboBox* m_lookIn;
    QComboBox* m_match;
    QPushButton* m_find;
    QPushButton* m_cancel;
};

} // namespace k7::dialogs
