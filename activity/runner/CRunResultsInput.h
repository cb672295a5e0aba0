#pragma once

#include <string>
#include <vector>

class CActivityRunCore;

// What the save of an activity and the result windows need besides
// g_quizSession: members of the run window, its device strip and the save
// dialog, and the activity values the run window keeps until the session
// holds them. The run window fills it; tests fill it by hand. Lists named
// "by item", "by slide" or "by position" are indexed from 1 (entry 0 unused).
struct CRunResultsInput
{
    // Host and loaded quiz at save time.
    int m_hostType = 0;   // CResponseApp::GetHostType
    int m_hostFamily = 1; // 1 MT310/MI150, 2 MT620 (the run window's)
    int m_quizKind = 1;   // 1 a presentation, 2 an answer-sheet file
    std::string m_quizFilePath;
    std::string m_answerSheetPath;
    int m_freeStyle = 0;     // the launcher's "Improv" activity
    int m_nameFromTitle = 0; // the save dialog proposed the name from the title

    // Run window.
    int m_groupMode = 0;         // 1: questions move by number
    int m_currentSlide = 0;      // number of the slide shown (m_slideNoText)
    int m_adLibQuestionNo = 0;   // question asked from the teacher remote, 0 none
    int m_newQuestion = 0;       // the last Start asked a question from the teacher remote
    std::string m_keptAnswer;    // that question's right answer, as the run keeps it
    int m_handQuestionCount = 0; // Hand-raise question numbers given
    int m_freeStyleCount = 0;    // free-style questions reached
    std::vector<std::string> m_surveyItemNames; // by item
    std::vector<float> m_surveyItemScores;      // by item

    // Device strip: the participants by login position.
    int m_loginCount = 0;
    std::vector<std::string> m_loginIds;  // by position
    std::vector<std::string> m_slotNames; // by position: the names shown
    std::vector<unsigned> m_buttonColors; // by position: strip colour (COLORREF)

    // Activity values of the run window.
    std::vector<int> m_askedItems;            // by item: slide number, -1 an online question
    std::vector<int> m_itemOfSlide;           // by slide: Hand-raise question number, 0 none
    std::vector<int> m_slideTypes;            // by slide: question type, 4 no question
    std::vector<std::string> m_onlineAnswers; // by online question: the keyed right answer
    std::vector<int> m_absentFlags;           // by roster position: 1 absent at the roll call
    int m_absentCount = 0;

    // What the run core holds at the end of an activity (with the right
    // answers of the questions asked from the teacher's remote), with the
    // loaded quiz of the application object. The run window adds what only
    // it keeps (Hand-raise numbers, roll-call absentees, survey results).
    static CRunResultsInput FromRunCore(const CActivityRunCore& core);

    // Number of the question on slide `slideNo`: slides 1 to it that are
    // questions; 0 for a slide number of 0 or less.
    int CountScoredQuestions(int slideNo) const;
    // Login position 1.. of the student with this ID (any case); 0 when the
    // student did not log in.
    int FindLoggedInStudent(const std::string& studentId) const;
    // Entry `index` of a list indexed from 1, or `fallback` when it has none.
    template <typename T> static T At(const std::vector<T>& list, int index, T fallback = T())
    {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : fallback;
    }
};
