/*
 * Checks the CClassSettings functions that read the roster lists and student rows, limit and check
 * the number of participants, and write the finished choice into a CQuizSession. The database
 * cases fill the fixture's m_db through AddClass and Exec and compare what comes back with literal
 * rows, while the plain TEST cases need no database. Closing m_db at the end of a case turns the
 * same calls into failure checks. The commit case also reads the global g_hostProtocol, which
 * Commit changes besides the session.
 */
#include "tests/roster/RosterFixture.h"

#include "app/CQuizSession.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"
#include "roster/CClassSettings.h"

using Rows = std::vector<std::vector<std::string>>;

TEST_F(RosterTest, ListsKeepRowOrder)
{
    // Class 5 goes in before class 2, yet 2 is expected first, so insertion order must not show.
    // "Free Class" ahead of "Alpha" rules out sorting by name.
    AddClass(5, "Zeta", 0);
    AddClass(2, "Alpha", 0);
    Exec("INSERT INTO TEACHER (TEACHER_NO, TEACHER_NAME) VALUES (9, 'Ms Grey')");
    CClassSettings::NameList list;
    ASSERT_TRUE(CClassSettings::ReadList(m_db, CClassSettings::ClassList, list));
    // Unsorted: the lists follow the table, the shipped rows numbered 0 first.
    EXPECT_EQ(list.names, (std::vector<std::string>{"Free Class", "Alpha", "Zeta"}));
    EXPECT_EQ(list.numbers, (std::vector<int>{0, 2, 5}));
    // The list still holds the three classes here. Exactly {0, 9} is expected, so ReadList has to
    // replace old entries, not append to them.
    ASSERT_TRUE(CClassSettings::ReadList(m_db, CClassSettings::TeacherList, list));
    EXPECT_EQ(list.numbers, (std::vector<int>{0, 9}));
    // An empty table is a successful read with no entries. Only the closed database further down
    // gives false, so callers can tell the two apart.
    Exec("DELETE FROM SUBJECT");
    ASSERT_TRUE(CClassSettings::ReadList(m_db, CClassSettings::SubjectList, list));
    EXPECT_TRUE(list.names.empty());
    m_db.Close();
    EXPECT_FALSE(CClassSettings::ReadList(m_db, CClassSettings::ClassList, list));
}

TEST_F(RosterTest, StudentListByHostType)
{
    AddClass(1, "Form", 2, 7);
    // The two students got devices 7 and 8, so this clears the second one's group. The NULL must
    // come out as "0", not as an empty cell.
    Exec("UPDATE CLASSSET_STUDENTANDCLASS SET GROUP_NO = NULL WHERE DEVICE_NO = 8");
    struct Case
    {
        int hostType;
        std::vector<std::string> columns;
        std::vector<int> widths;
        Rows rows;
    } cases[] = {
        {HOST_MT620,
         {"ID", "Name", "Groups"},
         {100, 100, 80},
         {{"Form-001", "Pupil 1", "1"}, {"Form-002", "Pupil 2", "0"}}},
        {HOST_MT620_NONE,
         {"ID", "Name", "Groups"},
         {100, 100, 80},
         {{"Form-001", "Pupil 1", "1"}, {"Form-002", "Pupil 2", "0"}}},
        {HOST_MT310,
         {"ID", "Name", "Device No", "Groups"},
         {100, 100, 100, 80},
         {{"Form-001", "Pupil 1", "7", "1"}, {"Form-002", "Pupil 2", "8", "0"}}},
        {HOST_MI150_NONE,
         {"ID", "Name", "Device No", "Groups"},
         {100, 100, 100, 80},
         {{"Form-001", "Pupil 1", "7", "1"}, {"Form-002", "Pupil 2", "8", "0"}}},
        // No model settled on yet: no columns and no query.
        {HOST_NONE_FOUND, {}, {}, {}},
        {HOST_MULTIPLE, {}, {}, {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CClassSettings::StudentColumns(c.hostType), c.columns) << c.hostType;
        EXPECT_EQ(CClassSettings::StudentColumnWidths(c.hostType), c.widths) << c.hostType;
        Rows rows;
        // The return value is tied to the columns: a host type without columns must give false and
        // leave the rows empty.
        EXPECT_EQ(CClassSettings::ReadStudents(m_db, c.hostType, 1, rows), !c.columns.empty());
        EXPECT_EQ(rows, c.rows) << c.hostType;
    }
    Rows rows;
    // An unknown class is no error: the query runs and finds nothing, unlike the undecided host
    // types above, which return false.
    EXPECT_TRUE(CClassSettings::ReadStudents(m_db, HOST_MT310, 42, rows));
    EXPECT_TRUE(rows.empty());
}

TEST(ClassSettings, ParticipantsShownAndEditable)
{
    // MI150 types cap the number at 100, so 120 becomes 100 and exactly 100 passes unchanged.
    // MT310 keeps its 120.
    EXPECT_EQ(CClassSettings::ParticipantsShown(HOST_MI150, 120), 100);
    EXPECT_EQ(CClassSettings::ParticipantsShown(HOST_MI150_NONE, 100), 100);
    EXPECT_EQ(CClassSettings::ParticipantsShown(HOST_MT310, 120), 120);
    EXPECT_EQ(CClassSettings::ParticipantsShown(HOST_MT620, 0), 0);
    // Class 0 has no fixed size, so its number may be typed. A real class such as 3 is bound to
    // its students.
    EXPECT_TRUE(CClassSettings::ParticipantsEditable(0));
    EXPECT_FALSE(CClassSettings::ParticipantsEditable(-1)) << "no class";
    EXPECT_FALSE(CClassSettings::ParticipantsEditable(3));
}

TEST_F(RosterTest, ParticipantChecksOnOk)
{
    AddClass(0, "Open", 30);
    AddClass(4, "Large", 120, 1);
    AddClass(6, "Far", 3, 99); // devices 99, 100, 101
    struct Case
    {
        const char* what;
        int hostType;
        int classNo;
        int participants;
        // 0 accepts the number. Otherwise it is a code for the reason: 179 for too many
        // participants, 7 for a device number too high for MI150.
        unsigned expected;
    } cases[] = {
        {"class 0 below its size", HOST_MT310, 0, 25, 0},
        {"class 0 above its size", HOST_MT310, 0, 31, 179},
        {"MI150 first 100 of 120", HOST_MI150, 4, 100, 0},
        {"MI150 above 100", HOST_MI150_NONE, 4, 101, 179},
        {"MT620 all 120", HOST_MT620, 4, 120, 0},
        {"MI150 device 101 not among the participants", HOST_MI150, 6, 2, 0},
        {"MI150 device 101 among the participants", HOST_MI150, 6, 3, 7},
        {"device numbers matter on MI150 only", HOST_MT310, 6, 3, 0},
        {"empty class", HOST_MT310, 77, 0, 0},
    };
    // Class 6 shows that the device check covers the chosen participants alone: two take devices
    // 99 and 100 and pass, a third brings in 101 and gives 7.
    for (const auto& c : cases)
        EXPECT_EQ(CClassSettings::CheckParticipants(m_db, c.hostType, c.classNo, c.participants),
                  c.expected)
            << c.what;
    m_db.Close();
    // No participants at all would be within any size, so the 105 can come from the closed
    // database alone.
    EXPECT_EQ(CClassSettings::CheckParticipants(m_db, HOST_MT310, 0, 0), 105u);
}

TEST(ClassSettings, CommitWritesTheWholeChoice)
{
    CQuizSession session;
    // The low byte of this old class number, 0x03, is what the address byte must hold afterwards.
    // Commit therefore has to use m_classNo before overwriting it with 4, or the address byte
    // would be 0x04.
    session.m_classNo = 0x1203;
    session.m_presentCount = 9;
    CClassSettings::Choice choice;
    choice.classNo = 4;
    choice.subjectNo = 2;
    choice.teacherNo = -1; // empty teacher table
    choice.className = "Large";
    choice.subjectName = "Maths";
    // Size and participants differ on purpose, so the checks can tell which of them reaches the
    // session: 120 for class 4.
    choice.studentCount = 120;
    choice.participants = 100;
    CClassSettings::Commit(choice, session);
    EXPECT_EQ(session.m_classNo, 4);
    EXPECT_EQ(session.m_subjectNo, 2);
    EXPECT_EQ(session.m_teacherNo, -1);
    EXPECT_EQ(session.m_className, "Large");
    EXPECT_EQ(session.m_subjectName, "Maths");
    EXPECT_EQ(session.m_teacherName, "");
    EXPECT_EQ(session.m_studentCount, 120) << "another class keeps its size";
    EXPECT_EQ(session.m_activeStudents, 120);
    EXPECT_EQ(session.m_presentCount, 0);
    // The address byte is the class committed before.
    EXPECT_EQ(g_hostProtocol.GetAddressByte(), 0x03);

    // Class 0 takes the typed number; a new session byte is drawn each time.
    choice.classNo = 0;
    // studentCount is still 120, so a 25 in the session can only come from participants.
    choice.participants = 25;
    std::set<int> bytes;
    // Two random draws may coincide, so twenty are made and just two different values are
    // required.
    for (int i = 0; i < 20; ++i)
    {
        CClassSettings::Commit(choice, session);
        bytes.insert(session.m_sessionByte);
    }
    EXPECT_EQ(session.m_studentCount, 25);
    EXPECT_EQ(session.m_activeStudents, 25);
    EXPECT_GT(bytes.size(), 1u);
}
