#pragma once

#include <string>
#include <vector>

class CActivityRunCore;
class CQuizSession;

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

    std::string m_autoAdvanceCaption = "F2 Auto";
    std::string m_statusNote;
    std::vector<int> m_trueFalseFlags; // by slide, from index 0
    // Grade: the items graded so far and their option counts; nothing fills
    // them yet, so a Grade keeps empty lists and announces no items.
    std::vector<std::string> m_gradeItems;
    std::vector<int> m_gradeOptionCounts;
    int m_gradeOptionCount = 0;
    int m_gradeItemNo = 0;

    static constexpr unsigned NOTICE_IDLE = 0xE4A390;
    static constexpr unsigned NOTICE_RECEIVING = 0xFFC0C0;

private:
    bool IsMode(const char* mode) const;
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
