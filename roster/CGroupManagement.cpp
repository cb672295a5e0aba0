/*
 * Reads a class's members and computes and stores their group numbers. The arithmetic in
 * CheckSplit, OrderGroups and DealGroups touches no database; ApplyOrder and ApplyRandom feed it
 * with the member list and pass the result to WriteGroups, as SaveGroups does with the edited
 * tree. Students and groups travel as two parallel vectors, where equal positions belong together.
 * Callers check the split first, because the Apply methods rely on it being above zero.
 */
#include "roster/CGroupManagement.h"

#include "app/CommonUtils.h"
#include "app/db/CAdoDatabase.h"
#include "roster/CRosterDb.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// String numbers returned by CheckSplit, which keeps 0 for "no problem".
constexpr unsigned IDS_ADD_STUDENTS_FIRST = 48;
constexpr unsigned IDS_TOO_MANY_GROUPS = 49;
constexpr unsigned IDS_GROUPS_ABOVE_ZERO = 50;
// Group numbers have two digits.
constexpr int kHighestGroup = CGroupManagement::kMaxGroups - 1;

int ToInt(const std::string& text)
{
    // Text without a leading number gives 0, so an empty GROUP_NO counts as no group.
    return std::atoi(text.c_str());
}

// Members of the class ordered by `order`, as STUDENT_NOs.
bool Members(CAdoDatabase& db, int classNo, const char* order, std::vector<int>& numbers)
{
    std::vector<CRosterDb::Row> rows;
    // `order` becomes part of the SQL text, because a column name cannot be bound as a parameter.
    // Pass only fixed column names, as the callers here do.
    if (!CRosterDb::Rows(db,
                         std::string("SELECT STUDENT_NO FROM CLASSSET_STUDENTANDCLASS WHERE "
                                     "CLASS_NO=? ORDER BY ") +
                             order,
                         {classNo}, {"STUDENT_NO"}, rows))
        return false;
    numbers.clear();
    for (const auto& row : rows)
        numbers.push_back(ToInt(row[0]));
    return true;
}

// `groups` needs an entry for every student, as both are read at the same index. The update
// matches student and class together, so a student's group in another class is untouched.
bool WriteGroups(CAdoDatabase& db, int classNo, const std::vector<int>& students,
                 const std::vector<int>& groups)
{
    return CRosterDb::InTransaction(
        db,
        [&]
        {
            for (std::size_t i = 0; i < students.size(); ++i)
                if (!CRosterDb::Exec(db,
                                     "Update CLASSSET_STUDENTANDCLASS Set GROUP_NO=? Where "
                                     "STUDENT_NO=? AND CLASS_NO=?",
                                     {groups[i], students[i], classNo}))
                    return false;
            return true;
        });
}

} // namespace

bool CGroupManagement::ReadClass(CAdoDatabase& db, const std::string& className, ClassView& view)
{
    view = ClassView();
    const auto classNo =
        CRosterDb::Int(db, "SELECT CLASS_NO FROM CLASS WHERE CLASS_NAME=? ORDER BY ROWID LIMIT 1",
                       {className}, "CLASS_NO", -1);
    // An empty result means the query failed; a name that matches nothing arrives as -1 and leads
    // to an empty student list.
    if (!classNo)
        return false;
    view.classNo = *classNo;
    std::vector<CRosterDb::Row> rows;
    if (!CRosterDb::Rows(db,
                         "SELECT STUDENT_NO, STUDENT_ID, STUDENT_NAME, GROUP_NO FROM "
                         "QRY470_STUDENTANDCLASS WHERE CLASS_NO=? ORDER BY STUDENT_ID",
                         {view.classNo}, {"STUDENT_NO", "STUDENT_ID", "STUDENT_NAME", "GROUP_NO"},
                         rows))
        return false;
    for (const auto& row : rows)
    {
        view.students.push_back({ToInt(row[0]), row[1], row[2], ToInt(row[3])});
        view.currentGroups = std::max(view.currentGroups, ToInt(row[3]));
    }
    view.participants = static_cast<int>(view.students.size());
    return true;
}

unsigned CGroupManagement::CheckSplit(int students, int split)
{
    // The order decides which message wins: 0 students with split 0 report the missing students.
    // For 5 students, split 0 is too low, 6 too many and 5 passes.
    if (students <= 0)
        return IDS_ADD_STUDENTS_FIRST;
    if (split <= 0)
        return IDS_GROUPS_ABOVE_ZERO;
    if (split > students)
        return IDS_TOO_MANY_GROUPS;
    return 0;
}

std::vector<int> CGroupManagement::OrderGroups(int students, int split)
{
    std::vector<int> groups;
    if (split <= 0)
        return groups;
    // Ten students in 3 groups give size 3: positions 0-2 get group 1, 3-5 group 2 and 6-9 group
    // 3, the last one being capped from 4. With fewer students than groups the size is 0, and
    // everyone goes to the last group, which also avoids dividing by zero.
    const int size = students / split;
    for (int i = 0; i < students; ++i)
        groups.push_back(std::min(size > 0 ? i / size + 1 : split, split));
    return groups;
}

std::vector<int> CGroupManagement::DealGroups(const std::vector<int>& permutation, int split)
{
    const int n = static_cast<int>(permutation.size());
    const std::vector<int> dealt = OrderGroups(n, split);
    std::vector<int> groups(permutation.size(), split);
    // Position j in the shuffled order gets the j-th group of OrderGroups. For the permutation 3,
    // 1, 2 and split 2, the dealt groups are 1, 2, 2, so row 3 gets group 1 and rows 1 and 2 get
    // group 2. Entries outside 1..n are skipped, and a row that none names keeps the initial
    // value, the last group.
    for (int j = 0; j < n; ++j)
        if (permutation[j] >= 1 && permutation[j] <= n)
            groups[permutation[j] - 1] = dealt[j];
    return groups;
}

bool CGroupManagement::ApplyOrder(CAdoDatabase& db, int classNo, int split)
{
    std::vector<int> students;
    if (!Members(db, classNo, "STUDENT_NO", students))
        return false;
    return WriteGroups(db, classNo, students,
                       OrderGroups(static_cast<int>(students.size()), split));
}

bool CGroupManagement::ApplyRandom(CAdoDatabase& db, int classNo, int split,
                                   const Permuter& permute)
{
    std::vector<int> students;
    if (!Members(db, classNo, "ROWID", students))
        return false;
    // An empty class is a success with nothing to write, and the permuter is not called for it.
    if (students.empty())
        return true;
    std::vector<int> permutation(students.size());
    (permute ? permute : Permuter(RandomPermutation))(permutation.data(),
                                                      static_cast<int>(permutation.size()));
    return WriteGroups(db, classNo, students, DealGroups(permutation, split));
}

bool CGroupManagement::ReadTree(CAdoDatabase& db, int classNo, int requested, Tree& tree)
{
    tree = Tree();
    std::vector<CRosterDb::Row> rows;
    if (!CRosterDb::Rows(db,
                         "SELECT STUDENT_NO, STUDENT_ID, STUDENT_NAME, GROUP_NO FROM "
                         "QRY470_STUDENTANDCLASS WHERE CLASS_NO=?",
                         {classNo}, {"STUDENT_NO", "STUDENT_ID", "STUDENT_NAME", "GROUP_NO"}, rows))
        return false;
    // The tree has room for the requested groups and for those in use: 3 requested with a highest
    // number of 5 makes 5, and the total stops at 99.
    int count = std::max(requested, 0);
    for (const auto& row : rows)
        count = std::max(count, ToInt(row[3]));
    tree.groups.resize(std::min(count, kHighestGroup));
    for (const auto& row : rows)
    {
        Student s{ToInt(row[0]), row[1], row[2], ToInt(row[3])};
        // Numbers from 1 to the group count index the vector after subtracting 1; zero, negative
        // and higher ones go to the ungrouped list.
        if (s.groupNo >= 1 && s.groupNo <= static_cast<int>(tree.groups.size()))
            tree.groups[s.groupNo - 1].push_back(s);
        else
            tree.ungrouped.push_back(s);
    }
    return true;
}

bool CGroupManagement::SaveGroups(CAdoDatabase& db, int classNo,
                                  const std::vector<std::vector<int>>& groups)
{
    std::vector<int> students, numbers;
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (int studentNo : groups[g])
        {
            students.push_back(studentNo);
            numbers.push_back(static_cast<int>(g + 1));
        }
    return WriteGroups(db, classNo, students, numbers);
}
