#pragma once

#include <string>
#include <vector>

class CActivityRunCore;
class CAdoDatabase;

// Group participation of Normal Quiz, Rush Quiz and Elimination: every
// student answers on his own remote and is scored as a student; at each
// question's end the totals of the students of each group (same GROUP_NO)
// are summed into the group's total. No slide show runs: the questions move
// by number and take their settings from the loaded quiz. The question cycle
// is the family's own, run on the question's loaded values; these are the
// steps groups add to it.
class CGroupActivity
{
public:
    // A member of the class as the group sums read it.
    struct Member
    {
        int group = 0;
        std::string studentId;
        int device = 0;
    };

    static constexpr unsigned STR_ROSTER_CUT = 61206;

    explicit CGroupActivity(CActivityRunCore& core) : m_core(core) {}

    // The group part of the screen builder: question 1, its status line and
    // the question count on the page label.
    void BuildGroupScreen();

    // Start of menus 163, 172 and 173: opens question m_currentQuestion, or
    // pauses and resumes it.
    void StartGroupQuestionMT620();
    void StartGroupQuestionMT310();
    // Stop and time-up: the family's stop on the question's values, then
    // the group totals and the question's status.
    void GroupTimeUpMT620();
    void GroupTimeUpMT310();
    // An answer of login position `slot` (MT620).
    void RecordGroupAnswerMT620(int slot, const std::string& keys);
    // A key of remote `device` (MT310/MI150); the slot, -1 when the remote
    // is not in the roster.
    int RecordGroupAnswer(int device, char key);

    // Participation "Group" (an answer-sheet quiz also moves by number, for
    // individuals).
    bool IsGroupParticipation() const;
    // Sums each group's students' totals into the session's group points
    // (sized from the highest group number). A group without members keeps
    // its total on MT620 and gets 0 on MT310/MI150; a student who never
    // logged in adds nothing. False when the class could not be read (the
    // failure is shown; the totals stay as they were).
    bool SumGroupTotals();
    // The first `studentCount` members of the class by DEVICE_NO or by
    // STUDENT_ID; false when the query fails.
    static bool ReadMembers(CAdoDatabase& db, int classNo, int studentCount, bool byDevice,
                            std::vector<Member>& members);
    static int HighestGroup(const std::vector<Member>& members);
    // The strip position of a member: roster position (MT310/MI150) or
    // login position (MT620); 0 when he has none.
    int SlotOf(const Member& member) const;
    // Each group's points on `question`, by group number (entry 0 unused).
    std::vector<float> QuestionPoints(const std::vector<Member>& members, int question) const;

    // The database of the sums; the application's unless a test sets one.
    CAdoDatabase* m_db = nullptr;

private:
    // The question's loaded answer, points, times and deduction, where the
    // family's question cycle reads the started slide's.
    void LoadQuestion(int q);
    void StartGroupQuestion(bool mt620);
    void AfterTimeUp(int q);
    CAdoDatabase* Database() const;

    CActivityRunCore& m_core;
};
