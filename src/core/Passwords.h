#pragma once
#include <QString>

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

} // namespace k7::core
