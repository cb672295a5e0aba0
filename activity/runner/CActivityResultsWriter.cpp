/*
 * Stores a finished activity as rows of the result tables, inside one database transaction per
 * save. The three public saves share one pattern: Begin takes the time text and opens the
 * transaction, helpers read keys and the class list and insert rows, and Commit or RollBack ends
 * it. The new activity number is kept in m_actNo, so it has to be found before a row that refers
 * to it is added. Inserts go through a batching helper that must be flushed at the end of each
 * table. The quiz session is changed after a successful commit, so a failed save leaves it as it
 * was.
 */
#include "activity/runner/CActivityResultsWriter.h"

#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "app/db/CAdoDatabase.h"
#include "res/StringTable.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace
{

constexpr std::size_t kTitleChars = 230;
// An answer of 50 or more characters is stored as its first 45, while one of 49 is stored whole,
// so stored answers never have 46 to 49 characters because of the cut.
constexpr std::size_t kAnswerKeepChars = 45;
constexpr std::size_t kAnswerLimitChars = 50;
constexpr std::size_t kItemChars = 255;
// This value in the list of asked items marks an item without a slide, so its title, mark and type
// come from the constants below instead of the session.
constexpr int kOnlineSlide = -1;
const char* const kOnlineTitle = "It's an online question.";
constexpr int kOnlineMark = 5;
constexpr int kOnlineType = 2;

// Folds host types into the MACHINE_TYPE value: 5 gives 1, 6 gives 2 and 8 gives 7. AddActivity
// tests the result for 0 and then leaves the column out of the insert.
int MachineType(int hostType)
{
    switch (hostType)
    {
    case 1:
    case 5:
        return 1;
    case 2:
    case 6:
        return 2;
    case 7:
    case 8:
        return 7;
    default:
        return 0; // no family: the column stays unset
    }
}

// A decimal text as a number, 0 when it is none.
int NumberOfText(const std::string& text)
{
    // The whole text must be used up, so "12" gives 12 but "12a" gives 0. Empty text and numbers
    // too long for stoll throw and end in the catch; values that fit 64 bits but not 32 fail the
    // range test.
    try
    {
        std::size_t used = 0;
        long long v = std::stoll(text, &used);
        return used == text.size() && v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : 0;
    }
    catch (...)
    {
        return 0;
    }
}

std::size_t CharCount(const std::string& text)
{
    // Counts UTF-8 characters by skipping continuation bytes, which have 10 as their top two bits.
    // A two-byte letter therefore counts once.
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Adds rows to one table, many rows per statement: an activity of a full
// class stores tens of thousands of answers, one statement each is too slow.
class RowInserter
{
public:
    RowInserter(CAdoDatabase& db, std::string table, std::vector<std::string> columns)
        : m_db(db), m_table(std::move(table)), m_columns(std::move(columns))
    {
        // Bounds the bound values per statement to 900, but takes at least one row. The 8 columns
        // of ANSWER give 112 rows (896 values), so 50 students with 40 answers each need 18
        // statements instead of 2000.
        m_perStatement = std::max<std::size_t>(1, 900 / m_columns.size());
    }

    // True can mean that the row is just queued: an insert error may show up in a later Add or in
    // Flush. The caller must call Flush after the last row, or the tail of the batch is lost. The
    // values must match the columns in number and order, which is not checked here.
    bool Add(std::vector<CDbValue> values, std::string& error)
    {
        for (auto& v : values)
            m_values.push_back(std::move(v));
        return ++m_rows < m_perStatement || Flush(error);
    }

    bool Flush(std::string& error)
    {
        // Nothing is queued when no row was added or when the last Add has just filled a batch.
        // Returning early avoids a statement with an empty VALUES list, which is not valid SQL.
        if (m_rows == 0)
            return true;
        std::string sql = "INSERT INTO " + m_table + " (";
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            sql += (i ? ", " : "") + m_columns[i];
        sql += ") VALUES ";
        // One group of marks is built and repeated per row: two columns and two rows end as "(?,
        // ?), (?, ?)". The marks are bound in order, which is why m_values holds the rows one
        // after another.
        std::string marks = "(";
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            marks += i ? ", ?" : "?";
        marks += ")";
        for (std::size_t r = 0; r < m_rows; ++r)
            sql += (r ? ", " : "") + marks;
        bool ok = m_db.RunAction(sql, m_values);
        if (!ok)
            error = m_table + ": " + m_db.GetLastErrorText();
        // The batch is dropped on failure too, so a failed Flush can't be repeated; the callers
        // roll the whole save back instead.
        m_values.clear();
        m_rows = 0;
        return ok;
    }

private:
    CAdoDatabase& m_db;
    std::string m_table;
    std::vector<std::string> m_columns;
    std::vector<CDbValue> m_values;
    std::size_t m_rows = 0;
    std::size_t m_perStatement = 1;
};

} // namespace

// The database, session and input are held by reference and must outlive the writer. The clock is
// the local time until SetClock replaces it.
CActivityResultsWriter::CActivityResultsWriter(CAdoDatabase& db, CQuizSession& session,
                                               const CRunResultsInput& input)
    : m_db(db), m_session(session), m_input(input), m_now(&FormatNowTimestamp)
{
}

std::string CActivityResultsWriter::FormatNowTimestamp()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 print as 2000 and 01. The fixed
    // widths make the texts sort by time.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

std::string CActivityResultsWriter::CutChars(const std::string& text, std::size_t maxChars)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // The cut falls on the first byte of a character, so no multi-byte character is split. The
        // order of the two tests matters: continuation bytes must not reach chars++. With "aéb"
        // and a limit of 2, the count is already 2 at "b", and the three bytes before it are
        // returned.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == maxChars)
            return text.substr(0, i);
    }
    return text;
}

int CActivityResultsWriter::FindHandRaiseQuestion(int item) const
{
    // Slides are numbered from 1. If several slides carry the same item number, the lowest slide
    // wins.
    for (int s = 1; s <= m_session.m_loadedQuestions; ++s)
        if (CRunResultsInput::At(m_input.m_itemOfSlide, s) == item)
            return s;
    return 1;
}

bool CActivityResultsWriter::IsAnyOrderMode() const
{
    return RunModes::IsAnyOrder(m_session.m_activityMode);
}

bool CActivityResultsWriter::IsGroupQuiz() const
{
    // Tells whether questions are renumbered and stored with the time as their whole title. This
    // is separate from IsGroupParticipation, which decides about group numbers and group marks;
    // the two read different settings and can differ.
    const std::string& mode = m_session.m_activityMode;
    return m_input.m_groupMode == 1 &&
           (RunModes::Is(mode, RunModes::NormalQuiz) || RunModes::Is(mode, RunModes::RushQuiz) ||
            RunModes::Is(mode, RunModes::Elimination) ||
            RunModes::Is(mode, RunModes::MultipleMode));
}

bool CActivityResultsWriter::IsGroupParticipation() const
{
    return EqualNoCase(m_session.m_participation, "Group");
}

int CActivityResultsWriter::DoneFlag(int n) const
{
    // The range check lets callers loop up to counts that exceed the session's question arrays;
    // such numbers count as not done.
    return CQuizSession::IsQuestionIndex(n) ? m_session.m_questionMarks[n] : 0;
}

bool CActivityResultsWriter::Fail(const std::string& what)
{
    // Returns false so that a caller can record the reason and leave in one statement.
    m_error = what;
    return false;
}

bool CActivityResultsWriter::Run(const std::string& sql, const std::vector<CDbValue>& params)
{
    // One recordset is shared by all statements, so running a new one ends the read of the one
    // before. On success the result stays open for the caller, who reads it and then closes it.
    m_db.CloseRecordset();
    if (m_db.OpenSql(sql, params))
        return true;
    return Fail(m_db.IsOpened() ? m_db.GetLastErrorText() : "The database is not open.");
}

bool CActivityResultsWriter::Begin()
{
    m_error.clear();
    // Taken once per save, so the activity name, the question titles and the attendance rows carry
    // the same text even if the save runs past a second.
    m_time = m_now();
    if (!m_db.IsOpened())
        return Fail("The database is not open.");
    m_db.CloseRecordset();
    // When this fails no transaction has been opened, which is why callers return false directly
    // after a failed Begin rather than going through RollBack.
    if (!m_db.BeginTrans())
        return Fail("The database is busy; the save could not start.");
    return true;
}

// Undoes the save in progress; the reason is already in m_error.
bool CActivityResultsWriter::RollBack()
{
    m_db.CloseRecordset();
    m_db.Rollback();
    return false;
}

bool CActivityResultsWriter::Commit()
{
    m_db.CloseRecordset();
    // A failed commit does not undo anything by itself; the callers follow it with RollBack.
    return m_db.CommitTrans() || Fail("The database could not store the activity.");
}

// The number after the largest one `sql` reads as N (1 for an empty table).
bool CActivityResultsWriter::NextNumber(const std::string& sql, int& number)
{
    // The number is read inside the save's transaction and used by inserts later in it. A largest
    // N of 41 gives 42. On a failed read `number` keeps its old value.
    if (!Run(sql, {}))
        return false;
    number = (m_db.IsEOF() ? 0 : m_db.GetInt("N")) + 1;
    m_db.CloseRecordset();
    return true;
}

bool CActivityResultsWriter::LookUpMode(int& modeNo)
{
    // The lowest number: a database built before each text had one row
    // still stores the number its reports select by.
    if (!Run("SELECT ACT_MODE_NO FROM ACT_MODE WHERE ACT_MODE_NAME = ? ORDER BY ACT_MODE_NO "
             "LIMIT 1",
             {m_session.m_activityMode}))
        return false;
    // A mode without a row keeps 0, as the lookup always gave.
    modeNo = m_db.IsEOF() ? 0 : m_db.GetInt("ACT_MODE_NO");
    m_db.CloseRecordset();
    return true;
}

bool CActivityResultsWriter::ReadRoster(std::vector<RosterEntry>& roster)
{
    // Chooses both the order of the list and the meaning of index. With remotes, index is the
    // position in DEVICE_NO order; with host family 2 it is the login position found by student
    // ID, and 0 stands for a student who never logged in.
    bool byDevice = m_input.m_hostFamily != 2;
    std::string sql = std::string("SELECT STUDENT_NO, GROUP_NO, STUDENT_ID, STUDENT_NAME FROM "
                                  "QRY470_STUDENTANDCLASS WHERE CLASS_NO = ? ORDER BY ") +
                      (byDevice ? "DEVICE_NO" : "STUDENT_ID");
    if (!Run(sql, {m_session.m_classNo}))
        return false;
    // The class size bounds the read; a class with fewer members than its
    // size gives fewer entries, never a row for student 0.
    for (int k = 1; k <= m_session.m_studentCount && !m_db.IsEOF(); ++k, m_db.MoveNext())
    {
        RosterEntry e;
        e.studentNo = m_db.GetInt("STUDENT_NO");
        e.groupNo = m_db.GetInt("GROUP_NO");
        e.studentId = m_db.GetString("STUDENT_ID");
        e.studentName = m_db.GetString("STUDENT_NAME");
        e.index = byDevice ? k : m_input.FindLoggedInStudent(e.studentId);
        roster.push_back(std::move(e));
    }
    m_db.CloseRecordset();
    return true;
}

bool CActivityResultsWriter::AddActivity(const std::string& actName, int testNo, int modeNo,
                                         int titleId, bool fullRow)
{
    // Columns and values are matched by position, so an entry added to one list needs its partner
    // at the same place in the other. m_actNo must already hold the new number.
    std::vector<std::string> columns = {"TestID",   "ACT_NO",  "ACT_NAME",   "ACT_MODE",
                                        "ACT_DATE", "TEST_NO", "TEACHER_NO", "CLASS_NO",
                                        "ACT_NUM",  "IS_GRP",  "SUBJECT_NO"};
    std::vector<CDbValue> values = {titleId,
                                    m_actNo,
                                    actName,
                                    modeNo,
                                    m_time,
                                    testNo,
                                    m_session.m_teacherNo,
                                    m_session.m_classNo,
                                    m_session.m_studentCount,
                                    IsGroupParticipation() ? 1 : 0,
                                    m_session.m_subjectNo};
    // A roll call passes false, and its row then names neither MACHINE_TYPE nor IS_FREESTYLE.
    if (fullRow)
    {
        if (int machine = MachineType(m_input.m_hostType))
        {
            columns.push_back("MACHINE_TYPE");
            values.push_back(machine);
        }
        columns.push_back("IS_FREESTYLE");
        values.push_back(m_input.m_freeStyle ? 1 : 0);
    }
    RowInserter row(m_db, "ACTION_TABLE", columns);
    return row.Add(values, m_error) && row.Flush(m_error);
}

bool CActivityResultsWriter::AddClassPresent()
{
    RowInserter row(m_db, "CLASS_PRESENT",
                    {"ACT_NO", "CLASS_NO", "IN_PRESENT", "OUT_PRESENT", "STD_NUM"});
    return row.Add({m_actNo, m_session.m_classNo, m_session.m_activeStudents, m_input.m_absentCount,
                    m_session.m_studentCount},
                   m_error) &&
           row.Flush(m_error);
}

bool CActivityResultsWriter::AddStudentPresent(const std::vector<RosterEntry>& roster, bool byLogin)
{
    RowInserter rows(m_db, "STUDENT_PRESENT",
                     {"ACT_NO", "CLASS_NO", "STUDENT_NO", "PRESENT_STATE", "PRESENT_TIME"});
    // k is the place in the roster, counted from 1, and indexes the absence flags directly. The
    // roster must therefore stay in the order ReadRoster gave it.
    for (std::size_t k = 1; k <= roster.size(); ++k)
    {
        // 0 is absent, as the attendance reports read it. On MT620 hosts a
        // student who never logged in took no part.
        bool absent = CRunResultsInput::At(m_input.m_absentFlags, static_cast<int>(k)) == 1 ||
                      (byLogin && roster[k - 1].index == 0);
        int present = absent ? 0 : 1;
        if (!rows.Add({m_actNo, m_session.m_classNo, roster[k - 1].studentNo, present, m_time},
                      m_error))
            return false;
    }
    return rows.Flush(m_error);
}

CActivityResultsWriter::QuestionRow CActivityResultsWriter::QuestionOf(int q, int quNo,
                                                                       bool done) const
{
    QuestionRow row;
    row.quNo = quNo;
    row.done = done;
    // An index outside the session's arrays gives a row with its number and done flag but blank
    // text and zeros, so the question still gets a row.
    if (!CQuizSession::IsQuestionIndex(q))
        return row;
    row.options = m_session.m_optionCount[q];
    row.title = m_session.m_questionTitles[q];
    row.mark = m_session.m_questionPoints[q];
    row.time = m_session.m_questionTimes[q];
    row.level = m_session.m_questionLevels[q];
    row.rightAnswer = m_session.m_correctAnswers[q];
    row.deduction = m_session.m_rushDeductions[q];
    for (int i = 0; i < CQuizSession::OPTION_COUNT; ++i)
        row.items[i] = m_session.m_optionTexts[q][i];
    row.type = m_session.m_questionTypes[q];
    return row;
}

std::vector<CActivityResultsWriter::QuestionRow>
CActivityResultsWriter::PlanGroupQuestions(int count) const
{
    std::vector<QuestionRow> rows;
    int n = 0;
    for (int q = 1; q <= count; ++q)
    {
        // Skipped questions leave no gap: if 1, 3 and 4 of four are done, they are stored as 1, 2
        // and 3. AnswerColumns must count the same way, or the answers would point at other
        // questions.
        if (DoneFlag(q) != 1)
            continue;
        QuestionRow row = QuestionOf(q, ++n, true);
        row.titleOnlyTime = true;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Returns the QUESTION rows and also fills `titles`, one entry per question or item whether done
// or not, so that SaveResults can find the title of number k at titles[k - 1].
std::vector<CActivityResultsWriter::QuestionRow>
CActivityResultsWriter::PlanQuestions(std::vector<std::string>& titles) const
{
    titles.clear();
    if (IsGroupQuiz())
    {
        // Group quizzes have blank titles here, leaving just the time text in the statistics. The
        // max keeps a negative count from turning into a huge unsigned size.
        titles.assign(static_cast<std::size_t>(std::max(m_session.m_itemCount, 0)), "");
        return PlanGroupQuestions(m_session.m_itemCount);
    }
    std::vector<QuestionRow> rows;
    if (!IsAnyOrderMode())
    {
        // Questions in slide order, numbered by question.
        for (int q = 1; q <= m_session.m_questionCount; ++q)
        {
            titles.push_back(CQuizSession::IsQuestionIndex(q)
                                 ? CutChars(m_session.m_questionTitles[q], kTitleChars)
                                 : std::string());
            // Unlike in a group quiz the numbers keep their gaps: with 1 and 3 done, the rows are
            // 1 and 3.
            if (DoneFlag(q) == 1)
                rows.push_back(QuestionOf(q, q, true));
        }
        return rows;
    }
    // From here on items are numbered in the order they were asked, and each must be traced back
    // to a question of the session.
    bool handRaise = RunModes::Is(m_session.m_activityMode, RunModes::HandRaise);
    int items = handRaise ? m_input.m_handQuestionCount : m_session.m_itemCount;
    int online = 0;
    for (int n = 1; n <= items; ++n)
    {
        bool done = DoneFlag(n) == 1;
        int slide = handRaise ? 0 : CRunResultsInput::At(m_input.m_askedItems, n);
        // Online items get a row even when not done; the flag then keeps their mark out of the
        // test's full mark.
        if (!handRaise && slide == kOnlineSlide)
        {
            titles.push_back(kOnlineTitle);
            QuestionRow row;
            row.quNo = n;
            row.done = done;
            row.title = kOnlineTitle;
            row.mark = kOnlineMark;
            row.type = kOnlineType;
            // Online answers are listed by occurrence, not by item number. For asked items 4, -1,
            // 2, -1 the item n = 4 is the second online one and reads entry 2. The counter moves
            // for undone items too, which keeps later ones in step.
            row.rightAnswer = CRunResultsInput::At(m_input.m_onlineAnswers, ++online);
            rows.push_back(std::move(row));
            continue;
        }
        int q = handRaise ? FindHandRaiseQuestion(n) : m_input.CountScoredQuestions(slide);
        titles.push_back(CQuizSession::IsQuestionIndex(q)
                             ? CutChars(m_session.m_questionTitles[q], kTitleChars)
                             : std::string());
        if (done)
            rows.push_back(QuestionOf(q, n, true));
    }
    return rows;
}

bool CActivityResultsWriter::WriteQuestions(int testNo, const std::vector<QuestionRow>& rows)
{
    RowInserter out(m_db, "QUESTION", {"QU_NO",   "TEST_NO",  "UP_QU_NO",  "QU_TITLE", "QU_MARK",
                                       "QU_TIME", "QU_LEVEL", "RIGHT_ANS", "DES_MARK", "ItemA",
                                       "ItemB",   "ItemC",    "ItemD",     "ItemE",    "ItemF",
                                       "ItemG",   "ItemH",    "ItemI",     "ItemJ",    "QU_TYPE"});
    for (const QuestionRow& r : rows)
    {
        std::string answer = CharCount(r.rightAnswer) >= kAnswerLimitChars
                                 ? CutChars(r.rightAnswer, kAnswerKeepChars)
                                 : r.rightAnswer;
        // The order follows the column list above: nine values, then the ten options, then the
        // type, twenty in all. A title cut to 230 characters plus the usual 19 of the time text
        // comes to 249.
        std::vector<CDbValue> v = {
            r.quNo,     testNo,
            r.options,  (r.titleOnlyTime ? std::string() : CutChars(r.title, kTitleChars)) + m_time,
            r.mark,     r.time,
            r.level,    answer,
            r.deduction};
        for (const auto& item : r.items)
            v.emplace_back(CutChars(item, kItemChars));
        v.emplace_back(r.type);
        if (!out.Add(std::move(v), m_error))
            return false;
    }
    return out.Flush(m_error);
}

bool CActivityResultsWriter::SaveQuestions(int testNo, int count)
{
    return WriteQuestions(testNo, PlanGroupQuestions(count));
}

// Each pair holds the column to read in the session's per-student arrays and the question number
// to store. They differ in a group quiz: with 1 and 3 done, the pairs are (1, 1) and (3, 2).
std::vector<std::pair<int, int>> CActivityResultsWriter::AnswerColumns() const
{
    const std::string& mode = m_session.m_activityMode;
    int count;
    // The order of the tests matters. Hand-raise has its own item count and would get the
    // session's item count if the general any-order test came first.
    if (IsGroupQuiz())
        count = m_session.m_itemCount; // the questions SaveQuestions numbered
    else if (RunModes::Is(mode, RunModes::AdOralQuiz))
        count = m_session.m_oralItemCount;
    else if (RunModes::Is(mode, RunModes::HandRaise))
        count = m_input.m_handQuestionCount;
    else if (IsAnyOrderMode())
        count = m_session.m_itemCount; // the rows are indexed by item in these modes
    else
        count = m_session.m_loadedQuestions;
    std::vector<std::pair<int, int>> columns;
    int renumbered = 0;
    // Questions that are not done get no pair, and so no ANSWER row for any student.
    for (int n = 1; n <= count; ++n)
        if (DoneFlag(n) == 1)
            columns.emplace_back(n, IsGroupQuiz() ? ++renumbered : n);
    return columns;
}

bool CActivityResultsWriter::SaveResults(const std::string& name)
{
    if (!Begin())
        return false;
    const std::string actName = name + m_time;
    const bool freeStyle = m_input.m_freeStyle != 0;
    std::string fileText = m_input.m_nameFromTitle || m_input.m_groupMode == 1
                               ? m_input.m_answerSheetPath
                               : m_input.m_quizFilePath;

    // An activity that is not free-style keeps the title number the session already has; text that
    // is no number is stored as 0.
    int titleId = NumberOfText(m_session.m_titleIdText);
    if (freeStyle)
    {
        // The title of a free-style activity is emptied before it is stored.
        RowInserter title(m_db, "TITLE_ID", {"TitleID", "TestTitle"});
        // The calls run from left to right, so titleId holds the new number before the TITLE_ID
        // row is built from it.
        if (!NextNumber("SELECT MAX(TitleID) AS N FROM TITLE_ID", titleId) ||
            !title.Add({titleId, std::string()}, m_error) || !title.Flush(m_error))
            return RollBack();
    }

    std::vector<std::string> titles;
    std::vector<QuestionRow> questions = PlanQuestions(titles);
    // The full mark is needed before the QUESTION rows are written, because the TEST row that
    // holds it goes in first. That is why the questions are planned up front.
    int fullMark = 0;
    for (const auto& q : questions)
        if (q.done)
            fullMark += q.mark;

    int testNo = 0;
    if (!NextNumber("SELECT MAX(TEST_NO) AS N FROM TEST", testNo))
    {
        m_error = LoadResString(IDS_CANNOT_OPEN_RECORDSET) + " " + m_error;
        return RollBack();
    }
    RowInserter test(m_db, "TEST",
                     {"TEST_NO", "TEST_TITLE", "TEST_ADDR", "SUBJECT_NO", "TEST_USE", "TEST_MARK"});
    if (!test.Add({testNo, actName, freeStyle ? std::string("ADDRESS") : fileText,
                   m_session.m_subjectNo, 1, fullMark},
                  m_error) ||
        !test.Flush(m_error))
        return RollBack();

    int modeNo = 0;
    // The chain relies on its order: the first two calls set modeNo and m_actNo, which AddActivity
    // then stores.
    if (!LookUpMode(modeNo) || !NextNumber("SELECT MAX(ACT_NO) AS N FROM ACTION_TABLE", m_actNo) ||
        !AddActivity(actName, testNo, modeNo, titleId, true))
        return RollBack();

    const std::string& mode = m_session.m_activityMode;
    // A survey outside the two multi modes ends here: it stores scores per item and gets no
    // question, attendance or answer rows. Its lists are emptied once the commit has succeeded, so
    // a failed save can be repeated with them.
    if (RunModes::Is(mode, RunModes::Survey) && !m_session.m_multiModeMT620 &&
        !m_session.m_multiModeMT310)
    {
        RowInserter grade(m_db, "GRADE", {"ACT_NO", "CANDIDATE_NAME", "ITEM_NAME", "SCORE"});
        for (int k = 1; k <= m_session.m_itemCount; ++k)
            if (!grade.Add({m_actNo, CRunResultsInput::At(m_input.m_surveyItemNames, k),
                            std::string(),
                            CDbValue::Single(CRunResultsInput::At(m_input.m_surveyItemScores, k))},
                           m_error))
                return RollBack();
        if (!grade.Flush(m_error) || !Commit())
            return RollBack();
        m_session.m_surveyList1.clear();
        m_session.m_surveyList2.clear();
        if (freeStyle)
            m_session.m_titleIdText = std::to_string(titleId);
        return true;
    }

    if (!AddClassPresent())
        return RollBack();
    {
        int participants = m_input.m_loginCount;
        // The cast comes before the division to keep the fraction: 90 points and 4 logins give
        // 22.5, not 22. With no logins the average is 0 instead of a division by zero.
        float average = participants != 0
                            ? static_cast<float>(m_session.m_classTotalPoints) / participants
                            : 0.0f;
        RowInserter stat(m_db, "STAT_CLASS_MARK",
                         {"ACT_NO", "CLASS_NO", "TEST_NO", "AVG_MARK", "FULL_MARK", "PASS_MARK"});
        if (!stat.Add({m_actNo, m_session.m_classNo, testNo, CDbValue::Single(average),
                       m_session.m_classTotalPoints, 0},
                      m_error) ||
            !stat.Flush(m_error))
            return RollBack();
    }

    if (!(IsGroupQuiz() ? SaveQuestions(testNo, m_session.m_itemCount)
                        : WriteQuestions(testNo, questions)))
        return RollBack();

    {
        RowInserter detail(m_db, "STAT_QUS_DETAIL",
                           {"ACT_NO", "QU_NO", "QU_TITLE", "RIGHT_NUM", "ERROR_NUM", "UNANS_NUM",
                            "RIGHT_RATE", "SEQUENCE"});
        for (int k = 1; k <= m_session.m_itemCount; ++k)
        {
            if (!CQuizSession::IsQuestionIndex(k))
                break;
            // The title list can be shorter than the item count, since in slide order it runs to
            // the question count. Items past its end get just the time text.
            std::string title = k <= static_cast<int>(titles.size()) ? titles[k - 1] : "";
            // ERROR_NUM includes the unanswered: 3 wrong and 2 without an answer store 5 there and
            // 2 in UNANS_NUM.
            if (!detail.Add({m_actNo, k, title + m_time, m_session.m_rightCounts[k],
                             m_session.m_wrongCounts[k] + m_session.m_noAnswerCounts[k],
                             m_session.m_noAnswerCounts[k],
                             CDbValue::Single(m_session.m_rightRates[k]), 1},
                            m_error))
                return RollBack();
        }
        if (!detail.Flush(m_error))
            return RollBack();
    }

    std::vector<RosterEntry> roster;
    if (!ReadRoster(roster) || !AddStudentPresent(roster, m_input.m_hostFamily == 2))
        return RollBack();

    const bool group = IsGroupParticipation();
    // Turns a roster index into a row of the session's arrays. An index out of range falls back to
    // row 0, and -1 means that not even that row exists; the answers are then stored as zeros and
    // empty text.
    auto rowOf = [this](int index) -> int
    {
        // Index 0 is the empty row of a student who never logged in.
        return m_session.IsStudentRow(index) ? index : (m_session.IsStudentRow(0) ? 0 : -1);
    };
    {
        RowInserter answers(m_db, "ANSWER",
                            {"STUDENT_NO", "ACT_NO", "QU_NO", "ANS_TIME", "ANS_RATE", "ANS_MARK",
                             "GRP_NO", "STUDENT_ID"});
        // Every roster entry gets a row for each done question, including absent students, so a
        // question has as many ANSWER rows as the roster has entries.
        for (auto [n, quNo] : AnswerColumns())
        {
            for (const RosterEntry& e : roster)
            {
                int r = rowOf(e.index);
                bool has = r >= 0 && CQuizSession::IsQuestionIndex(n);
                if (!answers.Add(
                        {e.studentNo, m_actNo, quNo, has ? m_session.m_answerTimes[r][n] : 0,
                         has ? m_session.m_answers[r][n] : std::string(),
                         has ? m_session.m_points[r][n] : 0, group ? e.groupNo : 0, e.studentId},
                        m_error))
                    return RollBack();
            }
        }
        if (!answers.Flush(m_error))
            return RollBack();
    }
    {
        RowInserter marks(m_db, "TEST_MARK",
                          {"TitleID", "STUDENT_NO", "CLASS_NO", "ACT_NO", "SUBJECT_NO", "MARK",
                           "SEQUENCE", "TEST_TIME", "GRP_NO"});
        for (const RosterEntry& e : roster)
        {
            int r = rowOf(e.index);
            if (!marks.Add({titleId, e.studentNo, m_session.m_classNo, m_actNo,
                            m_session.m_subjectNo, CRunResultsInput::At(m_session.m_totalPoints, r),
                            1, CRunResultsInput::At(m_session.m_totalTimes, r),
                            group ? e.groupNo : 0},
                           m_error))
                return RollBack();
        }
        if (!marks.Flush(m_error))
            return RollBack();
    }

    // This part must follow the flush of the ANSWER rows, because the group members are frozen by
    // joining to them. A student has one ANSWER row per question, and DISTINCT folds these into
    // one.
    if (group)
    {
        int groups = 0;
        if (!Run("SELECT MAX(GROUP_NO) AS N FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO = ?",
                 {m_session.m_classNo}))
            return RollBack();
        // The highest group number, not the number of groups: a class using groups 1 and 4 gets
        // GROUPMARK rows for 1 to 4.
        groups = m_db.IsEOF() ? 0 : m_db.GetInt("N");
        m_db.CloseRecordset();
        RowInserter groupMarks(m_db, "GROUPMARK", {"ACT_NO", "GROUP_NO", "MARK", "APPEND_MARK"});
        // Group points are cut toward zero, not rounded: 7.9 is stored as 7 and -2.5 as -2.
        auto whole = [](const std::vector<float>& list, int g)
        { return static_cast<int>(std::trunc(CRunResultsInput::At(list, g, 0.0f))); };
        for (int g = 1; g <= groups; ++g)
            if (!groupMarks.Add({m_actNo, g, whole(m_session.m_groupFinalPoints, g),
                                 whole(m_session.m_groupAddedPoints, g)},
                                m_error))
                return RollBack();
        if (!groupMarks.Flush(m_error))
            return RollBack();
        // The groups as they are now, so later reports see them unchanged.
        if (!Run("INSERT INTO ACTIVITY_GROUP_INFO (ACT_NO, GROUP_NO, STUDENT_NAME, STUDENT_NO, "
                 "CLASS_NO) SELECT DISTINCT ANSWER.ACT_NO, Q.GROUP_NO, Q.STUDENT_NAME, "
                 "Q.STUDENT_NO, Q.CLASS_NO FROM ACTION_TABLE, ANSWER, QRY470_STUDENTANDCLASS Q "
                 "WHERE ACTION_TABLE.ACT_NO = ? AND ANSWER.ACT_NO = ACTION_TABLE.ACT_NO AND "
                 "Q.CLASS_NO = ACTION_TABLE.CLASS_NO AND ANSWER.STUDENT_NO = Q.STUDENT_NO "
                 "ORDER BY Q.GROUP_NO",
                 {m_actNo}))
            return RollBack();
    }

    if (!Commit())
        return RollBack();
    // Set after the commit, so that a failed save does not leave the session with a title number
    // that was rolled back.
    if (freeStyle)
        m_session.m_titleIdText = std::to_string(titleId);
    return true;
}

bool CActivityResultsWriter::SaveRollCall(const std::string& name)
{
    if (!Begin())
        return false;
    int modeNo = 0;
    std::vector<RosterEntry> roster;
    // Each step needs the ones before it, and the first failure skips the rest. A roll call has no
    // test, hence test number 0, and attendance goes by the absence flags alone, even for students
    // without a login.
    if (!LookUpMode(modeNo) || !NextNumber("SELECT MAX(ACT_NO) AS N FROM ACTION_TABLE", m_actNo) ||
        !AddActivity(name + m_time, 0, modeNo, NumberOfText(m_session.m_titleIdText), false) ||
        !AddClassPresent() || !ReadRoster(roster) || !AddStudentPresent(roster, false) || !Commit())
        return RollBack();
    // Must stay after the save: AddClassPresent stores this count as IN_PRESENT, and setting it
    // earlier would change the stored attendance.
    m_session.m_activeStudents = m_session.m_studentCount;
    return true;
}

bool CActivityResultsWriter::SaveGrouping()
{
    if (!Begin())
        return false;
    if (!Run("SELECT STUDENT_NO FROM CLASSSET_STUDENTANDCLASS WHERE CLASS_NO = ? "
             "ORDER BY DEVICE_NO",
             {m_session.m_classNo}))
    {
        m_error = LoadResString(IDS_CANNOT_OPEN_RECORDSET) + " " + m_error;
        return RollBack();
    }
    // All student numbers are read before the first update, because Run closes the open recordset
    // and would end the read after one student.
    std::vector<int> students;
    for (int i = 1; i <= m_session.m_studentCount && !m_db.IsEOF(); ++i, m_db.MoveNext())
        students.push_back(m_db.GetInt("STUDENT_NO"));
    m_db.CloseRecordset();
    // The new groups are held here until the commit, so a failed save leaves the choices in the
    // session untouched.
    std::vector<int> chosen(students.size());
    for (std::size_t i = 1; i <= students.size(); ++i)
    {
        // A remote that chose no group joins group 1.
        int g = CRunResultsInput::At(m_session.m_groupChoice, static_cast<int>(i));
        chosen[i - 1] = g == 0 ? 1 : g;
        if (!Run("UPDATE CLASSSET_STUDENTANDCLASS SET GROUP_NO = ? WHERE CLASS_NO = ? AND "
                 "STUDENT_NO = ?",
                 {chosen[i - 1], m_session.m_classNo, students[i - 1]}))
            return RollBack();
    }
    if (!Commit())
        return RollBack();
    // Choices are counted from 1 and `chosen` from 0. The choice list may be shorter than the
    // class; students past its end have their group in the database but get no new entry in the
    // session.
    for (std::size_t i = 1; i <= students.size(); ++i)
        if (static_cast<int>(i) < static_cast<int>(m_session.m_groupChoice.size()))
            m_session.m_groupChoice[i] = chosen[i - 1];
    return true;
}
