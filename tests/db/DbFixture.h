#pragma once

#include "app/db/CAdoDatabase.h"
#include "app/db/CDatabaseBuilder.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// A fresh copy of a database made from the shipped schema, opened, with
// message boxes scripted. The database is made once per test program (hashing
// the administrator password is slow on purpose) and copied for each test.
// Most tests start from an empty roster: the free class's shipped
// participants are left out unless a test sets m_shippedParticipants.
class DbTest : public ::testing::Test
{
protected:
    static std::string SchemaSql()
    {
        std::ifstream in(testing_support::SourceDir() / "res" / "schema.sql");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static const std::filesystem::path& Template()
    {
        static testing_support::TempDir* dir = new testing_support::TempDir();
        static std::filesystem::path path = []
        {
            auto p = dir->Path() / "template.db";
            std::string error;
            if (!CDatabaseBuilder::Create(p.string(), SchemaSql(), "admin", "Secret'1", error))
                ADD_FAILURE() << error;
            return p;
        }();
        return path;
    }

    static const std::filesystem::path& EmptyRosterTemplate()
    {
        static std::filesystem::path path = []
        {
            auto p = Template().parent_path() / "empty-roster.db";
            std::filesystem::copy_file(Template(), p);
            CAdoDatabase db;
            // Numbered from 1 again, as in a database that never had them.
            if (!db.OpenFile(p.string()) || !db.OpenSql("DELETE FROM CLASSSET_STUDENTANDCLASS") ||
                !db.OpenSql("DELETE FROM STUDENT") ||
                !db.OpenSql("DELETE FROM sqlite_sequence WHERE name = 'STUDENT'"))
                ADD_FAILURE() << "cannot empty the roster of " << p;
            db.Close();
            return p;
        }();
        return path;
    }

    void SetUp() override
    {
        m_path = m_dir / "data470.db";
        std::filesystem::copy_file(m_shippedParticipants ? Template() : EmptyRosterTemplate(),
                                   m_path);
        ASSERT_TRUE(m_db.OpenFile(m_path.string()));
        ASSERT_TRUE(m_ui->shown.empty());
    }

    // Number of rows of `sql` (run on the second record set).
    long Count(const std::string& sql, const std::vector<CDbValue>& params = {})
    {
        EXPECT_TRUE(m_db.OpenSql2(sql, params)) << sql;
        long n = m_db.GetRecordCount2();
        m_db.CloseRecordset2();
        return n;
    }

    bool m_shippedParticipants = false;
    testing_support::TempDir m_dir;
    std::filesystem::path m_path;
    testing_support::ScriptedUi::Guard m_ui;
    CAdoDatabase m_db;
};
