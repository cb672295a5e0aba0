#pragma once

#include <string>
#include <vector>

class CActivityRunCore;
class CAdoDatabase;

// The score table of a group activity: per group its points on the current
// question, its running total, the points the teacher appends by hand and
// the final points (total plus appended). Appended points typed in go to the
// quiz session at once; Cancel puts back what the table opened with.
class CGroupReportModel
{
public:
    struct Row
    {
        int group = 0;
        float current = 0, total = 0, append = 0, final = 0;
    };

    CGroupReportModel(CActivityRunCore& core, CAdoDatabase* db);

    // Reads the groups and fills the rows; false when the class could not
    // be read (the groups read show zero points).
    bool Fill();
    const std::vector<Row>& Rows() const { return m_rows; }
    // The question whose points the "Currently Points" column shows.
    int CurrentQuestion() const;
    // The appended points of `group` typed as `text`: an empty text changes
    // nothing, text that is no number counts 0. The final points follow.
    void CommitAppend(int group, const std::string& text);
    // Appended and final points of every group back to their opening values.
    void Cancel();

private:
    CActivityRunCore& m_core;
    CAdoDatabase* m_db;
    std::vector<Row> m_rows;
    std::vector<float> m_savedAppend, m_savedFinal; // by group number
};
