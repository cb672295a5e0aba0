#pragma once

#include "authoring/CQuestionSlideModel.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The rules of the question-setting editor, below its window: which
// controls apply to a question, how answers, options, weights and the
// "same settings" commands change the questions, and the numbers a teacher
// may type. The dialog shows what this computes and calls it on each
// command; the questions themselves are the arrays of m_questions.
class CQuestionSettingModel
{
public:
    // Control ids of the editor window, as its handlers and layout use them.
    enum ControlId
    {
        kQuestionNo = 1047,
        kAddQuestion = 1372,
        kDeleteQuestion = 1373,
        kAddSlide = 1374,
        kDeleteSlide = 1375,
        kTemplateList = 1640,
        kTemplateLabel = 1641,
        kQuestionMode = 1046,
        kActivityMode = 1520,
        kPoint = 1048,
        kTimeLimit = 1049,
        kSamePointTime = 1430,
        kLevelOther = 1415,
        kLevelEasy = 1416,
        kLevelNormal = 1417,
        kLevelHard = 1418,
        kSameLevel = 1292,
        kRushGroup = 1071,
        kDeduction = 1053,
        kRushTime = 1054,
        kSameRush = 1291,
        kTitleGroup = 1614,
        kTitle = 1055,
        kInstructions = 1644,
        kQuizIdLabel = 1638,
        kQuizId = 1639,
        kQuizTitleLabel = 1538,
        kQuizTitle = 1522,
        kOptionGroup = 1615,
        kOptionLetters = 1400,
        kDeleteOption = 1369,
        kAddOption = 1371,
        kAnswerGroup = 1616,
        kNoCorrectRadio = 1419, // then 1420 .. 1429 for "A" .. "J"
        kNoCorrectCheck = 1162,
        kAnswerText = 1412,
        kPrev = 1238,
        kNext = 1239,
        kSave = 1236,
        kExit = 1175,
    };
    // The ten per-letter controls, "A" to "J".
    static const int kOptionEdits[10];
    static const int kLetterChecks[10];
    static const int kWeightEdits[10];
    static const int kWeightLabels[10];

    // What the layout sets on one control; an unset field is left as it is.
    struct ControlState
    {
        std::optional<bool> shown;
        std::optional<bool> enabled;
        std::optional<std::string> caption;
    };
    struct LayoutInput
    {
        int hostFamily = 2; // 1 six-option hosts, 2 ten-option hosts
        int setupMode = 1;  // 1 questions on slides, 2 answer sheet
        int typeCode = 0;
        std::string activityMode = "Testing ---> Normal Quiz";
        int optionCount = 0;
        std::string answer = "nocorrect";
        int questionCount = 1;
        int currentQuestion = 1;
        bool modified = false;
    };
    struct Layout
    {
        std::map<int, ControlState> controls;
        bool clearLetterList = false; // the option letter list is emptied
    };
    // The control states for one question: a pure function of its input.
    static Layout ComputeLayout(const LayoutInput& input);
    // The controls EnableEditControls switches (state 1 off, 2 and 3 on).
    static std::vector<int> EditControls();

    // Activity modes: the list's short names and the texts stored on slides.
    static const std::vector<std::string>& ShortActivityNames();
    static const std::vector<std::string>& LongActivityNames();
    // "" when the text is none of the five (compared without regard to case).
    static std::string ShortActivityName(const std::string& longName);
    static std::string LongActivityName(const std::string& shortName);
    // The activity list for a question of that mode text.
    static std::vector<std::string> ActivityList(const std::string& mode, int setupMode);
    // The question-mode list of the host family and setup mode.
    static std::vector<std::string> QuestionModeList(int hostFamily, int setupMode);

    // The message (string number) for a typed number outside its range, 0
    // when the text is accepted (an empty text is accepted here).
    static unsigned RangeMessage(int editId, const std::string& text);

    // A multiple-answer answer after letter `letter` (0 "A") was checked or
    // unchecked: letters stay in order, none left is "nocorrect".
    static std::string ToggleAnswerLetter(const std::string& answer, int letter, bool checked);
    // The answer after option `letter` of `count` was deleted.
    static std::string AnswerAfterOptionDeleted(const std::string& answer, int typeCode,
                                                int letter);
    // The weights after an option count change or the choice of "Survey".
    static void ResetWeights(std::array<double, 10>& weights, int count);

    // Where the n-th working copy of `file` goes: the folder, the file's
    // stem, the number and its extension.
    static std::filesystem::path WorkingCopyPath(const std::filesystem::path& file,
                                                 const std::filesystem::path& tempDir, int counter);

    explicit CQuestionSettingModel(int hostType, int setupMode = 1);

    int HostFamily() const { return m_questions.m_hostFamily; }
    int MaxOptions() const { return m_questions.m_maxOptions; }
    bool IsValid(int question) const
    {
        return question >= 1 && question <= m_questions.m_questionCount;
    }
    // Options shown for a question: its count, at most MaxOptions.
    int ShownOptions(int question) const;
    LayoutInput LayoutFor(int question) const;

    // Which answer control a question shows: for a single answer 0 "No
    // Correct Answer" or 1.. the letter; for a multiple answer the checked
    // letters (0 = "No Correct Answer"). An answer that does not fit is
    // stored as "nocorrect" first; returns true when that marks a change
    // the teacher did not make (the editor is then modified).
    bool NormalizeAnswer(int question, std::vector<int>& checked);

    // The question-mode list entry chosen: the type code and mode text.
    void SetQuestionMode(int question, int entry);
    // The list entry of a question's type.
    int QuestionModeEntry(int question) const;
    void SetActivityMode(int question, const std::string& shortName);
    bool IsSurvey(int question) const;
    bool IsVote(int question) const;

    // Adds one option; false when the question already has the most.
    bool AddOption(int question);
    // Deletes option `letter` (0 "A"); false when it is not within the count.
    bool DeleteOption(int question, int letter);

    // A new question after the current one; it becomes current. Mode 2 gives
    // it four options.
    void AddQuestion();
    // Removes the current question; the previous one (or the first) becomes
    // current.
    void DeleteQuestion();

    // "All Questions In Same Settings".
    void ApplyPointTime(const std::string& point, const std::string& time, bool timeOnly);
    void ApplyLevel(const std::string& level);
    void ApplyRush(const std::string& deduction, const std::string& rushTime);

    CQuestionSlideModel m_questions;
    int m_setupMode;
    int m_currentQuestion = 1;
    bool m_modified = false;
};
