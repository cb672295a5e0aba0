#include "tests/db/DbFixture.h"

#include "app/CAppConfig.h"
#include "app/db/CPasswordHasher.h"
#include "app/db/CPasswordStore.h"

#include <wx/init.h>

using Result = CPasswordStore::Result;

TEST(CPasswordHasher, HashIsSaltedAndVerifiesExactly)
{
    std::string a = CPasswordHasher::Hash("Secret");
    std::string b = CPasswordHasher::Hash("Secret");
    EXPECT_TRUE(CPasswordHasher::IsHash(a));
    EXPECT_NE(a, b) << "salted";
    EXPECT_EQ(a.find("Secret"), std::string::npos);
    EXPECT_TRUE(CPasswordHasher::Verify(a, "Secret"));
    EXPECT_FALSE(CPasswordHasher::Verify(a, "secret"));
    EXPECT_FALSE(CPasswordHasher::Verify(a, "Secret "));
    EXPECT_FALSE(CPasswordHasher::Verify(a, ""));
    // A row from before hashing compares exactly; an empty one never matches.
    EXPECT_TRUE(CPasswordHasher::Verify("plain", "plain"));
    EXPECT_FALSE(CPasswordHasher::Verify("plain", "Plain"));
    EXPECT_FALSE(CPasswordHasher::Verify("", ""));
}

TEST_F(DbTest, LoginChecksNameWithoutCaseAndPasswordExactly)
{
    struct Case
    {
        const char* user;
        const char* password;
        Result expected;
    } cases[] = {
        {"admin", "Secret'1", Result::Ok},
        {"ADMIN", "Secret'1", Result::Ok},      // name in any case
        {"admin", "secret'1", Result::Invalid}, // password exactly
        {"nobody", "Secret'1", Result::Invalid},
        {"admin' OR '1'='1", "x", Result::Invalid}, // typed text never changes the query
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPasswordStore::VerifyLogin(m_db, c.user, c.password), c.expected) << c.user;
    // The table unreadable: the main record set is busy.
    ASSERT_TRUE(m_db.OpenSql("SELECT 1"));
    EXPECT_EQ(CPasswordStore::VerifyLogin(m_db, "admin", "Secret'1"), Result::Unreadable);
    m_db.CloseRecordset();
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(DbTest, ChangeLoginRewritesTheProvenRowWithAHash)
{
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO PASSWORD (User_Name, Password) VALUES (?, ?)",
                             {"second", CPasswordHasher::Hash("two")}));
    EXPECT_EQ(CPasswordStore::ChangeLogin(m_db, "second", "wrong", "x", "y"), Result::Invalid);
    EXPECT_EQ(CPasswordStore::ChangeLogin(m_db, "second", "two", "teacher", "n3w"), Result::Ok);
    EXPECT_EQ(CPasswordStore::VerifyLogin(m_db, "teacher", "n3w"), Result::Ok);
    EXPECT_EQ(CPasswordStore::VerifyLogin(m_db, "second", "two"), Result::Invalid);
    // The other account is untouched.
    EXPECT_EQ(CPasswordStore::VerifyLogin(m_db, "admin", "Secret'1"), Result::Ok);
    // Not kept in the clear. The hash's salt is random text, so it is not
    // searched for the password's letters: a case-blind LIKE matches about one
    // salt in a thousand.
    ASSERT_TRUE(m_db.OpenSql("SELECT Password FROM PASSWORD WHERE User_Name = ?", {"teacher"}));
    std::string stored = m_db.GetString("Password");
    m_db.CloseRecordset();
    EXPECT_TRUE(CPasswordHasher::IsHash(stored)) << stored;
    EXPECT_TRUE(CPasswordHasher::Verify(stored, "n3w"));
}

TEST_F(DbTest, PasswordInTheClearIsHashedOnItsFirstLogin)
{
    ASSERT_TRUE(m_db.OpenSql("UPDATE PASSWORD SET Password='old'"));
    EXPECT_EQ(CPasswordStore::VerifyLogin(m_db, "admin", "old"), Result::Ok);
    ASSERT_TRUE(m_db.OpenSql("SELECT Password FROM PASSWORD"));
    EXPECT_TRUE(CPasswordHasher::IsHash(m_db.GetString("Password")));
    m_db.CloseRecordset();
    EXPECT_EQ(CPasswordStore::VerifyLogin(m_db, "admin", "old"), Result::Ok);
}

TEST(CDatabaseBuilder, ShippedPasswordIsASettingWithItsDefault)
{
    wxInitializer wx; // the settings file is read through wx
    EXPECT_EQ(CDatabaseBuilder::ShippedAdminPassword(), CDatabaseBuilder::kDefaultAdminPassword);
    ASSERT_TRUE(CAppConfig::WriteString(CDatabaseBuilder::kAdminPasswordSetting, "other"));
    EXPECT_EQ(CDatabaseBuilder::ShippedAdminPassword(), "other");
    CAppConfig::WriteString(CDatabaseBuilder::kAdminPasswordSetting,
                            CDatabaseBuilder::kDefaultAdminPassword);
}
