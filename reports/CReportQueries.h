#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class CAdoDatabase;

// The queries behind the reports dialog's lists and every report writer, on
// the dialog's own connection. "The activity" is the one whose full stored
// name (name followed by its 19-character time stamp) was given with
// SetActivity; every text from a stored name or from the user is a bound
// parameter. Array results are sized by the caller's count, filled in order
// from the first row, and stop at the end of the rows, keeping their
// defaults; lists that go together are read in one query, keyed by student,
// never paired by position.
class CReportQueries
{
public:
    // Length of the time stamp that ends every stored activity name.
    static constexpr size_t kStampLength = 19;

    explicit CReportQueries(CAdoDatabase& db) : m_db(db) {}

    CAdoDatabase& Db() { return m_db; }
    void SetActivity(const std::string& fullName) { m_activity = fullName; }
    void ClearActivity() { m_activity.reset(); }
    bool HasActivity() const { return m_activity.has_value(); }
    const std::string& Activity() const;
    // The two parts of a stored name: all but the last 19 characters (empty
    // for a name no longer than that), and the last 19.
    static std::string NamePart(const std::string& fullName);
    static std::string StampPart(const std::string& fullName);

    // Set by the dialog from the activity it examined last.
    int m_machineType = -1;
    int m_isFreeStyle = 0;
    int m_hostFamily = 2;

    // The activity's ACTION_TABLE row.
    struct ActivityRow
    {
        int actNo = 0, testNo = 0, classNo = 0, subjectNo = 0, mode = 0, isGrp = 0, machineType = 0,
            isFreeStyle = 0;
        std::string modeName;
    };
    std::optional<ActivityRow> FindActivity();
    // While one of these stands (a report being written, which changes no
    // row), the activity's row is read once, GetAnswersByStudentNo and
    // GetAnswersByStudentId each read every question's answers in one query
    // at their first call and take each question's from them, and so do
    // GetQuestionType and GetRightAnswer with the questions: a report asking
    // for each of hundreds of questions in turn spent most of its time in
    // the queries.
    class ReadOnce
    {
    public:
        explicit ReadOnce(CReportQueries& queries);
        ~ReadOnce();
        ReadOnce(const ReadOnce&) = delete;
        ReadOnce& operator=(const ReadOnce&) = delete;

    private:
        CReportQueries& m_queries;
    };

    // Texts for report headers.
    std::string GetActivityName();
    std::string GetActivityDate();
    std::string GetActivityClassName();
    std::string GetPresenceTimeRange();

    // Single values.
    int GetMachineType();
    int GetQuestionCount();
    int GetMaxAnsweredQuestionNo();
    int GetParticipantCount();
    int GetClassMemberCount();
    int GetPresentCount();
    int GetGroupMemberCount();
    int GetQuestionType(int question);
    std::string GetQuestionTitle(int question);
    std::string GetRightAnswer(int question);
    int GetOptionCount(int question);
    int GetActivityClassNo(const std::string& activityName);

    // Arrays in question order.
    std::vector<std::string> GetQuestionTitles(int n);
    std::vector<int> GetQuestionTypes(int n);
    std::vector<std::string> GetRightAnswers(int n);
    std::vector<int> GetQuestionPoints(int n);
    std::vector<std::vector<std::string>> GetQuestionRecords(int n);
    // Counted by question number (index q - 1); questions nobody answered stay 0.
    std::vector<int> GetAnswerCounts(int n);
    std::vector<int> GetResponseCounts(int n);

    // Option texts of question n and the true/false code: 1 when option A
    // reads as the true word, 2 when option B does, 3 for two true words,
    // -1 for any other question, 0 when the question is missing.
    int GetQuestionRecord(std::vector<std::string>* options, int k, int question, bool keepTexts);
    // Counts answers per option (k counters) and returns the other answers.
    int GetAnswers(std::vector<int>& counts, int k, int question, int trueFalseCode);

    // Arrays in student order.
    std::vector<std::string> GetStudentNames(int n);
    std::vector<std::string> GetStudentIds(int n);
    // Names and STUDENT_NO of the class list, by STUDENT_NO.
    std::vector<std::string> GetClassMembers(std::vector<int>* numbers, int n);
    std::vector<int> GetStudentMarks(int n);
    std::vector<int> GetAnsweredQuestionCounts(int n);
    std::vector<int> GetFirstAnsweredQuestions(int n);
    std::vector<std::string> GetAnswerNames(int n, int question);
    std::vector<int> GetAnswerMarksByStudent(int a, int b);

    // One answer of the class list to a question, with its owner.
    struct MarkedAnswer
    {
        int studentNo = 0;
        std::string studentId;
        std::string name;
        std::string answer;
        int mark = 0; // 1 correct, 0 not, -1 no answer where the rule says so
    };
    // The class list's answers to q other than "__", by STUDENT_ID.
    std::vector<MarkedAnswer> GetAnswersByStudentNo(int n, int question);
    // Distinct (STUDENT_ID, answer) of the class list for q, "__" included.
    std::vector<MarkedAnswer> GetAnswersByStudentId(int n, int question);
    // Per question 1..k the single answer of the class list, when exactly one.
    std::vector<MarkedAnswer> GetAnswersByStudentName(int k);
    // Per question 1..k: the mark of the single answer and the position of its
    // owner among the participants by STUDENT_ID, -1 when none.
    void GetQuestionAnswerMarks(std::vector<int>& marks, std::vector<int>& owners, int k);
    // The answers other than "NONE", one per question, when there are exactly k.
    bool GetAnswerMarks(std::vector<std::string>& ids, std::vector<std::string>& names,
                        std::vector<int>& marks, int k);

    // Roll call.
    std::vector<std::string> GetPresentStudentNames(int& absent, int& present);
    void GetPresenceCount(int studentNo, int& absent, int& present);

    // Grade items.
    int GetGradeCandidateCount();
    std::vector<std::string> GetGradeCandidates(int n);
    int GetGradeMaxItemCount();
    std::vector<int> GetGradeItemCounts(int n);
    std::vector<std::string> GetGradeItems(int n);
    std::vector<float> GetGradeScores();

    // History lists: one value per activity number given, in that order, so
    // a value always belongs to its own list row.
    std::vector<int> GetTotalPoints(const std::vector<int>& actNos);
    std::vector<int> GetAnswerStudentCounts(const std::vector<int>& actNos);
    std::vector<int> GetFullMarks(const std::vector<int>& actNos);
    bool GetStudentNoById(const std::string& studentId, int classNo, int& studentNo);
    // The class figure (FULL_MARK) and the student's mark per activity.
    void GetStudentTestMarks(int studentNo, const std::vector<int>& actNos, std::vector<int>& full,
                             std::vector<int>& marks);
    std::vector<int> GetStudentQuestionCounts(const std::string& studentId,
                                              const std::vector<int>& actNos);

    // The marking rule shared by the three answer lists.
    enum class MarkRule
    {
        ByStudentNo,
        ByStudentId,
        ByStudentName
    };
    int MarkAnswer(const std::string& answer, int question, int type, MarkRule rule);

private:
    // What marking needs of a question: its right answer, and the option that
    // "T" stands for when its two options read as a true and a false word.
    struct MarkKey
    {
        std::string right;
        bool hasRight = false; // not empty and not "nocorrect"
        int type = 0;
        int trueFalseCode = 0; // 1: "T" is option A, 2: "T" is option B, 0: no such reading
    };
    // A number field N of a query keyed by one of the activity's numbers; 0
    // with no activity.
    int ActivityCount(const char* sql, int ActivityRow::*key);
    MarkKey ReadMarkKey(int question, int type, MarkRule rule);
    int Mark(const std::string& answer, const MarkKey& key, MarkRule rule) const;
    bool IsMt310Family();
    // The class list's answers to a question: `select` names NO, ID, NAME and
    // ANS, `where` adds conditions and the order; each answer is marked.
    std::vector<MarkedAnswer> ReadAnswers(const std::string& select, const std::string& where,
                                          int question, size_t limit, MarkRule rule, int type);
    // The rows of a list by question, for an activity and class.
    struct KeptAnswers
    {
        bool read = false;
        int actNo = 0, classNo = 0;
        std::map<int, std::vector<MarkedAnswer>> byQuestion;
    };
    // One of the answer lists read by question: its columns (NO, ID, NAME,
    // ANS), a condition, the grouping (none when empty) and the order within
    // a question, which settles every tie.
    struct AnswerList
    {
        const char* columns;
        const char* condition;
        const char* group;
        const char* order;
        MarkRule rule;
        // Reads the whole list into `kept` without the query where it can;
        // false leaves it to the query.
        bool (CReportQueries::*readFast)(KeptAnswers& kept, const ActivityRow& row) = nullptr;
    };
    // The list by ID and answer made from the rows as read, where each of
    // its groups is one row; false (nothing read) otherwise.
    bool ReadAnswersByIdUngrouped(KeptAnswers& kept, const ActivityRow& row);
    // The first n answers of a question in `list`; with `kept` (while a
    // ReadOnce stands) every question's are read into it at the first call.
    std::vector<MarkedAnswer> ListAnswers(const AnswerList& list, KeptAnswers* kept, int n,
                                          int question);

    // What marking and the lists ask of a question.
    struct QuestionFacts
    {
        int type = -1;
        std::string right; // trimmed
    };
    // What is read once while a ReadOnce stands: the activity's row for the
    // name it was read for, the rows of the answer lists, and the facts of
    // the activity's questions by number.
    struct Kept
    {
        std::optional<std::string> activityName;
        std::optional<ActivityRow> activity;
        KeptAnswers byStudentNo, byStudentId;
        std::optional<std::map<int, QuestionFacts>> questions;
        int questionsOfTest = 0;
    };
    // A question's facts while a ReadOnce stands (all read at the first
    // call); null otherwise or with no activity.
    const QuestionFacts* KeptQuestion(int question);

    CAdoDatabase& m_db;
    std::optional<std::string> m_activity;
    std::optional<Kept> m_kept;
};
