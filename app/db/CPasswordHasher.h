#pragma once

#include <string>

// Login passwords as they are stored: a salted, deliberately slow hash
// (Argon2id), so a copied database file gives no password away.
class CPasswordHasher
{
public:
    // The stored form of `password`; empty when hashing failed.
    static std::string Hash(const std::string& password);
    // true when `password` is the one `stored` was made from. A stored value
    // that is not a hash (a row from before hashing) is compared exactly.
    static bool Verify(const std::string& stored, const std::string& password);
    static bool IsHash(const std::string& stored);
};
