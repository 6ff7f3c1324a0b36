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
// A random initial password of `length` letters and digits; 10 fits the
// password change dialog, which takes at most 10 characters.
QString RandomPassword(int length = 10);

} // namespace k7::core
