// Hand-raise and oral questions with participation "Group": each mark counts
// for the student's group at once, and the groups' marks are saved.
#include "activity/runner/CActivityResultsWriter.h"
#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"
#include "app/CResponseApp.h"
#include "tests/runner/RunnerDbFixture.h"
#include "tests/runner/RunnerFixture.h"

namespace
{

using Rows = std::vector<std::vector<std::string>>;

// Class 7: S1..S4 on devices 1..4; S1 and S2 in group 1, S3 in group 2, S4
// in group 3.
class AdHocGroups : public RunnerDbTest, protected RunnerRig
{
protected:
    void SetUp() override
    {
        // The base class goes first because the steps below need its database.
        RunnerDbTest::SetUp();
        // One group number per device, in order: the third entry puts device 3 in group 2.
        AddGroupedClass7({1, 1, 2, 3});
        theApp.m_quizKind = 1;
        theApp.m_quizFilePath = "/home/t/Quiz.pptx";
        core.m_group.m_db = &m_db;
    }
    // theApp is global, so a path left behind would reach the tests that run later in the same
    // process.
    void TearDown() override { theApp.m_quizFilePath.clear(); }

    // Group participation sets the run window's group mode, as the panel does.
    void Begin(const char* mode, bool freeStyle)
    {
        session.m_participation = "Group";
        StartSession(4, mode);
        session.Reset(HOST_MT310);
        session.PrepareStudentsGroup();
        show.AddQuestion("Single Answer", "A", 10, 30);
        show.AddQuestion("Single Answer", "B", 10, 30);
        // Three entries for two questions: they are numbered from 1, and index 0 is only a filler.
        session.m_questionTypeList = {0, 0, 0};
        session.m_questionCount = session.m_loadedQuestions = 2;
        ASSERT_TRUE(core.LoadRoster(m_db, CActivityRunCore::HOSTFAM_MT310));
        core.BeginActivity(HOST_MT310, 1, freeStyle);
        // Throws away what starting the activity sent to the port, so a test sees only the bytes
        // of its own steps.
        port.TakeWritten();
    }
    void Press(int device, char letter)
    {
        // Feeding the port is not enough; the record is handled only when OnHostRecords is called,
        // which keeps the order of events under the test's control.
        port.Feed(KeyRecord(device, letter));
        records.OnHostRecords();
    }
    // Index 0 is unused and groups 1 to 3 follow. A group the session has no entry for shows as
    // -1, which cannot be mistaken for a group with 0 points.
    std::vector<float> GroupPoints() const
    {
        auto p = session.m_groupPoints;
        p.resize(4, -1.0f);
        return p;
    }
    Rows SaveGroupMarks()
    {
        CRunResultsInput in = CRunResultsInput::FromRunCore(core);
        CActivityResultsWriter writer(m_db, session, in);
        writer.SetClock([] { return std::string("2009-03-02 09:05:03"); });
        EXPECT_TRUE(writer.SaveResults("Hands")) << writer.GetError();
        return Query("SELECT GROUP_NO, MARK FROM GROUPMARK ORDER BY GROUP_NO");
    }
};

TEST_F(AdHocGroups, HandRaiseMarksCountForTheGroupAndAreSaved)
{
    Begin(RunModes::HandRaise, false);
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_HAND_RAISE);
    EXPECT_FALSE(ui.statusShown) << "the slides are asked, not questions by number";
    int mark = 6;
    // Stands in for the teacher choosing a mark in the popup. The mark is captured by reference,
    // so changing the variable later changes the next choice.
    ui.onOpen = [&](int state)
    {
        if (state == CActivityRunCore::POPUP_MARK)
            core.m_handRaise.m_markPoints = mark;
    };
    core.OnQuizStart();
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5A, 0x80, 0xDA}));
    Press(3, 'G');
    EXPECT_EQ(session.m_points[3][1], 6);
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, 0, 6, 0})) << "group 2 at once";

    ui.calls.clear();
    core.OnQuizReport();
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"open 2", "open 1"}))
        << "the groups' table, then every student's marks";

    // The next slide: S2 of group 1 answers badly.
    core.OnQuizNextPage();
    core.OnQuizStart();
    // Has to be set before the key press, because the popup opens while the press is handled.
    mark = -4;
    Press(2, 'G');
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, -4, 6, 0}));
    core.OnQuizExit();
    // Group 3 gets a row with 0 although its student never raised a hand, and the negative mark of
    // group 1 is stored as it is.
    EXPECT_EQ(SaveGroupMarks(), (Rows{{"1", "-4"}, {"2", "6"}, {"3", "0"}}));
    EXPECT_EQ(Query("SELECT QU_NO, ANS_RATE, ANS_MARK, GRP_NO FROM ANSWER WHERE STUDENT_NO = 11 "
                    "ORDER BY QU_NO"),
              (Rows{{"1", "None", "0", "1"}, {"2", "__N", "-4", "1"}}));
}

TEST_F(AdHocGroups, OralScoringMovesThePointsBetweenTheGroups)
{
    Begin(RunModes::NormalQuiz, true);
    session.m_currentQuestion = 1;
    // S1 and S3 choose A, S2 chooses B, and S4 gives no answer; index 0 is a filler.
    const char* keys[] = {"", "A", "B", "A", "None"};
    for (int i = 1; i <= 4; ++i)
        core.SetAnswer(i, 1, keys[i]);
    core.m_oral.SetAnswer("A", 20);
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, 20, 20, 0}));
    // The teacher sets another answer: the points move with it.
    core.m_oral.SetAnswer("B", 20);
    // S1 loses 20 and S2 gains 20, so group 1 stays at 20 while group 2 drops to 0. Without taking
    // the old points back the result would be 40 and 20.
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, 20, 0, 0}));
    // "None" scores nobody, nor any group.
    core.m_oral.SetAnswer("", 20);
    // S4's stored "None" must not count as a match for the empty answer, or group 3 would get 20.
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, 0, 0, 0}));
}

} // namespace
