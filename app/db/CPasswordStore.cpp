/*
 * Checks and changes login rows through the database object's record set. Both operations begin
 * with OpenProven, which on Ok leaves the record set open on the matching row; the fields are then
 * set and updated on that row, and the caller closes it.
 */
#include "app/db/CPasswordStore.h"

#include "app/db/CAdoDatabase.h"
#include "app/db/CPasswordHasher.h"

#include <strings.h>

namespace
{

const char* const kSelectUser = "SELECT * FROM [PASSWORD] WHERE User_Name = ?";

// Opens the user's rows and checks the password against the first one; the
// record set stays open on that row when the result is Ok.
CPasswordStore::Result OpenProven(CAdoDatabase& db, const std::string& user,
                                  const std::string& password)
{
    if (!db.OpenSql(kSelectUser, {user}))
        return CPasswordStore::Result::Unreadable;
    // The end test comes first so that no field is read without a row. An unknown name and a wrong
    // password give the same result.
    if (db.IsEOF() || strcasecmp(db.GetString("User_Name").c_str(), user.c_str()) != 0 ||
        !CPasswordHasher::Verify(db.GetString("Password"), password))
    {
        db.CloseRecordset();
        return CPasswordStore::Result::Invalid;
    }
    return CPasswordStore::Result::Ok;
}

} // namespace

CPasswordStore::Result CPasswordStore::VerifyLogin(CAdoDatabase& db, const std::string& user,
                                                   const std::string& password)
{
    Result result = OpenProven(db, user, password);
    if (result != Result::Ok)
        return result;
    // The clear password is at hand only now that it has matched. If hashing fails, the row keeps
    // its old value and the login still counts.
    if (!CPasswordHasher::IsHash(db.GetString("Password")))
    {
        std::string hash = CPasswordHasher::Hash(password);
        if (!hash.empty())
        {
            db.SetString("Password", hash);
            db.Update();
        }
    }
    db.CloseRecordset();
    return Result::Ok;
}

CPasswordStore::Result CPasswordStore::ChangeLogin(CAdoDatabase& db, const std::string& user,
                                                   const std::string& oldPassword,
                                                   const std::string& newUser,
                                                   const std::string& newPassword)
{
    Result result = OpenProven(db, user, oldPassword);
    if (result != Result::Ok)
        return result;
    // Hashing comes before any field is set, so a failure leaves the row as it was; it is reported
    // as Unreadable.
    std::string hash = CPasswordHasher::Hash(newPassword);
    bool ok = !hash.empty();
    if (ok)
    {
        db.SetString("User_Name", newUser);
        db.SetString("Password", hash);
        ok = db.Update();
    }
    db.CloseRecordset();
    return ok ? Result::Ok : Result::Unreadable;
}
