/*
 * Spells a Money amount in capital numerals. It rounds to 分, then walks the integer part from its
 * highest digit, adding each digit with its place word, and finally adds 元 with the 角 and 分. Where
 * to put 零 depends on rules tied to the position from the right. flag and previous carry the state
 * for those rules from one digit to the next.
 */
#include "core/AmountInWords.h"

namespace k7::core {

namespace {
const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
}

QString AmountInWords(const Money& amountIn)
{
    // Round to 分 first, so a fraction like 0.999 becomes a whole 元.
    const Money amount = amountIn.rounded(2);
    // An amount that cannot be read has no words: it prints as its mark.
    const Held<int64_t> held = amount.units();
    if (held.isUnread())
        return amount.toPlain();
    // The sign is dropped, so a negative amount reads as its absolute value.
    const int64_t units = *held < 0 ? -*held : *held;
    const int64_t whole = units / Money::Scale;
    const int fen = static_cast<int>((units % Money::Scale) / 100);

    const QString digits = QString::number(whole);
    if (digits.size() > 12)
        return QString();

    QString text;
    // flag is set after a 仟, 佰 or 拾 and cleared after 亿 or 万. Together with previous it decides
    // whether skipped zeros earn a 零.
    bool flag = false;
    int previous = -1;
    const QString zero = kDigits.mid(0, 1);
    // For 1005, 壹仟 sets flag and the two zeros add nothing. At the 5, zeroRule adds one 零, giving
    // 壹仟零伍.
    auto zeroRule = [&] {
        if (flag && previous == 0 && !text.endsWith(zero))
            text += zero;
    };
    const int n = digits.size();
    const bool lastThreeZero = whole % 1000 == 0;
    for (int i = 0; i < n; ++i) {
        // pos counts places from the right: 1 is units, 5 is 万, 9 is 亿, and 12 is the highest 仟.
        const int pos = n - i;
        const int d = digits[i].digitValue();
        const QString numeral = kDigits.mid(d, 1);
        if (d != 0) {
            switch (pos) {
            case 12: case 8: case 4:
                text += numeral + QStringLiteral("仟");
                flag = true;
                break;
            case 11: case 7: case 3:
                text += numeral + QStringLiteral("佰");
                flag = true;
                break;
            case 10: case 6: case 2:
                zeroRule();
                text += numeral + QStringLiteral("拾");
                flag = true;
                break;
            case 9: case 5:
                zeroRule();
                text += numeral + (pos == 9 ? QStringLiteral("亿") : QStringLiteral("万"));
                flag = false;
                break;
            case 1:
                zeroRule();
                text += numeral;
                break;
            }
        } else {
            switch (pos) {
            case 8:
                if (!text.isEmpty())
                    text += zero;
                break;
            case 4:
                // 10500 gives 壹万零伍佰, but 10000 gives just 壹万.
                if (!lastThreeZero)
                    text += zero;
                break;
            case 9: case 5:
                // A zero in the 万 or 亿 place still writes the place word after higher digits, so
                // 100000 gives 壹拾万. A trailing 零 is removed instead, so 100000000 gives 壹亿 with no
                // 万.
                if (text.endsWith(zero))
                    text.chop(1);
                else
                    text += (pos == 9 ? QStringLiteral("亿") : QStringLiteral("万"));
                flag = false;
                break;
            case 1:
                // Only an integer part of 0 writes 零 here, so 0.50 gives 零元伍角.
                if (!flag && text.isEmpty())
                    text = zero;
                break;
            default:
                break;
            }
        }
        previous = d;
    }

    if (fen == 0)
        return text + QStringLiteral("元整");
    // 12.05 ends in 元零伍分, while 12.50 ends in 元伍角 with no 分.
    if (fen < 10)
        return text + QStringLiteral("元零") + kDigits.mid(fen, 1) + QStringLiteral("分");
    QString out = text + QStringLiteral("元") + kDigits.mid(fen / 10, 1) + QStringLiteral("角");
    if (fen % 10 != 0)
        out += kDigits.mid(fen % 10, 1) + QStringLiteral("分");
    return out;
}

} // namespace k7::core
