#pragma once
#include <QDateEdit>

namespace k7::ui {

// The date box of every window. A date typed in full goes in as typed:
// "2027-01-01", "20270101" and "2027/1/1" alike. A plain QDateEdit moves on
// to the next section by itself once a section is full and then takes the
// typed separator as one more move, so "2027-01-01" skipped the month. Here
// a separator right after such a move is dropped, any of "-", "/", "." and
// space stands for the box's own separator, and the first digit typed into
// a section replaces what it held. What was typed since the cursor came
// into the box is kept too: once it reads as a whole date it is that date,
// wherever in the box the typing began.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    explicit DateEdit(const QDate& date, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init();
    QChar separator() const;

    void startOver();
    void fromTyped();

    bool m_fresh = true;  // nothing typed into the current section since the cursor came there
    QString m_typed;      // digits and separators typed since the cursor came into the box
};

} // namespace k7::ui
