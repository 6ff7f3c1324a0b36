#include "platform/widgets/TextLimit.h"

#include "platform/money/TypedNumber.h"

#include <QPlainTextEdit>

namespace k7::ui {

namespace {
const char* const LimitProperty = "k7TextLimit";

// The first `limit` characters, a character outside the basic plane kept whole.
QString leftCharacters(const QString& t, int limit)
{
    qsizetype units = 0;
    for (int n = 0; n < limit && units < t.size(); ++n)
        units += t[units].isHighSurrogate() && units + 1 < t.size() ? 2 : 1;
    return t.left(units);
}
} // namespace

void limitText(QPlainTextEdit* box, int limit)
{
    const bool connected = box->property(LimitProperty).isValid();
    box->setProperty(LimitProperty, limit);
    if (connected)
        return;
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const int most = box->property(LimitProperty).toInt();
        const QString t = box->toPlainText();
        if (most > 0 && characterCount(t) > most) {
            box->setPlainText(leftCharacters(t, most));
            box->moveCursor(QTextCursor::End);
        }
    });
}

int textLimit(const QPlainTextEdit* box)
{
    return box->property(LimitProperty).toInt();
}

} // namespace k7::ui
