/*
 * Tests the roster tools: splitting a class into groups, editing classes, subjects and teachers,
 * class membership, and the student profile form. The database tests fill m_db through AddClass or
 * raw SQL, call a tool, and then read the tables back, so they check stored rows as well as return
 * values. The editing tools report a refusal as a message number, which the tests compare
 * directly. The form tests drive CStudentProfiles through clicks like a user and take the shown
 * texts from m_ui as they go, because a text left behind would turn up in the next comparison.
 */
#include "tests/roster/RosterFixture.h"

#include "roster/CClassEditing.h"
#include "roster/CGroupManagement.h"
#include "roster/CKeyedNameList.h"
#include "roster/CRosterDb.h"
#include "roster/CStudentProfiles.h"
#include "roster/CStudentRoster.h"
#include "roster/CSubjectManagement.h"
#include "roster/CTeacherManagement.h"

#include <wx/defs.h>

namespace
{

// Counts the members of each group. Group numbers start at 1, hence g - 1, and at() throws for a
// number outside 1 to split instead of writing out of bounds. For example, {1, 1, 2} with split 2
// gives {2, 1}.
std::vector<int> Sizes(const std::vector<int>& groups, int split)
{
    std::vector<int> sizes(split, 0);
    for (int g : groups)
        ++sizes.at(g - 1);
    return sizes;
}

} // namespace

// Adds two readers to the fixture, one for stored group numbers and one for shown messages, so
// that the tests can compare whole vectors.
class RosterToolsTest : public RosterTest
{
protected:
    // Group of each member of the class, by STUDENT_NO.
    std::vector<int> Groups(int classNo)
    {
        std::vector<CRosterDb::Row> rows;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't
        // be used in a function that returns one.
        EXPECT_TRUE(
            CRosterDb::Rows(m_db,
                            "SELECT GROUP_NO FROM CLASSSET_STUDENTANDCLASS WHERE CLASS_NO=? "
                            "ORDER BY STUDENT_NO",
                            {classNo}, {"GROUP_NO"}, rows));
        std::vector<int> groups;
        // Each row holds just the one requested column, so r[0] is GROUP_NO.
        for (const auto& r : rows)
            groups.push_back(std::atoi(r[0].c_str()));
        return groups;
    }
    // Taking the texts also empties the store, so each call yields the messages since the last
    // one.
    std::vector<std::string> Texts() { return m_ui->TakeTexts(); }
};

// A group gets students / split members, rounded down, and the last one also gets the rest: 10 in
// 4 gives 2, 2, 2 and 4. Dealing uses the same sizes but follows the permutation. With {3, 1, 4,
// 2} and two groups, rows 3 and 1 get group 1 and rows 4 and 2 get group 2, which reads {1, 2, 1,
// 2} by row.
TEST(GroupSplit, OrderAndDealSizes)
{
    const struct
    {
        int students, split;
        std::vector<int> sizes;
    } cases[] = {
        {10, 3, {3, 3, 4}},    // the last group takes the remainder
        {10, 4, {2, 2, 2, 4}}, // however large it is
        {5, 5, {1, 1, 1, 1, 1}},
        {7, 1, {7}},
    };
    for (const auto& c : cases)
    {
        const auto order = CGroupManagement::OrderGroups(c.students, c.split);
        // Sorted order and the right sizes together fix the whole result, so the vector itself
        // need not be spelled out.
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        EXPECT_EQ(Sizes(order, c.split), c.sizes) << c.students << "/" << c.split;
    }
    // Dealing through a permutation: entry j goes to row p[j].
    EXPECT_EQ(CGroupManagement::DealGroups({3, 1, 4, 2}, 2), (std::vector<int>{1, 2, 1, 2}));
    // The case (0, 1) also has more groups than students, so 48 rather than 49 shows that the
    // empty class is tested first. As many groups as students is still allowed.
    EXPECT_EQ(CGroupManagement::CheckSplit(0, 1), 48u);
    EXPECT_EQ(CGroupManagement::CheckSplit(3, 0), 50u);
    EXPECT_EQ(CGroupManagement::CheckSplit(3, 4), 49u);
    EXPECT_EQ(CGroupManagement::CheckSplit(3, 3), 0u);
}

TEST_F(RosterToolsTest, OrderRandomAndSaveRegroupTheClass)
{
    AddClass(3, "Form 3", 10);
    AddClass(4, "Other", 2);
    ASSERT_TRUE(CGroupManagement::ApplyOrder(m_db, 3, 4));
    EXPECT_EQ(Groups(3), (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 4, 4}));
    EXPECT_EQ(Groups(4), (std::vector<int>{1, 1})) << "other classes untouched";

    // Replaces the random shuffle with a fixed one so the result can be predicted. It must fill in
    // a permutation of 1 to count, since the values are used as row numbers.
    const auto reverse = [](int* values, int count)
    {
        for (int i = 0; i < count; ++i)
            values[i] = count - i;
    };
    // The values are 10 down to 1 and the sizes 3, 3 and 4. Rows 10 to 8 get group 1, rows 7 to 5
    // group 2 and rows 4 to 1 group 3, so the groups read backwards by student number.
    ASSERT_TRUE(CGroupManagement::ApplyRandom(m_db, 3, 3, reverse));
    EXPECT_EQ(Groups(3), (std::vector<int>{3, 3, 3, 3, 2, 2, 2, 1, 1, 1}));

    CGroupManagement::ClassView view;
    // The class is looked up by name without regard to case.
    ASSERT_TRUE(CGroupManagement::ReadClass(m_db, "form 3", view));
    EXPECT_EQ(view.classNo, 3);
    EXPECT_EQ(view.participants, 10);
    EXPECT_EQ(view.currentGroups, 3);

    // Students move by number: the first and last swap groups.
    const int first = view.students.front().studentNo, last = view.students.back().studentNo;
    ASSERT_TRUE(CGroupManagement::SaveGroups(m_db, 3, {{last}, {}, {first}}));
    EXPECT_EQ(Groups(3).front(), 3);
    EXPECT_EQ(Groups(3).back(), 1);
}

TEST_F(RosterToolsTest, TreeKeepsSameNamesApartAndUngroupedAside)
{
    AddClass(3, "Form 3", 4);
    // With equal names, only the student number can tell these two apart.
    Exec("UPDATE STUDENT SET STUDENT_NAME='Twin' WHERE STUDENT_ID IN ('Form 3-001', 'Form 3-002')");
    // Students 1 to 4 get groups 0, -1, 2 and 2. Both 0 and -1 must count as ungrouped.
    Exec("UPDATE CLASSSET_STUDENTANDCLASS SET GROUP_NO=CASE STUDENT_NO % 4 WHEN 1 THEN 0 WHEN 2 "
         "THEN -1 ELSE 2 END");
    CGroupManagement::Tree tree;
    ASSERT_TRUE(CGroupManagement::ReadTree(m_db, 3, 3, tree));
    // ASSERT, because groups[1] is read below. The highest stored group is 2, yet three were
    // requested, so an empty third one must exist.
    ASSERT_EQ(tree.groups.size(), 3u) << "the requested groups, above the highest";
    EXPECT_EQ(tree.ungrouped.size(), 2u);
    EXPECT_EQ(tree.groups[1].size(), 2u);
    // Both twins saved into different groups keep them.
    const int twinA = tree.ungrouped[0].studentNo, twinB = tree.ungrouped[1].studentNo;
    // The list at index i becomes group i + 1, so the twins go to groups 1 and 3. Students 3 and 4
    // are not listed and keep group 2.
    ASSERT_TRUE(CGroupManagement::SaveGroups(m_db, 3, {{twinA}, {}, {twinB}}));
    EXPECT_EQ(Groups(3), (std::vector<int>{1, 3, 2, 2}));
}

TEST_F(RosterToolsTest, ClassNamesAreCleanAndUniqueWithoutRegardToCase)
{
    AddClass(3, "Form 3", 1);
    const struct
    {
        const char* typed;
        unsigned message;
    } adds[] = {
        {"  ", 3},     // blanks only
        {"'", 3},      // apostrophes are removed
        {"FORM 3", 4}, // another class's name in other letters
        {" 5'A ", 0},  // stored as "5A"
    };
    // Names are cleaned before they are checked: a lone apostrophe ends up empty and gets the same
    // message as blanks.
    for (const auto& a : adds)
        EXPECT_EQ(CClassEditing::AddClass(m_db, a.typed).message, a.message) << a.typed;
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NAME='5A'"), 1);

    // A class can't be renamed to its own name, whether unchanged or in other letters. Teachers
    // differ: their update accepts the own name in other letters.
    EXPECT_EQ(CClassEditing::RenameClass(m_db, "Form 3", "form 3").message, 67u);
    EXPECT_EQ(CClassEditing::RenameClass(m_db, "Form 3", "Form 3").message, 67u);
    EXPECT_EQ(CClassEditing::RenameClass(m_db, "Form 3", "").message, 66u);
    EXPECT_TRUE(CClassEditing::RenameClass(m_db, "Form 3", " Form 3b ").Ok());
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NO=3 AND CLASS_NAME='Form 3b'"), 1);

    EXPECT_EQ(CClassEditing::DeleteClass(m_db, 3).message, 8u) << "it has a student";
    // Student 1 is the only member, so the class is empty afterwards and can be deleted.
    ASSERT_TRUE(CStudentRoster::RemoveMembers(m_db, 3, {1}));
    EXPECT_TRUE(CClassEditing::DeleteClass(m_db, 3).Ok());
}

TEST_F(RosterToolsTest, SubjectAndTeacherGuards)
{
    Exec("INSERT INTO SUBJECT (SUBJECT_NO, SUBJECT_NAME) VALUES (5, 'Maths')");
    Exec("INSERT INTO TEACHER (TEACHER_NO, TEACHER_NAME, TITLE, SEX) VALUES (6, 'Ms Grey', 'Dr', "
         "2), "
         "(7, 'Mr Brown', '', 1)");
    // This one activity uses both subject 5 and teacher 6, which blocks deleting either. Teacher 7
    // stays free for the successful delete at the end.
    Exec("INSERT INTO ACTION_TABLE (ACT_NO, SUBJECT_NO, TEACHER_NO) VALUES (1, 5, 6)");

    EXPECT_EQ(CSubjectManagement::AddSubject(m_db, " maths ").message, 95u);
    EXPECT_EQ(CSubjectManagement::AddSubject(m_db, "''").message, 83u);
    const auto art = CSubjectManagement::AddSubject(m_db, " Art ");
    ASSERT_TRUE(art.Ok());
    // Nothing in this test adds "General", yet it gets the duplicate message, so the name already
    // counts as taken when the test starts.
    EXPECT_EQ(CSubjectManagement::RenameSubject(m_db, "Art", "General").message, 95u);
    EXPECT_TRUE(CSubjectManagement::RenameSubject(m_db, "Art", "Drawing").Ok());
    EXPECT_EQ(Count("SELECT * FROM SUBJECT WHERE SUBJECT_NO=? AND SUBJECT_NAME='Drawing'",
                    {art.subjectNo}),
              1);
    EXPECT_EQ(CSubjectManagement::DeleteSubject(m_db, 5).message, 25u) << "used by activity 1";
    EXPECT_TRUE(CSubjectManagement::DeleteSubject(m_db, art.subjectNo).Ok());

    CTeacherManagement::Profile typed;
    typed.name = "ms grey";
    EXPECT_EQ(CTeacherManagement::AddTeacher(m_db, typed).message, 61u);
    typed.name = " Mrs Green ";
    const auto green = CTeacherManagement::AddTeacher(m_db, typed);
    ASSERT_TRUE(green.Ok());
    // The sex was never set in the profile, so 0 is stored.
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NAME='Mrs Green' AND SEX=0"), 1);

    CTeacherManagement::Profile fields;
    fields.title = "Prof";
    fields.sex = 1;
    // Another teacher's name is refused; the own name in other letters
    // writes the fields and keeps the stored name.
    EXPECT_EQ(CTeacherManagement::Update(m_db, "Mr Brown", 7, "Ms Grey", fields).message, 61u);
    EXPECT_TRUE(CTeacherManagement::Update(m_db, "Mr Brown", 7, "MR BROWN", fields).Ok());
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NAME='Mr Brown' AND TITLE='Prof'"), 1);
    // The current name passed here is still "Mr Brown", because the update before it kept the
    // stored spelling.
    EXPECT_TRUE(CTeacherManagement::Update(m_db, "Mr Brown", 7, "Dr Brown", fields).Ok());
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NO=7 AND TEACHER_NAME='Dr Brown'"), 1);

    EXPECT_EQ(CTeacherManagement::DeleteTeacher(m_db, 6).message, 24u);
    EXPECT_TRUE(CTeacherManagement::DeleteTeacher(m_db, 7).Ok());
}

TEST_F(RosterToolsTest, MembersFromTheRosterGetDeviceNumbersBySelectedRow)
{
    AddClass(3, "Form 3", 2, 11); // devices 11, 12
    AddClass(4, "Other", 3);
    std::vector<CStudentRoster::Entry> other;
    ASSERT_TRUE(CStudentRoster::ReadMembers(m_db, 4, other));
    std::vector<CStudentRoster::Entry> form3;
    ASSERT_TRUE(CStudentRoster::ReadMembers(m_db, 3, form3));
    // The second selected row is a member already: devices 13 and 15.
    ASSERT_TRUE(CStudentRoster::AddMembers(
        m_db, 3, {other[0].studentNo, form3[0].studentNo, other[1].studentNo}));
    // The highest device in the class was 12, so the selected rows stand for 13, 14 and 15. The
    // middle row is already a member and keeps its device 11, which leaves 14 unused instead of
    // moving the next student up.
    ASSERT_TRUE(CStudentRoster::ReadMembers(m_db, 3, form3));
    std::vector<int> devices;
    for (const auto& e : form3)
        devices.push_back(e.deviceNo);
    // Sorted so that the check does not depend on the order in which members are read.
    std::sort(devices.begin(), devices.end());
    EXPECT_EQ(devices, (std::vector<int>{11, 12, 13, 15}));
    // The added members start in group 1.
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE CLASS_NO=3 AND GROUP_NO=1"), 4);

    // Removing from one class keeps the other membership and the student.
    ASSERT_TRUE(CStudentRoster::RemoveMembers(m_db, 3, {other[0].studentNo}));
    // The query has no class filter, so the one row left is the membership in class 4.
    EXPECT_EQ(
        Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE STUDENT_NO=?", {other[0].studentNo}),
        1);
}

TEST_F(RosterToolsTest, ClassLimitOfFourHundred)
{
    AddClass(3, "Big", 399);
    AddClass(4, "Other", 2);
    // Class 3 holds students 1 to 399, so 400 and 401 are the two from class 4. The call succeeds
    // even though only the first fits.
    ASSERT_TRUE(CStudentRoster::AddMembers(m_db, 3, {400, 401}));
    EXPECT_EQ(CStudentRoster::ClassSize(m_db, 3), 400) << "one taken, then the class is full";

    CStudentRoster::Profile p;
    p.id = "NEW";
    p.name = "New";
    EXPECT_EQ(CStudentRoster::AddToClass(m_db, 3, p, "", 0, 1),
              CStudentRoster::AddResult::ClassFull);
    EXPECT_EQ(Count("SELECT * FROM STUDENT WHERE STUDENT_ID='NEW'"), 0) << "no student left behind";
}

TEST_F(RosterToolsTest, DeletingAStudentTakesItsMembershipsAlong)
{
    AddClass(3, "Form 3", 1);
    Exec("INSERT INTO CLASS (CLASS_NO, CLASS_NAME) VALUES (4, 'Other')");
    // Gives student 1 a second membership, in class 4. Without a column list, the values rely on
    // the column order of the table.
    Exec("INSERT INTO CLASSSET_STUDENTANDCLASS VALUES (1, 4, 12, 1)");
    Exec("INSERT INTO STUDENT_PRESENT (ACT_NO, STUDENT_NO) VALUES (1, 1)");
    EXPECT_EQ(CStudentRoster::HasActivityRecords(m_db, 1), true);
    Exec("DELETE FROM STUDENT_PRESENT");
    EXPECT_EQ(CStudentRoster::HasActivityRecords(m_db, 1), false);
    ASSERT_TRUE(CStudentRoster::DeleteStudent(m_db, 1));
    // Both memberships belonged to the deleted student, so the table must be empty.
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS"), 0);
}

TEST(KeyedNameList, FindsTheFirstEntryWithoutRegardToCase)
{
    CKeyedNameList list;
    list.Add(5, "ab1", "Ann");
    list.Add(6, "AB1", "Bob");
    int number = -1;
    EXPECT_TRUE(list.FindByName("Ab1", number));
    EXPECT_EQ(number, 5);
    // A value that no entry has shows that a failed search leaves the output alone.
    number = 99;
    EXPECT_FALSE(list.FindByName("zz", number));
    EXPECT_EQ(number, 99);
}

TEST(StudentProfilesAge, DateOfBirthFromTheStoredText)
{
    // Empty text, unreadable text and impossible dates all give 1900-01-01. The time part may be
    // missing, and 29 February is accepted in a leap year.
    const struct
    {
        const char* text;
        int y, m, d;
    } cases[] = {
        {"1995-03-07 00:00:00", 1995, 3, 7}, {"", 1900, 1, 1}, {"garbage", 1900, 1, 1},
        {"1995-02-30 00:00:00", 1900, 1, 1}, // no such day
        {"2000-02-29", 2000, 2, 29},
    };
    for (const auto& c : cases)
    {
        // Left unset on purpose of the check: ParseAge has to write all three values in every
        // case, including the fallback.
        int y, m, d;
        CStudentProfiles::ParseAge(c.text, y, m, d);
        EXPECT_EQ(std::vector<int>({y, m, d}), std::vector<int>({c.y, c.m, c.d})) << c.text;
    }
}

TEST_F(RosterToolsTest, StudentProfilesStates)
{
    using P = CStudentProfiles;
    AddClass(3, "Form 3", 2);
    Exec("UPDATE STUDENT SET SEX=0, AGE='1995-03-07 00:00:00'");
    P profiles(m_db, 3);
    int notified = 0;
    profiles.onNotify = [&] { ++notified; };
    ASSERT_TRUE(profiles.FillStudentList());
    EXPECT_EQ(profiles.GetClassSize(), 2);

    // An empty ID opens the form for a new student.
    profiles.Open("");
    EXPECT_EQ(profiles.GetState(), P::Adding);
    EXPECT_EQ(profiles.GetButtons(), unsigned(P::BtnCancel | P::BtnSave));
    EXPECT_EQ(profiles.TakeFocus(), P::FocusId);

    // Missing name, then a new student with typed numbers.
    profiles.GetForm().id = "  N1 ";
    profiles.ClickSave();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please enter student name."});
    EXPECT_EQ(profiles.TakeFocus(), P::FocusName);
    // The refused save keeps the form in place, so the ID typed before is still there and only the
    // name has to be added.
    profiles.GetForm().name = "New";
    profiles.GetForm().groupNo = 4;
    profiles.GetForm().deviceNo = 9;
    profiles.GetForm().year = 2001;
    profiles.ClickSave();
    EXPECT_EQ(profiles.GetState(), P::Idle);
    EXPECT_EQ(profiles.GetButtons(), unsigned(P::BtnAdd | P::BtnModify));
    EXPECT_EQ(profiles.GetClassSize(), 3);
    // Only the year was typed, so month and day are stored as 1. The blanks around the ID are
    // gone, and a gender that was not chosen is stored as 0.
    EXPECT_EQ(Count("SELECT * FROM QRY470_STUDENTANDCLASS WHERE STUDENT_ID='N1' AND GROUP_NO=4 AND "
                    "DEVICE_NO=9 AND AGE='2001-01-01 00:00:00' AND SEX=0"),
              1);

    // An existing ID: Yes adds only the membership.
    profiles.ClickAdd();
    profiles.GetForm().id = "Form 3-001";
    profiles.GetForm().name = "Ignored";
    profiles.ClickSave();
    EXPECT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(Count("SELECT * FROM STUDENT WHERE STUDENT_NAME='Ignored'"), 0);
    // Dropped without comparing the text, so that the next Texts() sees only its own messages.
    m_ui->shown.clear();

    // A student with SEX 0 loads with no gender and saves 0 back.
    profiles.ClickList("Form 3-002");
    EXPECT_EQ(profiles.GetState(), P::Modifying);
    EXPECT_EQ(profiles.GetForm().gender, -1);
    EXPECT_EQ(profiles.GetForm().year, 1995);
    // Another student's ID, or the own ID in other letters: string 41.
    for (const char* id : {"n1", "FORM 3-002"})
    {
        // "n1" clashes with the stored "N1", so IDs are compared without regard to case. The
        // message quotes the ID as typed.
        profiles.GetForm().id = id;
        profiles.ClickSave();
        EXPECT_EQ(Texts(), std::vector<std::string>{std::string("The student ID: ") + id +
                                                    " already exists."});
    }
    // With the own ID back in its exact spelling, the name changed next is the only difference
    // from the saved copy.
    profiles.GetForm().id = "Form 3-002";
    // Cancel with a change asks; No puts the saved copy back.
    profiles.GetForm().name = "Changed";
    m_ui->messageAnswers = {wxNO};
    profiles.ClickCancel();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Do you want to update?"});
    EXPECT_EQ(profiles.GetForm().name, "Pupil 2");
    // The student stays selected after the cancel, so Delete is offered along with Add and Modify.
    EXPECT_EQ(profiles.GetButtons(), unsigned(P::BtnAdd | P::BtnModify | P::BtnDelete));

    // Saving without an edit checks the round trip: SEX 0 was loaded as gender -1 and must be
    // written as 0 again.
    profiles.ClickModify();
    profiles.ClickSave();
    EXPECT_EQ(Count("SELECT * FROM STUDENT WHERE STUDENT_ID='Form 3-002' AND SEX=0"), 1);

    // Delete: refused with records, else asked and done.
    profiles.ClickList("Form 3-002");
    // Nothing was changed, so this cancel asks no question; otherwise its text would appear in the
    // next comparison.
    profiles.ClickCancel();
    Exec("INSERT INTO ANSWER (STUDENT_NO, ACT_NO) SELECT STUDENT_NO, 1 FROM STUDENT WHERE "
         "STUDENT_ID='Form 3-002'");
    profiles.ClickDelete();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "The student has activity records. deletion not permitted."});
    Exec("DELETE FROM ANSWER");
    // An attendance table that cannot be read counts as records too.
    Exec("ALTER TABLE STUDENT_PRESENT RENAME TO PRESENT_AWAY");
    // The renamed table makes the attendance check fail. The form reports that and then refuses,
    // so a student is not deleted while the records are unknown.
    profiles.ClickDelete();
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Can not open record set.",
                           "The student has activity records. deletion not permitted."}));
    // The table must be back before the next delete, or the same refusal would come again.
    Exec("ALTER TABLE PRESENT_AWAY RENAME TO STUDENT_PRESENT");
    m_ui->messageAnswers = {wxOK};
    profiles.ClickDelete();
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"Are you sure to delete the student : Form 3-002."});
    EXPECT_EQ(Count("SELECT * FROM STUDENT WHERE STUDENT_ID='Form 3-002'"), 0);
    // The deleted student is no longer selected, so there is nothing to modify or delete.
    EXPECT_EQ(profiles.GetButtons(), unsigned(P::BtnAdd));
    EXPECT_GT(notified, 0);
}

TEST_F(RosterToolsTest, StudentProfilesRefuseAFullClass)
{
    AddClass(3, "Big", 400);
    CStudentProfiles profiles(m_db, 3);
    profiles.FillStudentList();
    profiles.Open("");
    profiles.GetForm().id = "X";
    profiles.GetForm().name = "X";
    profiles.ClickSave();
    // The two spaces before 400 belong to the expected text.
    EXPECT_EQ(Texts(), std::vector<std::string>{"The max number of students in a class is  400."});
    EXPECT_EQ(Count("SELECT * FROM STUDENT WHERE STUDENT_ID='X'"), 0);
    // The refusal also ends the adding: Save and Cancel are gone and only Add is left.
    EXPECT_EQ(profiles.GetButtons(), unsigned(CStudentProfiles::BtnAdd));
}
