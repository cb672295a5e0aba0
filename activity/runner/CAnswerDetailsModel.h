#pragma once

#include <string>
#include <vector>

class CAdoDatabase;
class CQuizSession;
struct CRunResultsInput;

// What the two answer-details windows show, without window code: the
// responses of every participant to the current question, 50 rows to a
// page with the question's right answer and each response's correctness,
// and one student's answers and points to every question.
class CAnswerDetailsModel
{
public:
    static constexpr int ROWS_PER_PAGE = 50;
    static constexpr unsigned COLOR_RIGHT = 0xFF0000; // blue
    static constexpr unsigned COLOR_WRONG = 0x0000FF; // red

    // One participant by position (roster position on MT310/MI150, login
    // position on MT620).
    struct Participant
    {
        std::string id; // device number or student ID
        std::string name;
        std::string answer;
        int mark = 0;
    };
    // One row of the page shown.
    struct Row
    {
        std::string id, name, response;
        unsigned color = COLOR_RIGHT; // the response's colour
    };

    // The class roster of the MT310/MI150 hosts in DEVICE_NO order (from
    // index 0). False when the query fails; `error` then says why.
    struct DeviceRoster
    {
        std::vector<int> devices;
        std::vector<std::string> names;
    };
    static bool ReadDeviceRoster(CAdoDatabase& db, int classNo, DeviceRoster& roster,
                                 std::string& error);

    // Fills the participants and the right answer of the current question
    // from the run: MT620 takes the login list on every page, MT310/MI150
    // the roster in device order. The current question moves to a question
    // asked from the teacher's remote when there is one.
    void Load(CQuizSession& session, const CRunResultsInput& input, const DeviceRoster& roster);

    // The right answer as shown ("No answer" for a question without one).
    static std::string ShownAnswer(const std::string& rightAnswer);
    // The right answer of the current question: by number in free style and
    // on the exam screens, of the slide shown otherwise, and the one the run
    // keeps for a question asked anew from the teacher's remote.
    static std::string CurrentRightAnswer(const CQuizSession& session,
                                          const CRunResultsInput& input);

    // Paging.
    void FirstPage();
    bool NextPage(); // false when the next-page command is off
    bool PrevPage();
    bool CanGoNext() const { return m_nextEnabled; }
    bool CanGoPrev() const { return m_prevEnabled; }
    // The 50 rows of the page shown, coloured when `colours` is on.
    std::vector<Row> PageRows(bool colours) const;

    int ParticipantCount() const { return static_cast<int>(m_participants.size()); }
    int m_pageEnd = 0; // last participant of the page shown (more than 50)
    int m_hostFamily = 1;
    std::string m_rightAnswer;    // as shown
    bool m_noRightAnswer = false; // free style without a right answer
    std::vector<Participant> m_participants;

    // One student's answers (the report's row): the rows of the grid.
    struct StudentRow
    {
        int question = 0;
        std::string answer;
        int points = 0;
    };
    // `studentKey` is the first cell of the report row: the login position
    // on MT620, the device number on MT310/MI150 (looked up in `roster`).
    // Paper Quiz and Homework count every question of the paper.
    static std::vector<StudentRow> StudentAnswers(CQuizSession& session,
                                                  const CRunResultsInput& input,
                                                  const DeviceRoster& roster,
                                                  const std::string& studentKey);

private:
    int PageStart() const;
    bool m_nextEnabled = false;
    bool m_prevEnabled = false;
};
