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

    // Who answered an activity of at most this many questions (its highest
    // question number among its answers) is read from all its answers in
    // order; in one of more, each mark's student is looked up among its
    // answers, which then costs less than reading them all.
    static constexpr int kReadAnswersUpTo = 3;

private:
    std::vector<Student> m_students;
    std::map<int, std::vector<Row>> m_rows;
};
