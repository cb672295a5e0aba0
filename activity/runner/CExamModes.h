#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class CActivityRunCore;
class CQuizSession;
struct CSlideShape;

// The rules of Homework, Paper Quiz and Grade, the modes in which the class
// answers a whole paper at its own pace: the Start (a pause toggle in Paper
// Quiz), Stop, F2 Auto, page, report and exit commands of menus 170 and 359
// and of the teacher's remote, the exam clock's end, the exam screens'
// start state and the true/false questions of a paper. No window code: it
// works on the run core and shows through the core's CRunWindowUi.
class CExamModes
{
public:
    explicit CExamModes(CActivityRunCore& core) : m_core(core) {}

    // Menu 170 (Homework and Paper Quiz on the MT620 slide screen; Grade
    // through the teacher's remote).
    void OnHomeworkStart();
    void OnHomeworkStop();
    void OnHomeworkAutoAdvance();
    void OnHomeworkPrevPage();
    void OnHomeworkNextPage();
    void OnHomeworkReport();
    void OnHomeworkF1();
    void OnHomeworkCycleLabels(); // command 32788, key 0x89
    void OnHomeworkExit();

    // Menu 359 (the exam screens) and their workers.
    void OnPaperQuizStart();
    void OnPaperQuizStop();
    void OnPaperQuizReport();
    void OnPaperQuizExit();
    void StartExamMT620();
    void StartExamMT310();
    void StopPaperQuiz();
    void StopHomeworkTimer();
    // The teacher remote's Exit on the MT620 exam screen.
    void OnExamExitKey();

    // The exam clock reached zero.
    void OnExamTimeUp();
    // What an Exit keeps of the exam modes before the window closes.
    void KeepListsAtEnd();

    // The exam screens' start state (after the core's BeginActivity):
    // menu 359, captions, flags, the current question, the page label and
    // the true/false questions of the paper.
    void BeginExamScreen();
    // Which slides (1..m_slideCount) hold a two-option single-answer
    // question whose options read one true and one false word.
    void DetectTrueFalseQuestions();
    // Whether question `q` of the paper is such a pair.
    bool IsTrueFalseQuestion(int q) const;
    // Bits of the options A (1) and B (2) that read a true word; -1 when the
    // question is no two-option single answer or an option reads neither.
    static int TrueFalseMask(const CQuizSession& session, int q);
    // The statistics of every question of the paper, for the save.
    void RecomputeStatistics();

    // The backdrop's notice: "Assigning Homework", "Receiving Homework" or
    // "Paper Quiz" with the test's ID and title.
    std::string Notice(const char* heading) const;
    // Right edge of the notice on the exam screen's backdrop.
    static int NoticeRight(bool homework, const std::string& title);

    // A Grade slide: the candidate graded (its title) and how many things
    // each remote grades (its options; one when it lists none).
    struct GradeItem
    {
        std::string title;
        int optionCount = 1;
    };
    static GradeItem ReadGradeItem(const std::vector<CSlideShape>& shapes);
    // How many numbers a remote's Grade list holds.
    int GradeCount() const { return std::max(1, m_gradeOptionCount); }
    // Number `k` (1..GradeCount) of a remote's Grade list; the list is kept
    // whole as the answer of the slide's question, "4,3,5".
    void SetGrade(int row, int k, int grade);
    void StoreGrades(int row);
    std::string GradeText(int row, int k) const;
    // The average of every number given to each item, for the report.
    std::vector<float> GradeAverages() const;

    std::string m_autoAdvanceCaption = "F2 Auto";
    std::string m_statusNote;
    std::vector<int> m_trueFalseFlags; // by slide, from index 0
    // Grade: the items graded so far (one per slide started) and their
    // option counts, the current item's count and place in the lists.
    std::vector<std::string> m_gradeItems;
    std::vector<int> m_gradeOptionCounts;
    int m_gradeOptionCount = 0;
    int m_gradeItemNo = 0;
    int m_gradeQuestion = 1;        // question of the slide being graded
    std::vector<int> m_gradeSlides; // slide of each item
    // Each item's numbers by login row (-1 where a list left one out).
    std::vector<std::map<int, std::vector<int>>> m_itemGrades;

    static constexpr unsigned NOTICE_IDLE = 0xE4A390;
    static constexpr unsigned NOTICE_RECEIVING = 0xFFC0C0;

private:
    bool IsMode(const char* mode) const;
    // Grade's Start: the item of the slide shown becomes the current one.
    void TakeGradeItem(int slide, const std::vector<CSlideShape>& shapes);
    std::map<int, std::vector<int>>& CurrentGrades();
    void MarkPaperAsked();
    void ShowNotice(const char* heading, unsigned color);
    // Paper Quiz's Start toggles: a pause keeps the F2 state in m_statusNote.
    void PausePaperQuiz(bool switchAutoOff);
    void ResumePaperQuiz(bool switchAutoOn);
    // The shared end of every Stop: answering closed, clocks stopped.
    void CloseAnswering();
    void SetFlags(int prev, int next, int autoAdvance, int stop, int start, int report, int f1,
                  int cmd32788, int exit);
    void SumClassTotal(int rows);

    CActivityRunCore& m_core;
};
