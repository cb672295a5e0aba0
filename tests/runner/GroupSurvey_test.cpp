// Group activities and Survey on the run core with scripted remotes of both
// host families, saved through the results writer into the shipped
// database; the group report's table and the response board's arithmetic.
#include "activity/runner/CActivityResultsWriter.h"
#include "activity/runner/CGroupReportModel.h"
#include "activity/runner/CResponseBoardLayout.h"
#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"
#include "app/CResponseApp.h"
#include "res/StringTable.h"
#include "tests/runner/RunnerDbFixture.h"
#include "tests/runner/RunnerFixture.h"

namespace
{

using Strip = CDeviceStripModel;
using Rows = std::vector<std::vector<std::string>>;

// Class 7: S1..S5 on devices 1..5 (STUDENT_NO 10..14); S1 and S2 in group
// 1, S3 and S4 in group 2, S5 in group 4: group 3 has nobody.
class GroupRun : public RunnerDbTest, protected RunnerRig
{
protected:
    // The base fixture goes first because the class is added to the database it prepares. The
    // groups are passed in student order, so the fifth entry puts S5 in group 4 and leaves a gap
    // at 3. The quiz path set here comes back as TEST_ADDR once a run is saved.
    void SetUp() override
    {
        RunnerDbTest::SetUp();
        AddGroupedClass7({1, 1, 2, 2, 4});
        theApp.m_quizKind = 2;
        theApp.m_quizFilePath = "/home/t/Quiz.sep";
        // The group totals look up who belongs to which group through this pointer. A test that
        // swaps it must put it back while its own database still exists.
        core.m_group.m_db = &m_db;
    }
    // theApp is global and outlives the fixture, so the path is cleared lest the next test find
    // it.
    void TearDown() override { theApp.m_quizFilePath.clear(); }

    // Questions by number as an answer sheet loads them: Single "A" for 10
    // points in 20 s, Multiple "AC" for 5 points in 30 s (deduction 3 and
    // Rush time 15 each).
    void Begin(const char* mode, int hostType, int students = 5, int classNo = 7)
    {
        // Several tests call Begin more than once in their loops over hosts and modes, so it
        // starts the session over before it fills in the questions. The roster is loaded after the
        // session is prepared and before BeginActivity.
        session.m_participation = "Group";
        StartSession(students, mode);
        session.m_classNo = classNo;
        session.Reset(hostType);
        session.PrepareStudentsGroup(); // as the panel starts a group activity
        // Questions count from 1, so entry 0 only fills the place and q can index the array
        // directly.
        const char* answers[] = {"", "A", "AC"};
        for (int q = 1; q <= 2; ++q)
        {
            auto i = static_cast<size_t>(q);
            // Question 1 gets type 0 and question 2 type 1, which agrees with entries 1 and 2 of
            // m_questionTypeList below and with QU_TYPE in the saved questions.
            session.m_questionTypes[i] = q - 1;
            session.m_optionCount[i] = 4;
            session.m_correctAnswers[i] = answers[q];
            session.m_questionPoints[i] = q == 1 ? 10 : 5;
            session.m_questionTimes[i] = q == 1 ? 20 : 30;
            session.m_rushDeductions[i] = 3;
            session.m_rushTimeLimits[i] = 15;
        }
        session.m_questionTypeList = {0, 0, 1};
        session.m_questionCount = session.m_itemCount = session.m_loadedQuestions = 2;
        bool mt620 = hostType == HOST_MT620;
        // Every host type except HOST_MT620 takes the MT310 family here, HOST_MI150 included. As
        // usual with googletest, a failed ASSERT in a helper leaves the helper alone and the
        // calling test runs on.
        ASSERT_TRUE(core.LoadRoster(m_db, mt620 ? CActivityRunCore::HOSTFAM_MT620
                                                : CActivityRunCore::HOSTFAM_MT310));
        core.BeginActivity(hostType, 1, false);
        // Whatever the beginning sent is thrown away, so a test's next TakeWritten compares only
        // the bytes of its own steps.
        port.TakeWritten();
    }
    // MT620: S3, s1 and S5 log in (positions 1, 2, 3); S2 and S4 never do.
    void LogIn()
    {
        // The order of the logins decides the positions, whatever the order of the roster: S3 gets
        // position 1 although he is third in the class. The lower case "s1" must still find
        // student S1, who is later saved as present.
        int device = 0x0501;
        for (std::string id : {"S3", "s1", "S5"})
            port.Feed(CHostProtocol::BuildLongFrame(FRAME_LOGIN, device++,
                                                    ByteVector(id.begin(), id.end())));
        // All three frames are queued first and a single poll takes them in. The replies are
        // discarded like those of Begin.
        traffic.OnHostPoll();
        port.TakeWritten();
    }
    // For the frame hosts. The slot is the login position, not the student's device in the roster:
    // after LogIn, slot 1 is S3 and slot 2 is S1. The fed bytes have no effect until OnHostPoll
    // reads them.
    void Answer(int slot, const std::string& keys)
    {
        port.Feed(AnswerFrame(slot, keys));
        traffic.OnHostPoll();
    }
    // For the record hosts, which have no login: the device is the number from the roster, so
    // device 1 is S1. The record goes through OnHostRecords, not through the frame poll.
    void Press(int device, char letter)
    {
        port.Feed(KeyRecord(device, letter));
        records.OnHostRecords();
    }
    // Saves the run as it stands and returns the group marks. The clock is fixed because the time
    // ends up in QU_TITLE. The query does not filter by activity, so a test that saves twice gets
    // the rows of both runs.
    Rows Save()
    {
        CRunResultsInput in = CRunResultsInput::FromRunCore(core);
        CActivityResultsWriter writer(m_db, session, in);
        writer.SetClock([] { return std::string("2009-03-02 09:05:03"); });
        EXPECT_TRUE(writer.SaveResults("Group")) << writer.GetError();
        return Query("SELECT GROUP_NO, MARK, APPEND_MARK FROM GROUPMARK ORDER BY GROUP_NO");
    }
    // Brings a copy of the totals to exactly groups 0 to 4 for comparison. A total the session
    // does not hold shows as -1, which keeps "missing" apart from a real 0. Index 0 belongs to no
    // group.
    std::vector<float> GroupPoints() const
    {
        auto p = session.m_groupPoints;
        p.resize(5, -1.0f);
        return p;
    }
};

TEST_F(GroupRun, NormalQuizOnMt620ScoresStudentsAndSumsTheirGroups)
{
    Begin(RunModes::NormalQuiz, HOST_MT620);
    EXPECT_EQ(ui.status, "Qu: 1");
    EXPECT_EQ(ui.page, "2");
    LogIn();
    // Four entries reach only to group 3. The stop must enlarge the vector for group 4, otherwise
    // GroupPoints would show -1 at the end and not 0.
    session.m_groupPoints.assign(4, 0.0f);
    session.m_groupPoints[3] = 7; // group 3 has nobody: MT620 leaves its total

    core.OnQuizStart();
    // The 4 is the question's option count; the true/false test below, with two options, expects a
    // 2 in its place. Start and stop frames differ in the second argument, 3 against 2.
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRunnerSessionFrame(0x1234, 3, 1, 0, 4, 1));
    EXPECT_EQ(core.m_timer.GetSeconds(), 20);
    // One tick passes before the first answer, which is the answer time of 1 checked after the
    // stop.
    core.OnAnswerTimerTick();
    Answer(1, "A");
    Answer(2, "B");
    Answer(1, "A"); // a second answer blinks
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_ANSWERED_AGAIN);
    // Positions 1 and 2 have answered. The repeated answer changes the colour but is not counted a
    // second time.
    EXPECT_EQ(core.m_answeredCount, 2);
    core.OnQuizStop();
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRunnerSessionFrame(0x1234, 2, 1, 0, 4, 1));
    EXPECT_EQ(session.m_points[1][1], 10);
    EXPECT_EQ(session.m_answerTimes[1][1], 1);
    // Position 3 logged in but stayed silent, so the stop writes "None". Students who never logged
    // in are saved as "__" instead, as the ANSWER rows further down show.
    EXPECT_EQ(session.m_answers[3][1], "None");
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_ANSWERED) << "answered once";
    // S3 at position 1 earns 10 for group 2, while S1 at position 2 is wrong and leaves group 1 at
    // 0. The 7 of the empty group survives the stop.
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, 0, 10, 7, 0}));
    EXPECT_EQ(ui.status, "Qu: 1(Done)");

    core.OnQuizNextPage();
    EXPECT_EQ(ui.status, "Qu: 2");
    core.OnQuizStart();
    Answer(2, "CA"); // a Multiple Answer in another order is right
    // Half of "AC" earns nothing: there are no partial points for a Multiple Answer.
    Answer(1, "A");
    Answer(3, "ac");
    core.OnQuizStop();
    EXPECT_EQ(session.m_points[2][2], 5);
    EXPECT_EQ(session.m_points[1][2], 0);
    EXPECT_EQ(session.m_points[3][2], 5);
    // S1 adds 5 to group 1 and S5 adds 5 to group 4. S3 was wrong this time, so group 2 keeps the
    // 10 of question 1.
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, 5, 10, 7, 5}));
    EXPECT_EQ(ui.status, "Qu: 2(All Done)");

    ui.confirm = true;
    core.OnQuizExit();
    // The sum of the students' points, 5 + 10 + 5. The 7 planted in group 3 was earned by nobody
    // and is not part of it, yet it is saved with the group marks below.
    EXPECT_EQ(session.m_classTotalPoints, 20);
    EXPECT_EQ(Save(), (Rows{{"1", "5", "0"}, {"2", "10", "0"}, {"3", "7", "0"}, {"4", "5", "0"}}));
    // S2 and S4 never logged in: they are stored absent, with nothing scored.
    EXPECT_EQ(Query("SELECT STUDENT_NO, PRESENT_STATE FROM STUDENT_PRESENT ORDER BY STUDENT_NO"),
              (Rows{{"10", "1"}, {"11", "0"}, {"12", "1"}, {"13", "0"}, {"14", "1"}}));
    // Answers are stored as they were keyed, "CA" and not the sorted "AC", although both earn the
    // points.
    EXPECT_EQ(Query("SELECT STUDENT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO FROM ANSWER "
                    "WHERE STUDENT_NO IN (10, 11, 12) ORDER BY STUDENT_NO, QU_NO"),
              (Rows{{"10", "1", "B", "0", "1"},
                    {"10", "2", "CA", "5", "1"},
                    {"11", "1", "__", "0", "1"},
                    {"11", "2", "__", "0", "1"},
                    {"12", "1", "A", "10", "2"},
                    {"12", "2", "A", "0", "2"}}));
    // Each mark is the student's sum over both questions. The absent S2 and S4 get rows too, with
    // 0 and their group.
    EXPECT_EQ(Query("SELECT STUDENT_NO, MARK, GRP_NO FROM TEST_MARK ORDER BY STUDENT_NO"),
              (Rows{{"10", "5", "1"},
                    {"11", "0", "1"},
                    {"12", "10", "2"},
                    {"13", "0", "2"},
                    {"14", "5", "4"}}));
    EXPECT_EQ(Query("SELECT QU_NO, QU_TITLE, RIGHT_ANS, QU_MARK, QU_TYPE FROM QUESTION "
                    "ORDER BY QU_NO"),
              (Rows{{"1", "2009-03-02 09:05:03", "A", "10", "0"},
                    {"2", "2009-03-02 09:05:03", "AC", "5", "1"}}));
    EXPECT_EQ(Query("SELECT ACT_NO, GROUP_NO, STUDENT_NO FROM ACTIVITY_GROUP_INFO "
                    "ORDER BY STUDENT_NO"),
              (Rows{{"1", "1", "10"},
                    {"1", "1", "11"},
                    {"1", "2", "12"},
                    {"1", "2", "13"},
                    {"1", "4", "14"}}));
    EXPECT_EQ(Query("SELECT IS_GRP, TEST_NO FROM ACTION_TABLE"), (Rows{{"1", "1"}}));
    // TEST_MARK is what the quiz can yield, 10 + 5, not what anyone reached.
    EXPECT_EQ(Query("SELECT TEST_ADDR, TEST_MARK FROM TEST"), (Rows{{"/home/t/Quiz.sep", "15"}}));
}

TEST_F(GroupRun, NormalQuizOnMt310SumsEveryGroupOfTheRoster)
{
    Begin(RunModes::NormalQuiz, HOST_MT310);
    session.m_groupPoints.assign(4, 0.0f);
    session.m_groupPoints[3] = 7; // group 3 has nobody: MT310 gives it 0
    core.OnQuizStart();
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5A, 0x80, 0xDA}));
    // Two ticks before the first press give device 1 the answer time 2 expected below.
    core.OnAnswerTimerTick();
    core.OnAnswerTimerTick();
    Press(1, 'A');
    Press(3, 'A');
    Press(5, 'C');
    Press(99, 'A'); // not in the roster
    Press(3, 'B');  // changed his mind
    // The last key counts here: device 3 first sent the right "A" and then "B", so he ends with
    // "B" and 0 points. Group 2 therefore gets nothing, and the 7 planted in group 3 is
    // overwritten.
    core.OnQuizStop();
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB}));
    EXPECT_EQ(session.m_points[1][1], 10);
    EXPECT_EQ(session.m_answerTimes[1][1], 2);
    EXPECT_EQ(session.m_points[3][1], 0);
    EXPECT_EQ(session.m_answers[3][1], "B");
    EXPECT_EQ(session.m_answers[2][1], "None");
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, 10, 0, 0, 0}));

    core.OnQuizNextPage();
    core.OnQuizStart();
    Press(4, 'A'); // these hosts carry one key: "A" for "AC" is wrong
    core.OnQuizStop();
    core.OnQuizExit();
    EXPECT_EQ(Save(), (Rows{{"1", "10", "0"}, {"2", "0", "0"}, {"3", "0", "0"}, {"4", "0", "0"}}));
    // Without a login the whole roster counts as present, even S2, who never pressed a key.
    EXPECT_EQ(Query("SELECT COUNT(*), SUM(PRESENT_STATE) FROM STUDENT_PRESENT"),
              (Rows{{"5", "5"}}));
    // A silent student of these hosts is stored with "None", since he counts as present; "__" is
    // kept for those who never logged in.
    EXPECT_EQ(Query("SELECT STUDENT_NO, QU_NO, ANS_RATE, ANS_MARK FROM ANSWER WHERE "
                    "STUDENT_NO = 10 ORDER BY QU_NO"),
              (Rows{{"10", "1", "A", "10"}, {"10", "2", "None", "0"}}));
}

TEST_F(GroupRun, RushHandsOnBothFamiliesCostTheDeductionWhenWrong)
{
    // One host of each family: the MT620 raises hands and answers by frames, the MI150 by key
    // records. Begin starts the session anew, so nothing is carried over to the second pass.
    for (int host : {HOST_MT620, HOST_MI150})
    {
        SCOPED_TRACE(host);
        Begin(RunModes::RushQuiz, host);
        bool mt620 = host == HOST_MT620;
        if (mt620)
            LogIn();
        core.OnQuizStart();
        // The 20 s of the question and the 15 s of the hand's prompt are separate countdowns.
        // OnPromptTick below moves the prompt.
        EXPECT_EQ(core.m_timer.GetSeconds(), 20);
        // The first hand answers wrong: red, and the deduction at the stop.
        if (mt620)
        {
            // A hand goes up by a FRAME_REGISTER from the position here, and by the key 'G' on the
            // record hosts.
            port.Feed(CHostProtocol::BuildLongFrame(FRAME_REGISTER, 1, {64}));
            traffic.OnHostPoll();
        }
        else
            Press(1, 'G');
        // An ASSERT, because the answer that follows has a meaning only while a hand is pending.
        ASSERT_EQ(core.m_rushHandPending, 1);
        EXPECT_EQ(ui.promptCountdown, "15") << "the question's Rush time";
        core.m_rush.OnPromptTick();
        if (mt620)
            Answer(1, "B");
        else
            Press(1, 'B');
        EXPECT_EQ(core.m_questionOpen, 0) << "the hand's answer stops the question";
        EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_WRONG);
        // The deduction of 3 is taken from 0, so points can go negative. Position 2 raised no
        // hand: he gets "None" and loses nothing.
        EXPECT_EQ(session.m_points[1][1], -3);
        EXPECT_EQ(session.m_answers[1][1], "B");
        EXPECT_EQ(session.m_answers[2][1], "None");

        // The next hand keeps "__N" when his time runs out, and loses the deduction.
        if (mt620)
        {
            // The test does not call OnQuizStart again: another student's hand is accepted after
            // the wrong answer has closed the question.
            port.Feed(CHostProtocol::BuildLongFrame(FRAME_REGISTER, 2, {64}));
            traffic.OnHostPoll();
        }
        else
            Press(2, 'G');
        ASSERT_EQ(core.m_rushHandPending, 1);
        // Fifteen ticks use up the whole Rush time set in Begin, and the last one ends the hand's
        // turn without any answer.
        for (int i = 0; i < 15; ++i)
            core.m_rush.OnPromptTick();
        EXPECT_EQ(core.m_questionOpen, 0);
        EXPECT_EQ(session.m_answers[2][1], "__N");
        EXPECT_EQ(session.m_points[2][1], -3);
        // Position 1 and 2: S3 and S1 (MT620), S1 and S2 (MT310/MI150).
        EXPECT_EQ(GroupPoints(), mt620 ? (std::vector<float>{0, -3, -3, 0, 0})
                                       : (std::vector<float>{0, -6, 0, 0, 0}));
    }
}

// A true/false question of a group quiz takes "T" and "F" for its true and
// false option, as from individuals and as the reports count them.
TEST_F(GroupRun, TrueFalseAnswersOfGroupsScoreOnMt620)
{
    // The texts below put True second, so "T" has to count as "B" and "F" as "A". Reading "T" as
    // the first option would turn the results of positions 1 and 2 around.
    Begin(RunModes::NormalQuiz, HOST_MT620);
    session.m_optionCount[1] = 2;
    session.m_optionTexts[1][0] = "A. False";
    session.m_optionTexts[1][1] = "B. True";
    session.m_correctAnswers[1] = "B";
    LogIn();
    core.OnQuizStart();
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRunnerSessionFrame(0x1234, 3, 1, 0, 2, 1));
    Answer(1, "T");
    Answer(2, "F");
    Answer(3, "B");
    core.OnQuizStop();
    EXPECT_EQ(session.m_points[1][1], 10);
    EXPECT_EQ(session.m_points[2][1], 0);
    EXPECT_EQ(session.m_points[3][1], 10);
    // Positions 1 and 3 are right, one with "T" and one with "B": the key and the option's letter
    // count alike.
    EXPECT_EQ(session.m_rightCounts[1], 2);
    // Question 2 is no pair: "T" there is a wrong letter.
    core.OnQuizNextPage();
    core.OnQuizStart();
    Answer(1, "T");
    core.OnQuizStop();
    EXPECT_EQ(session.m_points[1][2], 0);
    core.OnQuizExit();
    Save();
    // "T" and "F" are saved as pressed, not turned into option letters. The filter on '__' drops
    // S2 and S4, who never logged in.
    EXPECT_EQ(Query("SELECT STUDENT_NO, ANS_RATE, ANS_MARK FROM ANSWER WHERE QU_NO = 1 AND "
                    "ANS_RATE <> '__' ORDER BY STUDENT_NO"),
              (Rows{{"10", "F", "0"}, {"12", "T", "10"}, {"14", "B", "10"}}));
}

// Elimination of groups counts its players in at each Start as that of
// individuals does: the label reads answered/remaining, a remote that logs
// in once the game is under way is refused, and the saved attendance and
// rates are those of the players still in.
TEST_F(GroupRun, EliminationCountsThePlayersStillInOnBothFamilies)
{
    // Both passes play the same game with a different number of players: three logged in on the
    // MT620, the whole class of five on the MT310. Position 1 is right throughout and must be the
    // only one left after question 1.
    for (int host : {HOST_MT620, HOST_MT310})
    {
        SCOPED_TRACE(host == HOST_MT620 ? "MT620" : "MT310");
        bool mt620 = host == HOST_MT620;
        Begin(RunModes::Elimination, host);
        // Question 2 as these hosts can answer it: Single Answer "C".
        session.m_questionTypes[2] = 0;
        session.m_correctAnswers[2] = "C";
        // Sends one key through the path of the current host. The same number means a login
        // position on the MT620 and a roster device on the MT310, so position 1 is S3 or S1.
        auto answer = [&](int position, char key)
        {
            if (mt620)
                Answer(position, std::string(1, key));
            else
                Press(position, key);
        };
        if (mt620)
            LogIn(); // positions 1 to 3
        const std::string players = mt620 ? "3" : "5";
        core.OnQuizStart();
        EXPECT_EQ(ui.answered, "0/" + players);
        if (mt620)
        {
            // S2 logs in two seconds after the first Start: no reply, no place.
            core.OnAnswerTimerTick();
            core.OnAnswerTimerTick();
            // Empties the port first, so that the check after the poll sees nothing but a possible
            // reply to S2's login.
            port.TakeWritten();
            port.Feed(CHostProtocol::BuildLongFrame(FRAME_LOGIN, 0x0504, Text("S2")));
            traffic.OnHostPoll();
            EXPECT_TRUE(port.TakeWritten().empty());
            EXPECT_EQ(core.m_strip.m_loginCount, 3);
        }
        answer(1, 'A'); // right; 2 wrong; the others silent
        answer(2, 'B');
        core.OnQuizStop();
        core.OnQuizNextPage();
        // The label already shows the one remaining player when the page turns, before the next
        // Start counts the players in.
        EXPECT_EQ(ui.answered, "0/1");
        core.OnQuizStart();
        EXPECT_EQ(session.m_activeStudents, 1);
        EXPECT_EQ(ui.answered, "0/1");
        // "C" is the right answer, but it comes from a player who is out. If it were taken, the
        // label after the next key would not read 1/1.
        answer(2, 'C'); // out since question 1
        answer(1, 'C');
        EXPECT_EQ(ui.answered, "1/1");
        core.OnQuizStop();
        core.OnQuizExit();
        Save();
        // Both passes save into the same database, so each query is limited to the activity saved
        // last.
        const std::string last = " WHERE ACT_NO = (SELECT MAX(ACT_NO) FROM ACTION_TABLE)";
        // One player is present at the end, not the three or five who began.
        EXPECT_EQ(Query("SELECT IN_PRESENT FROM CLASS_PRESENT" + last), (Rows{{"1"}}));
        // Wrong answers include the silent ones: on the MT620 one wrong and one silent player give
        // 2 errors, one of them unanswered, and a rate of 1/3, shown as 33. On the MT310 it is one
        // wrong and three silent, so 4, 3 and 1/5. Question 2 counts its single player, which
        // gives 100. The rate is rounded to a whole percent because its fraction would not compare
        // as text.
        EXPECT_EQ(Query("SELECT QU_NO, RIGHT_NUM, ERROR_NUM, UNANS_NUM, "
                        "CAST(ROUND(RIGHT_RATE * 100) AS INTEGER) FROM STAT_QUS_DETAIL" +
                        last + " ORDER BY QU_NO"),
                  (Rows{{"1", "1", mt620 ? "2" : "4", mt620 ? "1" : "3", mt620 ? "33" : "20"},
                        {"2", "1", "0", "0", "100"}}));
        // The last 5 points go to position 1, which is STUDENT_NO 12 (S3) on the MT620 and 10 (S1)
        // on the MT310.
        EXPECT_EQ(Query("SELECT STUDENT_NO, ANS_RATE, ANS_MARK FROM ANSWER" + last +
                        " AND QU_NO = 2 AND ANS_MARK <> 0"),
                  (Rows{{mt620 ? "12" : "10", "C", "5"}}));
    }
}

// ---------------------------------------------------------------------------
// Survey

TEST(SurveyTally, WeightsOfTheAnswersWithinTheOptions)
{
    // One call of Tally: the answers of a question, its number of options, and the expected score
    // and count for each letter.
    struct Case
    {
        const char* what;
        std::vector<std::string> answers;
        int options;
        float score;
        CSurvey::Counts counts;
    };
    // The weights of A to E in order. They all differ, so a letter that takes its neighbour's
    // weight changes the score.
    CSurvey::Weights w{1.5f, 2.0f, 0.5f, 4.0f, 9.0f};
    // The score is the sum of the weights of the valid answers: two A and a B give 1.5 + 1.5 + 2 =
    // 5, and "a" with "D" gives 1.5 + 4 = 5.5. A letter beyond the options adds neither to the
    // score nor to the counts. "J" is counted at index 9 but adds nothing to the score.
    const Case cases[] = {
        {"two A and a B", {"A", "A", "B"}, 4, 5.0f, {2, 1}},
        {"lower case counts, E is beyond four options", {"a", "E", "D"}, 4, 5.5f, {1, 0, 0, 1}},
        {"several letters and no answer count nothing", {"AB", "None", "__", ""}, 4, 0.0f, {}},
        {"a fifth option counts where there are five", {"E"}, 5, 9.0f, {0, 0, 0, 0, 1}},
        {"more options than there are letters", {"J"}, 12, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSurvey::Counts counts{};
        // Filled with rubbish on purpose: Tally has to clear the counts itself, otherwise the
        // sevens would show up in the comparison.
        counts.fill(7);
        EXPECT_FLOAT_EQ(CSurvey::Tally(c.answers, c.options, w, counts), c.score);
        EXPECT_EQ(counts, c.counts);
    }
}

// Builds on GroupRun for its class 7 and the Answer, Press and Save helpers, but the surveys run
// with individual participation.
class SurveyRun : public GroupRun
{
protected:
    // Individual participation over two survey slides of 3 and 4 options.
    void BeginSlides(int hostType)
    {
        session.m_participation = "Individual";
        StartSession(5, RunModes::Survey);
        session.Reset(hostType);
        session.PrepareStudents();
        // The last argument is the time to answer, seen again as 25 s on the timer after Start.
        show.AddQuestion("Single Answer", "", 0, 25);
        show.AddQuestion("Single Answer", "", 0, 25);
        session.m_questionTypeList = {0, 0, 0};
        // Titles and option texts carry their trailing line break, and the options their letter as
        // well. The survey has to strip both: "Lunch" and "Salad" are what the tests expect.
        session.m_questionTitles[1] = "Lunch\n";
        session.m_questionTitles[2] = "Trip\n";
        session.m_optionCount[1] = 3;
        session.m_optionCount[2] = 4;
        session.m_optionTexts[1] = {"A.Soup\n", "B.Salad\n", "C.Pie\n"};
        // Three entries for two questions, because index 0 is not used. Each value is the weight
        // of the option at the same place.
        session.m_surveyValues.assign(3, CQuizSession::OptionValues{});
        session.m_surveyValues[1] = {1.5f, 2.0f, 1.0f};
        session.m_surveyValues[2] = {4.0f, 3.0f, 2.0f, 1.0f};
        session.m_questionCount = session.m_loadedQuestions = 2;
        ASSERT_TRUE(core.LoadRoster(m_db, CActivityRunCore::HOSTFAM_MT310));
        core.BeginActivity(hostType, 0, false);
        port.TakeWritten();
    }
};

TEST_F(SurveyRun, SlidesAreRatedAndSavedAsGrades)
{
    BeginSlides(HOST_MT310);
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_QUIZ);
    EXPECT_EQ(ui.title, "Survey");
    EXPECT_EQ(core.m_flags.m_enableQuizReport, 0);
    core.OnQuizStart();
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5A, 0x80, 0xDA}));
    EXPECT_EQ(core.m_timer.GetSeconds(), 25);
    // Devices 1 and 2 choose A and device 3 chooses B, which gives 1.5 + 1.5 + 2 = 5. The "D" of
    // device 4 adds nothing to the score or the counts, but he still counts among the four who
    // answered.
    Press(1, 'A');
    Press(2, 'A');
    Press(3, 'B');
    Press(4, 'D'); // beyond the three options
    Press(2, 'A');
    Press(2, 'A'); // light blue stays light blue
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_ANSWERED_AGAIN);
    EXPECT_EQ(core.m_answeredCount, 4);
    core.OnQuizStop();
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB}));
    const CSurvey& survey = core.m_survey;
    EXPECT_EQ(survey.m_surveyItemNames, (std::vector<std::string>{"Lunch"}));
    EXPECT_EQ(survey.m_surveyItemScores, (std::vector<float>{5.0f}));
    EXPECT_EQ(survey.m_surveyCounts[1], (CSurvey::Counts{2, 1}));
    EXPECT_EQ(core.m_flags.m_enableQuizResult, 1);
    EXPECT_EQ(core.m_flags.m_enableQuizReport, 1);

    // The result window of the question.
    CSurveyResultData d = survey.ResultData();
    EXPECT_EQ(d.title, "Lunch");
    EXPECT_EQ(d.optionCount, 3);
    EXPECT_EQ(d.optionTexts[1], "Salad");
    EXPECT_FLOAT_EQ(d.totalPoints, 5.0f);
    // All five of the roster are participants on this host, although device 5 has not answered
    // yet.
    EXPECT_EQ(d.participants, 5);
    core.OnQuizResult();
    core.OnQuizReport();
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"open 15", "open 1"}));

    // Asked again: the item's score is replaced, not added to.
    core.OnQuizStart();
    Press(5, 'C');
    core.OnQuizStop();
    // The answers of the first asking are kept and device 5 joins them: 5 + 1 for his "C" makes 6.
    // Adding the new score to the old one would have given 11.
    EXPECT_EQ(survey.m_surveyItemScores, (std::vector<float>{6.0f}));
    EXPECT_EQ(survey.m_surveyItemNames.size(), 1u);

    core.OnQuizNextPage();
    core.OnQuizStart();
    Press(1, 'A');
    core.OnQuizStop();
    // With slides an item joins the list when its question is stopped, which is why "Trip" appears
    // only now. The answer sheet survey below has its entries from the beginning.
    EXPECT_EQ(survey.m_surveyItemNames, (std::vector<std::string>{"Lunch", "Trip"}));
    EXPECT_EQ(survey.m_surveyOptionCounts, (std::vector<int>{3, 4}));
    core.OnQuizExit();
    EXPECT_TRUE(session.AnyQuestionMarked());
    Save();
    // The question's title is saved as the candidate and the item name stays blank. Ordering by
    // rowid gives the order in which the grades were written.
    EXPECT_EQ(Query("SELECT CANDIDATE_NAME, ITEM_NAME, SCORE FROM GRADE ORDER BY rowid"),
              (Rows{{"Lunch", "", "6"}, {"Trip", "", "4"}}));
    EXPECT_EQ(Count("SELECT * FROM ANSWER"), 0) << "a survey writes its grades only";
    EXPECT_EQ(Count("SELECT * FROM CLASS_PRESENT"), 0);
}

TEST_F(SurveyRun, StartIsRefusedInMultipleMode)
{
    BeginSlides(HOST_MT620);
    session.m_multiModeMT620 = 1;
    // The command is enabled by hand, so that the refusal comes from the multiple mode and not
    // from a disabled Start.
    core.m_flags.m_enableQuizStart = 1;
    core.OnQuizStart();
    EXPECT_EQ(ui.timedInfo, LoadResString(115));
    EXPECT_EQ(core.m_questionOpen, 0);
    // Enabled by hand for the same reason: the report must open nothing even when its command is
    // available.
    core.m_flags.m_enableQuizReport = 1;
    core.OnQuizReport();
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(SurveyRun, AnAnswerSheetSurveyRatesItsQuestionsByNumberOnMt620)
{
    // Loaded from an answer sheet: no slides, the questions go by number.
    session.m_participation = "Individual";
    StartSession(5, RunModes::Survey);
    session.m_optionCount[1] = 2;
    session.m_optionCount[2] = 3;
    session.m_surveyValues.assign(3, CQuizSession::OptionValues{});
    session.m_surveyValues[1] = {5.0f, 1.0f};
    session.m_surveyValues[2] = {1.0f, 2.0f, 3.0f};
    session.m_questionCount = session.m_itemCount = session.m_loadedQuestions = 2;
    ASSERT_TRUE(core.LoadRoster(m_db, CActivityRunCore::HOSTFAM_MT620));
    core.BeginActivity(HOST_MT620, 1, false);
    const CSurvey& survey = core.m_survey;
    EXPECT_EQ(ui.title, "Survey");
    EXPECT_EQ(ui.status, "Qu: 1");
    // Both items exist before any question is asked, with blank names and, as the first stop
    // shows, a score of 0 for the question still to come.
    EXPECT_EQ(survey.m_surveyItemNames, (std::vector<std::string>{"", ""}));
    LogIn();
    core.OnQuizStart();
    // Position 1 gives 5 and the lower case "b" gives 1, together 6. The "C" of position 3 lies
    // beyond the two options.
    Answer(1, "A");
    Answer(2, "b");
    Answer(3, "C"); // beyond the two options
    core.OnQuizStop();
    EXPECT_EQ(survey.m_surveyItemScores, (std::vector<float>{6.0f, 0.0f}));
    EXPECT_EQ(survey.m_surveyCounts[1], (CSurvey::Counts{1, 1}));
    EXPECT_EQ(ui.status, "Qu: 1(Done)");
    CSurveyResultData d = survey.ResultData();
    EXPECT_EQ(d.optionCount, 2);
    // On the MT620 only those logged in take part, so it is three and not the five of the roster.
    EXPECT_EQ(d.participants, 3) << "the students logged in";
    EXPECT_EQ(survey.ReportRespondents(), 3);

    core.OnQuizNextPage();
    EXPECT_EQ(ui.status, "Qu: 2");
    core.OnQuizStart();
    // Two answers "C" at weight 3 make 6. That equals the score of question 1 by coincidence of
    // the weights, not because it was copied.
    Answer(1, "C");
    Answer(2, "C");
    core.OnQuizStop();
    EXPECT_EQ(survey.m_surveyItemScores, (std::vector<float>{6.0f, 6.0f}));
    EXPECT_EQ(ui.status, "Qu: 2(All Done)");
    core.OnQuizExit();
    CRunResultsInput in = CRunResultsInput::FromRunCore(core);
    CActivityResultsWriter writer(m_db, session, in);
    ASSERT_TRUE(writer.SaveResults("Sheet")) << writer.GetError();
    EXPECT_EQ(Query("SELECT CANDIDATE_NAME, SCORE FROM GRADE ORDER BY rowid"),
              (Rows{{"", "6"}, {"", "6"}}));
}

// ---------------------------------------------------------------------------
// Group report

TEST_F(GroupRun, GroupReportShowsEveryGroupNumberAndKeepsAppendedPoints)
{
    // Device 1 belongs to group 1 and device 4 to group 2, so each of these groups earns 10 with
    // the one question asked.
    Begin(RunModes::NormalQuiz, HOST_MT310);
    core.OnQuizStart();
    Press(1, 'A');
    Press(4, 'A');
    core.OnQuizStop();
    // Differs from the 10 just earned so that the two columns can be told apart: "current" comes
    // from the points of the question, "final" from this running total.
    session.m_groupPoints[2] = 7; // as an earlier question left it

    CGroupReportModel model(core, &m_db);
    ASSERT_TRUE(model.Fill());
    // The rows go by group number from 1 without gaps, so group n is at index n - 1, and the empty
    // group 3 has a row too.
    const auto& rows = model.Rows();
    ASSERT_EQ(rows.size(), 4u) << "groups 1, 2 and 4: four rows";
    EXPECT_FLOAT_EQ(rows[0].current, 10);
    EXPECT_FLOAT_EQ(rows[1].current, 10);
    EXPECT_FLOAT_EQ(rows[2].current, 0) << "group 3 has nobody";
    EXPECT_FLOAT_EQ(rows[1].final, 7);

    // CommitAppend takes the group number, not the row index. The appended points are added to the
    // total, 7 + 2.5, and written to the session at once, not only to the table.
    model.CommitAppend(2, "2.5");
    EXPECT_FLOAT_EQ(model.Rows()[1].final, 9.5f);
    EXPECT_FLOAT_EQ(session.m_groupFinalPoints[2], 9.5f);
    model.CommitAppend(2, ""); // an empty cell changes nothing
    EXPECT_FLOAT_EQ(session.m_groupAddedPoints[2], 2.5f);
    model.CommitAppend(1, "x"); // not a number
    EXPECT_FLOAT_EQ(session.m_groupAddedPoints[1], 0.0f);
    // Takes back what was committed since Fill: the added points return to 0 and the final total
    // from 9.5 to 7.
    model.Cancel();
    EXPECT_FLOAT_EQ(session.m_groupAddedPoints[2], 0.0f);
    EXPECT_FLOAT_EQ(session.m_groupFinalPoints[2], 7.0f);

    // An unreadable class: the table still opens, with no points.
    CGroupReportModel broken(core, nullptr);
    // Without a database Fill reports the failure by returning false.
    EXPECT_FALSE(broken.Fill());
}

TEST_F(GroupRun, TimeUpTimesTheSilentByTheQuestionsOwnTimeOutsideRush)
{
    // Question 1: 20 s to answer and 15 s for a Rush hand; six seconds pass.
    struct Case
    {
        // A mode and a host with the time the silent position 1 should be given. Outside Rush both
        // families give the elapsed time; in Rush the expected value depends on the family.
        const char* mode;
        int host;
        int seconds;
    } cases[] = {
        {RunModes::NormalQuiz, HOST_MT620, 6},  {RunModes::Elimination, HOST_MT620, 6},
        {RunModes::RushQuiz, HOST_MT620, 1},    {RunModes::NormalQuiz, HOST_MT310, 6},
        {RunModes::Elimination, HOST_MT310, 6}, {RunModes::RushQuiz, HOST_MT310, 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::string(k.mode) + (k.host == HOST_MT620 ? " MT620" : " MT310"));
        Begin(k.mode, k.host);
        if (k.host == HOST_MT620)
            LogIn();
        core.OnQuizStart();
        // Six ticks of the twenty, so the stop comes early and the silent student gets the time
        // that really passed, not the full time of the question.
        for (int i = 0; i < 6; ++i)
            core.OnAnswerTimerTick();
        core.OnQuizStop();
        EXPECT_EQ(session.m_answers[1][1], "None");
        EXPECT_EQ(session.m_answerTimes[1][1], k.seconds);
        // Only one question has run, so the total time equals that of the question.
        EXPECT_EQ(session.m_totalTimes[1], k.seconds);
    }
}

TEST_F(GroupRun, AnUnreadableClassIsShownAndTheQuestionStillEnds)
{
    for (int host : {HOST_MT620, HOST_MT310})
    {
        SCOPED_TRACE(host);
        Begin(RunModes::NormalQuiz, host);
        if (host == HOST_MT620)
            LogIn();
        // A database that was never opened. The roster was already loaded from the good one in
        // Begin, so the lookup of the groups is what fails.
        CAdoDatabase closed;
        core.m_group.m_db = &closed;
        // Every total starts at 2, so both a reset to 0 and an added 10 would be noticed.
        session.m_groupPoints.assign(5, 2.0f);
        // Cleared so that the message checked below must come from this question and not from the
        // beginning of the activity.
        ui.message.clear();
        core.OnQuizStart();
        if (host == HOST_MT620)
            Answer(1, "A");
        else
            Press(1, 'A');
        core.OnQuizStop();
        EXPECT_EQ(ui.message, LoadResString(105));
        EXPECT_EQ(GroupPoints(), (std::vector<float>{2, 2, 2, 2, 2})) << "the totals stay";
        // The failed group lookup must not cut the stop short: points, statistics, answer log,
        // status and the Next command are all still brought up to date.
        EXPECT_EQ(session.m_points[1][1], 10);
        EXPECT_EQ(session.m_rightCounts[1], 1) << "the statistics";
        EXPECT_EQ(core.m_answerLog[1][1], Strip::COLOR_ANSWERED) << "the answer log";
        EXPECT_EQ(ui.status, "Qu: 1(Done)");
        EXPECT_EQ(core.m_flags.m_enableQuizNext, 1);
        EXPECT_EQ(core.m_questionOpen, 0);
        // The local database ends with this pass of the loop, so the pointer goes back to the
        // fixture's before it would dangle.
        core.m_group.m_db = &m_db;
    }
}

TEST_F(GroupRun, AClassBeyondTheStripCountsItsFirst500AndEveryGroupNumber)
{
    // Class 8: 501 remotes in group 1, but remote 7 is in group 150 and
    // remote 501, beyond the strip, in group 151.
    Exec("INSERT INTO CLASS (CLASS_NO, CLASS_NAME) VALUES (8, 'Hall')");
    // The recursive query counts k from 1 to 501 and yields the students 1001 to 1501 with the ids
    // H1 to H501.
    Exec("INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) WITH RECURSIVE n(k) AS "
         "(SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 501) "
         "SELECT 1000 + k, 'H' || k, 'Hall ' || k FROM n");
    // The device is the student number less 1000, so student 1007 holds remote 7. The condition
    // keeps out the students of class 7, whose numbers are 10 to 14.
    Exec("INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, DEVICE_NO, GROUP_NO) "
         "SELECT STUDENT_NO, 8, STUDENT_NO - 1000, CASE STUDENT_NO - 1000 WHEN 7 THEN 150 "
         "WHEN 501 THEN 151 ELSE 1 END FROM STUDENT WHERE STUDENT_NO > 1000");
    Begin(RunModes::NormalQuiz, HOST_MT310, 501, 8);
    EXPECT_EQ(ui.message, LoadResString(CGroupActivity::STR_ROSTER_CUT));
    // The strip takes the first MAX_BUTTONS remotes of the roster and leaves remote 501 without a
    // place.
    EXPECT_EQ(core.m_strip.m_loginCount, Strip::MAX_BUTTONS);
    core.OnQuizStart();
    Press(7, 'A');
    EXPECT_EQ(core.FindDeviceIndex(501), -1) << "no button: not heard";
    core.OnQuizStop();
    // The totals must reach index 151 although that group's only member is beyond the strip. This
    // is an ASSERT because the lines below index the vector up to there.
    ASSERT_GE(session.m_groupPoints.size(), 152u);
    EXPECT_FLOAT_EQ(session.m_groupPoints[150], 10);
    EXPECT_FLOAT_EQ(session.m_groupPoints[151], 0);
    EXPECT_FLOAT_EQ(session.m_groupPoints[1], 0);
    EXPECT_FLOAT_EQ(session.m_groupFinalPoints[150], 10);
}

// Sets the session up itself, not through Begin, because its questions come from slides and not
// from an answer sheet.
TEST_F(GroupRun, HandRaiseOfGroupsMovesTheMarkedStudentsGroup)
{
    session.m_participation = "Group";
    StartSession(5, RunModes::HandRaise);
    session.Reset(HOST_MT310);
    session.PrepareStudentsGroup();
    show.AddQuestion("Single Answer", "", 0, 30);
    show.AddQuestion("Single Answer", "", 0, 30);
    session.m_questionTypeList = {0, 0, 0};
    session.m_questionCount = session.m_loadedQuestions = 2;
    ASSERT_TRUE(core.LoadRoster(m_db, CActivityRunCore::HOSTFAM_MT310));
    core.BeginActivity(HOST_MT310, 1, false);
    EXPECT_NE(ui.status, "Qu: 1") << "a Hand-raise runs over the slides";
    int points = 6;
    // Plays the teacher at the mark window: when it opens, the points are entered. The variable is
    // captured by reference, so changing it later sets the mark for the next hand.
    ui.onOpen = [&](int state)
    {
        if (state == CActivityRunCore::POPUP_MARK)
            core.m_handRaise.m_markPoints = points;
    };
    core.OnQuizStart();
    Press(3, 'G'); // S3, group 2
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, 0, 6, 0, 0}));
    points = -4;
    // Started again on the same question, without a page turn. S1's -4 goes to group 1 while the 6
    // of group 2 stays.
    core.OnQuizStart();
    Press(1, 'G'); // S1, group 1
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, -4, 6, 0, 0}));

    // Report: the groups' table first, then everybody's report.
    ui.calls.clear();
    core.OnQuizReport();
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"open 2", "open 1"}));
    core.OnQuizExit();
    EXPECT_EQ(Save(), (Rows{{"1", "-4", "0"}, {"2", "6", "0"}, {"3", "0", "0"}, {"4", "0", "0"}}));
}

TEST_F(GroupRun, OralScoringOfGroupsMovesThePointsBetweenTheirTotals)
{
    session.m_participation = "Group";
    StartSession(5, RunModes::NormalQuiz);
    session.Reset(HOST_MT310);
    session.PrepareStudentsGroup();
    ASSERT_TRUE(core.LoadRoster(m_db, CActivityRunCore::HOSTFAM_MT310));
    core.BeginActivity(HOST_MT310, 1, true);
    session.m_currentQuestion = 1;
    // The answers are put in directly by position, with no Start and no host traffic, because here
    // the right answer and its points are given afterwards.
    core.SetAnswer(1, 1, "A"); // group 1
    core.SetAnswer(3, 1, "A"); // group 2
    core.SetAnswer(5, 1, "B"); // group 4
    // Names the right answer and its worth: positions 1 and 3 hold "A", so groups 1 and 2 get 20
    // each.
    core.m_oral.SetAnswer("A", 20);
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, 20, 20, 0, 0}));
    // Set again: the points move to the other answer's group.
    core.m_oral.SetAnswer("B", 15);
    // The 20 points of groups 1 and 2 are taken back before group 4 gets its 15. Without that step
    // the totals would read 20, 20 and 15.
    EXPECT_EQ(GroupPoints(), (std::vector<float>{0, 0, 0, 0, 15}));
    ui.calls.clear();
    // Enabled by hand, since no question was started or stopped here. Unlike the Hand-raise above,
    // only one window opens.
    core.m_flags.m_enableQuizReport = 1;
    core.OnQuizReport();
    EXPECT_EQ(ui.calls, std::vector<std::string>{"open 2"}) << "the groups' table";
}

} // namespace

// ---------------------------------------------------------------------------
// Response board

TEST(ResponseBoardLayout, SeatCellsFillColumnsTopToBottom)
{
    // Thirty seats in 5 rows need 6 columns. The margins of 20 and 90 leave a pitch of 1260 / 6 =
    // 210 by 899 / 5 = 179, and a cell is drawn smaller than its pitch: 143 is 0.8 of 179, cut to
    // whole pixels.
    CResponseBoardLayout seat;
    seat.ComputeSeatLayout(30, 1280, 989);
    EXPECT_EQ(seat.m_rows, 5);
    EXPECT_EQ(seat.m_columns, 6);
    EXPECT_EQ(seat.m_fontSize, 28);
    EXPECT_EQ(seat.m_cellWidth, (1280 - 20) / 6);
    EXPECT_EQ(seat.m_cellHeight, (989 - 90) / 5);
    EXPECT_EQ(seat.SeatCell(0), (CResponseBoardLayout::Rect{10, 80, 199, 143}));
    EXPECT_EQ(seat.SeatCell(4).y, 80 + 4 * 179) << "the fifth fills the first column";
    // Index 5 opens the second column: one pitch of 210 to the right of 10, and back at the top.
    EXPECT_EQ(seat.SeatCell(5), (CResponseBoardLayout::Rect{220, 80, 199, 143}));

    struct Case
    {
        int total, rows, columns, font;
        float heightFactor;
    };
    // Up to 800 the columns are the total divided by the rows, rounded up: 51 / 10 gives 6, 200 /
    // 12 gives 17 and 550 / 20 gives 28. At 801 the column count is fixed and no longer follows
    // from the total.
    const Case cases[] = {
        {50, 5, 10, 28, 0.8f},   // the last of the first row of the table
        {51, 10, 6, 28, 0.8f},   // the next row starts at 51
        {200, 12, 17, 20, 0.8f}, // 200 takes the small font
        {550, 20, 28, 20, 0.5f}, //
        {800, 25, 32, 20, 0.8f}, // exactly 800 still lays out its columns
        {801, 25, 16, 20, 0.5f}, // beyond: 16 columns
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.total);
        CResponseBoardLayout l;
        l.ComputeSeatLayout(c.total, 1280, 989);
        EXPECT_EQ(l.m_rows, c.rows);
        EXPECT_EQ(l.m_columns, c.columns);
        EXPECT_EQ(l.m_fontSize, c.font);
        EXPECT_FLOAT_EQ(l.m_heightFactor, c.heightFactor);
    }
    CResponseBoardLayout empty;
    // No seats at all must still give a usable grid, with neither rows nor columns at 0.
    empty.ComputeSeatLayout(0, 1280, 989);
    EXPECT_EQ(empty.m_rows, 25);
    EXPECT_EQ(empty.m_columns, 8);
}

TEST(ResponseBoardLayout, DeviceRowsOpenWithTheirHeaderColumn)
{
    // 45 remotes: 20 per row after the header; the third row holds its
    // header and 5 remotes.
    CResponseBoardLayout d;
    d.ComputeDeviceLayout(45, 1280, 989);
    EXPECT_EQ(d.m_columns, 21);
    EXPECT_EQ(d.m_rows, 3);
    EXPECT_EQ(d.m_fontSize, 28);
    // Positions count the headers as well: 45 remotes and 3 headers make 48. The headers are at 0,
    // 21 and 42.
    EXPECT_EQ(d.DevicePositionCount(45), 48);
    EXPECT_TRUE(d.IsHeaderPosition(42));
    EXPECT_EQ(d.DevicePosition(1), 1);
    EXPECT_EQ(d.DevicePosition(20), 20);
    EXPECT_EQ(d.DevicePosition(21), 22) << "skips the second row's header";
    // A remote's position is its number plus the headers of the rows before its own: 45 + 2 = 47,
    // the last of the 48 positions.
    EXPECT_EQ(d.DevicePosition(45), 47);
    // The row pitch is 899 / 3 = 299 and a fifth of it, cut to whole pixels, is 59. The upper part
    // gets 29 and the lower 30, so the odd pixel goes to the lower one and no gap is left between
    // them.
    int pitch = (989 - 90) / 3;
    int e = static_cast<int>(static_cast<float>(pitch) * 0.2f);
    EXPECT_EQ(d.DeviceUpper(22), (CResponseBoardLayout::Rect{10 + 60, 80 + pitch, 60, e / 2}));
    EXPECT_EQ(d.DeviceLower(22),
              (CResponseBoardLayout::Rect{10 + 60, 80 + pitch + e / 2, 60, e - e / 2}));

    struct Case
    {
        int total, columns, rows, font;
        float heightFactor;
    };
    // The header takes one column, so 21 columns hold 20 remotes and 31 hold 30: 60 / 20 gives 3
    // rows, 300 / 30 gives 10 and 520 / 20 gives 26. At 801 the rows stay at 10 and are not
    // derived from the total.
    const Case cases[] = {
        {60, 21, 3, 25, 0.6f},   {300, 31, 10, 20, 0.8f},
        {450, 31, 15, 20, 0.8f}, // 401 to 500 keep the factor of 201 to 400
        {520, 21, 26, 20, 0.5f}, {801, 31, 10, 20, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.total);
        CResponseBoardLayout l;
        l.ComputeDeviceLayout(c.total, 1280, 989);
        EXPECT_EQ(l.m_columns, c.columns);
        EXPECT_EQ(l.m_rows, c.rows);
        EXPECT_EQ(l.m_fontSize, c.font);
        EXPECT_FLOAT_EQ(l.m_heightFactor, c.heightFactor);
    }
}
