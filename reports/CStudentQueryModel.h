#pragma once

#include "reports/CQueryPageModel.h"

// The Query dialog's "By Student" page without its window: a class, a
// subject, one of the class's students, a date range, and the tests in
// which that student answered, with the student's points.
class CStudentQueryModel : public CQueryPageModel
{
public:
    explicit CStudentQueryModel(CAdoDatabase& db) : CQueryPageModel(db) {}

    struct Student
    {
        std::string id, name;
    };

    std::vector<std::string> m_classes;
    int m_classSel = -1;
    std::vector<Student> m_students; // the grid's rows below its heading
    int m_studentRow = 1;            // the row clicked last
    std::string m_studentId, m_studentName;

    void OnInitDialog();
    void FillSubjectCombo();
    void ReadDateRange();
    void FillStudentGrid();
    // A click on grid row `row` (0 is the heading).
    void OnClickStudentGrid(int row);
    void FillTestList() override;
    void OnSelchangeClass(int classSel);
    void OnSelchangeSubject(int subjectSel);

private:
    bool ClassNo(int& classNo) const;
    void Reselect();
};
