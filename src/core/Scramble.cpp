/*
 * Reversibly scrambles text into letters counted up from 'A', and back. ScrambleText multiplies
 * each UTF-16 code by 37 and keeps its low byte plus the previous character's carry. It writes
 * each value as two characters, value / 16 and value % 16, each offset by 65. UnscrambleText
 * rebuilds the values and divides back from the last one.
 */
#include "core/Scramble.h"

#include <vector>

namespace k7::core {

namespace {
constexpr int kMultiplier = 37;   // below 256
constexpr int kOffset = 65;       // 'A': codes 65..96 are all printable
} // namespace

QString ScrambleText(const QString& text)
{
    std::vector<int> values;
    values.reserve(static_cast<size_t>(text.size()) + 1);
    double carry = 0;
    for (QChar ch : text) {
        const int p = kMultiplier * ch.unicode();
        values.push_back(static_cast<int>((p % 256) + carry));
        carry = p / 256.0;
    }
    // Example: "A" gives 37 * 65 = 2405, so value 101 and then carry 9, written "GF" and "AJ",
    // making "GFAJ". Unscrambling computes 256 * 9 + 101 = 2405, and 2405 / 37 = 65.
    values.push_back(static_cast<int>(carry));
    QString out;
    out.reserve(static_cast<int>(values.size()) * 2);
    for (int w : values) {
        out += QChar(w / 16 + kOffset);
        out += QChar(w % 16 + kOffset);
    }
    return out;
}

QString UnscrambleText(const QString& text)
{
    if (text.isEmpty())
        return QString();
    std::vector<long long> values;
    for (int i = 0; i + 1 < text.size(); i += 2) {
        const long long a = text[i].unicode(), b = text[i + 1].unicode();
        values.push_back((a * 16 - 16 * kOffset) + (b - kOffset));
    }
    if (values.empty())
        return QString();
    QString out;
    long long r = values.back();
    for (int i = static_cast<int>(values.size()) - 2; i >= 0; --i) {
        const long long x = 256 * r + values[static_cast<size_t>(i)];
        out.prepend(QChar(static_cast<char16_t>(x / kMultiplier)));
        r = x % kMultiplier;
    }
    return out;
}

} // namespace k7::core
