#pragma once
#include "platform/grid/GridFormat.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace k7::grid {

// Date cell editor: value "yyyymmdd", or "" when the optional-date box is cleared.
class DateCellEditor : public QWidget {
    Q_OBJECT
public:
    DateCellEditor(bool optional, QWidget* parent);
    QString value() const;
    void setValue(const QString& yyyymmdd);
    QDateEdit* dateEdit() const { return m_date; }
    QCheckBox* checkBox() const { return m_check; }

private:
    QCheckBox* m_check = nullptr;
    QDateEdit* m_date;
};

// Weekday mask editor: "全部" and one box per day, Monday first. The mask
// holds a day's letter where it runs and "." where it does not; a mask of
// seven dots is the empty text.
class WeekdayMaskEditor : public QWidget {
    Q_OBJECT
public:
    static const QString& letters();  // "一二三四五六日"
    explicit WeekdayMaskEditor(QWidget* parent);
    QString value() const;
    void setValue(const QString& mask);
    QCheckBox* box(int i) const { return m_boxes[size_t(i)]; }  // 0 = all, 1..7 Monday..Sunday
    QPushButton* closeButton() const { return m_close; }

signals:
    void changed();
    // "关闭": the boxes are done with.
    void closeRequested();

private:
    std::vector<QCheckBox*> m_boxes;
    QPushButton* m_close;
};

// Text cell with a "…" button at its right.
class ButtonCellEditor : public QWidget {
    Q_OBJECT
public:
    explicit ButtonCellEditor(QWidget* parent);
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* button() const { return m_button; }

signals:
    void buttonClicked();

private:
    QLineEdit* m_edit;
    QToolButton* m_button;
};

// Drops typed characters that the filter refuses.
class KeyFilterObject : public QObject {
public:
    KeyFilterObject(KeyFilter filter, QObject* parent) : QObject(parent), m_filter(filter) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyFilter m_filter;
};

} // namespace k7::grid
