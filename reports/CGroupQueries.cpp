/*
 * Reads the groups, members, answers and marks of the selected activity, which each query looks up
 * through CReportQueries; without one the results are empty. The queries run through EachRow on
 * the shared connection. Two results are kept between calls: the answers by question, filled on
 * first use for an activity, and the running mark sums, which ReadMemberMarks must fill before
 * GetMemberMarksUpTo can find anything.
 */
#include "reports/CGroupQueries.h"

#include "app/db/CAdoDatabase.h"
#include "reports/CReportQueries.h"

#include <algorithm>
#include <functional>

namespace
{

// Runs a query and calls `row` for each record; the record set is closed after.
void EachRow(CAdoDatabase& db, const std::string& sql, const std::vector<CDbValue>& params,
             const std::function<void()>& row)
{
    // A query that cannot be opened yields no rows, so the callers return the empty or default
    // result they started with. The callback takes its values from the current record of this same
    // db object.
    if (!db.OpenSql(sql, params))
        return;
    for (bool more = !db.IsEOF(); more; more = db.MoveNext() && !db.IsEOF())
        row();
    db.CloseRecordset();
}

} // namespace

int CGroupQueries::GetGroupCount()
{
    return int(GetGroupIds().size());
}

std::vector<int> CGroupQueries::GetGroupIds()
{
    std::vector<int> ids;
    const auto row = m_queries.FindActivity();
    if (!row)
        return ids;
    CAdoDatabase& db = m_queries.Db();
    EachRow(db,
            "SELECT DISTINCT GROUP_NO FROM ACTIVITY_GROUP_INFO WHERE ACT_NO=? AND GROUP_NO<>0 "
            "ORDER BY GROUP_NO;",
            {row->actNo}, [&] { ids.push_back(db.GetLong("GROUP_NO")); });
    return ids;
}

std::map<int, int> CGroupQueries::GetGroupSizes()
{
    std::map<int, int> sizes;
    const auto row = m_queries.FindActivity();
    if (!row)
        return sizes;
    CAdoDatabase& db = m_queries.Db();
    // Counts membership rows alone. GetGroupMemberAnswers also requires the student to be in the
    // activity's class, so its members of a group can be fewer than this number.
    EachRow(db,
            "SELECT GROUP_NO, COUNT(*) AS NUM FROM ACTIVITY_GROUP_INFO WHERE ACT_NO=? AND "
            "GROUP_NO<>0 GROUP BY GROUP_NO ORDER BY GROUP_NO;",
            {row->actNo}, [&] { sizes[db.GetLong("GROUP_NO")] = db.GetLong("NUM"); });
    return sizes;
}

// Works in two passes: the first creates an entry with default answers for each member, the second
// puts each answer into the entry of its student. A missing answer row therefore leaves "" and 0
// in its own place and shifts nothing.
std::vector<CGroupQueries::Member> CGroupQueries::GetGroupMemberAnswers(int questions)
{
    std::vector<Member> members;
    const auto row = m_queries.FindActivity();
    if (!row)
        return members;
    CAdoDatabase& db = m_queries.Db();
    const std::string classList =
        " FROM ACTIVITY_GROUP_INFO G JOIN QRY470_STUDENTANDCLASS C ON C.STUDENT_NO=G.STUDENT_NO "
        "AND C.CLASS_NO=? ";
    std::map<int, size_t> indexOf;
    // The class number is bound first because its placeholder stands in the JOIN, ahead of the
    // activity number in the WHERE. Grouping by STUDENT_NO gives one row per student even if the
    // join matches several.
    EachRow(db,
            "SELECT G.GROUP_NO, G.STUDENT_NO, C.STUDENT_ID, G.STUDENT_NAME" + classList +
                "WHERE G.ACT_NO=? AND G.GROUP_NO<>0 GROUP BY G.STUDENT_NO ORDER BY G.GROUP_NO, "
                "C.STUDENT_ID;",
            {row->classNo, row->actNo},
            [&]
            {
                Member m;
                m.group = db.GetLong("GROUP_NO");
                m.studentNo = db.GetLong("STUDENT_NO");
                m.studentId = db.GetString("STUDENT_ID");
                m.name = db.GetString("STUDENT_NAME");
                m.answers.assign(size_t(std::max(questions, 0)), "");
                m.marks.assign(size_t(std::max(questions, 0)), 0);
                // Taken before the push_back, while the size is still the index the new member
                // will get.
                indexOf[m.studentNo] = members.size();
                members.push_back(std::move(m));
            });
    // The BETWEEN also guards the indexing below: question numbers 1 to `questions` map to 0 to
    // questions - 1, exactly the size the vectors were given.
    EachRow(db,
            "SELECT STUDENT_NO, QU_NO, ANS_RATE, ANS_MARK FROM ANSWER WHERE ACT_NO=? AND QU_NO "
            "BETWEEN 1 AND ?;",
            {row->actNo, questions},
            [&]
            {
                const auto it = indexOf.find(db.GetLong("STUDENT_NO"));
                // The query covers the whole activity, so answers of students outside the member
                // list turn up here and are passed over.
                if (it == indexOf.end())
                    return;
                const size_t q = size_t(db.GetLong("QU_NO") - 1);
                members[it->second].answers[q] = db.GetString("ANS_RATE");
                members[it->second].marks[q] = db.GetLong("ANS_MARK");
            });
    return members;
}

std::vector<CGroupQueries::MemberAnswer> CGroupQueries::GetQuestionMemberAnswers(int question)
{
    const auto row = m_queries.FindActivity();
    if (!row)
        return {};
    // Every question's answers are read in one pass the first time: a query
    // per question cost a report of a hundred questions most of its time.
    // The group list leads (CROSS JOIN keeps it outside), so each member's
    // answers are found by the answers' index instead of the list being
    // scanned for each answer.
    if (!m_answersOf || *m_answersOf != row->actNo)
    {
        m_answers.clear();
        CAdoDatabase& db = m_queries.Db();
        EachRow(db,
                "SELECT A.QU_NO AS QU_NO, S.STUDENT_ID AS ID, G.STUDENT_NAME AS NAME, A.ANS_RATE "
                "AS ANSWER, A.ANS_MARK AS MARK, G.GROUP_NO FROM ACTIVITY_GROUP_INFO G CROSS JOIN "
                "ANSWER A ON A.ACT_NO=G.ACT_NO AND A.STUDENT_NO=G.STUDENT_NO JOIN STUDENT S ON "
                "S.STUDENT_NO=A.STUDENT_NO WHERE G.ACT_NO=? AND A.ANS_RATE<>'__' AND G.GROUP_NO<>0 "
                "ORDER BY A.QU_NO, G.GROUP_NO, S.STUDENT_ID;",
                {row->actNo},
                [&]
                {
                    m_answers[db.GetLong("QU_NO")].push_back(
                        {db.GetString("ID"), db.GetString("NAME"), db.GetString("ANSWER"),
                         db.GetLong("MARK"), db.GetLong("GROUP_NO")});
                });
        m_answersOf = row->actNo;
    }
    const auto it = m_answers.find(question);
    return it == m_answers.end() ? std::vector<MemberAnswer>() : it->second;
}

// A group without a row has no entry in the map; the report writer puts 0 for it when its lookup
// fails.
std::map<int, int> CGroupQueries::GetAppendMarks()
{
    std::map<int, int> marks;
    const auto row = m_queries.FindActivity();
    if (!row)
        return marks;
    CAdoDatabase& db = m_queries.Db();
    EachRow(db, "SELECT GROUP_NO, APPEND_MARK FROM GROUPMARK WHERE ACT_NO=? ORDER BY GROUP_NO;",
            {row->actNo}, [&] { marks[db.GetLong("GROUP_NO")] = db.GetLong("APPEND_MARK"); });
    return marks;
}

// Unlike the answers by question, the marks are read again at each call. They are collected in
// nested maps first, so that the questions come out in ascending order, which the binary search in
// GetMemberMarksUpTo relies on.
void CGroupQueries::ReadMemberMarks()
{
    m_marks.clear();
    const auto row = m_queries.FindActivity();
    if (!row)
        return;
    CAdoDatabase& db = m_queries.Db();
    std::map<std::string, std::map<int, int>> marks; // the last row of a question counts
    EachRow(db,
            "SELECT S.STUDENT_ID, A.QU_NO, A.ANS_MARK FROM ANSWER A JOIN STUDENT S ON "
            "S.STUDENT_NO=A.STUDENT_NO WHERE A.ACT_NO=? AND A.STUDENT_NO IN (SELECT STUDENT_NO "
            "FROM ACTIVITY_GROUP_INFO WHERE ACT_NO=?);",
            {row->actNo, row->actNo},
            [&]
            { marks[db.GetString("STUDENT_ID")][db.GetLong("QU_NO")] = db.GetLong("ANS_MARK"); });
    // The running sums once per member: asked for every member in every
    // question, they were summed from the first question each time.
    for (const auto& [id, byQuestion] : marks)
    {
        std::vector<RunningMark>& running = m_marks[id];
        running.reserve(byQuestion.size());
        int sum = 0, positive = 0;
        for (const auto& [question, mark] : byQuestion)
        {
            // Marks of 2, 0 and 3 for questions 1, 2 and 4 give sums of 2, 2 and 5 and positive
            // counts of 1, 1 and 2.
            sum += mark;
            positive += mark > 0;
            running.push_back({question, mark, sum, positive});
        }
    }
}

int CGroupQueries::GetMemberMarksUpTo(const std::string& studentId, int question,
                                      int& positiveCount, int& lastMark) const
{
    positiveCount = 0;
    lastMark = 0;
    const auto it = m_marks.find(studentId);
    if (it == m_marks.end())
        return 0;
    const std::vector<RunningMark>& running = it->second;
    // Finds the first entry after `question`; the one before it holds the sums wanted. With
    // entries for questions 1, 2 and 4, asking for 3 stops at 4 and uses the entry of 2.
    const auto after = std::upper_bound(running.begin(), running.end(), question,
                                        [](int q, const RunningMark& m) { return q < m.question; });
    if (after == running.begin())
        return 0;
    const RunningMark& upTo = *(after - 1);
    positiveCount = upTo.positive;
    // The entry found may belong to an earlier question. The member then has no mark for the one
    // asked, and 0 is given instead of the older mark.
    lastMark = upTo.question == question ? upTo.mark : 0;
    return upTo.sum;
}
