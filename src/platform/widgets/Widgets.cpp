/*
 * Shared helpers for dialogs: a scoped wait cursor and an event filter that gives line edits the
 * focus colour, select-on-focus and Enter-as-Tab. There are also factories for labelled edits,
 * named buttons and right-aligned button rows. FieldBehaviour::install filters only the QLineEdits
 * found under the root at the moment it is called, so it must run after those edits exist.
 */
#include "platform/widgets/Widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace k7::ui {

BusyCursor::BusyCursor()
{
    // Qt stacks override cursors, so nested BusyCursors each push one and pop one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

void FieldBehaviour::install(QWidget* root)
{
    // A single filter object, owned by root, serves every edit.
    auto* filter = new FieldBehaviour(root);
    const auto edits = root->findChildren<QLineEdit*>();
    for (QLineEdit* e : edits)
        e->installEventFilter(filter);
}

bool FieldBehaviour::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, focusColor());
        edit->setPalette(p);
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        break;
    }
    case QEvent::FocusOut: {
        edit->setPalette(QPalette());
        edit->deselect();
        break;
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // An edit with the k7EnterSubmits property set keeps Enter, so its default button can
        // answer it.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier
            && edit->property("k7EnterSubmits").toBool() == false) {
            // A synthetic Tab sent to the edit lets Qt's own focus chain move to the next field.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(edit, &tab);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void hideField(QWidget* field)
{
    field->hide();
    // The whole window is searched, because the label may sit elsewhere in the layout than the
    // field.
    for (QLabel* label : field->window()->findChildren<QLabel*>())
        if (label->buddy() == field)
            label->hide();
}

QLineEdit* labelledEdit(QWidget* parent, const QString& objectName, QLabel* label)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    label->setBuddy(e);
    QString name = label->text();
    // Example: "&Name:*" loses the ampersand, then the star, then the ASCII or full-width colon,
    // which leaves "Name".
    name.remove(QLatin1Char('&'));
    // The mark of a required field is not read out.
    if (name.endsWith(QLatin1Char('*')))
        name.chop(1);
    if (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    e->setAccessibleName(name);
    return e;
}

QPushButton* namedButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace k7::ui
