#pragma once

#include <functional>
#include <string>
#include <vector>

class CAdoDatabase;

// The rules and queries of group management: a class's students with their
// groups, dividing the class into groups in order or at random, and the
// groups as the edit tree shows and saves them. Students are known by
// their STUDENT_NO, never by name, so two students of the same name keep
// their own groups. Every regrouping is one transaction.
class CGroupManagement
{
public:
    static constexpr int kMaxGroups = 100;

    struct Student
    {
        int studentNo = 0;
        std::string id;
        std::string name;
        int groupNo = 0;
    };

    // A class as the dialog shows it.
    struct ClassView
    {
        int classNo = -1;
        int participants = 0;
        int currentGroups = 0;         // highest GROUP_NO, 0 without students
        std::vector<Student> students; // by STUDENT_ID
    };

    // false when a query fails. A name without a class gives classNo -1.
    static bool ReadClass(CAdoDatabase& db, const std::string& className, ClassView& view);

    // 0 when `split` groups may be made of `students`, else the string to show.
    static unsigned CheckSplit(int students, int split);

    // Group sizes of Order: the first split-1 groups get students/split each,
    // the last the rest.
    static std::vector<int> OrderGroups(int students, int split);
    // Group of each of `count` rows dealt through `permutation` (1-based row
    // numbers): the same sizes as Order.
    static std::vector<int> DealGroups(const std::vector<int>& permutation, int split);

    // Regroup the class's members (ordered by STUDENT_NO) in order; false
    // when the database fails (nothing changed).
    static bool ApplyOrder(CAdoDatabase& db, int classNo, int split);
    // Regroup at random; `permute` fills a permutation of 1..n (the program's
    // one random engine unless a test injects one).
    using Permuter = std::function<void(int* values, int count)>;
    static bool ApplyRandom(CAdoDatabase& db, int classNo, int split, const Permuter& permute = {});

    // The tree of the edit dialog: groups 1..N, N the higher of the class's
    // highest group and `requested`, each with its students in the class
    // list's order; students without a group (0 or below) apart.
    struct Tree
    {
        std::vector<std::vector<Student>> groups;
        std::vector<Student> ungrouped;
    };
    static bool ReadTree(CAdoDatabase& db, int classNo, int requested, Tree& tree);
    // Writes group g+1 for every student of groups[g]; students not listed
    // keep their group. One transaction; false when it failed.
    static bool SaveGroups(CAdoDatabase& db, int classNo,
                           const std::vector<std::vector<int>>& groups);
};
