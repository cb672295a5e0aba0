#pragma once

#include <string>

class CAdoDatabase;

// The rules of the administrator login and of the password change, below
// the dialogs: what a login attempt does to the application's login state
// and which message each outcome shows.
class CLoginModel
{
public:
    enum class Result
    {
        Ok,
        Invalid,    // no such user or a wrong password (string 96)
        Unreadable, // the table could not be read (string 105)
        Empty,      // new user name or password empty (string 130)
        Mismatch,   // new password and confirmation differ (string 151)
    };

    // Checks `user` and `password` against the accounts and sets the
    // administrator flag of theApp: a success logs in, a failure logs out.
    // With `resultToApp` the outcome is also left in theApp.m_loginForSetup.
    // An unreadable table changes nothing.
    static Result Login(CAdoDatabase* db, const std::string& user, const std::string& password,
                        bool resultToApp);

    // What the Change Password dialog holds.
    struct PasswordChange
    {
        std::string user;
        std::string oldPassword;
        std::string newUser;
        std::string newPassword;
        std::string confirmation;
    };

    // The typed new name and password as they are stored: leading blanks
    // trimmed, apostrophes removed from the password.
    static void Normalize(PasswordChange& change);
    // Normalizes `change`, checks it, and rewrites the account of `user`
    // once `oldPassword` proved it. Leaves the login state alone.
    static Result ChangePassword(CAdoDatabase* db, PasswordChange& change);

    // The string number shown for a result; 0 for Ok.
    static unsigned MessageId(Result result);
};
