/*
 * Drives a quiz end to end: simulated MT620 remotes log in and answer through a fake port, the run
 * core collects the answers, and a results writer stores them in a test database that is read back
 * with SQL. The core is driven in a fixed order: roster, activity start, logins, then start,
 * answers, stop, statistics and next page for each question. One session object is shared by the
 * core, the statistics and the writer, so it is filled before the run starts.
 */
#include "activity/runner/CActivityResultsWriter.h"
#include "activity/runner/CHistogramModel.h"
#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"
#include "app/CResponseApp.h"
#include "tests/runner/RunnerDbFixture.h"
#include "tests/runner/RunnerFixture.h"

// A quiz run on the run core with simulated remotes, then saved from what the
// run left: the rows are those of the answers the remotes gave.
class RunThenSaveTest : public RunnerDbTest, protected RunnerRig
{
protected:
    void SetUp() override
    {
        RunnerDbTest::SetUp();
        theApp.m_quizKind = 1;
        theApp.m_quizFilePath = "/home/t/Quiz.pptx";
        // The class: three members on devices 1 to 3.
        Exec("INSERT INTO CLASS (CLASS_NO, CLASS_NAME) VALUES (7, 'Class 7')");
        const char* ids[] = {"S1", "S2", "S3"};
        // Student numbers follow the index, so S1, S2 and S3 become 10, 11 and 12; the expected
        // rows below are keyed by them.
        for (int k = 0; k < 3; ++k)
        {
            Exec("INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES (?, ?, ?)",
                 {10 + k, ids[k], std::string("Pupil ") + ids[k]});
            Exec("INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, DEVICE_NO, GROUP_NO) "
                 "VALUES (?, 7, ?, 1)",
                 {10 + k, k + 1});
        }
        session.m_participation = "Individual";
        StartSession(3, RunModes::NormalQuiz);
        for (const char* a : {"A", "B", "C"})
            show.AddQuestion("Single Answer", a, 10, 30);
        // Entry 0 is unused because questions count from 1, so three questions need four entries.
        session.m_questionTypeList.assign(4, 0);
        for (int q = 1; q <= 3; ++q)
        {
            session.m_questionTypes[static_cast<size_t>(q)] = 0;
            session.m_optionCount[static_cast<size_t>(q)] = 4;
            session.m_questionTitles[static_cast<size_t>(q)] = "Q" + std::to_string(q);
            session.m_questionPoints[static_cast<size_t>(q)] = 10;
        }
        session.m_questionCount = 3;
        session.m_loadedQuestions = 3;
    }
    // theApp outlives the test, so the path must not reach later ones.
    void TearDown() override { theApp.m_quizFilePath.clear(); }
    static ByteVector Login(int device, const std::string& id)
    {
        return CHostProtocol::BuildLongFrame(FRAME_LOGIN, device, ByteVector(id.begin(), id.end()));
    }
    // The slot is the login position, not the device number. The payload starts with 0x34, 0x12,
    // which is the token 0x1234 from StartSession, low byte first.
    static ByteVector Answer(int slot, const std::string& keys) { return AnswerFrame(slot, keys); }
};

TEST_F(RunThenSaveTest, QuizOnMT620IsStoredAsAnswered)
{
    ASSERT_TRUE(core.LoadRoster(m_db, CActivityRunCore::HOSTFAM_MT620));
    core.BeginActivity(HOST_MT620, 0, false);
    // S3 and S1 log in; S2 never does.
    port.Feed(Login(0x0501, "S3"));
    // Positions follow login order, so S3 gets 1 and S1 gets 2. The lower-case id must still find
    // the roster's S1.
    port.Feed(Login(0x0502, "s1"));
    traffic.OnHostPoll();
    ASSERT_EQ(core.m_strip.m_loginCount, 2);
    // Questions 1 and 2 are asked; S3 (position 1) answers both right, S1 one wrong.
    for (int q = 1; q <= 2; ++q)
    {
        core.OnQuizStart();
        core.OnAnswerTimerTick();
        port.Feed(Answer(1, q == 1 ? "A" : "B"));
        port.Feed(Answer(2, q == 1 ? "C" : "B"));
        traffic.OnHostPoll();
        core.OnQuizStop();
        // Taken before the next page moves the core on, while the question just stopped is still
        // the current one.
        CRunResultsInput in = CRunResultsInput::FromRunCore(core);
        CHistogramModel::ComputeQuestionStatistics(session, in);
        core.OnQuizNextPage();
    }

    CRunResultsInput input = CRunResultsInput::FromRunCore(core);
    EXPECT_EQ(input.m_hostFamily, 2);
    EXPECT_EQ(input.m_loginIds, (std::vector<std::string>{"", "S3", "s1"}));
    EXPECT_EQ(input.m_slotNames, (std::vector<std::string>{"", "Pupil S3", "Pupil S1"}));
    // The third question was loaded but never asked, so it is missing here and gets no rows in
    // ANSWER.
    EXPECT_EQ(input.m_askedItems, (std::vector<int>{0, 1, 2}));
    CActivityResultsWriter writer(m_db, session, input);
    // A fixed time makes the stored titles predictable: "Q1" followed directly by it gives
    // "Q12009-03-02 09:05:03".
    writer.SetClock([] { return std::string("2009-03-02 09:05:03"); });
    ASSERT_TRUE(writer.SaveResults("Run")) << writer.GetError();

    // S2 never logged in: the empty row 0 of the session.
    EXPECT_EQ(Query("SELECT STUDENT_NO, QU_NO, ANS_RATE, ANS_MARK, STUDENT_ID FROM ANSWER "
                    "ORDER BY STUDENT_NO, QU_NO"),
              (std::vector<std::vector<std::string>>{{"10", "1", "C", "0", "S1"},
                                                     {"10", "2", "B", "10", "S1"},
                                                     {"11", "1", "None", "0", "S2"},
                                                     {"11", "2", "None", "0", "S2"},
                                                     {"12", "1", "A", "10", "S3"},
                                                     {"12", "2", "B", "10", "S3"}}));
    EXPECT_EQ(Query("SELECT STUDENT_NO, MARK FROM TEST_MARK ORDER BY STUDENT_NO"),
              (std::vector<std::vector<std::string>>{{"10", "10"}, {"11", "0"}, {"12", "20"}}));
    EXPECT_EQ(Query("SELECT QU_NO, QU_TITLE, RIGHT_NUM, ERROR_NUM FROM STAT_QUS_DETAIL ORDER BY "
                    "QU_NO"),
              (std::vector<std::vector<std::string>>{{"1", "Q12009-03-02 09:05:03", "1", "1"},
                                                     {"2", "Q22009-03-02 09:05:03", "2", "0"}}));
    // The full mark counts only the two asked questions, 2 x 10 = 20, not the 30 of all three.
    EXPECT_EQ(Query("SELECT TEST_MARK, TEST_ADDR FROM TEST")[0],
              (std::vector<std::string>{"20", "/home/t/Quiz.pptx"}));
    EXPECT_EQ(Query("SELECT MACHINE_TYPE, ACT_NUM FROM ACTION_TABLE")[0],
              (std::vector<std::string>{"2", "3"}));
}
