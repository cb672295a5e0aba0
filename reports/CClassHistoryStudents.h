#pragma once

#include <map>
#include <string>
#include <vector>

class CAdoDatabase;

// The student rows of the class history report's blocks. An activity lists
// each student with a mark in it and an answer other than "__", in the
// order of the marks by student number (one student's marks as they were
// stored). A row like an earlier one of its activity (ID and name alike
// but for the case of ASCII letters, as those columns compare, and the same
// mark) is left out, as a DISTINCT over those columns leaves it out.
class CClassHistoryStudents
{
public:
    struct Student
    {
        std::string id, name;
    };
    struct Row
    {
        int student; // into Students()
        int mark;
    };

    // Reads the rows of the activities; false, with no rows, when a query
    // failed.
    bool Read(CAdoDatabase& db, const std::vector<int>& actNos);
    const std::vector<Student>& Students() const { return m_students; }
    // The rows of an activity; none for an activity not read.
    const std::vector<Row>& RowsOf(int actNo) const;

    // An activity whose students have at most this many answers each is
    // told who answered by reading its answers in order; one with more has
    // each mark's student looked up among its answers, which costs less
    // than reading them all.
    static constexpr int kReadAnswersUpTo = 3;

private:
    std::vector<Student> m_students;
    std::map<int, std::vector<Row>> m_rows;
};
