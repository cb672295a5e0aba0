#include "host/CHostProtocol.h"
#include "host/CSimulatedRemotes.h"
#include "host/HostConstants.h"
#include "tests/support/FrameBytes.h"

#include <gtest/gtest.h>

namespace
{

TEST(SimulatedRemotes, LogInAnswerOnceAndRaiseHands)
{
    CSimulatedRemotes remotes(true);
    remotes.SetClass(2, {"A7"});
    EXPECT_EQ(remotes.GetRemotes()[1].typedId, "2");
    EXPECT_EQ(remotes.LoginAll(),
              []
              {
                  ByteVector a = CHostProtocol::BuildLongFrame(FRAME_LOGIN, 0x0101, Text("A7"));
                  ByteVector b = CHostProtocol::BuildLongFrame(FRAME_LOGIN, 0x0102, Text("2"));
                  a.insert(a.end(), b.begin(), b.end());
                  return a;
              }());
    // The program gives remote 1 slot 5 and refuses remote 2.
    remotes.OnProgramFrame(CHostProtocol::BuildLoginAcceptedReply(0x0101, 5, 1, 0x1234, "A7"));
    remotes.OnProgramFrame(CHostProtocol::BuildLoginUnknownReply(0x0102, 7, 0x1234, "2"));
    EXPECT_EQ(remotes.GetLoggedIn(), 1);
    EXPECT_EQ(remotes.PendingLogins(),
              CHostProtocol::BuildLongFrame(FRAME_LOGIN, 0x0102, Text("2")));

    remotes.SetScript({{1, {"BD", "C"}}});
    ByteVector open = CHostProtocol::BuildRunnerSessionFrame(0x1234, 3, 1, 1, 4, 1);
    EXPECT_EQ(remotes.OnProgramFrame(open),
              CHostProtocol::BuildLongFrame(FRAME_ANSWER, 5, {0x34, 0x12, 'B', 'D'}));
    // A pause sends "open" again for the same question: no second answer.
    EXPECT_TRUE(remotes.OnProgramFrame(open).empty());
    remotes.OnProgramFrame(CHostProtocol::BuildRunnerSessionFrame(0x1234, 2, 1, 1, 4, 1));
    EXPECT_FALSE(remotes.IsQuestionOpen());
    EXPECT_EQ(remotes.RaiseHand(0), CHostProtocol::BuildLongFrame(FRAME_REGISTER, 5, {64}));
    EXPECT_TRUE(remotes.RaiseHand(1).empty()) << "not logged in";
}

TEST(SimulatedRemotes, RecordHostsAnswerWithKeyRecords)
{
    CSimulatedRemotes remotes(false);
    remotes.SetClass(20);
    remotes.SetScript({{1, std::vector<std::string>(20, "")}});
    remotes.SetPolicy([](const CSimulatedRemotes::Remote& r, int, int, int)
                      { return r.device == 17 ? std::string("F") : std::string(); });
    // A script entry for the question wins over the policy: nobody answers.
    EXPECT_TRUE(remotes.OnProgramFrame(CHostProtocol::BuildStartAnswering()).empty());
    remotes.OnProgramFrame(CHostProtocol::BuildStopCommand());
    // Question 2 has no script: device 17 presses F.
    EXPECT_EQ(remotes.OnProgramFrame(CHostProtocol::BuildStartAnswering()),
              (ByteVector{0x21, 0xD1, 0x21 ^ 0xD1}));
    EXPECT_EQ(remotes.RaiseHand(0), (ByteVector{0x20, 0xE1, 0x20 ^ 0xE1}));
    // A pause sends the start again: still question 2, nobody answers twice.
    EXPECT_TRUE(remotes.OnProgramFrame(CHostProtocol::BuildStartAnswering()).empty());
    EXPECT_EQ(remotes.GetQuestion(), 2);
}

} // namespace
