// Free style below the window: the activity's picture folder, the picture
// list's selection, scroll and notices, the question counter that page
// turns and notices move, the bar's arithmetic, and questions asked on both
// host families against scripted remotes.
#include "RunnerDbFixture.h"
#include "RunnerFixture.h"

#include "activity/runner/CFreeStyle.h"
#include "activity/runner/CPictureExport.h"
#include "activity/runner/CPictureListModel.h"
#include "activity/runner/RunModes.h"
#include "app/CResponseApp.h"
#include "tests/support/TestEnvironment.h"
#include "tests/ui/BmpWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using Model = CPictureListModel;
using Notice = Model::Notice;
using Strip = CDeviceStripModel;
constexpr int GOTO = Model::WM_FREESTYLE_GOTO;
constexpr int PREV = Model::WM_FREESTYLE_PREV;

// An install folder with the placeholder picture and a capture folder.
class PictureFolders
{
public:
    PictureFolders()
    {
        fs::create_directories(m_dir / "Systems" / "Pictures");
        fs::create_directories(m_dir / "capture");
        bmp_test::WriteBmp(Placeholder(), 8, 6);
    }
    fs::path Placeholder() const { return m_dir / "Systems" / "Pictures" / Model::PLACEHOLDER; }
    std::string Pictures() const { return (m_dir / "Systems" / "Pictures").string(); }
    std::string Capture() const { return (m_dir / "capture").string() + "/"; }
    std::string Install() const { return m_dir.Path().string() + "/"; }

private:
    testing_support::TempDir m_dir;
};

// A list of `count` pictures taken in Add mode.
Model ListOf(int count)
{
    Model m;
    for (int i = 0; i < count; ++i)
        m.PictureTaken(false, 1);
    return m;
}

// ---------------------------------------------------------------------------
// The picture folder

class FreeStyleFolder : public RunnerDbTest
{
};

TEST_F(FreeStyleFolder, NumberedAfterTheHighestActivity)
{
    EXPECT_EQ(CFreeStyle::PictureFolderNumber(&m_db), 1) << "an empty table";
    EXPECT_EQ(CFreeStyle::PictureFolderNumber(nullptr), 1) << "no database";
    testing_support::ActivityFixture::Activity activity;
    int act = Fixture().Add(activity);
    ASSERT_GT(act, 0) << Fixture().Error();
    EXPECT_EQ(CFreeStyle::PictureFolderNumber(&m_db), act + 1);
    Exec("DELETE FROM ACTION_TABLE");
    Exec("DROP TABLE ACTION_TABLE");
    EXPECT_EQ(CFreeStyle::PictureFolderNumber(&m_db), 1) << "a failing query";
    EXPECT_EQ(CFreeStyle::PictureFolder("/r/", 12), "/r/FreeStyle_PicFolder12");
}

TEST(FreeStylePictureFolder, MadeEmptiedOrRefused)
{
    testing_support::TempDir dir;
    std::string fresh = (dir / "FreeStyle_PicFolder3").string();
    EXPECT_TRUE(CFreeStyle::PreparePictureFolder(fresh));
    EXPECT_TRUE(fs::is_directory(fresh));
    // A folder left by a run that was never saved: its pictures go.
    bmp_test::WriteBmp(fs::path(fresh) / "pic_1.bmp", 4, 4);
    EXPECT_TRUE(CFreeStyle::PreparePictureFolder(fresh));
    EXPECT_TRUE(fs::is_empty(fresh));
    // A file where the folder should be, or where its parent should be.
    std::ofstream(dir / "taken") << "x";
    EXPECT_FALSE(CFreeStyle::PreparePictureFolder((dir / "taken").string()));
    EXPECT_FALSE(CFreeStyle::PreparePictureFolder((dir / "taken" / "such").string()));
}

// ---------------------------------------------------------------------------
// The picture list

TEST(PictureList, FirstNextMakesQuestionOneFromThePlaceholder)
{
    PictureFolders f;
    Model m;
    int captures = 0;
    auto notices = m.ShowNext(f.Pictures(), f.Capture(), captures);
    EXPECT_EQ(notices, (std::vector<Notice>{{Notice::RUN_WINDOW, GOTO, 1},
                                            {Notice::NUMBER_WINDOW, GOTO, 1}}));
    EXPECT_EQ(m.PictureCount(), 1);
    EXPECT_EQ(m.SelectedId(), Model::IDC_THUMB_FIRST);
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(fs::file_size(CPictureExport::PicturePath(f.Capture(), 1)),
              fs::file_size(f.Placeholder()));
    EXPECT_TRUE(m.ModeEnabled());
}

TEST(PictureList, NextWithoutAReadablePlaceholderDoesNothing)
{
    PictureFolders f;
    int captures = 0;
    for (const char* content : {"", "BM short"})
    {
        std::ofstream(f.Placeholder(), std::ios::trunc) << content;
        Model m;
        EXPECT_TRUE(m.ShowNext(f.Pictures(), f.Capture(), captures).empty());
        EXPECT_EQ(m.PictureCount(), 0);
    }
    fs::remove(f.Placeholder());
    Model m = ListOf(2);
    EXPECT_TRUE(m.ShowNext(f.Pictures(), f.Capture(), captures).empty()) << "at the end";
    EXPECT_EQ(m.PictureCount(), 2);
    EXPECT_EQ(captures, 0);
}

TEST(PictureList, AddingScrollsToTheNewestAndModifyReplaces)
{
    Model m = ListOf(5);
    EXPECT_TRUE(m.ScrollEnabled());
    EXPECT_EQ(m.PickerNumber(), 6) << "Add takes the next question";
    auto notices = m.PictureTaken(true, 5);
    EXPECT_EQ(notices, (std::vector<Notice>{{Notice::RUN_WINDOW, GOTO, 6},
                                            {Notice::NUMBER_WINDOW, GOTO, 6},
                                            {Notice::QUESTION_SCREEN, GOTO, 6}}));
    EXPECT_EQ(m.ScrollPosition(), 2);
    EXPECT_EQ(m.ScrollMax(), 2);
    EXPECT_EQ(m.ThumbnailQuestion(1), 3);
    EXPECT_EQ(m.ThumbnailQuestion(4), 6);
    EXPECT_EQ(m.SelectedQuestion(), 6);

    // Modify with question 2 selected: its number, and only the question
    // screen hears of a cut.
    m.ScrollUp();
    m.ScrollUp();
    m.ClickThumbnail(2);
    m.m_mode = Model::MODE_MODIFY;
    EXPECT_EQ(m.PickerNumber(), 2);
    EXPECT_EQ(m.PictureTaken(true, 4), (std::vector<Notice>{{Notice::QUESTION_SCREEN, GOTO, 4}}));
    EXPECT_TRUE(m.PictureTaken(false, 4).empty());
    EXPECT_EQ(m.PictureCount(), 6);
    EXPECT_EQ(m.SelectedQuestion(), 2);
}

TEST(PictureList, NextPreviousClickAndScrollMoveTheSelection)
{
    PictureFolders f;
    int captures = 0;
    Model m = ListOf(6); // scrolled to 3-6, question 6 selected
    m.ScrollUp();        // 2-5: the selection leaves the bottom thumbnail
    EXPECT_EQ(m.SelectedId(), 0);
    EXPECT_TRUE(m.ShowNext(f.Pictures(), f.Capture(), captures).empty())
        << "pictures but no selection";
    EXPECT_TRUE(m.ClickThumbnail(5 - 1 + 1).empty()) << "no thumbnail 5";
    EXPECT_EQ(m.ClickThumbnail(1), (std::vector<Notice>{{Notice::NUMBER_WINDOW, GOTO, 2},
                                                        {Notice::RUN_WINDOW, GOTO, 2}}));
    m.ScrollUp(); // 1-4: the selection follows its picture down a thumbnail
    EXPECT_EQ(m.SelectedId(), Model::IDC_THUMB_FIRST + 1);
    EXPECT_EQ(m.SelectedQuestion(), 2);
    m.ScrollUp(); // at the top already
    EXPECT_EQ(m.ScrollPosition(), 0);

    // Previous to question 1, then Previous on the first only notifies.
    auto back = m.ShowPrevious();
    EXPECT_EQ(back, (std::vector<Notice>{{Notice::RUN_WINDOW, PREV, 0},
                                         {Notice::NUMBER_WINDOW, GOTO, 1}}));
    EXPECT_EQ(m.ShowPrevious(), back);
    EXPECT_EQ(m.SelectedQuestion(), 1);

    // Next walks down and scrolls at the bottom thumbnail; at the end a
    // blank question 7 is added.
    for (int q = 2; q <= 6; ++q)
    {
        auto n = m.ShowNext(f.Pictures(), f.Capture(), captures);
        ASSERT_EQ(n.size(), 2u);
        EXPECT_EQ(n[0].number, q);
    }
    EXPECT_EQ(m.ScrollPosition(), 2);
    EXPECT_EQ(m.SelectedId(), Model::IDC_THUMB_LAST);
    EXPECT_EQ(m.ShowNext(f.Pictures(), f.Capture(), captures)[0].number, 7);
    EXPECT_EQ(m.ScrollPosition(), 3);
    EXPECT_TRUE(fs::exists(CPictureExport::PicturePath(f.Capture(), 7)));

    // Scrolling down past the selected top thumbnail clears the selection.
    m.ClickThumbnail(1); // question 4
    m.ScrollUp();
    m.ScrollDown();
    EXPECT_EQ(m.SelectedQuestion(), 4);
    m.ScrollDown(); // 4-7 is the end
    EXPECT_EQ(m.ScrollPosition(), 3);
}

TEST(PictureList, AFullListTakesNoMoreQuestions)
{
    PictureFolders f;
    int captures = 0;
    Model m = ListOf(Model::MAX_PICTURES);
    EXPECT_TRUE(m.Full());
    EXPECT_TRUE(m.ShowNext(f.Pictures(), f.Capture(), captures).empty());
    EXPECT_EQ(m.PictureCount(), Model::MAX_PICTURES);
    EXPECT_LT(Model::MAX_PICTURES, CQuizSession::QUESTION_SLOTS);
}

// ---------------------------------------------------------------------------
// The bar

TEST(FreeStyleBar, PartsPlacedFromTheLabelWidths)
{
    CFreeStyle::BarWidths w;
    w.answeredCaption = 90, w.answered = 30, w.counter = 60, w.registerFrame = 110,
    w.registerCaption = 70, w.captionHeight = 16, w.answeredHeight = 17, w.counterHeight = 18,
    w.countWidth = 20, w.countHeight = 17;
    using R = CFreeStyle::Rect;
    const auto b = CFreeStyle::Bar(w, true, 768);
    EXPECT_EQ(b.bar, (R{0, 683, 220, 30}));
    EXPECT_EQ(b.command, (R{199, 0, 21, 30}));
    EXPECT_EQ(b.frame, (R{5, 3, 126, 22}));
    EXPECT_EQ(b.answeredCaption, (R{10, 6, 90, 16}));
    EXPECT_EQ(b.answered, (R{100, 6, 30, 17}));
    EXPECT_EQ(b.counter, (R{134, 6, 35, 18})) << "25 narrower on MT620";
    EXPECT_EQ(b.registerFrame, (R{187, 3, 110, 22}));
    EXPECT_EQ(b.registerCaption, (R{200, 6, 70, 16}));
    EXPECT_EQ(b.registerCount, (R{275, 6, 20, 17}));
    EXPECT_EQ(b.wideBarWidth, 330);
    // Once a device registers: 20 wider, the Command arrow at its end.
    EXPECT_EQ(b.widenedWidth, 350);
    EXPECT_EQ(b.widenedCommand, (R{329, 0, 21, 30}));
    // A counter label wider than the room that leaves: the bar holds the
    // count and the arrow beyond it all the same.
    w.counter = 200;
    const auto wide = CFreeStyle::Bar(w, true, 768);
    EXPECT_EQ(wide.registerCount, (R{415, 6, 20, 17}));
    EXPECT_EQ(wide.widenedWidth, 415 + 20 + 5 + 21);
    EXPECT_EQ(wide.widenedCommand.x, wide.widenedWidth - 21);
    w.counter = 60;

    const auto small = CFreeStyle::Bar(w, false, 600);
    EXPECT_EQ(small.bar, (R{0, 515, 220, 30}));
    EXPECT_EQ(small.answered, (R{100, 5, 30, 17}));
    EXPECT_EQ(small.counter, (R{134, 6, 60, 18}));
    EXPECT_EQ(small.wideBarWidth, 0);
    EXPECT_EQ(small.widenedWidth, 0) << "MT310 has no registration counter";
}

// ---------------------------------------------------------------------------
// The question counter and questions on both families

class FreeStyle : public RunnerTest
{
protected:
    void SetUp() override { theApp.m_installDir = m_folders.Install(); }
    void TearDown() override
    {
        theApp.m_installDir.clear();
        theApp.SetCaptureDir({});
    }

    // Three students; on MT620 all three log in.
    void Begin(const char* mode, int hostType)
    {
        SetUpSession(3, mode);
        if (hostType != HOST_MT620)
            session.Reset(hostType);
        UseRosterOfThree();
        core.BeginActivity(hostType, 1, true);
        ASSERT_TRUE(Rules().Begin(nullptr));
        LogIn(hostType == HOST_MT620 ? 3 : 0);
    }
    CFreeStyle& Rules() { return core.m_freeStyleRules; }
    Model& List() { return Rules().m_pictures; }
    // `count` pictures cut in Add mode, the last one current.
    void Cut(int count)
    {
        for (int i = 0; i < count; ++i)
            Rules().Deliver(List().PictureTaken(true, session.m_currentQuestion));
    }
    int No() const { return session.m_freeStyleQuestionNo; }
    int Opened(int state) const
    {
        return static_cast<int>(
            std::count(ui.calls.begin(), ui.calls.end(), "open " + std::to_string(state)));
    }
    // The teacher's remote asks a question: type, option count and answer.
    void AskFromRemote(int type, int options, const std::string& answer)
    {
        int teacher = TEACHER_DEVICE_BASE + 0x21;
        ByteVector body = {0xF7,
                           static_cast<uint8_t>(teacher & 0xFF),
                           static_cast<uint8_t>(teacher >> 8),
                           static_cast<uint8_t>(2 + answer.size()),
                           static_cast<uint8_t>(type),
                           static_cast<uint8_t>(options)};
        body.insert(body.end(), answer.begin(), answer.end());
        port.Feed(Sealed(body));
        traffic.OnHostPoll();
    }
    void Press(int device, char letter)
    {
        port.Feed(KeyRecord(device, letter));
        records.OnHostRecords();
    }
    // MT620: login position `slot` raises its hand, or answers.
    void HandUp(int slot)
    {
        port.Feed(CHostProtocol::BuildLongFrame(FRAME_REGISTER, slot, {64}));
        traffic.OnHostPoll();
    }
    void Answer(int slot, const std::string& keys)
    {
        port.Feed(AnswerFrame(slot, keys));
        traffic.OnHostPoll();
    }
    // Whether the frames written since the last look hold `frame`.
    bool Sent(const ByteVector& frame)
    {
        ByteVector sent = port.TakeWritten();
        return std::search(sent.begin(), sent.end(), frame.begin(), frame.end()) != sent.end();
    }

    PictureFolders m_folders;
};

TEST_F(FreeStyle, BeginMakesTheFolderAndStartsAtZero)
{
    Begin(RunModes::NormalQuiz, HOST_MT620);
    EXPECT_EQ(theApp.GetCaptureDir(), m_folders.Install() + "User/Reports/FreeStyle_PicFolder1/");
    EXPECT_TRUE(fs::is_directory(theApp.GetCaptureDir()));
    EXPECT_EQ(ui.title, "F->Normal Quiz");
    EXPECT_EQ(Rules().m_freeStyleQuestionCount, 0);
    EXPECT_EQ(session.m_currentQuestion, 1);
    // The next activity starts from 0 again.
    Cut(7);
    EXPECT_EQ(Rules().m_freeStyleQuestionCount, 7);
    Begin(RunModes::RushQuiz, HOST_MT310);
    EXPECT_EQ(Rules().m_freeStyleQuestionCount, 0);
    EXPECT_EQ(List().PictureCount(), 0);
    EXPECT_EQ(No(), 0);

    // A folder that cannot be made ends free style with a message.
    theApp.m_installDir = "/proc/no-such-install/";
    EXPECT_FALSE(Rules().Begin(nullptr));
    EXPECT_EQ(ui.message, "Create Folder Error");
}

TEST_F(FreeStyle, PageTurnsAndNoticesMoveTheCounter)
{
    Begin(RunModes::NormalQuiz, HOST_MT620);
    auto& prev = core.m_flags.m_enableQuizPrev;
    // Next on an empty list makes question 1; on the last, a blank next one.
    core.OnQuizNextPage();
    EXPECT_EQ(No(), 1);
    EXPECT_EQ(prev, 0);
    core.OnQuizNextPage();
    EXPECT_EQ(No(), 2);
    EXPECT_EQ(List().PictureCount(), 2);
    EXPECT_EQ(ui.status, "Qu: 2");
    EXPECT_EQ(prev, 1);
    // Previous on question 2 lands on 1 and turns Previous off; then it is
    // off on question 1.
    core.OnQuizPrevPage();
    EXPECT_EQ(No(), 1);
    EXPECT_EQ(session.m_currentQuestion, 1);
    EXPECT_EQ(prev, 0);
    core.OnQuizPrevPage();
    EXPECT_EQ(No(), 1);

    // Five pictures; a click on question 3 makes it current, the count stays.
    Cut(3);
    EXPECT_EQ(No(), 5);
    Rules().Deliver(List().ClickThumbnail(3 - List().ScrollPosition()));
    EXPECT_EQ(No(), 3);
    EXPECT_EQ(session.m_currentQuestion, 3);
    EXPECT_EQ(Rules().m_freeStyleQuestionCount, 5);
    EXPECT_EQ(prev, 1);
    // Next from 3 goes to 4 and shows it as not asked yet.
    core.OnQuizNextPage();
    EXPECT_EQ(No(), 4);
    EXPECT_EQ(ui.status, "Qu: 4");
}

TEST_F(FreeStyle, TimeUpCountsTheHighestQuestionReached)
{
    Begin(RunModes::NormalQuiz, HOST_MT620);
    Cut(4);
    Rules().Deliver(List().ClickThumbnail(2));
    core.OnQuizStart();
    EXPECT_EQ(core.m_questionOpen, 1);
    core.OnQuizStop();
    EXPECT_EQ(session.m_itemCount, 4) << "question 4 was reached";
    EXPECT_EQ(ui.status, "Qu: 2(Done)");
    EXPECT_TRUE(session.AnyQuestionMarked());
}

TEST_F(FreeStyle, FirstStartMakesQuestionOneFromThePlaceholder)
{
    Begin(RunModes::NormalQuiz, HOST_MT620);
    core.OnQuizStart();
    EXPECT_EQ(List().PictureCount(), 1);
    EXPECT_TRUE(fs::exists(CPictureExport::PicturePath(theApp.GetCaptureDir(), 1)));
    EXPECT_EQ(No(), 1);
    EXPECT_EQ(core.m_questionOpen, 1);
    EXPECT_EQ(core.m_timer.GetSeconds(), CActivityRunCore::AD_LIB_TIME);
}

TEST_F(FreeStyle, QuestionsPastTheSlotsAreRefused)
{
    Begin(RunModes::NormalQuiz, HOST_MT620);
    session.m_freeStyleQuestionNo = CQuizSession::QUESTION_SLOTS - 1;
    core.m_flags.m_enableQuizNext = 1;
    core.OnQuizNextPage();
    EXPECT_EQ(No(), CQuizSession::QUESTION_SLOTS - 1);
    EXPECT_EQ(ui.message, "No more questions can be asked in this activity.");
}

TEST_F(FreeStyle, Mt620QuestionsFromTheRemoteAndFromTheMenu)
{
    Begin(RunModes::NormalQuiz, HOST_MT620);
    // Question 1 from the teacher's remote: its answer is worth 5 points.
    AskFromRemote(1, 4, "CA");
    ASSERT_EQ(core.m_questionOpen, 1);
    EXPECT_EQ(core.m_adLibQuestion, 1);
    ByteVector sent = port.TakeWritten();
    ByteVector open = CHostProtocol::BuildRunnerSessionFrame(0x1234, 3, 1, 1, 4, 1);
    EXPECT_NE(std::search(sent.begin(), sent.end(), open.begin(), open.end()), sent.end())
        << "SESSION 3 of question 1, Multiple Answer with 4 options";
    port.Feed(AnswerFrame(1, "AC")); // the same letters in another order
    port.Feed(AnswerFrame(2, "A"));
    traffic.OnHostPoll();
    core.OnQuizStop();
    EXPECT_EQ(core.GetMark(1, 1), CFreeStyle::TEACHER_POINTS);
    EXPECT_EQ(core.GetMark(2, 1), 0);
    EXPECT_EQ(core.GetAnswer(3, 1), "None");
    EXPECT_EQ(session.m_correctAnswers[1], "CA");
    EXPECT_EQ(session.m_itemCount, 1);

    // Question 2 from the Command menu carries no points.
    core.OnQuizNextPage();
    core.OnQuizStart();
    EXPECT_EQ(core.m_adLibQuestion, 0);
    port.Feed(AnswerFrame(1, "B"));
    traffic.OnHostPoll();
    EXPECT_EQ(core.GetAnswer(1, 2), "B");
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_ANSWERED);
    core.OnAnswerTimeUp();
    EXPECT_EQ(core.GetMark(1, 2), 0);
    EXPECT_EQ(session.m_itemCount, 2);
    // An answer after the question closed changes nothing.
    port.Feed(AnswerFrame(2, "B"));
    traffic.OnHostPoll();
    EXPECT_EQ(core.GetAnswer(2, 2), "None");
}

TEST_F(FreeStyle, Mt310QuestionAskedAloudIsScoredByTheOralSetting)
{
    Begin(RunModes::NormalQuiz, HOST_MT310);
    ui.onOpen = [&](int state)
    {
        ASSERT_EQ(state, CActivityRunCore::POPUP_ORAL_SETTING);
        core.m_oral.SetAnswer("B", 20);
    };
    port.TakeWritten();
    core.OnQuizStart();
    EXPECT_EQ(port.TakeWritten(), (ByteVector{0x5A, 0x80, 0xDA}));
    Press(11, 'B');
    Press(12, 'C');
    Press(12, 'A'); // a second key replaces the first
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_ANSWERED_AGAIN);
    EXPECT_EQ(core.m_answeredCount, 2);
    records.OnTeacherRecord(0x86); // Stop from the teacher's remote
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_ORAL_SETTING), 1);
    EXPECT_EQ(core.GetMark(1, 1), 20);
    EXPECT_EQ(core.GetMark(2, 1), 0);
    EXPECT_EQ(core.GetAnswer(2, 1), "A");
    EXPECT_EQ(core.GetAnswer(3, 1), "None");
    EXPECT_EQ(session.m_itemCount, 1);
    EXPECT_EQ(ui.status, "Qu: 1(Done)");

    // Keys after Stop are kept. The points come from the oral setting
    // alone: a key after the scoring neither scores nor takes back what the
    // scoring gave.
    const int classTotal = session.m_classTotalPoints;
    Press(13, 'B');
    EXPECT_EQ(core.GetAnswer(3, 1), "B");
    EXPECT_EQ(core.GetMark(3, 1), 0);
    EXPECT_EQ(core.m_strip.GetButtonColor(3), Strip::COLOR_ANSWERED);
    EXPECT_EQ(core.m_answeredCount, 3);
    Press(11, 'C');
    EXPECT_EQ(core.GetAnswer(1, 1), "C");
    EXPECT_EQ(core.GetMark(1, 1), 20);
    EXPECT_EQ(session.m_classTotalPoints, classTotal);
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_ORAL_SETTING), 1) << "nothing is scored again";

    // A key before the next question starts is that question's.
    core.OnQuizNextPage();
    Press(13, 'A');
    EXPECT_EQ(core.GetAnswer(3, 2), "A");
    EXPECT_EQ(core.GetAnswer(3, 1), "B");
    EXPECT_EQ(core.m_answeredCount, 1);
    EXPECT_EQ(core.m_strip.GetButtonColor(3), Strip::COLOR_ANSWERED);
}

// Rush on MT620: the raised hand's keys are scored as every free-style
// answer is, against the answer the teacher's remote sent (or none), and
// close the question at once with the remote's acknowledgement.
TEST_F(FreeStyle, Mt620RushHandAnswersTheQuestionItWasAsked)
{
    Begin(RunModes::RushQuiz, HOST_MT620);
    struct Case
    {
        const char* what;
        bool fromRemote;
        const char* answer; // the remote's, Single Answer of 4 options
        const char* keys;
        int mark;
        uint32_t colour;
    } cases[] = {
        {"right", true, "B", "B", CFreeStyle::TEACHER_POINTS, Strip::COLOR_ANSWERED},
        {"wrong", true, "C", "A", 0, Strip::COLOR_WRONG},
        {"from the menu", false, "", "A", 0, Strip::COLOR_ANSWERED},
    };
    int q = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (++q > 1)
            core.OnQuizNextPage();
        if (c.fromRemote)
            AskFromRemote(0, 4, c.answer);
        else
            core.OnQuizStart();
        ASSERT_EQ(core.m_questionOpen, 1);
        HandUp(2);
        ASSERT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_RUSH_HAND);
        EXPECT_EQ(core.GetAnswer(2, q), "__N");
        EXPECT_TRUE(ui.promptShown);
        port.TakeWritten();
        Answer(3, "B"); // not the hand's: no say
        EXPECT_EQ(core.GetAnswer(3, q), "None");
        EXPECT_EQ(core.m_strip.GetButtonColor(3), Strip::COLOR_NONE);
        Answer(2, c.keys);
        EXPECT_TRUE(Sent(CHostProtocol::BuildDeviceCommand(2, 0xE0))) << "acknowledged";
        EXPECT_EQ(core.m_questionOpen, 0) << "the hand's answer ends the question";
        EXPECT_FALSE(ui.promptShown);
        EXPECT_EQ(core.GetAnswer(2, q), c.keys);
        EXPECT_EQ(core.GetMark(2, q), c.mark);
        EXPECT_EQ(core.m_strip.GetButtonColor(2), c.colour);
        EXPECT_EQ(session.m_correctAnswers[static_cast<size_t>(q)], c.answer);
        EXPECT_EQ(session.m_questionPoints[static_cast<size_t>(q)],
                  c.fromRemote ? CFreeStyle::TEACHER_POINTS : 0);
        EXPECT_EQ(core.GetAnswer(1, q), "None");
    }
    EXPECT_EQ(session.m_totalPoints[2], CFreeStyle::TEACHER_POINTS);
    EXPECT_EQ(session.m_itemCount, 3);

    // Back on question 1, closed by its first hand: a second hand opens it
    // again without a new SESSION frame, and the first keeps his answer.
    core.OnQuizPrevPage();
    core.OnQuizPrevPage();
    ASSERT_EQ(session.m_currentQuestion, 1);
    core.OnQuizStart();
    HandUp(1);
    Answer(1, "C");
    core.OnQuizStop();
    port.TakeWritten();
    HandUp(3);
    EXPECT_EQ(core.m_questionOpen, 1);
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRushRequestFrame(3, 1, 0))
        << "the hand is asked, and no SESSION frame follows";
    HandUp(1);
    EXPECT_EQ(core.m_rushDevice, 3) << "the first hand has had his turn";
    Answer(3, "A");
    EXPECT_EQ(core.m_questionOpen, 0);
    EXPECT_EQ(core.GetAnswer(1, 1), "C");
    EXPECT_EQ(core.GetAnswer(3, 1), "A");
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_ANSWERED);
}

// Rush on MT310: only the hand's holder answers the question asked aloud;
// his key closes it, and the teacher's answer scores him.
TEST_F(FreeStyle, Mt310RushTakesOnlyTheHandsAnswer)
{
    Begin(RunModes::RushQuiz, HOST_MT310);
    ui.onOpen = [&](int state)
    {
        ASSERT_EQ(state, CActivityRunCore::POPUP_ORAL_SETTING);
        core.m_oral.SetAnswer("B", 20);
    };
    core.OnQuizStart();
    Press(11, 'B'); // no hand yet
    Press(12, 'G');
    ASSERT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_RUSH_HAND);
    Press(13, 'B'); // not the hand's
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_ORAL_SETTING), 0);
    core.m_rush.OnPromptTick(); // a second of the hand's time
    Press(12, 'B');
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_ORAL_SETTING), 1) << "the answer stops the question";
    EXPECT_EQ(core.m_questionOpen, 0);
    EXPECT_EQ(core.GetMark(2, 1), 20);
    EXPECT_EQ(session.m_answerTimes[2][1], 1);
    for (int other : {1, 3})
    {
        EXPECT_EQ(core.GetAnswer(other, 1), "None") << other;
        EXPECT_EQ(core.GetMark(other, 1), 0) << other;
    }
}

// Rush on MT310 as the window runs it: the oral setting opens only once the
// record that stopped the question has been handled, when the hand has been
// let go. A holder who did not give the set answer loses the points, also
// one whose time ran out; an earlier holder of the question keeps his loss
// when a later hand answers it; with no answer set nobody loses.
TEST_F(FreeStyle, Mt310RushHandThatAnswersWrongLosesThePoints)
{
    Begin(RunModes::RushQuiz, HOST_MT310);
    ui.putOff = true;
    std::string set = "B";
    ui.onOpen = [&](int state)
    {
        ASSERT_EQ(state, CActivityRunCore::POPUP_ORAL_SETTING);
        core.m_oral.SetAnswer(set, 20);
    };
    const int setting = CActivityRunCore::POPUP_ORAL_SETTING;
    core.OnQuizStart();
    Press(12, 'G');
    Press(12, 'A');
    EXPECT_EQ(Opened(setting), 0) << "not inside the record's handler";
    EXPECT_EQ(core.m_rushDevice, 0) << "the hand is let go first";
    ui.RunPutOff();
    ASSERT_EQ(Opened(setting), 1);
    EXPECT_EQ(core.GetAnswer(2, 1), "A");
    EXPECT_EQ(core.GetMark(2, 1), -20);
    EXPECT_EQ(session.m_totalPoints[2], -20);
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_WRONG);
    EXPECT_EQ(session.m_classTotalPoints, -20);

    // A second hand takes the question again and answers it right.
    Press(13, 'G');
    ASSERT_EQ(core.m_strip.GetButtonColor(3), Strip::COLOR_RUSH_HAND);
    Press(13, 'B');
    ui.RunPutOff();
    ASSERT_EQ(Opened(setting), 2);
    EXPECT_EQ(core.GetMark(3, 1), 20);
    EXPECT_EQ(core.m_strip.GetButtonColor(3), Strip::COLOR_ANSWERED);
    EXPECT_EQ(core.GetMark(2, 1), -20);
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_WRONG);
    EXPECT_EQ(core.GetMark(1, 1), 0);
    EXPECT_EQ(session.m_classTotalPoints, 0);

    // Question 2: the hand's time runs out before he answers.
    core.OnQuizNextPage();
    core.OnQuizStart();
    Press(11, 'G');
    for (int second = 0; second < 100 && core.m_questionOpen; ++second)
        core.m_rush.OnPromptTick();
    ASSERT_EQ(core.m_questionOpen, 0);
    ui.RunPutOff();
    EXPECT_EQ(core.GetMark(1, 2), -20);
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_WRONG);

    // Question 3, set with "None": the hand loses nothing, and its colour goes.
    set.clear();
    core.OnQuizNextPage();
    core.OnQuizStart();
    Press(12, 'G');
    Press(12, 'C');
    ui.RunPutOff();
    EXPECT_EQ(core.GetMark(2, 3), 0);
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_ANSWERED);
    EXPECT_EQ(session.m_totalPoints[2], -20);

    // Stopped by the teacher without a hand: nobody loses.
    set = "D";
    core.OnQuizNextPage();
    core.OnQuizStart();
    core.OnQuizStop();
    ui.RunPutOff();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(core.GetMark(i, 4), 0) << i;
}

// Elimination: a player out has no say on either family; the players still
// in are counted at each Start and the answered label reads them.
TEST_F(FreeStyle, EliminationPlayersOutAreIgnoredOnBothFamilies)
{
    // MT620, questions from the teacher's remote: a wrong answer and a
    // silent remote are out on question 2, also one the host greyed.
    Begin(RunModes::Elimination, HOST_MT620);
    AskFromRemote(0, 4, "B");
    Answer(1, "B");
    Answer(2, "C");
    core.OnQuizStop();
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_WRONG);
    EXPECT_EQ(core.m_strip.GetButtonColor(3), Strip::COLOR_ELIMINATED);
    core.OnQuizNextPage();
    EXPECT_EQ(ui.answered, "0/1");
    AskFromRemote(0, 4, "C");
    EXPECT_EQ(session.m_activeStudents, 1);
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_OUT);
    port.Feed(CHostProtocol::BuildLongFrame(FRAME_ACK, 3, {0x34, 0x12, 0xEF}));
    traffic.OnHostPoll();
    ASSERT_EQ(core.m_strip.GetButtonColor(3), Strip::COLOR_GREY);
    Answer(2, "C");
    Answer(3, "C");
    Answer(1, "C");
    EXPECT_EQ(core.m_answeredCount, 1);
    core.OnQuizStop();
    EXPECT_EQ(core.GetMark(1, 2), CFreeStyle::TEACHER_POINTS);
    for (int out : {2, 3})
    {
        EXPECT_EQ(core.GetAnswer(out, 2), "None") << out;
        EXPECT_EQ(core.GetMark(out, 2), 0) << out;
    }
    EXPECT_EQ(session.m_totalPoints[2], 0);

    // MT310, questions asked aloud: B is right on question 1, C on question 2.
    Begin(RunModes::Elimination, HOST_MT310);
    std::string right = "B";
    ui.onOpen = [&](int) { core.m_oral.SetAnswer(right, 10); };
    core.OnQuizStart();
    EXPECT_EQ(ui.answered, "0/3");
    Press(11, 'B');
    Press(12, 'C');
    core.OnQuizStop();
    core.OnQuizNextPage();
    right = "C";
    core.OnQuizStart();
    EXPECT_EQ(session.m_activeStudents, 1);
    EXPECT_EQ(ui.answered, "0/1");
    Press(12, 'C'); // out since question 1
    Press(13, 'C'); // out: silent on question 1
    EXPECT_EQ(core.m_answeredCount, 0);
    core.OnQuizStop();
    for (int out : {2, 3})
    {
        EXPECT_EQ(core.GetAnswer(out, 2), "None") << out;
        EXPECT_EQ(core.GetMark(out, 2), 0) << out;
        EXPECT_EQ(core.m_strip.GetButtonColor(out), Strip::COLOR_OUT) << out;
    }
    EXPECT_EQ(session.m_totalPoints[2], 0);
}

} // namespace
