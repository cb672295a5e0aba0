/*
 * Checks the ID setting, the channel setting and the hardware test model byte by byte, with no
 * window and no simulator. A test puts raw bytes into a fake port, either as scripted replies to
 * its writes or directly with Feed, calls the class, and compares the result with the exact bytes
 * TakeWritten returns. TakeWritten also empties the record, so a bare call between two steps keeps
 * the frames of the first out of the check of the second. Expected frames are written out as
 * numbers, so a change in the encoding shows up here.
 */
#include "host/CChannelSetting.h"
#include "host/CFakeHostPort.h"
#include "host/CHardwareTestModel.h"
#include "host/CHostProtocol.h"
#include "host/CRemoteIdSetting.h"
#include "host/HostConstants.h"
#include "tests/support/FrameBytes.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace
{

// Appends the XOR of all bytes before it, the check byte of the frames. For F2 7F 0F 81 that is F2
// ^ 7F = 8D, 8D ^ 0F = 82, 82 ^ 81 = 03.
ByteVector Sealed(ByteVector body)
{
    body.push_back(CHostProtocol::Xor(body));
    return body;
}

// A fake host that answers each write with the next scripted reply (none:
// silence), as a host on the line would after the command arrived.
class ReplyingPort : public CFakeHostPort
{
public:
    ReplyingPort() { Open(1, BAUD_RECORDS); }
    // The base class records the bytes first, then the reply is fed, so it is waiting when the
    // caller starts to read. One entry is used up per write. An empty entry therefore means
    // silence for that write while keeping the later replies in step.
    int Write(const uint8_t* buffer, int count) override
    {
        CFakeHostPort::Write(buffer, count);
        if (!replies.empty())
        {
            Feed(replies.front());
            replies.pop_front();
        }
        return 0;
    }
    std::deque<ByteVector> replies;
};

} // namespace

TEST(RemoteIdSetting, RangesAndSpins)
{
    // EditRange is optional and is empty when there is nothing to check while typing; SetRange
    // always gives a range and starts at 1, because 0 is no student ID.
    ASSERT_TRUE(CRemoteIdSetting::EditRange(HOST_MT310));
    EXPECT_EQ(CRemoteIdSetting::EditRange(HOST_MT310)->high, 400);
    EXPECT_EQ(CRemoteIdSetting::EditRange(HOST_MI150)->high, 100);
    EXPECT_FALSE(CRemoteIdSetting::EditRange(HOST_MT310_NONE)); // no check without a host
    EXPECT_EQ(CRemoteIdSetting::SetRange(HOST_MT310).low, 1);
    EXPECT_EQ(CRemoteIdSetting::SetRange(HOST_MT310).high, 400);
    EXPECT_EQ(CRemoteIdSetting::SetRange(HOST_MI150).high, 100);

    // The result is current + delta * step if that stays within 0 to 400, both ends included, and
    // otherwise the old value. 399 + 1 gives 400, but 5 - 10 = -5 leaves 5 as it was.
    struct Case
    {
        int current, delta, step, expected;
    } cases[] = {
        {350, 1, 100, 350}, // 450 is out of range: unchanged
        {350, 1, 10, 360},  {399, 1, 1, 400},
        {400, 1, 1, 400},   {5, -1, 10, 5}, // below 0: unchanged
        {5, -1, 1, 4},      {0, 1, 100, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRemoteIdSetting::Spin(c.current, c.delta, c.step), c.expected)
            << c.current << " " << c.delta << "x" << c.step;
}

TEST(RemoteIdSetting, StudentFramesAndRepliesByHost)
{
    // The command carries the ID in two parts: 0x60 plus its low four bits, then 0x80 plus the
    // rest. For 200 = 12 * 16 + 8 that is 68 8C, and for 400 = 25 * 16 it is 60 99. The expected
    // reply has the parts the other way round, 0x40 plus the high part first: 4C 08 for 200 and 59
    // 00 for 400. The third byte is the XOR of the two.
    struct Case
    {
        const char* what;
        int host;
        int id;
        ByteVector frame;
        std::optional<ByteVector> reply; // none: silence
        CRemoteIdSetting::Light light;
    } cases[] = {
        {"MT310 expected reply", HOST_MT310, 200, Bytes({0x68, 0x8C, 0xE4}),
         Bytes({0x4C, 0x08, 0x44}), CRemoteIdSetting::LightSuccess},
        {"MT310 teacher-style reply", HOST_MT310, 200, Bytes({0x68, 0x8C, 0xE4}),
         Bytes({0x40, 0x00, 0x40}), CRemoteIdSetting::LightSuccess},
        {"MT310 other reply", HOST_MT310, 200, Bytes({0x68, 0x8C, 0xE4}), Bytes({0x4C, 0x09, 0x45}),
         CRemoteIdSetting::LightFailure},
        {"MT310 silence", HOST_MT310, 1, Bytes({0x61, 0x80, 0xE1}), std::nullopt,
         CRemoteIdSetting::LightFailure},
        {"MT310 ID 400", HOST_MT310, 400, Bytes({0x60, 0x99, 0xF9}), Bytes({0x59, 0x00, 0x59}),
         CRemoteIdSetting::LightSuccess},
        {"MI150 expected reply", HOST_MI150, 100, Bytes({0x64, 0x86, 0xE2}),
         Bytes({0x46, 0x04, 0x42}), CRemoteIdSetting::LightSuccess},
        {"MI150 takes no [40 00]", HOST_MI150, 100, Bytes({0x64, 0x86, 0xE2}),
         Bytes({0x40, 0x00, 0x40}), CRemoteIdSetting::LightFailure},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ReplyingPort port;
        if (c.reply)
            port.replies.push_back(*c.reply);
        CRemoteIdSetting setting(port);
        EXPECT_EQ(setting.SetStudent(c.host, c.id), c.light);
        EXPECT_EQ(port.TakeWritten(), c.frame);
    }
}

TEST(RemoteIdSetting, NoHostSendsNothingAndClosedPortFails)
{
    ReplyingPort port;
    CRemoteIdSetting setting(port);
    // The result is an optional light, and empty means that nothing was tried. A port that cannot
    // be opened is a failure instead, as the last two checks show.
    EXPECT_FALSE(setting.SetStudent(HOST_MT310_NONE, 5)); // light keeps its colour
    EXPECT_FALSE(setting.SetStudent(HOST_MI150_NONE, 5));
    EXPECT_TRUE(port.TakeWritten().empty());

    CFakeHostPort unplugged; // no port stored: cannot reopen
    CRemoteIdSetting lost(unplugged);
    EXPECT_EQ(lost.SetStudent(HOST_MT310, 5), CRemoteIdSetting::LightFailure);
    EXPECT_EQ(lost.SetTeacher(), CRemoteIdSetting::LightFailure);
}

TEST(RemoteIdSetting, TeacherRemote)
{
    ReplyingPort port;
    // The teacher command has the form of a student command with ID 0, and 40 00 is the matching
    // reply. 41 00 would name ID 16 and is refused although its check byte is right.
    port.replies = {Bytes({0x40, 0x00, 0x40}), Bytes({0x41, 0x00, 0x41})};
    CRemoteIdSetting setting(port);
    EXPECT_EQ(setting.SetTeacher(), CRemoteIdSetting::LightSuccess);
    EXPECT_EQ(port.TakeWritten(), Bytes({0x60, 0x80, 0xE0}));
    EXPECT_EQ(setting.SetTeacher(), CRemoteIdSetting::LightFailure);
}

TEST(ChannelSetting, PowerTableAndChannelCode)
{
    const auto items = CChannelSetting::PowerItems();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.front(), "-20db");
    EXPECT_EQ(items[CChannelSetting::kDefaultPowerItem], "-6db");
    EXPECT_EQ(items.back(), "-2db");
    struct Case
    {
        const char* text;
        // An empty code marks a text the table does not know; Send then falls back on the code it
        // used before.
        std::optional<uint8_t> code;
    } cases[] = {{"-20db", 0x46}, {"-18db", 0x93}, {"-6db", 0x7F},         {"-2db", 0xBB},
                 {"-0db", 0xFE},  {"+1db", 0xFF},  {"-7db", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(CChannelSetting::PowerCode(c.text), c.code) << c.text;
    // The code is 2 * channel + 1: 0 gives 1, 7 gives 15 = 0x0F and 49 gives 99 = 0x63.
    EXPECT_EQ(CChannelSetting::ChannelCode(0), 0x01);
    EXPECT_EQ(CChannelSetting::ChannelCode(7), 0x0F);
    EXPECT_EQ(CChannelSetting::ChannelCode(49), 0x63);
}

TEST(ChannelSetting, FramedSendByChannel)
{
    // The frame is F2, power code, channel code, 81 and the XOR of these. Neither 50 and 99 nor
    // 120 reaches the line, but the results differ: OutOfRange for the first two, Ignored for the
    // last.
    struct Case
    {
        int channel;
        CChannelSetting::SendResult result;
        ByteVector written;
    } cases[] = {
        {7, CChannelSetting::SendResult::Sent, Bytes({0xF2, 0x7F, 0x0F, 0x81, 0x03})},
        {49, CChannelSetting::SendResult::Sent, Sealed(Bytes({0xF2, 0x7F, 0x63, 0x81}))},
        {50, CChannelSetting::SendResult::OutOfRange, {}},
        {99, CChannelSetting::SendResult::OutOfRange, {}},
        {120, CChannelSetting::SendResult::Ignored, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.channel);
        ReplyingPort port;
        CChannelSetting setting(port);
        EXPECT_EQ(setting.Send(c.channel, "-6db"), c.result);
        EXPECT_EQ(port.TakeWritten(), c.written);
    }
    // An unknown power text keeps the previous code; a known one replaces it.
    ReplyingPort port;
    // The power code is kept in the object, so both sends have to go through the same
    // CChannelSetting. Both frames then carry 0x46, the code of -20db.
    CChannelSetting setting(port);
    setting.Send(7, "-20db");
    setting.Send(7, "bogus");
    const ByteVector loud = Sealed(Bytes({0xF2, 0x46, 0x0F, 0x81}));
    ByteVector both = loud;
    both.insert(both.end(), loud.begin(), loud.end());
    EXPECT_EQ(port.TakeWritten(), both);

    CFakeHostPort unplugged;
    CChannelSetting lost(unplugged);
    EXPECT_EQ(lost.Send(7, "-6db"), CChannelSetting::SendResult::NoHost);
}

TEST(ChannelSetting, FramedOpeningAndReplies)
{
    ReplyingPort port;
    port.SetPortNumber(3);
    port.SetBaudRate(BAUD_FRAMED);
    CChannelSetting setting(port);
    // Only the low byte of the argument travels: 0x105 is sent as 05.
    ASSERT_TRUE(setting.OpenFramed(0x105));
    EXPECT_EQ(port.TakeWritten(), Sealed(Bytes({0xF2, 0x05, 0x00, 0x80})));
    // Sets channel 7 as the one being waited for. A later F2 frame confirms only if its fourth
    // byte is 7, the plain channel number and not the code 0x0F that was sent.
    setting.Send(7, "-6db");

    const uint8_t session = 0x21;
    port.Feed(Sealed(Bytes({0xF3, 0, 0, 0x0C})));
    port.Feed(Sealed(Bytes({0xF2, 0, 0, 0x08}))); // another channel: not ours
    port.Feed(Sealed(Bytes({0xF2, 0, 0, 0x07})));
    port.Feed(Sealed(Bytes({0xFC, 0x22, 0xEF, 0x01, 0x31}))); // another room's remote
    port.Feed(Sealed(Bytes({0xFC, session, 0xEF, 0x01, 0x32})));
    port.Feed(Sealed(Bytes({0xFF, 0, 0, 0})));

    using Kind = CChannelSetting::Event::Kind;
    // One entry per frame fed above, in the same order. A frame that is not for us still uses up
    // one Poll and gives None, so foreign traffic cannot be mistaken for the next answer or hold
    // it up.
    const std::pair<Kind, int> expected[] = {{Kind::ChannelReport, 12}, {Kind::None, 0},
                                             {Kind::Confirmed, 0},      {Kind::None, 0},
                                             {Kind::PointerKey, 0x32},  {Kind::None, 0}};
    for (const auto& [kind, value] : expected)
    {
        const auto event = setting.Poll(session);
        EXPECT_EQ(event.kind, kind);
        if (kind != Kind::None)
            EXPECT_EQ(event.value, value);
    }
    EXPECT_EQ(port.BytesWaiting(), 0) << "every frame read whole";
}

TEST(ChannelSetting, RadioChannelAndBand)
{
    ReplyingPort port;
    CChannelSetting setting(port);

    // The channel comes back doubled, 0x0E = 14 for channel 7, and the band is added to 0xA0, so
    // 0xA2 is band 2.
    port.replies = {Bytes({0x59, 0x0E, 0x57}), Bytes({0x59, 0xA2, 0xFB})};
    EXPECT_EQ(setting.QueryRadioChannel(), 7);
    EXPECT_EQ(setting.QueryBand(), 2);
    EXPECT_EQ(port.TakeWritten(), Bytes({0x59, 0x00, 0x59, 0x59, 0xA0, 0xF9}));
    // The check byte fits, but the first byte is 58 instead of 59, so the query falls back to band
    // 0.
    port.replies = {Bytes({0x58, 0xA2, 0xFA})}; // not a band answer
    EXPECT_EQ(setting.QueryBand(), 0);
    port.TakeWritten();

    port.replies = {Bytes({0x7A, 0x87, 0xFD})};
    EXPECT_EQ(setting.SendRadioChannel(5), CChannelSetting::RadioResult::Confirmed);
    ByteVector command = port.TakeWritten();
    ASSERT_EQ(command.size(), 11u);
    EXPECT_EQ(ByteVector(command.begin(), command.begin() + 3), Bytes({0x5E, 0x80, 0xDE}));
    EXPECT_EQ(ByteVector(command.end() - 2, command.end()), Bytes({0xB0, 0xB5}));
    // The only scripted reply was used by the first send, so the same command now meets silence.
    EXPECT_EQ(setting.SendRadioChannel(5), CChannelSetting::RadioResult::NoReply);
    port.TakeWritten();

    // SendBand writes twice, the command and then a band query, and judges by the answer to the
    // query. The empty entry leaves the command unanswered, so that the second reply meets the
    // query.
    port.replies = {{}, Bytes({0x59, 0xA2, 0xFB})};
    EXPECT_EQ(setting.SendBand(2), CChannelSetting::RadioResult::Confirmed);
    EXPECT_EQ(port.TakeWritten(), Bytes({0x59, 0xB2, 0x59, 0x59, 0xA0, 0xF9}));
    // The host reports band 1 after 2 was set. A wrong band read back gives the same result as no
    // answer at all.
    port.replies = {{}, Bytes({0x59, 0xA1, 0xF8})};
    EXPECT_EQ(setting.SendBand(2), CChannelSetting::RadioResult::NoReply);

    // A closed port is told apart from a silent host: NoHost here, NoReply above.
    port.Close();
    EXPECT_EQ(setting.SendRadioChannel(5), CChannelSetting::RadioResult::NoHost);
    EXPECT_EQ(setting.SendBand(1), CChannelSetting::RadioResult::NoHost);
}

TEST(HardwareTestModel, CellsOfIds)
{
    // Pages and rows count from 1, grids from 0. For 137: 136 / 100 = 1 gives page 2, the
    // remaining 36 / 25 = 1 gives grid 1, and 36 % 25 = 11 gives row 12. IdOf must undo this
    // exactly, also at the ends of a grid such as 25 and 26.
    struct Case
    {
        int id, page, grid, row;
    } cases[] = {{1, 1, 0, 1},    {25, 1, 0, 25},  {26, 1, 1, 1},
                 {137, 2, 1, 12}, {300, 3, 3, 25}, {400, 4, 3, 25}};
    for (const Case& c : cases)
    {
        const auto cell = CHardwareTestModel::CellOf(c.id);
        EXPECT_EQ(cell.page, c.page) << c.id;
        EXPECT_EQ(cell.grid, c.grid) << c.id;
        EXPECT_EQ(cell.row, c.row) << c.id;
        EXPECT_EQ(CHardwareTestModel::IdOf(c.page, c.grid, c.row), c.id);
    }
    EXPECT_EQ(CHardwareTestModel::TeacherKeyName(0x85), "Start");
    EXPECT_EQ(CHardwareTestModel::TeacherKeyName(0x89), "F2");
    // A code without a name gives an empty text, not an error.
    EXPECT_EQ(CHardwareTestModel::TeacherKeyName(0x8A), "");
    EXPECT_EQ(CHardwareTestModel::KeyText('G'), "Rush quiz");
}

TEST(HardwareTestModel, KeyRecordsInBothModes)
{
    // Cell indexes count from 0 within the page shown, 25 to a grid, so the same index means
    // another ID on another page.
    const int cell137 = 1 * 25 + 11; // page 2, second grid, row 12
    {
        SCOPED_TRACE("ID setting: the page of the key comes up");
        ReplyingPort port;
        CHardwareTestModel model(port, HOST_MT310, CHardwareTestModel::ModeIdSetting);
        // A key record holds 0x20 plus the high part of the ID, then 0x80 plus 16 times the key
        // plus the low four bits. 28 99 is 8 * 16 + 9 = 137 with key 1, counting A as 0, so B.
        port.Feed(Bytes({0x28, 0x99, 0xB1}));
        model.Poll();
        EXPECT_EQ(model.GetPage(), 2);
        EXPECT_EQ(model.GetCellText(cell137), "B");
    }
    {
        SCOPED_TRACE("test mode: stored, shown green once its page is shown");
        ReplyingPort port;
        CHardwareTestModel model(port, HOST_MT310, CHardwareTestModel::ModeTest);
        port.Feed(Bytes({0x28, 0x99, 0xB1}));
        model.Poll();
        EXPECT_EQ(model.GetPage(), 1);
        EXPECT_EQ(model.GetStoredKey(137), 'B');
        model.PageForward();
        EXPECT_EQ(model.GetCellText(cell137), "B");
        port.Feed(Bytes({0x28, 0xA9, 0x81})); // 137 again, key C
        model.Poll();
        EXPECT_EQ(model.GetCellText(cell137), "C");
        EXPECT_EQ(model.GetCellColour(cell137), CHardwareTestModel::kGreen);
        // Only the last remote to press is green. 136 sits in the cell before 137, on the same
        // page, so both changes can be seen.
        port.Feed(Bytes({0x28, 0x98, 0xB0})); // 136 presses: 137 turns white
        model.Poll();
        EXPECT_EQ(model.GetCellColour(cell137), CHardwareTestModel::kWhite);
        EXPECT_EQ(model.GetCellColour(cell137 - 1), CHardwareTestModel::kGreen);
    }
    {
        SCOPED_TRACE("the hand key, the teacher, and IDs without a cell");
        ReplyingPort port;
        CHardwareTestModel model(port, HOST_MI150, CHardwareTestModel::ModeTest);
        port.Feed(Bytes({0x20, 0xE3, 0xC3})); // remote 3, key G
        port.Feed(Bytes({0x00, 0x85, 0x85})); // teacher Start
        port.Feed(Bytes({0x26, 0x85, 0xA3})); // remote 101: beyond an MI150's page
        port.Feed(Bytes({0x20, 0x80, 0xA0})); // remote 0
        // One Poll takes in all four waiting records. The last key device is still 3 afterwards:
        // the teacher and the IDs without a cell do not replace it.
        model.Poll();
        EXPECT_EQ(model.GetCellText(2), "Rush quiz");
        EXPECT_EQ(model.GetKeyDisplay(), "Start");
        // A blank stands for no key stored.
        EXPECT_EQ(model.GetStoredKey(101), ' ');
        EXPECT_EQ(model.GetLastKeyDevice(), 3);
    }
    {
        SCOPED_TRACE("MT310 records can name 415; no cell, nothing stored");
        ReplyingPort port;
        CHardwareTestModel model(port, HOST_MT310, CHardwareTestModel::ModeIdSetting);
        // 0x39 and 0x8F give 25 * 16 + 15 = 415, above the 400 IDs of the four pages. The page
        // must not follow it, although ID setting mode otherwise brings up the page of the key.
        port.Feed(Bytes({0x39, 0x8F, 0xB6}));
        model.Poll();
        EXPECT_EQ(model.GetPage(), 1);
        EXPECT_EQ(model.GetLastKeyDevice(), -1);
    }
}

TEST(HardwareTestModel, PageButtons)
{
    ReplyingPort port;
    CHardwareTestModel mt310(port, HOST_MT310, CHardwareTestModel::ModeTest);
    EXPECT_FALSE(mt310.CanPageBack());
    // 400 IDs at 100 to a page make four pages, and an MT310 can turn to all of them before a key
    // has come in.
    for (int page = 1; page < 4; ++page)
    {
        EXPECT_TRUE(mt310.CanPageForward()) << page;
        mt310.PageForward();
    }
    EXPECT_EQ(mt310.GetPage(), 4);
    EXPECT_FALSE(mt310.CanPageForward());
    EXPECT_TRUE(mt310.CanPageBack());
    // Reset goes back to page 1 and keeps the later pages reachable.
    mt310.Reset();
    EXPECT_EQ(mt310.GetPage(), 1);
    EXPECT_FALSE(mt310.CanPageBack());
    EXPECT_TRUE(mt310.CanPageForward());

    CHardwareTestModel mi150(port, HOST_MI150, CHardwareTestModel::ModeIdSetting);
    EXPECT_FALSE(mi150.CanPageBack());
    EXPECT_FALSE(mi150.CanPageForward());
    // The pages of an MT620 grow with the list of student IDs, so an empty list has no second
    // page.
    CHardwareTestModel mt620(port, HOST_MT620, CHardwareTestModel::ModeIdSetting);
    EXPECT_EQ(mt620.GetMode(), CHardwareTestModel::ModeTest); // no ID setting on MT620
    EXPECT_FALSE(mt620.CanPageForward());
}

TEST(HardwareTestModel, IdSettingByCell)
{
    ReplyingPort port;
    CHardwareTestModel model(port, HOST_MT310, CHardwareTestModel::ModeIdSetting);
    int confirmed = 0;
    model.m_onIdConfirmed = [&] { ++confirmed; };
    // 40 05 is the reply expected for ID 5. ClickCell counts rows from 1, so grid 0, row 5 is ID 5
    // in cell 4.
    port.replies = {Bytes({0x40, 0x05, 0x45})};
    model.ClickCell(0, 5);
    EXPECT_EQ(port.TakeWritten(), Bytes({0x65, 0x80, 0xE5}));
    EXPECT_EQ(model.GetCellColour(4), CHardwareTestModel::kGreen);
    EXPECT_EQ(confirmed, 1);

    // The next setting gives the earlier cell its colour back.
    port.replies = {Bytes({0x40, 0x00, 0x40})}; // not the reply of ID 6
    model.ClickCell(0, 6);
    EXPECT_NE(model.GetCellColour(4), CHardwareTestModel::kGreen);
    EXPECT_EQ(model.GetCellColour(5), CHardwareTestModel::kRed);
    model.ClickCell(0, 7); // silence
    EXPECT_EQ(model.GetCellColour(6), CHardwareTestModel::kRed);
    EXPECT_EQ(confirmed, 1);

    CHardwareTestModel test(port, HOST_MT310, CHardwareTestModel::ModeTest);
    // Takes away the frames of IDs 6 and 7, so that what is left could only come from the model in
    // test mode.
    port.TakeWritten();
    test.ClickCell(0, 5);
    test.SetRemoteId(5);
    EXPECT_TRUE(port.TakeWritten().empty()) << "no ID setting in test mode";
}

TEST(HardwareTestModel, StudentIdsFromMT620Remotes)
{
    ReplyingPort port;
    CHardwareTestModel model(port, HOST_MT620, CHardwareTestModel::ModeTest);
    auto report = [](int device, const std::string& text)
    { return CHostProtocol::BuildLongFrame(0xFD, device, ByteVector(text.begin(), text.end())); };

    port.Feed(report(5, "1234"));
    model.Poll();
    // The reply names device 5 low byte first, then the length 6 for two number bytes and four
    // characters, then number 1, low byte first, and the text. Sealed adds the check byte.
    ByteVector expected = Bytes({0xF6, 0x05, 0x00, 0x06, 0x01, 0x00, '1', '2', '3', '4'});
    EXPECT_EQ(port.TakeWritten(), Sealed(expected));
    EXPECT_EQ(model.GetCellText(0), "1234");
    port.Feed(report(9, "1234")); // the same ID again: the same number
    model.Poll();
    EXPECT_EQ(port.TakeWritten()[4], 0x01);

    // A report split across two polls keeps its header.
    const ByteVector split = report(6, "5678");
    port.Feed(ByteVector(split.begin(), split.begin() + 5));
    model.Poll();
    EXPECT_TRUE(port.TakeWritten().empty());
    port.Feed(ByteVector(split.begin() + 5, split.end()));
    model.Poll();
    EXPECT_EQ(model.GetCellText(1), "5678");
    port.TakeWritten();

    // The teacher remote takes an entry like any other, but its text is replaced by TEACHER, so
    // "xx" does not appear.
    port.Feed(report(0xEF21, "xx"));            // the teacher remote
    port.Feed(report(7, std::string(40, 'z'))); // capped at 32 bytes
    model.Poll();
    EXPECT_EQ(model.GetCellText(2), "TEACHER");
    EXPECT_EQ(model.GetCellText(3), std::string(32, 'z'));
    port.TakeWritten();

    // The list fills its four pages; a full list neither stores nor answers.
    for (int i = static_cast<int>(model.GetEntries().size()); i < CHardwareTestModel::kEntryLimit;
         ++i)
        port.Feed(report(10, "S" + std::to_string(i)));
    model.Poll();
    EXPECT_EQ(model.GetEntries().size(), 400u);
    EXPECT_EQ(model.GetPage(), 4);
    // Index 399 is the last cell of page 4: 399 - 300 = 99.
    EXPECT_EQ(model.GetCellText(99), "S399");
    port.TakeWritten();
    port.Feed(report(11, "late"));
    model.Poll();
    EXPECT_TRUE(port.TakeWritten().empty());
    EXPECT_EQ(model.GetEntries().size(), 400u);

    model.PageBack();
    EXPECT_EQ(model.GetCellText(0), "S200"); // entry 201 heads page 3
    // On an MT620 Reset empties the list, and the further pages go with it; an MT310 keeps its
    // four.
    model.Reset();
    EXPECT_TRUE(model.GetEntries().empty());
    EXPECT_FALSE(model.CanPageForward());
    EXPECT_FALSE(model.CanPageBack());
}

TEST(HardwareTestModel, OpeningAndClosingFramesByFamily)
{
    struct Case
    {
        int host;
        ByteVector opening;
        ByteVector closing;
    } cases[] = {
        {HOST_MT310, Bytes({0x5A, 0x80, 0xDA}), Bytes({0x5B, 0x80, 0xDB})},
        {HOST_MI150, Bytes({0x5A, 0x80, 0xDA}), Bytes({0x5A, 0x81, 0xDB})},
        {HOST_MT620, Bytes({0xF2, 0x07, 0x00, 0x80, 0x75, 0xF5, 0x02, 0x01, 0x01, 0x04, 0xF7}),
         Bytes({0xF5, 0x02, 0x01, 0x01, 0x01, 0xF7})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.host);
        ReplyingPort port;
        port.SetPortNumber(2);
        CHardwareTestModel model(port, c.host, CHardwareTestModel::ModeTest);
        model.Open(7, 258);
        EXPECT_EQ(port.TakeWritten(), c.opening);
        model.Close();
        EXPECT_EQ(port.TakeWritten(), c.closing);
    }
}
