#pragma once
// The typed amounts through the amount cell of a write-off grid.
#include "platform/seams/Seams.h"
#include "finance/WriteOffGrid.h"
#include "support/TypedNumbers.h"
#include "support/UserTyping.h"

#include <gtest/gtest.h>
#include <functional>

namespace k7::test {

// Types each amount into 本期核销 of the grid's first line as a user does,
// then saves: what reads is what `stored` reads back after "<line>|"; what
// does not is named by the column at once and leaves the stored amount as it
// was. The line and its document must take the largest amount.
inline void typeEveryAmount(receivables::WriteOffGrid& w, const std::function<QString()>& stored,
                            ui::ScopedSeams& seams)
{
    const QString line = w.grid()->text(0, QStringLiteral("ID")) + QLatin1Char('|');
    QString before = stored();
    for (const TypedAmount& c : typedAmounts()) {
        const QString typed = QString::fromUtf16(c.typed);
        seams.messages.clear();
        ASSERT_TRUE(typeIntoCell(*w.grid(), 0, QStringLiteral("Cost_Balance"), typed));
        if (!c.stored) {
            EXPECT_TRUE(seams.messages.texts().value(0).startsWith(QStringLiteral("本期核销")))
                << typed.toStdString() << ": " << seams.messages.texts().value(0).toStdString();
        }
        ASSERT_TRUE(w.save()) << typed.toStdString() << ": " << seams.messages.texts().join('/').toStdString();
        const QString now = stored();
        EXPECT_EQ(now, c.stored ? line + QString::fromLatin1(c.stored) : before) << typed.toStdString();
        before = now;
    }
}

} // namespace k7::test
