#pragma once

#include "tests/db/DbFixture.h"
#include "tests/support/ActivityFixture.h"

#include <string>
#include <vector>

// The shipped database with the activity fixture's class, and a reader of
// rows as text for comparing with expected tables.
class RunnerDbTest : public DbTest
{
protected:
    using Rows = std::vector<std::vector<std::string>>;

    void SetUp() override
    {
        DbTest::SetUp();
        m_fixture = std::make_unique<testing_support::ActivityFixture>(m_db);
        m_fixture->AddClass();
    }

    testing_support::ActivityFixture& Fixture() { return *m_fixture; }

    void Exec(const std::string& sql, const std::vector<CDbValue>& params = {})
    {
        ASSERT_TRUE(m_db.OpenSql2(sql, params)) << sql;
        m_db.CloseRecordset2();
    }

    // Class 7 with pupils "S1".. on remotes 1.. in the given groups
    // (student numbers from 10), as the group runs read their roster.
    void AddGroupedClass7(const std::vector<int>& groups)
    {
        Exec("INSERT INTO CLASS (CLASS_NO, CLASS_NAME) VALUES (7, 'Class 7')");
        for (int k = 0; k < static_cast<int>(groups.size()); ++k)
        {
            std::string id = "S" + std::to_string(k + 1);
            Exec("INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES (?, ?, ?)",
                 {10 + k, id, "Pupil " + id});
            Exec("INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, DEVICE_NO, GROUP_NO) "
                 "VALUES (?, 7, ?, ?)",
                 {10 + k, k + 1, groups[static_cast<size_t>(k)]});
        }
    }

    // Every row of `sql` (second record set), each field as text.
    Rows Query(const std::string& sql, const std::vector<CDbValue>& params = {})
    {
        Rows rows;
        if (!m_db.OpenSql2(sql, params))
        {
            ADD_FAILURE() << sql;
            return rows;
        }
        CAdoRecordset* rs = m_db.GetRecordset2();
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
        {
            std::vector<std::string> row;
            for (const auto& c : rs->GetColumns())
            {
                std::string error;
                const CDbValue* v = rs->GetField(c.name, error);
                row.push_back(v ? v->ToText() : "?");
            }
            rows.push_back(std::move(row));
        }
        m_db.CloseRecordset2();
        return rows;
    }

    // The whole content of every table, for "nothing changed" checks.
    Rows Dump()
    {
        Rows all;
        for (const auto& t :
             Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        {
            for (auto row : Query("SELECT * FROM " + CAdoDatabase::QuoteName(t[0])))
            {
                row.insert(row.begin(), t[0]);
                all.push_back(std::move(row));
            }
        }
        return all;
    }

    std::unique_ptr<testing_support::ActivityFixture> m_fixture;
};
