/*
 * Hashes and checks passwords with libsodium. libsodium is started once on first use, and the cost
 * for new hashes lives in one function-local static that SetPasswordHashCost replaces. Hashes are
 * libsodium's self-describing strings, so checking one needs no cost setting. Stored values
 * without the "$argon2" prefix are compared as plain text.
 */
#include "core/Passwords.h"

#include <sodium.h>

namespace k7::core {

namespace {
bool ready()
{
    // sodium_init gives 0 when it starts, 1 when already started and -1 on failure; the result is
    // kept after the first call.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

PasswordHashCost& costInUse()
{
    static PasswordHashCost cost = StandardPasswordHashCost();
    return cost;
}
} // namespace

PasswordHashCost StandardPasswordHashCost()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost LeastPasswordHashCost()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

void SetPasswordHashCost(const PasswordHashCost& cost)
{
    costInUse() = cost;
}

QString HashPassword(const QString& password)
{
    if (!ready())
        return QString();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The cost is copied when each hash begins, so a change takes effect from the next hash.
    const PasswordHashCost cost = costInUse();
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), cost.passes,
                          cost.memoryBytes) != 0)
        return QString();
    // The output is NUL-terminated ASCII in a buffer of crypto_pwhash_STRBYTES; an empty string
    // means failure.
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored)
{
    // The prefix covers both the argon2i and the argon2id string forms.
    return stored.startsWith(QLatin1String("$argon2"));
}

bool VerifyPassword(const QString& stored, const QString& typed)
{
    // An account without a stored password is closed, not open to all.
    if (stored.isEmpty())
        return false;
    if (!IsPasswordHash(stored))
        return stored == typed;
    if (!ready())
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    // The cost is read from the stored string itself, not from costInUse().
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

QString RandomPassword(int length)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    ready();
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

} // namespace k7::core
