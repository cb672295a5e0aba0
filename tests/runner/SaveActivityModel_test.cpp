#include "activity/runner/CSaveActivityModel.h"
#include "activity/runner/RunModes.h"
#include "host/CFakeHostPort.h"

#include <gtest/gtest.h>

using Key = CSaveActivityModel::Key;

TEST(SaveActivityModel, ProposedNames)
{
    const std::string path = "/home/t/Quiz.pptx", title = "Unit 3";
    struct Case
    {
        const char* mode;
        int groupMode, hostType, quizKind;
        std::string name;
        int fromTitle;
        bool enabled;
    };
    const Case cases[] = {
        // an individual quiz proposes the presentation's full path
        {RunModes::NormalQuiz, 0, 1, 1, path, 0, true},
        {RunModes::RushQuiz, 0, 2, 1, path, 0, true},
        // test modes in group participation take the test title
        {RunModes::PaperQuiz, 1, 2, 2, title, 1, true},
        {RunModes::Homework, 1, 2, 2, title, 1, true},
        // a paper quiz on a six-option host too, without recording the sheet
        {RunModes::PaperQuiz, 0, 7, 2, title, 0, true},
        {RunModes::PaperQuiz, 0, 2, 2, path, 0, true},
        // group quizzes: the answer-sheet path, else nothing
        {RunModes::NormalQuiz, 1, 2, 2, path, 1, true},
        {RunModes::NormalQuiz, 1, 2, 1, "", 0, true},
        {RunModes::RushQuiz, 1, 2, 2, "", 0, true},
        {RunModes::RollCall, 0, 1, 1, "", 0, true},
        // a quick grouping saves without a name
        {RunModes::QuickGrouping, 0, 1, 1, "", 0, false},
    };
    for (const Case& c : cases)
    {
        auto p = CSaveActivityModel::ProposeName(c.mode, c.groupMode, c.hostType, c.quizKind, path,
                                                 title);
        EXPECT_EQ(p.name, c.name) << c.mode << " group " << c.groupMode;
        EXPECT_EQ(p.nameFromTitle, c.fromTitle) << c.mode;
        EXPECT_EQ(p.nameEnabled, c.enabled) << c.mode;
    }
    // A long path is cut to 50 characters, never inside one.
    std::string longPath = "/" + std::string(48, 'd') + "\xC3\xA9\xC3\xA9.pptx";
    EXPECT_EQ(CSaveActivityModel::ProposeName(RunModes::Vote, 0, 1, 1, longPath, "").name,
              "/" + std::string(48, 'd') + "\xC3\xA9");
}

TEST(SaveActivityModel, TeacherKeys)
{
    const std::uint8_t session = 0x33;
    struct Case
    {
        int family;
        std::vector<uint8_t> bytes;
        Key key;
        std::size_t left; // bytes still waiting afterwards
        int pointer;      // pointer key handed on, -1 none
    };
    const Case cases[] = {
        {2, {0xF4, session, 0xEF, 0x81, 0x00}, Key::Ok, 0, -1},
        {2, {0xF4, session, 0xEF, 0x82, 0x00}, Key::Cancel, 0, -1},
        // another room's teacher remote, and a student's key: dropped
        {2, {0xF4, 0x34, 0xEF, 0x81, 0x00}, Key::None, 0, -1},
        {2, {0xF4, 0x05, 0x01, 0x81, 0x00}, Key::None, 0, -1},
        // an idle byte is read alone
        {2, {0xFF, 0xF4, session, 0xEF, 0x81}, Key::None, 4, -1},
        // a frame not complete yet waits for the next tick
        {2, {0xF4, session, 0xEF, 0x81}, Key::None, 4, -1},
        {2, {0xFC, session, 0xEF, 0x00, 0x07, 0x00}, Key::None, 0, 7},
        {2, {0xFC, session, 0x01, 0x00, 0x07, 0x00}, Key::None, 0, -1},
        // another room's teacher remote moves no pointer here
        {2, {0xFC, 0x34, 0xEF, 0x00, 0x07, 0x00}, Key::None, 0, -1},
        // anything else empties the line
        {2, {0x12, 0xF4, session, 0xEF, 0x81, 0x00}, Key::None, 0, -1},
        {1, {0x00, 0x88, 0x00}, Key::Ok, 0, -1},
        {1, {0x00, 0x89, 0x00, 0x21}, Key::Cancel, 1, -1},
        {1, {0x21, 0x88, 0x00}, Key::None, 0, -1},
        // a record cut by the tick waits for its end
        {1, {0x00, 0x88}, Key::None, 2, -1},
        // the class's keys still coming are passed over in the same tick
        {1, {0x21, 0x8B, 0xAA, 0x22, 0x9C, 0xBE, 0x00, 0x89, 0x89}, Key::Cancel, 0, -1},
        // read from halfway through a record: back in line with the next
        {1, {0x9B, 0x21, 0x8B, 0xAA, 0x00, 0x88, 0x88}, Key::Ok, 0, -1},
    };
    for (const Case& c : cases)
    {
        CFakeHostPort port;
        port.Open(1, 115200);
        port.Feed(c.bytes);
        int pointer = -1;
        Key key = CSaveActivityModel::PollKeys(port, c.family, session,
                                               [&](int code) { pointer = code; });
        EXPECT_EQ(key, c.key) << c.family << " " << int(c.bytes[0]);
        EXPECT_EQ(port.BytesWaiting(), static_cast<int>(c.left)) << int(c.bytes[0]);
        EXPECT_EQ(pointer, c.pointer) << int(c.bytes[0]);
    }
}
