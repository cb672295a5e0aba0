/*
 * Reads the student rows of many activities with a few ordered queries and joins them in memory.
 * Read splits the activities by their highest question number, learns who answered, collects the
 * marks, then loads the students those marks need and drops duplicates. The ordered lists let each
 * step look up the one before by binary search. Rows hold indexes into the student list, so both
 * describe the same Read.
 */
#include "reports/CClassHistoryStudents.h"

#include "app/db/CAdoDatabase.h"
#include "office/package/TextCase.h"
#include "reports/DbRows.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace
{

// Appends what tells a text field apart as a DISTINCT under the NOCASE
// collation does: its kind, then its text with ASCII letters in one case.
void AppendNoCaseKey(std::string& key, const CDbValue& field)
{
    const std::string text = field.ToText();
    // The kind keeps a number and a text that print alike apart. The length keeps two fields
    // joined in one key from running together: "ab" then "c" gives 2:ab and 1:c, "a" then "bc"
    // gives 1:a and 2:bc.
    key += char('0' + int(field.GetKind()));
    key += std::to_string(text.size());
    key += ':';
    key += ToLowerAscii(text);
}

bool IsInteger(const CDbValue& value)
{
    return value.GetKind() == CDbValue::Kind::Integer;
}

} // namespace

// Returns a reference, to one shared empty list for an unknown activity; the next Read clears the
// rows behind the others.
const std::vector<CClassHistoryStudents::Row>& CClassHistoryStudents::RowsOf(int actNo) const
{
    static const std::vector<Row> none;
    const auto found = m_rows.find(actNo);
    return found == m_rows.end() ? none : found->second;
}

bool CClassHistoryStudents::Read(CAdoDatabase& db, const std::vector<int>& actNos)
{
    m_students.clear();
    m_rows.clear();
    if (actNos.empty())
        return true;
    const std::vector<CDbValue> activities(actNos.begin(), actNos.end());
    const std::string in = Placeholders(activities.size());

    // The activities, those of few questions (none answered: none at all)
    // apart.
    std::vector<CDbValue> fewQuestions, manyQuestions;
    bool ok = db.ReadRows(
        "SELECT A.ACT_NO, (SELECT MAX(W.QU_NO) FROM ANSWER W WHERE W.ACT_NO=A.ACT_NO) FROM "
        "ACTION_TABLE A WHERE A.ACT_NO IN (" +
            in + ") ORDER BY A.ACT_NO;",
        activities,
        [&](const std::vector<CDbValue>& f)
        {
            // MAX gives NULL for an activity without answers. A highest question number of 3 still
            // counts as few; 4 does not, nor does one that is no integer.
            if (f[1].IsNull() || (IsInteger(f[1]) && f[1].AsInteger() <= kReadAnswersUpTo))
                fewQuestions.push_back(f[0]);
            else
                manyQuestions.push_back(f[0]);
            return true;
        });

    // Who answered in those of few questions, by activity and student.
    std::vector<std::pair<long long, long long>> answered;
    if (ok && !fewQuestions.empty())
        ok = db.ReadRows(
            "SELECT W.ACT_NO, W.STUDENT_NO FROM ANSWER W WHERE W.ACT_NO IN (" +
                Placeholders(fewQuestions.size()) +
                ") AND W.ANS_RATE<>'__' ORDER BY W.ACT_NO, W.STUDENT_NO;",
            fewQuestions,
            [&](const std::vector<CDbValue>& f)
            {
                const std::pair<long long, long long> pair{f[0].AsInteger(), f[1].AsInteger()};
                // The order by activity and student puts a student's answers side by side, so
                // comparing with the last pair is enough to keep one of each.
                if (IsInteger(f[0]) && IsInteger(f[1]) &&
                    (answered.empty() || answered.back() != pair))
                    answered.push_back(pair);
                return true;
            });
    // The binary search in readMarks needs this order; when the query delivered it, only the check
    // is paid for.
    if (!std::is_sorted(answered.begin(), answered.end()))
        std::sort(answered.begin(), answered.end());

    // The marks, each activity's in the order they come: of an activity of
    // few questions those whose student answered, of the others those SQL
    // finds an answer for.
    struct Mark
    {
        long long student;
        // Kept as stored, because duplicates are told by the stored value and not by the int it
        // becomes in a row.
        CDbValue mark;
    };
    std::vector<std::pair<long long, std::vector<Mark>>> marks;
    std::vector<long long> needed; // student numbers
    // An empty list counts as success without a query. With `few` the answered pairs filter the
    // marks here; otherwise `condition` has SQL do it.
    const auto readMarks = [&](const std::vector<CDbValue>& acts, const char* condition, bool few)
    {
        return acts.empty() ||
               db.ReadRows(
                   "SELECT M.ACT_NO, M.STUDENT_NO, M.MARK FROM TEST_MARK M WHERE M.ACT_NO IN (" +
                       Placeholders(acts.size()) + ")" + condition +
                       " ORDER BY M.ACT_NO, M.STUDENT_NO, M.rowid;",
                   acts,
                   [&](const std::vector<CDbValue>& f)
                   {
                       // A student's number is a whole number.
                       if (!IsInteger(f[0]) || !IsInteger(f[1]))
                           return true;
                       const long long act = f[0].AsInteger(), student = f[1].AsInteger();
                       if (few && !std::binary_search(answered.begin(), answered.end(),
                                                      std::make_pair(act, student)))
                           return true;
                       // Rows arrive by activity, and the two calls share no activity, so a
                       // changed number starts a new group.
                       if (marks.empty() || marks.back().first != act)
                           marks.emplace_back(act, std::vector<Mark>());
                       marks.back().second.push_back({student, f[2]});
                       needed.push_back(student);
                       return true;
                   });
    };
    ok = ok && readMarks(fewQuestions, "", true) &&
         readMarks(manyQuestions,
                   " AND EXISTS (SELECT 1 FROM ANSWER W WHERE W.ACT_NO=M.ACT_NO AND "
                   "W.STUDENT_NO=M.STUDENT_NO AND W.ANS_RATE<>'__')",
                   false);
    std::sort(needed.begin(), needed.end());
    needed.erase(std::unique(needed.begin(), needed.end()), needed.end());

    // The students of those marks, read once each. Those alike in ID and
    // name share an identity.
    struct Known
    {
        long long number;
        int index, identity;
    };
    std::vector<Known> known; // by number
    std::unordered_map<std::string, int> identities;
    std::string key;
    // The range takes two parameters however many students are needed; those inside it without a
    // mark are skipped. The order keeps `known` sorted for lower_bound.
    if (ok && !needed.empty())
        ok = db.ReadRows("SELECT STUDENT_NO, STUDENT_ID, STUDENT_NAME FROM STUDENT WHERE "
                         "STUDENT_NO BETWEEN ? AND ? ORDER BY STUDENT_NO;",
                         {needed.front(), needed.back()},
                         [&](const std::vector<CDbValue>& f)
                         {
                             const long long number = f[0].AsInteger();
                             if (!std::binary_search(needed.begin(), needed.end(), number))
                                 return true;
                             key.clear();
                             AppendNoCaseKey(key, f[1]);
                             AppendNoCaseKey(key, f[2]);
                             // emplace leaves an existing key alone: the first key gets 0, the
                             // next new one 1, and a repeat of the first gets 0 again.
                             const int identity =
                                 identities.emplace(key, int(identities.size())).first->second;
                             known.push_back({number, int(m_students.size()), identity});
                             m_students.push_back({f[1].ToText(), f[2].ToText()});
                             return true;
                         });
    if (!ok)
    {
        // Some students may have been read before the failure; m_rows is still empty here.
        m_students.clear();
        return false;
    }

    // Each activity's rows: a mark without its student is dropped, and so is
    // a mark its student's identity already has in the activity.
    std::vector<size_t> seenIn(identities.size(), marks.size());
    // Pointers into `marks`, which must not change from here on.
    std::vector<std::vector<const CDbValue*>> seenMarks(identities.size());
    for (size_t a = 0; a < marks.size(); ++a)
    {
        std::vector<Row>& rows = m_rows[int(marks[a].first)];
        for (const Mark& mark : marks[a].second)
        {
            const auto k = std::lower_bound(known.begin(), known.end(), mark.student,
                                            [](const Known& s, long long number)
                                            { return s.number < number; });
            if (k == known.end() || k->number != mark.student)
                continue;
            std::vector<const CDbValue*>& seen = seenMarks[size_t(k->identity)];
            // seenIn starts at marks.size(), which is no activity's index, so an identity's list
            // is reset at its first mark in each activity.
            if (seenIn[size_t(k->identity)] != a)
            {
                seenIn[size_t(k->identity)] = a;
                seen.clear();
            }
            // Students 4 and 9 with the same ID and name and a mark of 80 each give one row,
            // student 4's; with 80 and 70 they give two.
            if (std::any_of(seen.begin(), seen.end(),
                            [&](const CDbValue* v) { return *v == mark.mark; }))
                continue;
            seen.push_back(&mark.mark);
            rows.push_back({k->index, mark.mark.ToInt()});
        }
    }
    return true;
}
