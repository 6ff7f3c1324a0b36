#pragma once
// The texts a column of a set width is tried with: as many characters as it
// holds, Latin and Chinese (each one character, as PostgreSQL counts them),
// which a store keeps whole, and one more of each, which it refuses naming
// the field before anything is written.
#include <QString>
#include <vector>

namespace k7::test {

struct TextAtWidth {
    QString text;
    bool fits;
};

inline std::vector<TextAtWidth> textsAround(int width)
{
    return {
        {QString(width, QLatin1Char('a')), true},
        {QString(width, QChar(u'汉')), true},
        {QString(width + 1, QLatin1Char('a')), false},
        {QString(width + 1, QChar(u'汉')), false},
    };
}

// "备注不能超过200个字符!"
inline QString tooLongText(const QString& field, int width)
{
    return QStringLiteral("%1不能超过%2个字符!").arg(field).arg(width);
}

} // namespace k7::test
