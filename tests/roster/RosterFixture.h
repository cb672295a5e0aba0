#pragma once

#include "tests/db/DbFixture.h"

#include <string>

// The shipped database with a few roster rows made on demand.
class RosterTest : public DbTest
{
protected:
    void Exec(const std::string& sql, const std::vector<CDbValue>& params = {})
    {
        ASSERT_TRUE(m_db.OpenSql2(sql, params)) << sql;
        m_db.CloseRecordset2();
    }

    // A class numbered `classNo` with `students` members "S001".. whose
    // device numbers start at `firstDevice`; the students' legacy class
    // column holds `legacyClass`.
    void AddClass(int classNo, const std::string& name, int students, int firstDevice = 1,
                  int legacyClass = 0)
    {
        // Replacing lets a test rename a shipped row numbered 0.
        Exec("INSERT OR REPLACE INTO CLASS (CLASS_NO, CLASS_NAME) VALUES (?, ?)", {classNo, name});
        if (students <= 0)
            return;
        Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO STUDENT (STUDENT_ID, STUDENT_NAME, CLASS_NO) "
             "SELECT printf('%s-%03d', ?, i), printf('Pupil %d', i), ? FROM n",
             {students, name, legacyClass});
        Exec("INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, DEVICE_NO, GROUP_NO) "
             "SELECT STUDENT_NO, ?, ? + ROW_NUMBER() OVER (ORDER BY STUDENT_NO) - 1, 1 "
             "FROM STUDENT WHERE STUDENT_ID LIKE ? || '-%'",
             {classNo, firstDevice, name});
    }
};
