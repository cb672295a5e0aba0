/*
 * Turns the password store's outcomes into the results the dialogs show, and keeps the
 * administrator flag in theApp in step with login attempts. Login and ChangePassword both refuse a
 * null or closed database with Unreadable before they call CPasswordStore, and both pass its
 * answer through FromStore. A caller gives the result to MessageId to get the string to show.
 */
#include "roster/CLoginModel.h"

#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "app/db/CPasswordStore.h"
#include "res/StringTable.h"

#include <algorithm>

namespace
{

constexpr unsigned IDS_INVALID_LOGIN = 96;
constexpr unsigned IDS_EMPTY_NEW_LOGIN = 130;
constexpr unsigned IDS_PASSWORDS_MISMATCH = 151;

CLoginModel::Result FromStore(CPasswordStore::Result result)
{
    switch (result)
    {
    case CPasswordStore::Result::Ok:
        return CLoginModel::Result::Ok;
    case CPasswordStore::Result::Invalid:
        return CLoginModel::Result::Invalid;
    // Each store outcome other than Ok and Invalid ends up here, so one added to the store later
    // is reported as Unreadable until it gets its own case.
    default:
        return CLoginModel::Result::Unreadable;
    }
}

void TrimLeadingBlanks(std::string& text)
{
    // For text of blanks only, the search returns npos and erase removes everything, so three
    // blanks become an empty string and ChangePassword answers Empty.
    text.erase(0, text.find_first_not_of(" \t"));
}

} // namespace

CLoginModel::Result CLoginModel::Login(CAdoDatabase* db, const std::string& user,
                                       const std::string& password, bool resultToApp)
{
    if (!db || !db->IsOpened())
        return Result::Unreadable;
    // Unreadable leaves before theApp is touched, so a database failure neither logs anyone out
    // nor changes m_loginForSetup.
    Result result = FromStore(CPasswordStore::VerifyLogin(*db, user, password));
    if (result == Result::Unreadable)
        return result;
    // A failed attempt also ends an administrator session that was open.
    theApp.SetAdminLoggedIn(result == Result::Ok);
    if (resultToApp)
        theApp.m_loginForSetup = result == Result::Ok ? 1 : 0;
    return result;
}

void CLoginModel::Normalize(PasswordChange& change)
{
    TrimLeadingBlanks(change.newUser);
    TrimLeadingBlanks(change.newPassword);
    std::erase(change.newPassword, '\'');
}

CLoginModel::Result CLoginModel::ChangePassword(CAdoDatabase* db, PasswordChange& change)
{
    // Must come before the check for empty fields: a new password of two apostrophes is empty only
    // once they are removed.
    Normalize(change);
    if (change.newUser.empty() || change.newPassword.empty())
        return Result::Empty;
    if (change.newPassword != change.confirmation)
        return Result::Mismatch;
    if (!db || !db->IsOpened())
        return Result::Unreadable;
    return FromStore(CPasswordStore::ChangeLogin(*db, change.user, change.oldPassword,
                                                 change.newUser, change.newPassword));
}

unsigned CLoginModel::MessageId(Result result)
{
    switch (result)
    {
    case Result::Ok:
        return 0;
    case Result::Invalid:
        return IDS_INVALID_LOGIN;
    case Result::Unreadable:
        return IDS_CANNOT_OPEN_RECORDSET;
    case Result::Empty:
        return IDS_EMPTY_NEW_LOGIN;
    case Result::Mismatch:
        return IDS_PASSWORDS_MISMATCH;
    }
    return 0;
}
