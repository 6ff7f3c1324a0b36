#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <initializer_list>

class QWidget;
class QLabel;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace k7::ui {

// Hourglass pointer for the lifetime of the object.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The house style of text boxes: the focused box selects its text and turns
// light blue; Enter moves to the next field (unless the box is the last
// stop before the default button, which then answers Enter itself).
class FieldBehaviour : public QObject {
public:
    explicit FieldBehaviour(QObject* parent) : QObject(parent) {}
    // Installs on every QLineEdit below `root`.
    static void install(QWidget* root);
    // Light blue of a focused box.
    static QColor focusColor() { return QColor(0xC0, 0xC0, 0xFF); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A labelled line edit whose label is its buddy and whose accessible name is
// the caption without its colon.
QLineEdit* labelledEdit(QWidget* parent, const QString& objectName, QLabel* label);

// Hides a field together with the labels that name it, so that neither the
// box nor its caption is left standing alone.
void hideField(QWidget* field);

// A push button carrying its caption and the control name as objectName.
QPushButton* namedButton(QWidget* parent, const QString& objectName, const QString& caption);
// The row of a dialog's buttons, right-aligned.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

} // namespace k7::ui
