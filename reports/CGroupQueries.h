#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class CReportQueries;

// The queries of the group-mode report on the dialog's connection, for the
// selected activity: its groups (the non-zero GROUP_NO of its stored
// membership, ascending), their members (by group, then student ID) and the
// members' answers. Rows are placed by the group or student they carry, so
// an activity saved incompletely leaves defaults where rows are missing,
// never answers moved to another member.
class CGroupQueries
{
public:
    // One member of a group with the answers of every question.
    struct Member
    {
        int studentNo = 0;
        std::string studentId, name;
        int group = 0;
        std::vector<std::string> answers; // by question index; "" where no row
        std::vector<int> marks;
    };
    // One answer of a question by a group member, in group then student-ID order.
    struct MemberAnswer
    {
        std::string studentId, name, answer;
        int mark = 0;
        int group = 0;
    };

    explicit CGroupQueries(CReportQueries& queries) : m_queries(queries) {}

    int GetGroupCount();
    // The members of each group by GROUP_NO.
    std::map<int, int> GetGroupSizes();
    // The group numbers in ascending order.
    std::vector<int> GetGroupIds();
    // Every member with the answers and marks of questions 1..questions.
    std::vector<Member> GetGroupMemberAnswers(int questions);
    // The members' answers to a question other than "__" (every question's
    // are read at the first call for an activity).
    std::vector<MemberAnswer> GetQuestionMemberAnswers(int question);
    // APPEND_MARK of each group's GROUPMARK row; 0 for a group without one.
    std::map<int, int> GetAppendMarks();
    // Each member's marks by question number (1..), read once for the
    // running sums of GetMemberMarksUpTo.
    void ReadMemberMarks();
    // The sum of a member's marks for questions 1..question, the number of
    // those marks above 0, and the member's mark for `question`.
    int GetMemberMarksUpTo(const std::string& studentId, int question, int& positiveCount,
                           int& lastMark) const;

private:
    CReportQueries& m_queries;
    // A member's marks in question order, each with the sum and the count
    // above 0 of the marks up to it.
    struct RunningMark
    {
        int question = 0, mark = 0, sum = 0, positive = 0;
    };
    std::map<std::string, std::vector<RunningMark>> m_marks; // by student ID
    std::map<int, std::vector<MemberAnswer>> m_answers;      // by question, of activity m_answersOf
    std::optional<int> m_answersOf;
};
