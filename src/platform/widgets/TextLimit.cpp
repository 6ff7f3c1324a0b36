#include "platform/widgets/TextLimit.h"

#include <QPlainTextEdit>

namespace k7::ui {

void limitText(QPlainTextEdit* box, int limit)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, limit] {
        const QString t = box->toPlainText();
        if (t.size() > limit) {
            box->setPlainText(t.left(limit));
            box->moveCursor(QTextCursor::End);
        }
    });
}

} // namespace k7::ui
