/*
 * Reads from the database what the report writers need about the selected activity: its record,
 * questions, answers, marks, presence and grade items, and figures over several activities for the
 * history lists. Most methods start from FindActivity and take the test, class or activity number
 * for their own query from it; without an activity they return an empty, zero or default result.
 * While a ReadOnce lives, m_kept holds the activity, the question facts and two answer lists, so
 * these are read once. Marking is kept apart from reading: ReadMarkKey prepares a question, and
 * Mark then compares answers with it without a query.
 */
#include "reports/CReportQueries.h"

#include "activity/launcher/CQuestionReader.h"
#include "app/db/CAdoDatabase.h"
#include "office/package/TextCase.h"
#include "reports/AnswerLetters.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>

namespace
{

using Params = std::vector<CDbValue>;

// Blanks, tabs and line ends go from both sides. A text of nothing else returns early, because
// npos as a start position would make substr throw.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string TrimLeft(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? "" : text.substr(first);
}

// A stored question title ends with the save time; the title is the rest.
std::string TitleOf(const std::string& stored)
{
    // The comparison is strict: a text just as long as the stamp is all stamp and has no title.
    // For a shorter one the unsigned subtraction would wrap round.
    return stored.size() > CReportQueries::kStampLength
               ? stored.substr(0, stored.size() - CReportQueries::kStampLength)
               : std::string();
}

char Upper(char c)
{
    // toupper is undefined for negative values, which a char above 127 has where char is signed;
    // hence the cast.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The class list of a class: one row per member.
const char* const kClassList = "(SELECT * FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=?)";

} // namespace

const std::string& CReportQueries::Activity() const
{
    // A reference is returned, so the empty text for "no activity" has to outlive the call.
    static const std::string none;
    return m_activity ? *m_activity : none;
}

std::string CReportQueries::NamePart(const std::string& fullName)
{
    return TitleOf(fullName);
}

std::string CReportQueries::StampPart(const std::string& fullName)
{
    // A text no longer than the stamp is returned whole as the stamp, where NamePart gives an
    // empty name for it. The two parts thus always make up the full text.
    return fullName.size() > kStampLength ? fullName.substr(fullName.size() - kStampLength)
                                          : fullName;
}

namespace
{

// Runs a query and calls `row` for each record until it returns false;
// false when the query did not open. The record set is closed before
// returning, so `row` must not run queries of its own.
bool EachRow(CAdoDatabase& db, const std::string& sql, const Params& params,
             const std::function<bool()>& row)
{
    if (!db.OpenSql(sql, params))
        return false;
    // An empty result skips the loop and still counts as success. MoveNext runs only after `row`
    // has taken the current record, and a false from `row` ends the reading there, which is how
    // the single-value readers stop after one record.
    for (bool more = !db.IsEOF(); more; more = db.MoveNext() && !db.IsEOF())
        if (!row())
            break;
    db.CloseRecordset();
    return true;
}

// The first record's integer field, or `fallback` with no record.
int ScalarInt(CAdoDatabase& db, const std::string& sql, const Params& params, const char* field,
              int fallback)
{
    // The fallback also covers a query that does not open. An aggregate such as COUNT gives one
    // record even over no rows, so with those the fallback comes back only in that case.
    int value = fallback;
    EachRow(db, sql, params,
            [&]
            {
                value = db.GetLong(field);
                return false;
            });
    return value;
}

std::optional<std::string> ScalarText(CAdoDatabase& db, const std::string& sql,
                                      const Params& params, const char* field)
{
    // Keeps "no record" apart from a record whose text is empty; callers that do not care use
    // value_or.
    std::optional<std::string> value;
    EachRow(db, sql, params,
            [&]
            {
                value = db.GetString(field);
                return false;
            });
    return value;
}

// The first `n` records' values in query order; the rest of `n` stays
// value-initialised.
template <class T>
std::vector<T> ReadList(CAdoDatabase& db, const std::string& sql, const Params& params, int n,
                        const std::function<T()>& read)
{
    // The result has length n whatever the query finds, so callers can index it by position. Three
    // records for n = 5 give three values and then two zeros or empty texts; further records are
    // ignored, and a negative n counts as 0.
    std::vector<T> out(std::max(n, 0));
    size_t i = 0;
    EachRow(db, sql, params,
            [&]
            {
                if (i >= out.size())
                    return false;
                out[i++] = read();
                return true;
            });
    return out;
}

} // namespace

std::optional<CReportQueries::ActivityRow> CReportQueries::FindActivity()
{
    if (!m_activity)
        return std::nullopt;
    // The kept record is used only while its name equals the selected one, so a new selection is
    // read afresh. An activity that was not found is kept as well and is not looked up again.
    if (m_kept && m_kept->activityName == *m_activity)
        return m_kept->activity;
    std::optional<ActivityRow> found;
    // The left join keeps an activity whose mode number has no name. Should several activities
    // share a name, the order by ACT_NO makes the lowest number win, and the reading stops after
    // it.
    EachRow(m_db,
            "SELECT A.*, M.ACT_MODE_NAME AS MODE_NAME FROM ACTION_TABLE A LEFT JOIN ACT_MODE M "
            "ON A.ACT_MODE=M.ACT_MODE_NO WHERE A.ACT_NAME=? ORDER BY A.ACT_NO;",
            {*m_activity},
            [&]
            {
                ActivityRow row;
                row.actNo = m_db.GetLong("ACT_NO");
                row.testNo = m_db.GetLong("TEST_NO");
                row.classNo = m_db.GetLong("CLASS_NO");
                row.subjectNo = m_db.GetLong("SUBJECT_NO");
                row.mode = m_db.GetLong("ACT_MODE");
                row.isGrp = m_db.GetLong("IS_GRP");
                row.machineType = m_db.GetLong("MACHINE_TYPE");
                row.isFreeStyle = m_db.GetLong("IS_FREESTYLE");
                row.modeName = m_db.GetString("MODE_NAME");
                found = row;
                return false;
            });
    if (m_kept)
    {
        m_kept->activityName = *m_activity;
        m_kept->activity = found;
    }
    return found;
}

std::string CReportQueries::GetActivityName()
{
    return "Name of the activity:" + (m_activity ? NamePart(*m_activity) : std::string());
}

std::string CReportQueries::GetActivityDate()
{
    return "Date of the activity:" + (m_activity ? StampPart(*m_activity) : std::string());
}

std::string CReportQueries::GetActivityClassName()
{
    // Needs up to two queries, the activity and then its class. The label is returned in any case,
    // so the header cell of a report is never blank.
    const auto row = FindActivity();
    if (!row)
        return "Class:";
    return "Class:" + ScalarText(m_db, "SELECT CLASS_NAME FROM CLASS WHERE CLASS_NO=?;",
                                 {row->classNo}, "CLASS_NAME")
                          .value_or("");
}

std::string CReportQueries::GetPresenceTimeRange()
{
    const auto row = FindActivity();
    std::string from, to;
    // The range spans the presence records of the whole class, not just those of this activity:
    // only CLASS_NO is tested.
    if (row)
        EachRow(m_db,
                "SELECT MIN(PRESENT_TIME) AS F, MAX(PRESENT_TIME) AS T FROM STUDENT_PRESENT "
                "WHERE CLASS_NO=?;",
                {row->classNo},
                [&]
                {
                    from = m_db.GetString("F");
                    to = m_db.GetString("T");
                    return false;
                });
    return "From " + from + " To " + to;
}

int CReportQueries::GetMachineType()
{
    const auto row = FindActivity();
    // Without an activity the type counts as 2, which IsMt310Family takes as not of that family.
    return row ? row->machineType : 2;
}

bool CReportQueries::IsMt310Family()
{
    const int type = GetMachineType();
    return type == 1 || type == 7;
}

// `key` points to the ActivityRow member that is bound to the query's single placeholder: testNo
// to count questions, classNo to count class members, actNo for the other callers. Each query must
// name its result N.
int CReportQueries::ActivityCount(const char* sql, int ActivityRow::*key)
{
    const auto row = FindActivity();
    if (!row)
        return 0;
    return ScalarInt(m_db, sql, {(*row).*key}, "N", 0);
}

int CReportQueries::GetQuestionCount()
{
    return ActivityCount("SELECT COUNT(*) AS N FROM QUESTION WHERE TEST_NO=?;",
                         &ActivityRow::testNo);
}

int CReportQueries::GetMaxAnsweredQuestionNo()
{
    // The highest number is taken, not a count: answers to questions 1, 2 and 7 give 7.
    return ActivityCount("SELECT MAX(QU_NO) AS N FROM ANSWER WHERE ACT_NO=?;", &ActivityRow::actNo);
}

int CReportQueries::GetParticipantCount()
{
    // A participant is a student with a mark in the activity. The join drops marks whose student
    // has no STUDENT record, and DISTINCT counts a student with several marks once.
    return ActivityCount("SELECT COUNT(DISTINCT S.STUDENT_NO) AS N FROM TEST_MARK T JOIN STUDENT S "
                         "ON S.STUDENT_NO=T.STUDENT_NO WHERE T.ACT_NO=?;",
                         &ActivityRow::actNo);
}

int CReportQueries::GetClassMemberCount()
{
    return ActivityCount("SELECT COUNT(*) AS N FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=?;",
                         &ActivityRow::classNo);
}

int CReportQueries::GetPresentCount()
{
    return ActivityCount("SELECT COUNT(*) AS N FROM STUDENT_PRESENT WHERE ACT_NO=?;",
                         &ActivityRow::actNo);
}

int CReportQueries::GetGroupMemberCount()
{
    // Students in group 0 are left out, and one listed in several groups counts once.
    return ActivityCount("SELECT COUNT(DISTINCT STUDENT_NO) AS N FROM ACTIVITY_GROUP_INFO WHERE "
                         "ACT_NO=? AND GROUP_NO<>0;",
                         &ActivityRow::actNo);
}

// Looks a question up in the kept facts, which are read for the whole test on first use and again
// when the activity belongs to another test. A null result means that nothing is kept and the
// caller has to query for itself: there is no ReadOnce, or no activity. A question the test lacks
// is not null but `missing`, whose -1 and empty text equal the fallbacks of the direct queries.
const CReportQueries::QuestionFacts* CReportQueries::KeptQuestion(int question)
{
    if (!m_kept)
        return nullptr;
    const auto row = FindActivity();
    if (!row)
        return nullptr;
    if (!m_kept->questions || m_kept->questionsOfTest != row->testNo)
    {
        // The first row of each number counts, as a query for one finds it.
        std::map<int, QuestionFacts> facts;
        EachRow(m_db,
                "SELECT QU_NO, QU_TYPE, RIGHT_ANS FROM QUESTION WHERE TEST_NO=? ORDER BY QU_NO, "
                "rowid;",
                {row->testNo},
                [&]
                {
                    // emplace leaves an entry that is already there alone, so with the order by
                    // rowid the earliest row of a number stays.
                    facts.emplace(
                        m_db.GetLong("QU_NO"),
                        QuestionFacts{m_db.GetLong("QU_TYPE"), Trim(m_db.GetString("RIGHT_ANS"))});
                    return true;
                });
        m_kept->questions = std::move(facts);
        m_kept->questionsOfTest = row->testNo;
    }
    // The pointer returned leads into the map or to this static. It holds only until the questions
    // are read for another test or the ReadOnce ends, so callers take the field they want at once.
    static const QuestionFacts missing{-1, ""};
    const auto it = m_kept->questions->find(question);
    return it != m_kept->questions->end() ? &it->second : &missing;
}

int CReportQueries::GetQuestionType(int question)
{
    // Both ways must give the same answer, so that a report does not depend on whether a ReadOnce
    // is alive. The kept way saves a query for each question.
    if (const QuestionFacts* kept = KeptQuestion(question))
        return kept->type;
    const auto row = FindActivity();
    if (!row)
        return -1;
    return ScalarInt(m_db, "SELECT QU_TYPE FROM QUESTION WHERE TEST_NO=? AND QU_NO=?;",
                     {row->testNo, question}, "QU_TYPE", -1);
}

std::string CReportQueries::GetQuestionTitle(int question)
{
    const auto row = FindActivity();
    if (!row)
        return "";
    const auto title =
        ScalarText(m_db, "SELECT QU_TITLE FROM QUESTION WHERE TEST_NO=? AND QU_NO=?;",
                   {row->testNo, question}, "QU_TITLE");
    // Only the blanks in front are cut here, so those between the title and its stamp remain;
    // GetQuestionTitles cuts both ends. Titles are not among the kept facts, so each call queries.
    return title ? TrimLeft(TitleOf(*title)) : std::string();
}

std::string CReportQueries::GetRightAnswer(int question)
{
    if (const QuestionFacts* kept = KeptQuestion(question))
        return kept->right;
    const auto row = FindActivity();
    if (!row)
        return "";
    return Trim(ScalarText(m_db, "SELECT RIGHT_ANS FROM QUESTION WHERE TEST_NO=? AND QU_NO=?;",
                           {row->testNo, question}, "RIGHT_ANS")
                    .value_or(""));
}

int CReportQueries::GetOptionCount(int question)
{
    // In free style no question is looked up: the count follows from the machine type alone, 6 for
    // types 1 and 7 and 10 for the others.
    if (m_isFreeStyle == 1)
        return (m_machineType == 1 || m_machineType == 7) ? 6 : 10;
    // Only types 0 and 1 have options. The test also protects `row` below: without an activity the
    // type is -1 and the method has returned before `row` is used.
    const int type = GetQuestionType(question);
    if (type != 0 && type != 1)
        return 0;
    const auto row = FindActivity();
    const int count = ScalarInt(m_db, "SELECT UP_QU_NO FROM QUESTION WHERE TEST_NO=? AND QU_NO=?;",
                                {row->testNo, question}, "UP_QU_NO", 0);
    // Ten option columns exist; a larger stored count cannot be shown.
    return std::clamp(count, 0, 10);
}

int CReportQueries::GetActivityClassNo(const std::string& activityName)
{
    // Works on the name passed in and not on the selected activity, so it neither uses nor fills
    // m_kept. An unknown name gives -1.
    return ScalarInt(m_db, "SELECT CLASS_NO FROM ACTION_TABLE WHERE ACT_NAME=?;", {activityName},
                     "CLASS_NO", -1);
}

// ---- Arrays in question order ----

namespace
{

template <class T, class Read>
std::vector<T> QuestionColumn(CAdoDatabase& db, int testNo, int n, const char* column, Read read)
{
    // A placeholder can stand only for a value, so the column name is put into the SQL itself and
    // has to be a fixed text. The entries follow the order of the questions, not their numbers:
    // questions 1, 2 and 4 fill entries 0, 1 and 2.
    return ReadList<T>(
        db, std::string("SELECT ") + column + " FROM QUESTION WHERE TEST_NO=? ORDER BY QU_NO;",
        {testNo}, n, read);
}

} // namespace

std::vector<std::string> CReportQueries::GetQuestionTitles(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<std::string>(std::max(n, 0));
    return QuestionColumn<std::string>(m_db, row->testNo, n, "QU_TITLE",
                                       [&] { return Trim(TitleOf(m_db.GetString("QU_TITLE"))); });
}

std::vector<int> CReportQueries::GetQuestionTypes(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<int>(std::max(n, 0));
    return QuestionColumn<int>(m_db, row->testNo, n, "QU_TYPE",
                               [&] { return m_db.GetLong("QU_TYPE"); });
}

std::vector<std::string> CReportQueries::GetRightAnswers(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<std::string>(std::max(n, 0));
    return QuestionColumn<std::string>(m_db, row->testNo, n, "RIGHT_ANS",
                                       [&] { return Trim(m_db.GetString("RIGHT_ANS")); });
}

std::vector<int> CReportQueries::GetQuestionPoints(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<int>(std::max(n, 0));
    return QuestionColumn<int>(m_db, row->testNo, n, "QU_MARK",
                               [&] { return m_db.GetLong("QU_MARK"); });
}

std::vector<std::vector<std::string>> CReportQueries::GetQuestionRecords(int n)
{
    std::vector<std::vector<std::string>> out(std::max(n, 0));
    const auto row = FindActivity();
    if (!row)
        return out;
    size_t i = 0;
    EachRow(m_db, "SELECT * FROM QUESTION WHERE TEST_NO=? ORDER BY QU_NO;", {row->testNo},
            [&]
            {
                if (i >= out.size())
                    return false;
                // Each question gets as many texts as it has options: a count of 4 reads ItemA to
                // ItemD, and anything above 10 ends at ItemJ. The option letters stay in the
                // texts, which GetQuestionRecord can take off.
                const int k = std::clamp(m_db.GetLong("UP_QU_NO"), 0, 10);
                for (int o = 0; o < k; ++o)
                    out[i].push_back(Trim(m_db.GetString(std::string("Item") + char('A' + o))));
                ++i;
                return true;
            });
    return out;
}

namespace
{

// Fills counts[QU_NO - 1] from rows of (QN, C); numbers outside 1..n are dropped.
std::vector<int> CountsByQuestion(CAdoDatabase& db, const std::string& sql, const Params& params,
                                  int n)
{
    // The place follows from the question number, unlike in QuestionColumn: a count for question 4
    // goes to entry 3 even when question 3 has no row. Questions without a row keep their 0.
    std::vector<int> counts(std::max(n, 0), 0);
    EachRow(db, sql, params,
            [&]
            {
                const int q = db.GetLong("QN");
                if (q >= 1 && q <= n)
                    counts[q - 1] = db.GetLong("C");
                return true;
            });
    return counts;
}

} // namespace

std::vector<int> CReportQueries::GetAnswerCounts(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<int>(std::max(n, 0), 0);
    // EXISTS lets a question through only when an answer to it belongs to a known student; the
    // count then takes all its answers but '__'. The values are bound in the order of the
    // placeholders: activity, test, activity.
    return CountsByQuestion(
        m_db,
        "SELECT Q.QU_NO AS QN, (SELECT COUNT(*) FROM ANSWER X WHERE X.ACT_NO=? AND "
        "X.QU_NO=Q.QU_NO AND X.ANS_RATE<>'__') AS C FROM QUESTION Q WHERE Q.TEST_NO=? AND "
        "EXISTS (SELECT 1 FROM ANSWER A JOIN STUDENT S ON S.STUDENT_NO=A.STUDENT_NO WHERE "
        "A.ACT_NO=? AND A.QU_NO=Q.QU_NO);",
        {row->actNo, row->testNo, row->actNo}, n);
}

std::vector<int> CReportQueries::GetResponseCounts(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<int>(std::max(n, 0), 0);
    // Differs from GetAnswerCounts in two ways: the answers left out are 'None' and not '__', and
    // EXISTS asks for a member of the activity's class. kClassList brings a placeholder of its
    // own, so the class number stands third among the values.
    return CountsByQuestion(
        m_db,
        std::string("SELECT Q.QU_NO AS QN, (SELECT COUNT(*) FROM ANSWER X WHERE X.ACT_NO=? AND "
                    "X.QU_NO=Q.QU_NO AND X.ANS_RATE<>'None') AS C FROM QUESTION Q WHERE "
                    "Q.TEST_NO=? AND EXISTS (SELECT 1 FROM ANSWER A JOIN ") +
            kClassList + " C ON C.STUDENT_NO=A.STUDENT_NO WHERE A.ACT_NO=? AND A.QU_NO=Q.QU_NO);",
        {row->actNo, row->testNo, row->classNo, row->actNo}, n);
}

// Reads the first k options of a question into `options`, which may be null, and returns a code
// that tells which of two options is the true one. With two options, bit 0 stands for the first
// and bit 1 for the second: truths 1 and 0 give 1, truths 0 and 1 give 2. With another k above 0,
// or in free style, the code is -1; without the question it is 0.
int CReportQueries::GetQuestionRecord(std::vector<std::string>* options, int k, int question,
                                      bool keepTexts)
{
    const auto row = FindActivity();
    if (!row)
        return 0;
    k = std::clamp(k, 0, 10);
    std::vector<std::string> items;
    bool found = false;
    EachRow(m_db, "SELECT * FROM QUESTION WHERE TEST_NO=? AND QU_NO=?;", {row->testNo, question},
            [&]
            {
                found = true;
                for (int i = 0; i < k; ++i)
                    items.push_back(Trim(m_db.GetString(std::string("Item") + char('A' + i))));
                return false;
            });
    if (!found)
        return 0;
    int result = 0;
    for (int i = 0; i < k; ++i)
    {
        std::string text = items[i];
        if (m_isFreeStyle < 1)
        {
            // Stored options start with their letter and a full stop; a blank
            // after the stop is no part of the option ("A. True" reads as "True").
            if (!keepTexts)
                text = text.size() > 2 ? Trim(text.substr(2)) : std::string();
            if (k == 2)
            {
                const int truth = CQuestionReader::WordTruth(text);
                // A -1 left by the first option cannot turn into a valid code: with a 1 or a 0
                // from the second, the mask makes it 15. ReadMarkKey accepts only 1 and 2.
                if (truth == 1)
                    result = (result | (1 << i)) & 0xF;
                else if (truth == 0)
                    result &= 0xF;
                else
                    result = -1;
            }
            else
                result = -1;
        }
        else
        {
            // In free style a letter stands in for the text, so the third option reads "C.";
            // without keepTexts the stored text goes out as it is.
            if (keepTexts)
                text = std::string(1, char('A' + i)) + ".";
            result = -1;
        }
        if (options)
        {
            // The vector grows when needed but is not shortened, so a longer one keeps its entries
            // past k.
            if (options->size() <= size_t(i))
                options->resize(i + 1);
            (*options)[i] = text;
        }
    }
    return result;
}

// Counts the answers per option and returns how many fitted none. '__' is left out by the query
// and "None" in the loop, so neither is in any figure. With k = 4, the answers A, C, C, AB and
// None give the counts 1, 0, 2, 0 and the result 1.
int CReportQueries::GetAnswers(std::vector<int>& counts, int k, int question, int trueFalseCode)
{
    k = std::clamp(k, 0, 10);
    counts.assign(k, 0);
    const bool mt310 = IsMt310Family();
    const auto row = FindActivity();
    if (!row)
        return 0;
    std::vector<std::string> answers;
    EachRow(m_db,
            "SELECT A.ANS_RATE FROM ANSWER A JOIN STUDENT S ON S.STUDENT_NO=A.STUDENT_NO WHERE "
            "A.ACT_NO=? AND A.QU_NO=? AND A.ANS_RATE<>'__';",
            {row->actNo, question},
            [&]
            {
                answers.push_back(m_db.GetString("ANS_RATE"));
                return true;
            });
    int other = 0;
    for (const std::string& a : answers)
    {
        if (EqualNoCase(a, "None"))
            continue;
        if (a.size() != 1)
        {
            ++other;
            continue;
        }
        const char c = a[0];
        int option = -1;
        // For a true/false question 'T' and 'F' are turned into options: code 1 makes 'T' the
        // first option, code 2 the second. The letters A and B are taken as well. Outside this
        // branch a 'T' is no option, as k ends at J at the latest, and counts as other.
        if (!mt310 && k == 2 && (trueFalseCode == 1 || trueFalseCode == 2))
        {
            if (c == 'T')
                option = trueFalseCode == 1 ? 0 : 1;
            else if (c == 'F')
                option = trueFalseCode == 1 ? 1 : 0;
            else if (c == 'A' || c == 'B')
                option = c - 'A';
        }
        else if (c >= 'A' && c < 'A' + k)
            option = c - 'A';
        if (option >= 0)
            ++counts[option];
        else
            ++other;
    }
    return other;
}

// ---- Arrays in student order ----

std::vector<std::string> CReportQueries::GetStudentNames(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<std::string>(std::max(n, 0));
    // EXISTS gives each student once, however many questions were answered. STUDENT_NO settles the
    // order of students with the same ID, so a second read gives the same order.
    return ReadList<std::string>(
        m_db,
        "SELECT S.STUDENT_NAME AS NAME FROM STUDENT S WHERE EXISTS (SELECT 1 FROM ANSWER A WHERE "
        "A.ACT_NO=? AND A.STUDENT_NO=S.STUDENT_NO) ORDER BY S.STUDENT_ID, S.STUDENT_NO;",
        {row->actNo}, n, [&] { return m_db.GetString("NAME"); });
}

std::vector<std::string> CReportQueries::GetStudentIds(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<std::string>(std::max(n, 0));
    // Only members of the activity's class are listed, and the grouping gives a member one entry
    // even if the class list has several rows for it. GetQuestionAnswerMarks refers to students by
    // their position in this list.
    return ReadList<std::string>(
        m_db,
        std::string("SELECT C.STUDENT_ID AS ID FROM ") + kClassList +
            " C WHERE EXISTS (SELECT 1 FROM ANSWER A WHERE A.ACT_NO=? AND "
            "A.STUDENT_NO=C.STUDENT_NO) GROUP BY C.STUDENT_NO ORDER BY C.STUDENT_ID, C.STUDENT_NO;",
        {row->classNo, row->actNo}, n, [&] { return m_db.GetString("ID"); });
}

std::vector<std::string> CReportQueries::GetClassMembers(std::vector<int>* numbers, int n)
{
    // Entry i of `numbers` belongs to entry i of the names. Both have length n, and places without
    // a member hold an empty name and a 0.
    std::vector<std::string> names(std::max(n, 0));
    if (numbers)
        numbers->assign(names.size(), 0);
    const auto row = FindActivity();
    if (!row)
        return names;
    size_t i = 0;
    EachRow(m_db,
            std::string("SELECT STUDENT_NAME, STUDENT_NO FROM ") + kClassList +
                " ORDER BY STUDENT_NO;",
            {row->classNo},
            [&]
            {
                if (i >= names.size())
                    return false;
                names[i] = m_db.GetString("STUDENT_NAME");
                if (numbers)
                    (*numbers)[i] = m_db.GetLong("STUDENT_NO");
                ++i;
                return true;
            });
    return names;
}

std::vector<int> CReportQueries::GetStudentMarks(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<int>(std::max(n, 0));
    return ReadList<int>(m_db,
                         "SELECT DISTINCT S.STUDENT_ID, T.MARK FROM TEST_MARK T JOIN STUDENT S ON "
                         "S.STUDENT_NO=T.STUDENT_NO WHERE T.ACT_NO=? ORDER BY S.STUDENT_ID;",
                         {row->actNo}, n, [&] { return m_db.GetLong("MARK"); });
}

std::vector<int> CReportQueries::GetAnsweredQuestionCounts(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<int>(std::max(n, 0), 0);
    const bool mt310 = row->machineType == 1 || row->machineType == 7;
    // The text that stands for a question left out depends on the machine type.
    const std::string skip = mt310 ? "None" : "__";
    // The skipped answers are tested inside SUM and not in WHERE: a student who answered nothing
    // keeps a row with 0. Filtered out, the student would be missing and every later entry would
    // move up one place.
    return ReadList<int>(
        m_db,
        std::string("SELECT C.STUDENT_ID, SUM(CASE WHEN A.ANS_RATE<>? THEN 1 ELSE 0 END) AS N "
                    "FROM ANSWER A JOIN ") +
            kClassList +
            " C ON C.STUDENT_NO=A.STUDENT_NO WHERE A.ACT_NO=? GROUP BY C.STUDENT_NO ORDER BY "
            "C.STUDENT_ID, C.STUDENT_NO;",
        {skip, row->classNo, row->actNo}, n, [&] { return m_db.GetLong("N"); });
}

std::vector<int> CReportQueries::GetFirstAnsweredQuestions(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<int>(std::max(n, 0), 0);
    // CASE has no ELSE, so a '__' becomes NULL, which MIN passes over. A student with nothing but
    // such answers still has a row, and the entries after it keep their places.
    return ReadList<int>(
        m_db,
        std::string("SELECT C.STUDENT_ID, MIN(CASE WHEN A.ANS_RATE<>'__' THEN A.QU_NO END) AS Q "
                    "FROM ANSWER A JOIN ") +
            kClassList +
            " C ON C.STUDENT_NO=A.STUDENT_NO WHERE A.ACT_NO=? GROUP BY C.STUDENT_NO ORDER BY "
            "C.STUDENT_ID, C.STUDENT_NO;",
        {row->classNo, row->actNo}, n, [&] { return m_db.GetLong("Q"); });
}

std::vector<std::string> CReportQueries::GetAnswerNames(int n, int question)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<std::string>(std::max(n, 0));
    return ReadList<std::string>(
        m_db,
        "SELECT S.STUDENT_NAME AS NAME FROM ANSWER A JOIN STUDENT S ON S.STUDENT_NO=A.STUDENT_NO "
        "WHERE A.ACT_NO=? AND A.QU_NO=? AND A.ANS_RATE<>'__' ORDER BY S.STUDENT_ID, S.STUDENT_NO;",
        {row->actNo, question}, n, [&] { return m_db.GetString("NAME"); });
}

std::vector<int> CReportQueries::GetAnswerMarksByStudent(int a, int b)
{
    const auto row = FindActivity();
    // The two arguments only set the length, and negative ones count as 0. The marks lie end to
    // end, one student's questions after another's, so a fixed stride finds them only when each
    // student has a record for each question.
    const int n = std::max(a, 0) * std::max(b, 0);
    if (!row)
        return std::vector<int>(n, 0);
    return ReadList<int>(m_db,
                         "SELECT A.ANS_MARK FROM ANSWER A JOIN STUDENT S ON "
                         "S.STUDENT_ID=A.STUDENT_ID WHERE A.ACT_NO=? ORDER BY A.STUDENT_ID, "
                         "A.QU_NO;",
                         {row->actNo}, n, [&] { return m_db.GetLong("ANS_MARK"); });
}

// ---- Marking ----

CReportQueries::MarkKey CReportQueries::ReadMarkKey(int question, int type, MarkRule rule)
{
    // Gathers what marking needs to know of the question itself, so that Mark can run over many
    // answers without a query. A stored "nocorrect" counts as having no right answer.
    MarkKey key;
    key.right = GetRightAnswer(question);
    key.type = type;
    key.hasRight = !key.right.empty() && !EqualNoCase(key.right, "nocorrect");
    // The true/false code is looked up only for a question with two options and a right answer,
    // and not for type 1 or the MT310 family. The plain tests stand first because the option count
    // may cost a query. In free style that count is 6 or 10, so no code is looked up.
    if (key.hasRight && type != 1 && !IsMt310Family() &&
        (rule == MarkRule::ByStudentName || type == 0) && GetOptionCount(question) == 2)
    {
        const int code = GetQuestionRecord(nullptr, 2, question, false);
        if (code == 1 || code == 2)
            key.trueFalseCode = code;
    }
    return key;
}

int CReportQueries::MarkAnswer(const std::string& answer, int question, int type, MarkRule rule)
{
    // Reads the question again on each call. For many answers to one question, read the key once
    // and call Mark, as ReadAnswers does.
    return Mark(answer, ReadMarkKey(question, type, rule), rule);
}

// Gives 1 for a right answer, 0 for a wrong one or one that cannot be marked, and -1 for two cases
// of a missing answer: '__' under ByStudentId with machine type 2, and '__N' under ByStudentName.
int CReportQueries::Mark(const std::string& answer, const MarkKey& key, MarkRule rule) const
{
    const std::string a = Trim(answer);
    const std::string& right = key.right;
    // Stands before the tests that give -1, so a question without a right answer always gives 0.
    // It also makes sure that `right` has a first character for the true/false branch.
    if (!key.hasRight || EqualNoCase(a, "None"))
        return 0;
    if (rule == MarkRule::ByStudentId)
    {
        if (a == "__" && m_machineType == 2)
            return -1;
        if (EqualNoCase(a, "__"))
            return 0;
    }
    if (rule == MarkRule::ByStudentName && EqualNoCase(a, "__N"))
        return -1;
    // Both sides are compared as AsSet returns them. There is no part mark: any difference gives
    // 0.
    if (key.type == 1)
        return AnswerLetters::AsSet(right) == AnswerLetters::AsSet(a) ? 1 : 0;
    if (key.trueFalseCode != 0)
    {
        if (a.size() != 1)
            return 0;
        const char c = Upper(a[0]);
        const char first = Upper(right[0]);
        if (c == 'T' || c == 'F')
        {
            // 'T' stands for option A under code 1 and for B under code 2, 'F' for the other one.
            // With right answer "A" and code 2, an 'F' becomes A and gets 1. The right answer may
            // also be stored as T or F, which the second comparison covers.
            const bool isA = (c == 'T') == (key.trueFalseCode == 1);
            const char option = isA ? 'A' : 'B';
            return (option == first || c == first) ? 1 : 0;
        }
        return (c >= 'A' && c < 'A' + 2 && c == first) ? 1 : 0;
    }
    // Under this rule an answer of type 2 must equal the right one to the letter, so "Paris" and
    // "paris" differ. What else gets this far is compared without regard to case.
    if (rule == MarkRule::ByStudentNo && key.type == 2)
        return a == right ? 1 : 0;
    return EqualNoCase(a, right) ? 1 : 0;
}

std::vector<CReportQueries::MarkedAnswer> CReportQueries::ReadAnswers(const std::string& select,
                                                                      const std::string& where,
                                                                      int question, size_t limit,
                                                                      MarkRule rule, int type)
{
    // `select` must name the columns NO, ID, NAME and ANS. `where` continues the SQL after the
    // question test and brings its own conditions, grouping, order and semicolon.
    std::vector<MarkedAnswer> out;
    const auto row = FindActivity();
    // A limit of 0 has to be turned away here: the loop below stores a row before it looks at the
    // limit.
    if (!row || limit == 0)
        return out;
    EachRow(m_db,
            select + " FROM ANSWER A JOIN " + kClassList +
                " C ON C.STUDENT_NO=A.STUDENT_NO WHERE A.ACT_NO=? AND A.QU_NO=? " + where,
            {row->classNo, row->actNo, question},
            [&]
            {
                out.push_back({m_db.GetLong("NO"), m_db.GetString("ID"), m_db.GetString("NAME"),
                               m_db.GetString("ANS"), 0});
                return out.size() < limit;
            });
    // The right answer and the option words are the question's, read once
    // for all its answers: a large class has hundreds.
    if (!out.empty())
    {
        // The key is read after the record set is closed, because ReadMarkKey may run queries;
        // until then the marks are 0.
        const MarkKey key = ReadMarkKey(question, type, rule);
        for (MarkedAnswer& m : out)
            m.mark = Mark(m.answer, key, rule);
    }
    return out;
}

CReportQueries::ReadOnce::ReadOnce(CReportQueries& queries) : m_queries(queries)
{
    // From here until the destructor runs, the activity, the question facts and the answer lists
    // are answered from memory, so changes to the database in between may not be seen. The objects
    // do not nest: a second one empties the store at its start and takes it away at its end.
    m_queries.m_kept.emplace();
}

CReportQueries::ReadOnce::~ReadOnce()
{
    m_queries.m_kept.reset();
}

std::vector<CReportQueries::MarkedAnswer>
CReportQueries::ListAnswers(const AnswerList& list, KeptAnswers* kept, int n, int question)
{
    const std::string group = *list.group ? std::string(list.group) : std::string();
    // Without a store this question alone is queried. The query for all questions further down has
    // to keep the same condition, grouping and order, or a list would change with a ReadOnce.
    if (!kept)
        return ReadAnswers(std::string("SELECT ") + list.columns,
                           std::string(list.condition) +
                               (group.empty() ? "" : " GROUP BY " + group) + " ORDER BY " +
                               list.order + ";",
                           question, size_t(std::max(n, 0)), list.rule, GetQuestionType(question));
    std::vector<MarkedAnswer> out;
    const auto row = FindActivity();
    if (!row || n <= 0)
        return out;
    // The store serves one activity and one class. When either has changed it is emptied and
    // filled again; otherwise the call only picks its question out.
    if (!kept->read || kept->actNo != row->actNo || kept->classNo != row->classNo)
    {
        // One query for all questions, in question order and within each
        // in the list's own order.
        kept->byQuestion.clear();
        // readFast may decline by returning false and must then have added nothing to `kept`,
        // because the query fills the same map.
        if (!list.readFast || !(this->*list.readFast)(*kept, *row))
            EachRow(m_db,
                    std::string("SELECT A.QU_NO AS QU, ") + list.columns + " FROM ANSWER A JOIN " +
                        kClassList + " C ON C.STUDENT_NO=A.STUDENT_NO WHERE A.ACT_NO=? " +
                        list.condition + (group.empty() ? "" : " GROUP BY A.QU_NO, " + group) +
                        " ORDER BY A.QU_NO, " + list.order + ";",
                    {row->classNo, row->actNo},
                    [&]
                    {
                        kept->byQuestion[m_db.GetLong("QU")].push_back(
                            {m_db.GetLong("NO"), m_db.GetString("ID"), m_db.GetString("NAME"),
                             m_db.GetString("ANS"), 0});
                        return true;
                    });
        kept->read = true;
        kept->actNo = row->actNo;
        kept->classNo = row->classNo;
    }
    const auto it = kept->byQuestion.find(question);
    if (it == kept->byQuestion.end())
        return out;
    // The list is cut to n before it is marked, and the marks go on the copy: the kept rows stay
    // at 0.
    out.assign(it->second.begin(), it->second.begin() + std::min(it->second.size(), size_t(n)));
    const MarkKey key = ReadMarkKey(question, GetQuestionType(question), list.rule);
    for (MarkedAnswer& m : out)
        m.mark = Mark(m.answer, key, list.rule);
    return out;
}

namespace
{

// A key compared as SQLite's NOCASE collation compares text (A-Z folded,
// then the bytes, the shorter first), NULL before any text.
struct NoCaseKey
{
    bool null = true;
    std::string folded;

    explicit NoCaseKey(const CDbValue& value) : null(value.IsNull())
    {
        if (null)
            return;
        folded = ToLowerAscii(value.AsText());
    }
    bool operator<(const NoCaseKey& other) const
    {
        // When just one side is null, it is the smaller: `null` is then true only if that side is
        // this one.
        return null != other.null ? null : folded < other.folded;
    }
    bool operator==(const NoCaseKey& other) const
    {
        return null == other.null && folded == other.folded;
    }
};

// Ranks of `keys` in their order, equal keys sharing one rank.
std::vector<int> NoCaseRanks(const std::vector<NoCaseKey>& keys)
{
    // Indices are sorted and not the keys, so each rank can be written back to the place of its
    // key. The keys "b", "a", "B" and "c" get the ranks 1, 0, 1 and 2.
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<int> rank(keys.size());
    int r = 0;
    for (size_t i = 0; i < order.size(); ++i)
    {
        if (i > 0 && !(keys[order[i - 1]] == keys[order[i]]))
            ++r;
        rank[order[i]] = r;
    }
    return rank;
}

bool IsTextOrNull(const CDbValue& v)
{
    return v.IsNull() || v.GetKind() == CDbValue::Kind::Text;
}

bool IsInt(const CDbValue& v)
{
    // The range test makes the casts to int in ReadAnswersByIdUngrouped lossless. An integer that
    // does not fit sends the whole list to the query.
    return v.GetKind() == CDbValue::Kind::Integer && v.AsInteger() >= INT_MIN &&
           v.AsInteger() <= INT_MAX;
}

} // namespace

// A false leaves the list to the query in ListAnswers. `kept` is written only in the last loop,
// after every reason to give up has been tested, so a refusal leaves no half-made list behind.
bool CReportQueries::ReadAnswersByIdUngrouped(KeptAnswers& kept, const ActivityRow& row)
{
    // Grouping the answers on case-blind ID and answer made SQLite sort every
    // row of the activity, most of a large report's time. Nearly always each
    // group is a single row (one member per ID, one answer per member and
    // question): then the rows as read are the list and only their order,
    // that of the grouping, is made here. A list where some group has several
    // rows (an ID shared, an answer given twice, a member listed twice), or
    // with values other than whole numbers and text, is left to the query:
    // which row's case a group shows is SQLite's to say.
    struct Member
    {
        int no;
        CDbValue id;
        std::string name;
    };
    std::vector<Member> members;
    std::vector<NoCaseKey> idKeys;
    // Leads from a student number to its index in `members`; `idKeys` grows along with `members`,
    // so the index serves both.
    std::unordered_map<long long, int> memberOf;
    bool plain = true;
    const bool listed =
        m_db.ReadRows(std::string("SELECT STUDENT_NO, STUDENT_ID, STUDENT_NAME FROM ") + kClassList,
                      {row.classNo},
                      [&](const std::vector<CDbValue>& f)
                      {
                          // The second part of emplace's result is false for a number already
                          // there, so a member listed twice ends the fast way. The index is that
                          // of the row about to be added.
                          plain = IsInt(f[0]) && IsTextOrNull(f[1]) &&
                                  memberOf.emplace(f[0].AsInteger(), int(members.size())).second;
                          if (plain)
                          {
                              members.push_back({int(f[0].AsInteger()), f[1], f[2].ToText()});
                              idKeys.emplace_back(f[1]);
                          }
                          return plain;
                      });
    // A row that was refused also ends the reading, and `plain` is what tells of it, so both are
    // asked.
    if (!listed || !plain)
        return false;
    const std::vector<int> idRank = NoCaseRanks(idKeys);

    struct Answer
    {
        int question, idRank, answerRank, member, answer;
    };
    std::vector<Answer> answers;
    std::vector<CDbValue> texts; // each answer text once
    // The flag beside the text keeps NULL and an empty text apart as two entries. Texts that
    // differ only in case are two entries as well and come together later through their rank.
    std::map<std::pair<bool, std::string>, int> textOf;
    const bool read = m_db.ReadRows(
        "SELECT QU_NO, STUDENT_NO, ANS_RATE FROM ANSWER WHERE ACT_NO=?", {row.actNo},
        [&](const std::vector<CDbValue>& f)
        {
            plain = IsInt(f[0]) && IsInt(f[1]) && IsTextOrNull(f[2]);
            if (!plain)
                return false;
            const auto m = memberOf.find(f[1].AsInteger());
            if (m == memberOf.end())
                return true; // not of the class list
            const auto t =
                textOf.emplace(std::make_pair(f[2].IsNull(), f[2].AsText()), int(texts.size()));
            if (t.second)
                texts.push_back(f[2]);
            // The answer rank is 0 for now: it can be told only when all texts have been seen, and
            // is filled in below.
            answers.push_back(
                {int(f[0].AsInteger()), idRank[size_t(m->second)], 0, m->second, t.first->second});
            return true;
        });
    if (!read || !plain)
        return false;
    std::vector<NoCaseKey> textKeys;
    for (const CDbValue& t : texts)
        textKeys.emplace_back(t);
    const std::vector<int> textRank = NoCaseRanks(textKeys);
    for (Answer& a : answers)
        a.answerRank = textRank[size_t(a.answer)];
    // Question, ID rank and answer rank give the order of the query, A.QU_NO, C.STUDENT_ID,
    // A.ANS_RATE. With ranks in place of texts, the sort compares whole numbers only.
    const auto key = [](const Answer& a)
    { return std::make_tuple(a.question, a.idRank, a.answerRank); };
    std::sort(answers.begin(), answers.end(),
              [&](const Answer& a, const Answer& b) { return key(a) < key(b); });
    // After the sort, equal keys are neighbours, so one pass finds them all. If one ID answered a
    // question with both "a" and "A", the ranks are equal and the query has to make the group.
    for (size_t i = 1; i < answers.size(); ++i)
        if (key(answers[i - 1]) == key(answers[i]))
            return false;
    for (const Answer& a : answers)
    {
        const Member& m = members[size_t(a.member)];
        kept.byQuestion[a.question].push_back(
            {m.no, m.id.ToText(), m.name, texts[size_t(a.answer)].ToText(), 0});
    }
    return true;
}

std::vector<CReportQueries::MarkedAnswer> CReportQueries::GetAnswersByStudentNo(int n, int question)
{
    // Rows with '__' are left out but "None" stays and is marked 0. There is no grouping, so each
    // answer record of a class member is an entry of its own.
    static const AnswerList list{"C.STUDENT_NO AS NO, C.STUDENT_ID AS ID, C.STUDENT_NAME AS NAME, "
                                 "A.ANS_RATE AS ANS",
                                 "AND A.ANS_RATE<>'__'", "", "C.STUDENT_ID, C.STUDENT_NO",
                                 MarkRule::ByStudentNo};
    // This list and the one by student ID have a store each, since their conditions and orders
    // differ.
    return ListAnswers(list, m_kept ? &m_kept->byStudentNo : nullptr, n, question);
}

std::vector<CReportQueries::MarkedAnswer> CReportQueries::GetAnswersByStudentId(int n, int question)
{
    // Answers of one ID that differ only in case are one group; one ID's
    // groups come in the order of their answers.
    static const AnswerList list{"MIN(C.STUDENT_NO) AS NO, C.STUDENT_ID AS ID, MIN(C.STUDENT_NAME) "
                                 "AS NAME, A.ANS_RATE AS ANS",
                                 "",
                                 "C.STUDENT_ID, A.ANS_RATE",
                                 "C.STUDENT_ID, A.ANS_RATE",
                                 MarkRule::ByStudentId,
                                 &CReportQueries::ReadAnswersByIdUngrouped};
    return ListAnswers(list, m_kept ? &m_kept->byStudentId : nullptr, n, question);
}

std::vector<CReportQueries::MarkedAnswer> CReportQueries::GetAnswersByStudentName(int k)
{
    // Entry q - 1 is filled only when exactly one student of the class answered question q; with
    // none or several it stays blank. The types are looked up by position, so the questions must
    // be numbered from 1 without gaps.
    std::vector<MarkedAnswer> out(std::max(k, 0));
    const std::vector<int> types = GetQuestionTypes(k);
    for (int q = 1; q <= k; ++q)
    {
        // Two rows are enough to know there is not exactly one.
        const auto rows = ReadAnswers("SELECT C.STUDENT_NO AS NO, C.STUDENT_ID AS ID, "
                                      "C.STUDENT_NAME AS NAME, A.ANS_RATE AS ANS",
                                      "AND A.ANS_RATE<>'None' AND A.ANS_RATE<>'__';", q, 2,
                                      MarkRule::ByStudentName, types[q - 1]);
        if (rows.size() == 1)
            out[q - 1] = rows[0];
    }
    return out;
}

void CReportQueries::GetQuestionAnswerMarks(std::vector<int>& marks, std::vector<int>& owners,
                                            int k)
{
    // `marks` gets the mark of a question's only answer and `owners` the position of the student
    // who gave it. With no answer or several they stay at 0 and -1.
    marks.assign(std::max(k, 0), 0);
    owners.assign(std::max(k, 0), -1);
    const auto row = FindActivity();
    if (!row)
        return;
    std::vector<std::string> ownerIds(marks.size());
    for (int q = 1; q <= k; ++q)
    {
        int count = 0, mark = 0;
        std::string id;
        EachRow(m_db,
                std::string("SELECT A.ANS_MARK, C.STUDENT_ID FROM ANSWER A JOIN ") + kClassList +
                    " C ON C.STUDENT_NO=A.STUDENT_NO WHERE A.ACT_NO=? AND A.QU_NO=? AND "
                    "A.ANS_RATE<>'NONE' AND A.ANS_RATE<>'__';",
                {row->classNo, row->actNo, q},
                [&]
                {
                    ++count;
                    mark = m_db.GetLong("ANS_MARK");
                    id = m_db.GetString("STUDENT_ID");
                    // A second row already shows that the answer is not the only one, so the
                    // reading stops there.
                    return count < 2;
                });
        if (count == 1)
        {
            marks[q - 1] = mark;
            ownerIds[q - 1] = id;
        }
    }
    // The student list is read once for all questions, and the owners are positions in it. A table
    // that uses them has to lay out its students in the order of GetStudentIds.
    const std::vector<std::string> ids = GetStudentIds(GetParticipantCount());
    for (int q = 0; q < k; ++q)
    {
        if (ownerIds[q].empty())
            continue;
        for (size_t i = 0; i < ids.size(); ++i)
            if (EqualNoCase(ids[i], ownerIds[q]))
                owners[q] = int(i); // the last match counts
    }
}

bool CReportQueries::GetAnswerMarks(std::vector<std::string>& ids, std::vector<std::string>& names,
                                    std::vector<int>& marks, int k)
{
    // The three lists get their length and are blanked before any return, so after a false they
    // hold no values from an earlier call.
    ids.assign(std::max(k, 0), "");
    names.assign(std::max(k, 0), "");
    marks.assign(std::max(k, 0), 0);
    const auto row = FindActivity();
    if (!row || k <= 0)
        return false;
    std::vector<MarkedAnswer> rows;
    EachRow(m_db,
            std::string("SELECT DISTINCT A.QU_NO, C.STUDENT_ID AS ID, C.STUDENT_NAME AS NAME, "
                        "A.ANS_MARK AS MARK FROM ANSWER A JOIN ") +
                kClassList +
                " C ON C.STUDENT_NO=A.STUDENT_NO WHERE A.ACT_NO=? AND A.ANS_RATE<>'NONE' "
                "ORDER BY A.QU_NO, C.STUDENT_ID;",
            {row->classNo, row->actNo},
            [&]
            {
                rows.push_back(
                    {0, m_db.GetString("ID"), m_db.GetString("NAME"), "", m_db.GetLong("MARK")});
                // Reads at most k + 1 rows: one too many is enough to fail the test for exactly k.
                return int(rows.size()) <= k;
            });
    if (int(rows.size()) != k)
        return false;
    for (int i = 0; i < k; ++i)
    {
        ids[i] = rows[i].studentId;
        names[i] = rows[i].name;
        marks[i] = rows[i].mark;
    }
    return true;
}

// ---- Roll call ----

std::vector<std::string> CReportQueries::GetPresentStudentNames(int& absent, int& present)
{
    // One list holds both groups, first the absent and then the present, so names[absent] is the
    // first present one. Without an activity neither count is written, so the caller has to set
    // them beforehand.
    std::vector<std::string> names;
    const auto row = FindActivity();
    if (!row)
        return names;
    auto read = [&](const char* condition, int& count)
    {
        // The size before the query gives the number of names this group added. A query that does
        // not open leaves its count alone.
        const size_t before = names.size();
        if (EachRow(m_db,
                    std::string("SELECT C.STUDENT_NAME FROM STUDENT_PRESENT P JOIN ") + kClassList +
                        " C ON C.STUDENT_NO=P.STUDENT_NO WHERE P.ACT_NO=? AND " + condition +
                        " ORDER BY P.STUDENT_NO;",
                    {row->classNo, row->actNo},
                    [&]
                    {
                        names.push_back(m_db.GetString("STUDENT_NAME"));
                        return true;
                    }))
            count = int(names.size() - before);
    };
    read("P.PRESENT_STATE=0", absent);
    read("P.PRESENT_STATE<>0", present);
    return names;
}

void CReportQueries::GetPresenceCount(int studentNo, int& absent, int& present)
{
    const auto row = FindActivity();
    if (!row)
        return;
    // The SQL ends at the column name, and each use adds its own test. It counts over all the
    // student's records in the class, not only those of this activity. The counts passed in are
    // the fallback, so they stay when a query does not open.
    const std::string sql = "SELECT COUNT(*) AS N FROM STUDENT_PRESENT WHERE STUDENT_NO=? AND "
                            "CLASS_NO=? AND PRESENT_STATE";
    absent = ScalarInt(m_db, sql + "=0;", {studentNo, row->classNo}, "N", absent);
    present = ScalarInt(m_db, sql + "<>0;", {studentNo, row->classNo}, "N", present);
}

// ---- Grade items ----

int CReportQueries::GetGradeCandidateCount()
{
    const auto row = FindActivity();
    if (!row)
        return 0;
    return ScalarInt(m_db, "SELECT COUNT(DISTINCT CANDIDATE_NAME) AS N FROM GRADE WHERE ACT_NO=?;",
                     {row->actNo}, "N", 0);
}

std::vector<std::string> CReportQueries::GetGradeCandidates(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<std::string>(std::max(n, 0));
    return ReadList<std::string>(m_db,
                                 "SELECT DISTINCT CANDIDATE_NAME FROM GRADE WHERE ACT_NO=? ORDER "
                                 "BY CANDIDATE_NAME;",
                                 {row->actNo}, n, [&] { return m_db.GetString("CANDIDATE_NAME"); });
}

int CReportQueries::GetGradeMaxItemCount()
{
    const auto row = FindActivity();
    if (!row)
        return 0;
    // The inner query counts the rows of each candidate and the outer one takes the largest: 3, 5
    // and 4 items give 5.
    return ScalarInt(m_db,
                     "SELECT MAX(N) AS N FROM (SELECT COUNT(*) AS N FROM GRADE WHERE ACT_NO=? "
                     "GROUP BY CANDIDATE_NAME);",
                     {row->actNo}, "N", 0);
}

std::vector<int> CReportQueries::GetGradeItemCounts(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<int>(std::max(n, 0));
    // Grouped and ordered by the candidate's name, so entry i belongs to the candidate at i in
    // GetGradeCandidates.
    return ReadList<int>(m_db,
                         "SELECT COUNT(*) AS N FROM GRADE WHERE ACT_NO=? GROUP BY CANDIDATE_NAME "
                         "ORDER BY CANDIDATE_NAME;",
                         {row->actNo}, n, [&] { return m_db.GetLong("N"); });
}

std::vector<std::string> CReportQueries::GetGradeItems(int n)
{
    const auto row = FindActivity();
    if (!row)
        return std::vector<std::string>(std::max(n, 0));
    return ReadList<std::string>(
        m_db, "SELECT DISTINCT ITEM_NAME FROM GRADE WHERE ACT_NO=? ORDER BY ITEM_NAME;",
        {row->actNo}, n,
        [&]
        {
            std::string item = m_db.GetString("ITEM_NAME");
            // For a text of blanks alone find_last_not_of gives npos, and npos + 1 is 0, so the
            // whole text is erased.
            item.erase(item.find_last_not_of(' ') + 1);
            return item;
        });
}

std::vector<float> CReportQueries::GetGradeScores()
{
    std::vector<float> scores;
    const auto row = FindActivity();
    if (!row)
        return scores;
    // The scores lie end to end, by candidate and then by item name, and the vector is as long as
    // there are records. GetGradeItemCounts tells where a candidate begins: with the counts 3 and
    // 2, the second one starts at index 3.
    EachRow(m_db, "SELECT SCORE FROM GRADE WHERE ACT_NO=? ORDER BY CANDIDATE_NAME, ITEM_NAME;",
            {row->actNo},
            [&]
            {
                scores.push_back(float(m_db.GetDouble("SCORE")));
                return true;
            });
    return scores;
}

// ---- History lists ----

namespace
{

// One value per activity number, read by a query taking that number.
std::vector<int> PerActivity(CAdoDatabase& db, const std::vector<int>& actNos,
                             const std::string& sql)
{
    // An activity without data gives 0 and is not left out, so entry i always belongs to
    // actNos[i]. The query must have one placeholder and name its value N.
    std::vector<int> out;
    out.reserve(actNos.size());
    for (int actNo : actNos)
        out.push_back(ScalarInt(db, sql, {actNo}, "N", 0));
    return out;
}

} // namespace

std::vector<int> CReportQueries::GetTotalPoints(const std::vector<int>& actNos)
{
    // TOTAL gives 0.0 over no rows, where SUM would give NULL, so a test without questions has 0
    // points.
    return PerActivity(m_db, actNos,
                       "SELECT TOTAL(Q.QU_MARK) AS N FROM ACTION_TABLE A JOIN QUESTION Q ON "
                       "Q.TEST_NO=A.TEST_NO WHERE A.ACT_NO=?;");
}

std::vector<int> CReportQueries::GetAnswerStudentCounts(const std::vector<int>& actNos)
{
    // Counts the answers of each question and takes the largest count: questions answered 12, 15
    // and 9 times give 15.
    return PerActivity(m_db, actNos,
                       "SELECT MAX(C) AS N FROM (SELECT COUNT(*) AS C FROM ANSWER WHERE ACT_NO=? "
                       "AND ANS_RATE<>'__' GROUP BY QU_NO);");
}

std::vector<int> CReportQueries::GetFullMarks(const std::vector<int>& actNos)
{
    return PerActivity(m_db, actNos,
                       "SELECT FULL_MARK AS N FROM STAT_CLASS_MARK WHERE ACT_NO=? LIMIT 1;");
}

bool CReportQueries::GetStudentNoById(const std::string& studentId, int classNo, int& studentNo)
{
    // `studentNo` is written only when a record is found, so the result has to be looked at first.
    // The ID is searched within the class alone: a student of another class is not found.
    bool found = false;
    EachRow(m_db,
            "SELECT CS.STUDENT_NO FROM CLASSSET_STUDENTANDCLASS CS JOIN STUDENT S ON "
            "S.STUDENT_NO=CS.STUDENT_NO WHERE CS.CLASS_NO=? AND S.STUDENT_ID=?;",
            {classNo, studentId},
            [&]
            {
                studentNo = m_db.GetLong("STUDENT_NO");
                found = true;
                return false;
            });
    return found;
}

void CReportQueries::GetStudentTestMarks(int studentNo, const std::vector<int>& actNos,
                                         std::vector<int>& full, std::vector<int>& marks)
{
    // Both lists follow the order of actNos, so entry i of each is the same activity. One without
    // a mark for the student gives 0, which cannot be told from a mark of 0.
    full = GetFullMarks(actNos);
    marks.clear();
    for (int actNo : actNos)
        marks.push_back(ScalarInt(m_db,
                                  "SELECT MARK AS N FROM TEST_MARK WHERE ACT_NO=? AND "
                                  "STUDENT_NO=? LIMIT 1;",
                                  {actNo, studentNo}, "N", 0));
}

std::vector<int> CReportQueries::GetStudentQuestionCounts(const std::string& studentId,
                                                          const std::vector<int>& actNos)
{
    std::vector<int> out;
    // DISTINCT makes rows that repeat both question and answer count once, and the '__' rows are
    // not counted. The student is looked up by ID here, not by number as in GetStudentTestMarks.
    for (int actNo : actNos)
        out.push_back(ScalarInt(m_db,
                                "SELECT COUNT(*) AS N FROM (SELECT DISTINCT QU_NO, ANS_RATE FROM "
                                "ANSWER WHERE ACT_NO=? AND STUDENT_ID=? AND ANS_RATE<>'__');",
                                {actNo, studentId}, "N", 0));
    return out;
}
