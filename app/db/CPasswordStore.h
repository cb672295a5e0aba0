#pragma once

#include <string>

class CAdoDatabase;

// The login accounts of table PASSWORD: checking a login and changing it.
// User names compare without regard to case, passwords exactly; the table
// holds only hashes.
class CPasswordStore
{
public:
    enum class Result
    {
        Ok,
        Invalid,   // no such user, or a wrong password
        Unreadable // the table could not be read or written
    };

    // Checks a login against the first row of that user name. A row still
    // holding a password in the clear is rehashed once it has matched.
    static Result VerifyLogin(CAdoDatabase& db, const std::string& user,
                              const std::string& password);
    // Rewrites the row of `user` with the new name and the new password's
    // hash, after `oldPassword` proved it.
    static Result ChangeLogin(CAdoDatabase& db, const std::string& user,
                              const std::string& oldPassword, const std::string& newUser,
                              const std::string& newPassword);
};
