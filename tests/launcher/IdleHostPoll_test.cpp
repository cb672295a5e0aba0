// The idle poll of the activity panel, frame by frame, against a fake port.
#include "activity/launcher/CActivityModes.h"
#include "activity/launcher/CIdleHostPoll.h"
#include "app/CQuizSession.h"
#include "host/CFakeHostPort.h"
#include "host/CHostProtocol.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Bytes = std::vector<uint8_t>;

Bytes Sealed(Bytes bytes)
{
    bytes.push_back(CHostProtocol::Xor(bytes));
    return bytes;
}

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

class IdlePollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_port.Open(1, 115200);
        m_session = std::make_unique<CQuizSession>();
        m_session->m_sessionByte = 0x37;
        m_session->m_activityMode = CActivityModes::kNormalQuiz;
        CIdleHostPoll::Hooks hooks;
        hooks.start = [this] { ++m_starts; };
        hooks.pointerKey = [this](unsigned code) { m_keys.push_back(code); };
        hooks.quizLoaded = [this] { return m_quizLoaded; };
        hooks.freeStyle = [] { return false; };
        hooks.answerSheetQuiz = [] { return false; };
        m_poll = std::make_unique<CIdleHostPoll>(&m_port, *m_session, hooks);
    }
    void ChooseClass()
    {
        m_session->m_className = "ClassA";
        m_session->m_teacherName = "MrSmith";
        m_session->m_studentCount = 30;
    }

    CFakeHostPort m_port;
    std::unique_ptr<CQuizSession> m_session;
    std::unique_ptr<CIdleHostPoll> m_poll;
    int m_starts = 0;
    std::vector<unsigned> m_keys;
    bool m_quizLoaded = false;
};

} // namespace

TEST_F(IdlePollTest, TeacherStartKey)
{
    // No class chosen: the remote is told so, and the start runs anyway.
    m_port.Feed(Sealed({0xF4, 0x37, 0xEF, 0x8A}));
    m_poll->PollFrames(2);
    EXPECT_EQ(m_port.TakeWritten(), Sealed({0xF3, 0x00, 0xEF, 0x0A}));
    EXPECT_EQ(m_starts, 1);
    // The teacher remote of another room: nothing but draining.
    m_port.Feed(Sealed({0xF4, 0x38, 0xEF, 0x8A}));
    m_port.Feed({1, 2, 3});
    m_poll->PollFrames(6);
    EXPECT_EQ(m_starts, 1);
    EXPECT_TRUE(m_port.TakeWritten().empty());
    EXPECT_EQ(m_port.BytesWaiting(), 0);
    // Not an MT620: the framed poll reads nothing.
    m_port.Feed(Sealed({0xF4, 0x37, 0xEF, 0x8A}));
    m_poll->PollFrames(1);
    EXPECT_EQ(m_port.BytesWaiting(), 5);
}

TEST_F(IdlePollTest, ClassInformationByteForByte)
{
    ChooseClass();
    // A student's text request: class, teacher and class size.
    m_port.Feed({0xF9, 0x05, 0x01, 0x02, 0xAA, 0xBB, 0xCC});
    m_poll->PollFrames(2);
    Bytes expected = {0xF9, 0x05, 0x01, 0x11};
    for (Bytes part : {Text("ClassA"), Bytes{0xEE}, Text("MrSmith"), Bytes{0xEE, 0x1E, 0x00}})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(m_port.TakeWritten(), Sealed(expected));
    EXPECT_EQ(m_port.BytesWaiting(), 0); // the request's L + 1 bytes were read

    // The teacher's login with a quiz loaded: mode code and session byte, then start.
    m_quizLoaded = true;
    m_port.Feed({0xFE, 0x37, 0xEF, 0x01, 0x00, 0x00});
    m_poll->PollFrames(2);
    expected = {0xF9, 0x00, 0xEF, 0x15};
    for (Bytes part : {Text("ClassA"), Bytes{0xEE}, Text("MrSmith"),
                       Bytes{0xEE, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x37}})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(m_port.TakeWritten(), Sealed(expected));
    EXPECT_EQ(m_starts, 1);

    // No quiz loaded: the remote hears 0x0B.
    m_quizLoaded = false;
    m_port.Feed({0xFE, 0x37, 0xEF, 0x01, 0x00, 0x00});
    m_poll->PollFrames(2);
    EXPECT_EQ(m_port.TakeWritten(), Sealed({0xF3, 0x00, 0xEF, 0x0B}));
    // A login from another room's teacher starts nothing.
    m_port.Feed({0xFE, 0x99, 0xEF, 0x01, 0x00, 0x00});
    m_poll->PollFrames(2);
    EXPECT_TRUE(m_port.TakeWritten().empty());
    EXPECT_EQ(m_starts, 2);

    // A name of 22 bytes goes as 12 bytes and "..".
    m_session->m_className = "ABCDEFGHIJKLMNOPQRSTUV";
    m_poll->SendClassInfo(0x0105, CIdleHostPoll::CLASS_INFO_REQUEST);
    const Bytes sent = m_port.TakeWritten();
    EXPECT_EQ(Bytes(sent.begin() + 4, sent.begin() + 18), Text("ABCDEFGHIJKL.."));
}

TEST_F(IdlePollTest, SessionFramePointerKeysAndStates)
{
    m_session->m_testId = "300";
    m_port.Feed({0xF5, 0, 0, 0, 0, 9, 9});
    m_poll->PollFrames(2);
    // Its check byte covers bytes 0 to 3 only.
    EXPECT_EQ(m_port.TakeWritten(),
              (Bytes{0xF5, 0x2C, 0x01, 0x01, 0x01, 0xF5 ^ 0x2C ^ 0x01 ^ 0x01}));
    EXPECT_EQ(m_port.BytesWaiting(), 0);

    m_port.Feed({0xFC, 0x37, 0xEF, 0x01, 0x05, 0x00});
    m_port.Feed({0xFC, 0x36, 0xEF, 0x01, 0x05, 0x00}); // another room's pointer
    m_poll->PollFrames(2);
    m_poll->PollFrames(2);
    EXPECT_EQ(m_keys, std::vector<unsigned>{5});

    // Class settings open: a login hears "no class"; pointer keys still work.
    m_session->m_programState = CQuizSession::STATE_CLASS_SETTINGS;
    m_port.Feed({0xFE, 0x37, 0xEF, 0x01, 0x00, 0x00});
    m_poll->PollFrames(2);
    EXPECT_EQ(m_port.TakeWritten(), Sealed({0xF3, 0x00, 0xEF, 0x0A}));
    m_session->m_programState = CQuizSession::STATE_LOAD_PROMPT;
    m_port.Feed({0xFE, 0x37, 0xEF, 0x01, 0x00, 0x00});
    m_poll->PollFrames(2);
    EXPECT_EQ(m_port.TakeWritten(), Sealed({0xF3, 0x00, 0xEF, 0x0B}));
    EXPECT_EQ(m_starts, 0);

    // Hardware test open: the panel leaves the input alone.
    m_session->m_programState = CQuizSession::STATE_HARDWARE_TEST;
    m_port.Feed({0xF4, 0x37, 0xEF, 0x8A, 0x00});
    m_poll->PollFrames(2);
    m_poll->PollRecords();
    EXPECT_EQ(m_port.BytesWaiting(), 5);
}

TEST_F(IdlePollTest, ThreeByteRecordsAndDrainingInPieces)
{
    m_port.Feed({0x21, 0x45, 0x64, 0x22, 0x33, 0x11}); // student records: drained
    m_poll->PollRecords();
    EXPECT_EQ(m_port.BytesWaiting(), 0);
    EXPECT_EQ(m_starts, 0);
    m_port.Feed({0x00, 0x82, 0x82}); // the teacher's Run key
    m_poll->PollRecords();
    EXPECT_EQ(m_starts, 1);
    m_port.Feed({0x00, 0x82});
    m_poll->PollRecords(); // a partial record waits
    EXPECT_EQ(m_port.BytesWaiting(), 2);

    // A full receive queue is emptied without passing the scratch buffer.
    m_port.Feed(Bytes(8192 - 2, 0x55));
    m_session->m_programState = CQuizSession::STATE_OTHER_PAGE;
    m_poll->PollRecords();
    EXPECT_EQ(m_port.BytesWaiting(), 0);
}
