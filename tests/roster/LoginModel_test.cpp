/*
 * Checks CLoginModel: logging in, changing an account's name and password, and the message number
 * for each failure. Login works on the PASSWORD table and also writes to the global theApp, namely
 * the administrator flag and, on request, m_loginForSetup. Since theApp outlives a test, the cases
 * set these values before a call and put them back at the end. Password changes are proven by
 * logging in afterwards with the old and new details.
 */
#include "tests/roster/RosterFixture.h"

#include "app/CResponseApp.h"
#include "roster/CLoginModel.h"

using Result = CLoginModel::Result;

namespace
{
// The account the test database ships with.
constexpr const char* kUser = "admin";
// The mixed case lets the tests try wrong capitals. The apostrophe would end an SQL string literal
// if it were pasted in unescaped, so a plain login covers quoting too.
constexpr const char* kPassword = "Secret'1";
} // namespace

TEST_F(RosterTest, LoginSetsAndClearsTheAdministratorFlag)
{
    struct Case
    {
        const char* what;
        const char* user;
        const char* password;
        // When true, the outcome also goes to m_loginForSetup as 1 or 0. When false, the -1 set
        // before the call must survive.
        bool resultToApp;
        // True in the failure rows, to show that a refused login clears the flag and does not
        // merely leave it unset.
        bool adminBefore;
        Result expected;
        bool adminAfter;
        int loginForSetup; // -1: left alone
    } cases[] = {
        {"exact", kUser, kPassword, false, false, Result::Ok, true, -1},
        {"name in capitals", "ADMIN", kPassword, false, false, Result::Ok, true, -1},
        {"password in another case", kUser, "secret'1", false, false, Result::Invalid, false, -1},
        {"failure logs out", kUser, "wrong", false, true, Result::Invalid, false, -1},
        {"unknown user", "nobody", kPassword, false, true, Result::Invalid, false, -1},
        {"empty name", "", "", false, false, Result::Invalid, false, -1},
        {"result to app, success", kUser, kPassword, true, false, Result::Ok, true, 1},
        {"result to app, failure", kUser, "x", true, true, Result::Invalid, false, 0},
    };
    for (const Case& c : cases)
    {
        // Reset for every row, or the result of the row before would show through.
        theApp.SetAdminLoggedIn(c.adminBefore);
        theApp.m_loginForSetup = -1;
        EXPECT_EQ(CLoginModel::Login(&m_db, c.user, c.password, c.resultToApp), c.expected)
            << c.what;
        EXPECT_EQ(theApp.IsAdminLoggedIn(), c.adminAfter) << c.what;
        EXPECT_EQ(theApp.m_loginForSetup, c.loginForSetup) << c.what;
    }
    theApp.SetAdminLoggedIn(false);
    theApp.m_loginForSetup = 0;
}

TEST_F(RosterTest, LoginOnAClosedDatabaseChangesNothing)
{
    // Set beforehand to tell the two failures apart: Invalid clears the flag, Unreadable must
    // leave it alone.
    theApp.SetAdminLoggedIn(true);
    m_db.Close();
    EXPECT_EQ(CLoginModel::Login(&m_db, kUser, kPassword, false), Result::Unreadable);
    EXPECT_EQ(CLoginModel::Login(nullptr, kUser, kPassword, false), Result::Unreadable);
    EXPECT_TRUE(theApp.IsAdminLoggedIn());
    EXPECT_EQ(CLoginModel::MessageId(Result::Unreadable), 105u);
    theApp.SetAdminLoggedIn(false);
}

TEST_F(RosterTest, PasswordChangeChecks)
{
    struct Case
    {
        const char* what;
        // The values are the current name and password, then the new name, the new password and
        // its repetition.
        CLoginModel::PasswordChange change;
        Result expected;
    } cases[] = {
        {"empty new name", {kUser, kPassword, "   ", "pw", "pw"}, Result::Empty},
        {"empty new password", {kUser, kPassword, "boss", "", ""}, Result::Empty},
        {"blanks only password", {kUser, kPassword, "boss", "  ", ""}, Result::Empty},
        // The apostrophe leaves the new password only, so the two differ.
        {"apostrophe", {kUser, kPassword, "boss", "it's", "it's"}, Result::Mismatch},
        {"mismatch", {kUser, kPassword, "boss", "one", "two"}, Result::Mismatch},
        {"old password in another case", {kUser, "SECRET'1", "boss", "pw", "pw"}, Result::Invalid},
        {"unknown user", {"nobody", kPassword, "boss", "pw", "pw"}, Result::Invalid},
    };
    // Not const, because ChangePassword trims the fields of the change in place.
    for (Case& c : cases)
        EXPECT_EQ(CLoginModel::ChangePassword(&m_db, c.change), c.expected) << c.what;
    // Nothing was written.
    EXPECT_EQ(CLoginModel::Login(&m_db, kUser, kPassword, false), Result::Ok);
    EXPECT_EQ(CLoginModel::MessageId(Result::Mismatch), 151u);
    EXPECT_EQ(CLoginModel::MessageId(Result::Empty), 130u);
    EXPECT_EQ(CLoginModel::MessageId(Result::Invalid), 96u);
    theApp.SetAdminLoggedIn(false);
}

TEST_F(RosterTest, PasswordChangeRewritesTheProvenAccount)
{
    // This row holds its password as plain text, and the change below still accepts it as proof.
    // The new password is stored hashed.
    Exec("INSERT INTO PASSWORD (User_Name, Password) VALUES ('second', 'two')");
    // Leading blanks go, trailing blanks stay.
    CLoginModel::PasswordChange change{"SECOND", "two", "  boss ", " n3w", "n3w"};
    theApp.SetAdminLoggedIn(false);
    // " n3w" matches its repetition "n3w" only because leading blanks are removed before the two
    // are compared.
    EXPECT_EQ(CLoginModel::ChangePassword(&m_db, change), Result::Ok);
    EXPECT_EQ(change.newUser, "boss ");
    EXPECT_FALSE(theApp.IsAdminLoggedIn()) << "a change is no login";
    EXPECT_EQ(Count("SELECT * FROM PASSWORD WHERE User_Name = 'boss '"), 1);
    EXPECT_EQ(Count("SELECT * FROM PASSWORD WHERE Password = 'n3w'"), 0) << "stored hashed";
    EXPECT_EQ(CLoginModel::Login(&m_db, "boss ", "n3w", false), Result::Ok);
    // The old name no longer works, so the row was rewritten and not added beside the old one.
    EXPECT_EQ(CLoginModel::Login(&m_db, "second", "two", false), Result::Invalid);
    // The first account was not the one proven and is untouched.
    EXPECT_EQ(CLoginModel::Login(&m_db, kUser, kPassword, false), Result::Ok);
    theApp.SetAdminLoggedIn(false);
}
