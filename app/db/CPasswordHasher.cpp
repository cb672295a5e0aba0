/*
 * Wraps libsodium's password hashing; IsHash tells a hash by its prefix, and Verify uses that to
 * choose between a hash check and a plain comparison.
 */
#include "app/db/CPasswordHasher.h"

#include <sodium.h>

namespace
{

bool Ready()
{
    // sodium_init returns 1 when it has already run, so only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::string CPasswordHasher::Hash(const std::string& password)
{
    if (!Ready())
        return {};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return out;
}

bool CPasswordHasher::IsHash(const std::string& stored)
{
    return stored.rfind("$argon2", 0) == 0;
}

bool CPasswordHasher::Verify(const std::string& stored, const std::string& password)
{
    if (!Ready())
        return false;
    if (IsHash(stored))
        return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
    // sodium_memcmp needs equal lengths, hence the size test first; an empty stored value matches
    // no password.
    return !stored.empty() && stored.size() == password.size() &&
           sodium_memcmp(stored.data(), password.data(), stored.size()) == 0;
}
