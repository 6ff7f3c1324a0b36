#pragma once
#include <QString>
#include <cstddef>

namespace k7::core {

// Passwords are kept only as Argon2id hashes.
QString HashPassword(const QString& password);
bool IsPasswordHash(const QString& stored);
// Checks a typed password against what is stored: a hash, or (a database
// from before hashing) the password itself, compared exactly. An empty
// stored value matches nothing.
bool VerifyPassword(const QString& stored, const QString& typed);
// The longest password any password box takes: what an administrator
// may set must be typeable at the change prompt.
inline constexpr int kPasswordMaxLength = 15;

// A random initial password of `length` letters and digits.
QString RandomPassword(int length = 10);

// What making one hash costs: passes over the memory, and the memory. A hash
// records its own cost, so checking it later costs the same again.
struct PasswordHashCost {
    unsigned long long passes = 0;
    std::size_t memoryBytes = 0;
};
// The cost new hashes are made with: the standard one unless set otherwise.
// Test programs set the least, so that the many accounts they make do not
// each take a tenth of a second and 64 MiB.
PasswordHashCost StandardPasswordHashCost();
PasswordHashCost LeastPasswordHashCost();
void SetPasswordHashCost(const PasswordHashCost& cost);

} // namespace k7::core
