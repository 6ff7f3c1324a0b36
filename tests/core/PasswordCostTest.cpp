// The cost of a password hash: the program keeps the standard one, test
// programs run at the least (TestMain), and a hash records which it had.
#include "core/Passwords.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace k7::core;

namespace {
// The cost a hash records: $argon2id$v=19$m=<KiB>,t=<passes>,p=1$...
PasswordHashCost recorded(const QString& hash)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"(^\$argon2id\$v=\d+\$m=(\d+),t=(\d+),)")).match(hash);
    if (!m.hasMatch())
        return {};
    return {m.captured(2).toULongLong(), static_cast<std::size_t>(m.captured(1).toULongLong()) * 1024};
}

struct ScopedCost {
    explicit ScopedCost(const PasswordHashCost& c) { SetPasswordHashCost(c); }
    ~ScopedCost() { SetPasswordHashCost(LeastPasswordHashCost()); }
};
} // namespace

TEST(PasswordCost, TheStandardCostIsMadeAndCheckedAtItsFullPrice)
{
    const PasswordHashCost standard = StandardPasswordHashCost();
    // Lowering it would weaken every stored password.
    EXPECT_GE(standard.passes, 2u);
    EXPECT_GE(standard.memoryBytes, std::size_t{64} << 20);

    QString hash;
    {
        ScopedCost real(standard);
        hash = HashPassword(QStringLiteral("n'ew-1"));
    }
    const PasswordHashCost made = recorded(hash);
    EXPECT_EQ(made.passes, standard.passes) << hash.toStdString();
    EXPECT_EQ(made.memoryBytes, standard.memoryBytes) << hash.toStdString();
    // Checking reads the cost from the hash, whatever is set now.
    EXPECT_TRUE(VerifyPassword(hash, QStringLiteral("n'ew-1")));
    EXPECT_FALSE(VerifyPassword(hash, QStringLiteral("n'eW-1")));
}

TEST(PasswordCost, TestProgramsHashAtTheLeastCost)
{
    const PasswordHashCost least = LeastPasswordHashCost();
    ASSERT_LT(least.memoryBytes, StandardPasswordHashCost().memoryBytes);
    const QString hash = HashPassword(QStringLiteral("pw"));
    const PasswordHashCost made = recorded(hash);
    EXPECT_EQ(made.passes, least.passes) << hash.toStdString();
    EXPECT_EQ(made.memoryBytes, least.memoryBytes) << hash.toStdString();
    EXPECT_TRUE(VerifyPassword(hash, QStringLiteral("pw")));
    EXPECT_FALSE(VerifyPassword(hash, QStringLiteral("pW")));
}
