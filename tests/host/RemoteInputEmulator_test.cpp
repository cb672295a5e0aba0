// The teacher remote's pointer codes as cursor moves, clicks and keys.
#include "host/CRemoteInputEmulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Records what the emulator does, on a 1280 x 1024 screen.
class RecordingInjector : public CInputInjector
{
public:
    explicit RecordingInjector(std::vector<std::string>& log) : m_log(log) {}
    void GetCursor(int& x, int& y) override
    {
        x = m_x;
        y = m_y;
    }
    // Storing the position makes later GetCursor calls see it, so relative moves add up: from
    // 100,100 two steps of 20 to the left log 80,100 and then 60,100.
    void SetCursor(int x, int y) override
    {
        m_x = x;
        m_y = y;
        m_log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void GetScreenSize(int& width, int& height) override
    {
        width = 1280;
        height = 1024;
    }
    void ButtonEvent(MouseButton button, bool down) override
    {
        m_log.push_back(std::string(button == LeftButton ? "left" : "right") +
                        (down ? " down" : " up"));
    }
    void KeyEvent(Key key, bool down) override
    {
        m_log.push_back("key " + std::to_string(key) + (down ? " down" : " up"));
    }
    // Logged instead of slept, so the delay costs the test no time and its place between the two
    // moves of an excursion is checked too.
    void Wait(int ms) override { m_log.push_back("wait " + std::to_string(ms)); }

    int m_x = 100, m_y = 100;

private:
    // A reference, because the emulator takes the injector over and the test must still read the
    // log afterwards.
    std::vector<std::string>& m_log;
};

struct Case
{
    std::vector<unsigned> codes;
    int x, y;
    std::vector<std::string> log;
    const char* why;
};

} // namespace

TEST(RemoteInputEmulator, CodesBecomeInput)
{
    using L = std::vector<std::string>;
    // Each row gives the codes, the start position and the exact log expected. Bit 7 does not
    // change the action: 0x84 acts as 4 and moves 10 right. The excursion of code 5 is 400 on both
    // axes: 350,700 aims at 750,1100 and is clamped to 750,1023, while 900,500 goes to 500,100.
    // Code 3 at x 5 would reach -5 and stops at 0.
    const Case cases[] = {
        {{1}, 100, 100, L{"move 100,90"}, "up 10"},
        {{24}, 100, 100, L{"move 120,100"}, "right 20"},
        {{17, 23, 23, 1},
         100,
         100,
         L{"left down", "move 80,100", "move 60,100", "left up", "move 60,90"},
         "drag with big moves, released by a small one"},
        {{17, 0x84}, 100, 100, L{"left down", "move 110,100"}, "bit 7 releases nothing"},
        {{5},
         350,
         700,
         L{"move 750,1023", "wait 1", "move 350,700", "left down", "left up"},
         "click excursion, clamped to the screen"},
        {{5},
         900,
         500,
         L{"move 500,100", "wait 1", "move 900,500", "left down", "left up"},
         "from the right half the excursion goes back"},
        {{6}, 0, 0, L{"right down", "right up"}, "right click"},
        {{7}, 0, 0, L{"left down", "left up", "left down", "left up"}, "double click"},
        {{9}, 0, 0, L{"key 1 down", "key 1 up"}, "a key is pressed and released"},
        {{0x8C, 2},
         0,
         0,
         L{"key 4 down", "key 4 up", "left up", "move 0,10"},
         "code 12 holds the button; the next small move releases it"},
        {{3}, 5, 5, L{"move 0,5"}, "moves stay on the screen"},
        {{19, 0, 25, 0x80}, 0, 0, L{}, "codes without an action"},
    };
    for (const Case& c : cases)
    {
        // Declared before the emulator, so it is destroyed after the injector that refers to it.
        std::vector<std::string> log;
        CRemoteInputEmulator emulator;
        auto injector = std::make_unique<RecordingInjector>(log);
        // The start position must be set before the injector is moved away, which leaves this
        // pointer empty.
        injector->m_x = c.x;
        injector->m_y = c.y;
        emulator.SetInjector(std::move(injector));
        for (unsigned code : c.codes)
            emulator.HandleKey(code);
        EXPECT_EQ(log, c.log) << c.why;
    }
    // Without an injector nothing happens and nothing fails.
    CRemoteInputEmulator idle;
    for (unsigned code = 0; code < 30; ++code)
        idle.HandleKey(code);
}
