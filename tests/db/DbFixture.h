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

    void SetUp() override
    {
        m_path = m_dir / "data470.db";
        std::filesystem::copy_file(Template(), m_path);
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

    testing_support::TempDir m_dir;
    std::filesystem::path m_path;
    testing_support::ScriptedUi::Guard m_ui;
    CAdoDatabase m_db;
};
