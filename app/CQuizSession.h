#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The quiz and activity in progress, shared by the roster, the launcher, the
// runner, the authoring tools and the reports: the current class, the loaded
// questions, per-student answers and the flags that gate host input. One
// instance, g_quizSession; only the user-interface thread touches it.
//
// Questions are numbered from 1; every per-question table has QUESTION_SLOTS
// entries indexed by the question number (entry 0 holds nothing unless said).
// Numbers that come from a frame or a file go through the checked setters
// below, which drop what does not fit.
class CQuizSession
{
public:
    static constexpr int QUESTION_SLOTS = 200;
    static constexpr int OPTION_COUNT = 10; // options A to J
    // Device bytes index m_deviceTexts; a byte can name any of 256 devices.
    static constexpr int DEVICE_SLOTS = 256;
    static constexpr int HOMEWORK_ROWS = 51;
    static constexpr int HOMEWORK_COLUMNS = 11;

    // Values of m_programState: what owns host input.
    enum ProgramState
    {
        STATE_STARTUP = -1,       // the splash picture has just closed
        STATE_IDLE = 0,           // idle on the activity tab
        STATE_CHANNEL = 1,        // channel setting open
        STATE_HARDWARE_TEST = 2,  // hardware test open
        STATE_ACTIVITY = 3,       // an activity is running
        STATE_CLASS_SETTINGS = 4, // class settings open
        STATE_LOAD_PROMPT = 5,    // the load prompt of a start is open
        STATE_SELECT_SYSTEM = 6,  // "Select A System" open
        STATE_LOGIN = 7,          // login dialog open
        STATE_EXAM_TIME = 8,      // exam time setting open
        STATE_SYSTEM_INFO = 9,    // system information open
        STATE_OTHER_PAGE = 10,    // another tab page or a tool dialog
        STATE_SPLASH = 11,        // the splash picture is showing
    };

    template <typename T> using PerQuestion = std::array<T, QUESTION_SLOTS>;
    using OptionTexts = std::array<std::string, OPTION_COUNT>;
    using OptionCounts = std::array<int, OPTION_COUNT>;
    using OptionValues = std::array<float, OPTION_COUNT>;
    using HomeworkRows = std::array<std::array<int, HOMEWORK_COLUMNS>, HOMEWORK_ROWS>;

    CQuizSession();
    virtual ~CQuizSession() = default;

    // Prepares the question slots for a new activity; the host model decides
    // whether existing answer texts become "__" (MT620 family).
    void Reset();
    void Reset(int hostType);
    // The same with empty per-question modes, leaving the student rows alone.
    void ResetEmpty();
    // Sizes and clears the per-student rows to m_studentCount + 1 entries.
    void PrepareStudents();
    void PrepareStudentsGroup();
    // True when any question 1 to m_itemCount has been marked done.
    bool AnyQuestionMarked() const;

    static bool IsQuestionIndex(int question) { return question >= 0 && question < QUESTION_SLOTS; }
    static bool IsOptionIndex(int option) { return option >= 0 && option < OPTION_COUNT; }
    bool IsStudentRow(int row) const
    {
        return row >= 0 && row < static_cast<int>(m_answers.size());
    }

    // Checked writers for numbers read from frames and files: out-of-range
    // input is dropped and false returned.
    bool SetDeviceText(int device, const std::string& text);
    bool CountAnswer(int question, int option);
    bool SetStudentAnswer(int row, int question, const std::string& answer);
    bool SetStudentPoints(int row, int question, int points);
    bool SetStudentTime(int row, int question, int seconds);
    bool SetHomeworkAnswer(int row, int item, int column, int value);

    // Host link and start-up
    std::uint8_t m_closingByProgram = 0;
    std::int32_t m_activityToken = 0; // 16-bit random value
    std::uint8_t m_sessionByte = 0;
    std::array<std::uint8_t, 1026> m_drainBuffer{};

    // Current class
    int m_studentCount = 0;
    int m_classNo = 0;
    int m_teacherNo = 0;
    int m_subjectNo = 0;
    std::string m_teacherName;
    std::string m_subjectName;
    std::string m_className;
    int m_activeStudents = 0;
    int m_presentCount = 0;

    // Activity
    std::string m_activityMode;
    std::string m_participation;
    int m_multiModeMT620 = 0;
    int m_multiModeMT310 = 0;
    std::string m_testId;
    std::string m_testTitle;
    std::string m_testTitleCopy;
    std::string m_titleIdText;
    std::string m_titleText;
    std::string m_quizName;
    int m_examHours = 0;
    int m_examMinutes = 0;
    int m_examSeconds = 0;

    // Question slots
    PerQuestion<int> m_questionTypes{};
    PerQuestion<std::string> m_questionTitles;
    PerQuestion<OptionTexts> m_optionTexts;
    PerQuestion<int> m_optionCount{};
    PerQuestion<std::string> m_correctAnswers;
    PerQuestion<std::string> m_loadedAnswers;
    PerQuestion<std::string> m_remoteTexts;
    PerQuestion<int> m_questionPoints{};
    PerQuestion<int> m_rushDeductions{};
    PerQuestion<int> m_questionTimes{};
    PerQuestion<int> m_timeLimits{};
    PerQuestion<int> m_rushTimeLimits{};
    PerQuestion<int> m_questionMarks{};
    PerQuestion<OptionCounts> m_answerTally{};
    PerQuestion<int> m_rightCounts{};
    PerQuestion<int> m_wrongCounts{};
    PerQuestion<int> m_noAnswerCounts{}; // rows that answered nothing ("None")
    PerQuestion<float> m_rightRates{};
    PerQuestion<float> m_wrongRates{};
    PerQuestion<float> m_noAnswerRates{};
    PerQuestion<int> m_questionLevels{};

    // Question lists
    std::vector<std::string> m_questionTexts;
    std::vector<int> m_questionTypeList;
    std::vector<std::string> m_questionModes;
    std::vector<OptionValues> m_surveyValues;

    // Counters and positions
    int m_loadedQuestions = 0;
    int m_questionCount = 0;
    int m_itemCount = 0;
    int m_currentQuestion = 0;
    int m_displayQuestionNo = 0;
    int m_oralItemCount = 0; // counts with m_displayQuestionNo

    // Per-student rows, m_studentCount + 1 entries each
    std::vector<PerQuestion<std::string>> m_answers;
    std::vector<PerQuestion<int>> m_points;
    std::vector<PerQuestion<int>> m_answerTimes;
    std::vector<int> m_totalPoints;
    std::vector<int> m_totalTimes;
    std::vector<int> m_answeredFlags;
    std::vector<int> m_presentFlags;
    std::vector<int> m_groupChoice;
    std::vector<int> m_studentWork; // the runner's spare per-student row
    std::vector<HomeworkRows> m_homeworkAnswers;

    // Text each remote sent, by the device byte of its answer frame
    std::array<std::string, DEVICE_SLOTS> m_deviceTexts;

    // Per-group points, by group number (sized by the runner)
    std::vector<float> m_groupPoints;
    std::vector<float> m_groupAddedPoints;
    std::vector<float> m_groupFinalPoints;

    // Working storage of the runner and its result writer
    int m_classTotalPoints = 0;
    PerQuestion<int> m_questionWork{};
    PerQuestion<float> m_questionRatios{};
    int m_oralMarkStep = 0;
    std::vector<int> m_itemParticipants;
    std::vector<int> m_itemEliminated;
    std::vector<float> m_itemAverageTimes;
    std::vector<int> m_deviceKeys;
    std::vector<std::string> m_surveyList1;
    std::vector<std::string> m_surveyList2;
    std::vector<std::string> m_gradeTexts;
    std::vector<int> m_gradeValues;
    std::vector<std::string> m_deviceNames1;
    std::vector<std::string> m_deviceNames2;
    int m_freeStyleQuestionNo = 0;
    int m_currentSlide = 0;
    int m_teacherCommandFlag = 0;

    // Program-wide flags
    int m_activityRunning = 0;
    int m_busy = 0;
    int m_programState = STATE_IDLE;
    int m_hostArrived = 0;
    int m_hostRemoved = 0;
    int m_showQuestionNo = 0;

    // Shared with the report tools
    std::string m_mergeTestName;
    std::string m_queryStudentId;

private:
    std::size_t StudentRows() const;
    void ClearQuestionSlots();
    void ResetLists(const std::string& mode);
    void SizeStudentRows(const std::string& unanswered);
};

extern CQuizSession g_quizSession;
