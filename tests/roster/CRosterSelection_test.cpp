/*
 * Checks the number list and selected index that a CRosterSelection keeps for class, subject and
 * teacher alike. One table names the same operations of each block through member-function
 * pointers; the other gives a starting list and index, one operation and the state it must leave.
 * The main test runs every case on every block with a fresh object, then compares index, number
 * and list. The remaining tests cover the independence of the blocks and the static lookup
 * helpers.
 */
#include "roster/CRosterSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// One block's operations, so every case runs against class, subject and teacher.
struct Block
{
    const char* name;
    void (CRosterSelection::*setNumbers)(const std::vector<int>&);
    void (CRosterSelection::*setIndex)(int);
    // Returns the resulting index, which is compared in addition to the one read back afterwards.
    int (CRosterSelection::*select)(int);
    void (CRosterSelection::*add)(int);
    void (CRosterSelection::*remove)(int);
    int (CRosterSelection::*getIndex)() const;
    int (CRosterSelection::*getNo)() const;
};

const Block kBlocks[] = {
    {"class", &CRosterSelection::SetClassNumbers, &CRosterSelection::SetClassIndex,
     &CRosterSelection::SelectClassNo, &CRosterSelection::AddClassNo,
     &CRosterSelection::RemoveClassNo, &CRosterSelection::GetClassIndex,
     &CRosterSelection::GetClassNo},
    {"subject", &CRosterSelection::SetSubjectNumbers, &CRosterSelection::SetSubjectIndex,
     &CRosterSelection::SelectSubjectNo, &CRosterSelection::AddSubjectNo,
     &CRosterSelection::RemoveSubjectNo, &CRosterSelection::GetSubjectIndex,
     &CRosterSelection::GetSubjectNo},
    {"teacher", &CRosterSelection::SetTeacherNumbers, &CRosterSelection::SetTeacherIndex,
     &CRosterSelection::SelectTeacherNo, &CRosterSelection::AddTeacherNo,
     &CRosterSelection::RemoveTeacherNo, &CRosterSelection::GetTeacherIndex,
     &CRosterSelection::GetTeacherNo},
};

enum Op
{
    // Looks at the object as constructed: the test skips even the setting of numbers and index for
    // it.
    None,
    Select,
    Add,
    Remove,
    SetIndex,
    SetNumbers, // to `after`
};

struct Case
{
    const char* what;
    std::vector<int> numbers;
    int index; // before the operation
    Op op;
    int argument;
    std::vector<int> after; // numbers after (the argument of SetNumbers)
    int expectedIndex;
    // -1 when the expected index lies outside `after`, as with index 5 in a list of three.
    int expectedNo;
};

// The least obvious rows concern the index after a change. Removing 7 from {4, 7, 9} selects the
// place it left, 1, which now holds 9; removing the final 9 steps back from 2 to 1. Adding a 4 to
// {4, 7} appends it but selects index 0, where the first 4 stands.
const Case kCases[] = {
    {"new object", {}, -1, None, 0, {}, -1, -1},
    {"select present", {4, 7, 9}, -1, Select, 7, {4, 7, 9}, 1, 7},
    {"select duplicate takes the first", {4, 7, 4}, -1, Select, 4, {4, 7, 4}, 0, 4},
    {"select absent", {4, 7, 9}, 2, Select, 5, {4, 7, 9}, -1, -1},
    {"select in empty array", {}, 0, Select, 0, {}, -1, -1},
    {"add new selects it", {4, 7}, 0, Add, 9, {4, 7, 9}, 2, 9},
    {"add present selects the earlier one", {4, 7}, -1, Add, 4, {4, 7, 4}, 0, 4},
    {"remove the only element", {5}, 0, Remove, 5, {}, -1, -1},
    {"remove the last of three", {4, 7, 9}, 2, Remove, 9, {4, 7}, 1, 7},
    {"remove the first of three", {4, 7, 9}, 0, Remove, 4, {7, 9}, 0, 7},
    {"remove the middle selects its follower", {4, 7, 9}, 0, Remove, 7, {4, 9}, 1, 9},
    {"remove a duplicate removes the first", {4, 7, 4}, 2, Remove, 4, {7, 4}, 0, 7},
    {"remove absent selects the last", {4, 7, 9}, 0, Remove, 5, {4, 7, 9}, 2, 9},
    {"remove from an empty array", {}, 3, Remove, 5, {}, -1, -1},
    {"index stored without range check", {4, 7, 9}, 0, SetIndex, 5, {4, 7, 9}, 5, -1},
    {"negative index", {4, 7, 9}, 0, SetIndex, -1, {4, 7, 9}, -1, -1},
    {"empty numbers keep the index", {4, 7, 9}, 1, SetNumbers, 0, {}, 1, -1},
    {"new numbers keep the index", {4, 7, 9}, 1, SetNumbers, 0, {8, 3}, 1, 3},
};

// The numbers a block holds, read back through the public operations.
std::vector<int> Numbers(CRosterSelection& s, const Block& b)
{
    // Walks the index upward until the getter answers -1 past the end. A stored -1 would end the
    // walk early, so the case lists must not contain one.
    std::vector<int> numbers;
    // The walk moves the block's own index, so the old one is put back before returning.
    const int saved = (s.*b.getIndex)();
    for (int i = 0;; ++i)
    {
        (s.*b.setIndex)(i);
        int no = (s.*b.getNo)();
        if (no == -1)
            break;
        numbers.push_back(no);
    }
    (s.*b.setIndex)(saved);
    return numbers;
}

} // namespace

TEST(CRosterSelection, BlockOperations)
{
    for (const Block& b : kBlocks)
        for (const Case& c : kCases)
        {
            CRosterSelection s;
            if (c.op != None)
            {
                (s.*b.setNumbers)(c.numbers);
                (s.*b.setIndex)(c.index);
            }
            switch (c.op)
            {
            case None:
                break;
            case Select:
                EXPECT_EQ((s.*b.select)(c.argument), c.expectedIndex) << b.name << ": " << c.what;
                break;
            case Add:
                (s.*b.add)(c.argument);
                break;
            case Remove:
                (s.*b.remove)(c.argument);
                break;
            case SetIndex:
                (s.*b.setIndex)(c.argument);
                break;
            case SetNumbers:
                (s.*b.setNumbers)(c.after);
                break;
            }
            EXPECT_EQ((s.*b.getIndex)(), c.expectedIndex) << b.name << ": " << c.what;
            EXPECT_EQ((s.*b.getNo)(), c.expectedNo) << b.name << ": " << c.what;
            EXPECT_EQ(Numbers(s, b), c.after) << b.name << ": " << c.what;
        }
}

TEST(CRosterSelection, BlocksAreIndependentAndTextIsKept)
{
    // Only the class block is filled, so the other two must still read -1 as in a new object.
    CRosterSelection s;
    s.SetClassNumbers({1, 2});
    s.SelectClassNo(2);
    s.SetClassText("Form 3B");
    EXPECT_EQ(s.GetClassNo(), 2);
    EXPECT_EQ(s.GetSubjectIndex(), -1);
    EXPECT_EQ(s.GetTeacherNo(), -1);
    EXPECT_EQ(s.GetClassText(), "Form 3B");
}

TEST(CRosterSelection, StaticHelpers)
{
    // Zero is a valid number to look for, so its absence must give -1 and not index 0.
    EXPECT_EQ(CRosterSelection::FindNumber({}, 0), -1);
    EXPECT_EQ(CRosterSelection::FindNumber({3, 0, 0}, 0), 1);
    EXPECT_EQ(CRosterSelection::GetNumberAt({3, 4}, -1), -1);
    EXPECT_EQ(CRosterSelection::GetNumberAt({3, 4}, 2), -1);
    EXPECT_EQ(CRosterSelection::GetNumberAt({3, 4}, 1), 4);
}
