#include "app/CResponseApp.h"
#include "host/CFakeHostPort.h"
#include "host/CHostSearch.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/HostConstants.h"
#include "tests/support/SlowHostAnswers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

struct Host
{
    int com;
    CHostSimulator::Model model;
    bool modelReply = false; // an MT310 that answers the model query
};

// Simulated hosts on pseudo-terminals, each registered as its COM port.
class HostBench
{
public:
    explicit HostBench(const std::vector<Host>& hosts)
    {
        for (const auto& h : hosts)
        {
            auto sim = std::make_unique<CHostSimulator>(h.model);
            EXPECT_TRUE(sim->Open());
            EXPECT_TRUE(sim->Register(h.com));
            sim->SetModelReply(h.modelReply);
            sim->Start();
            m_sims.push_back(std::move(sim));
        }
    }
    CHostSimulator& operator[](size_t i) { return *m_sims[i]; }

private:
    std::vector<std::unique_ptr<CHostSimulator>> m_sims;
};

constexpr auto MT620 = CHostSimulator::MT620;
constexpr auto MT310 = CHostSimulator::MT310;
constexpr auto MI150 = CHostSimulator::MI150;

} // namespace

TEST(HostSearch, FindsModelsWithTheirTieBreaks)
{
    testing_support::SlowHostAnswers slow;
    struct Case
    {
        const char* what;
        std::vector<Host> hosts;
        int result;
        int hostType;
        int found;
        CHostPortRecord mt620, mt310, mi150;
        int portNumber; // where Reopen will go
    };
    const CHostPortRecord none{};
    const Case cases[] = {
        {"nothing", {}, HOST_SEARCH_NONE, HOST_NONE_FOUND, 0, none, none, none, 0},
        {"MT620 alone",
         {{4, MT620}},
         HOST_MT620,
         HOST_MT620,
         FOUND_MT620,
         {4, 115200},
         none,
         none,
         4},
        {"MT310 alone, silent on the model query",
         {{5, MT310}},
         HOST_MT310,
         HOST_MT310,
         FOUND_MT310,
         none,
         {5, 28800},
         none,
         5},
        {"MT310 that answers the model query",
         {{5, MT310, true}},
         HOST_MT310,
         HOST_MT310,
         FOUND_MT310,
         none,
         {5, 28800},
         none,
         5},
        {"MI150 alone",
         {{9, MI150}},
         HOST_MI150,
         HOST_MI150,
         FOUND_MI150,
         none,
         none,
         {9, 28800},
         9},
        // The last model found is the code before the user picks one.
        {"MT620 on COM3, MT310 on COM5",
         {{3, MT620}, {5, MT310}},
         HOST_SEARCH_MULTIPLE,
         HOST_MT310,
         FOUND_MT620 | FOUND_MT310,
         {3, 115200},
         {5, 28800},
         none,
         5},
        // With MT620 hosts alone later ports are not probed at 115200.
        {"two MT620",
         {{2, MT620}, {7, MT620}},
         HOST_MT620,
         HOST_MT620,
         FOUND_MT620,
         {2, 115200},
         none,
         none,
         2},
        // Once a 28800-baud model is known, a later MT620 replaces the first.
        {"two MT620 and an MT310",
         {{2, MT620}, {4, MT310}, {7, MT620}},
         HOST_SEARCH_MULTIPLE,
         HOST_MT620,
         FOUND_MT620 | FOUND_MT310,
         {7, 115200},
         {4, 28800},
         none,
         7},
        // Of two hosts of one 28800-baud model the later find wins...
        {"two MT310",
         {{2, MT310}, {6, MT310}},
         HOST_MT310,
         HOST_MT310,
         FOUND_MT310,
         none,
         {6, 28800},
         none,
         6},
        // ...except once MT310 and MI150 are both known: no more 28800 probes.
        {"MT310, MI150, MT310",
         {{2, MT310}, {3, MI150}, {5, MT310}},
         HOST_SEARCH_MULTIPLE,
         HOST_MI150,
         FOUND_MT310 | FOUND_MI150,
         none,
         {2, 28800},
         {3, 28800},
         3},
        {"all three",
         {{2, MI150}, {4, MT620}, {6, MT310}},
         HOST_SEARCH_MULTIPLE,
         HOST_MT310,
         FOUND_MT310 | FOUND_MT620 | FOUND_MI150,
         {4, 115200},
         {6, 28800},
         {2, 28800},
         6},
    };
    for (const auto& c : cases)
    {
        HostBench bench(c.hosts);
        CSerialPort port;
        port.SetPortNumber(30); // a stale host is forgotten
        theApp.m_mt620Port = {11, 115200};
        int result = port.SearchHost();
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(theApp.m_hostType, c.hostType) << c.what;
        EXPECT_EQ(theApp.m_foundHosts, c.found) << c.what;
        EXPECT_EQ(theApp.m_mt620Port.port, c.mt620.port) << c.what;
        EXPECT_EQ(theApp.m_mt620Port.baud, c.mt620.baud) << c.what;
        EXPECT_EQ(theApp.m_mt310Port.port, c.mt310.port) << c.what;
        EXPECT_EQ(theApp.m_mt310Port.baud, c.mt310.baud) << c.what;
        EXPECT_EQ(theApp.m_mi150Port.port, c.mi150.port) << c.what;
        EXPECT_EQ(theApp.m_mi150Port.baud, c.mi150.baud) << c.what;
        EXPECT_EQ(port.GetPortNumber(), c.portNumber) << c.what;
        EXPECT_EQ(port.IsOpen(), 0) << c.what;
        if (c.portNumber > 0)
        {
            // Reopen goes to the detected host at its baud rate.
            EXPECT_EQ(port.Reopen(), 1) << c.what;
            EXPECT_EQ(port.GetBaudRate(), c.portNumber == c.mt620.port ? 115200 : 28800) << c.what;
        }
    }
}

TEST(HostSearch, OpenPortOnEntryChangesNothing)
{
    HostBench bench({{3, MT620}});
    CSerialPort port;
    ASSERT_EQ(port.Open(3, BAUD_FRAMED), 1);
    theApp.m_hostType = HOST_MI150_NONE;
    EXPECT_EQ(port.SearchHost(), HOST_SEARCH_NONE);
    EXPECT_EQ(theApp.m_hostType, HOST_MI150_NONE);
    EXPECT_EQ(port.IsOpen(), 1);
}

TEST(HostSearch, FindPortAtBaudKeepsTheAnsweringPortOpen)
{
    testing_support::SlowHostAnswers slow;
    HostBench bench({{3, MT310}, {5, MT620}});
    CSerialPort port;
    ASSERT_EQ(port.FindPortAtBaud(BAUD_FRAMED), 1);
    EXPECT_EQ(port.IsOpen(), 1);
    EXPECT_EQ(port.GetPortNumber(), 5);
    EXPECT_EQ(port.BytesWaiting(), 0);
    // Nothing framed answers at 28800.
    CSerialPort other;
    EXPECT_EQ(other.FindPortAtBaud(BAUD_RECORDS), 0);
    EXPECT_EQ(other.IsOpen(), 0);
    EXPECT_EQ(other.GetPortNumber(), 0);
}

// A class whose remotes are on keeps the line busy (logins, keys) while the
// program looks for its host: the host's answer to the probe comes behind
// their frames and is found there; without the answer nothing is found.
TEST(HostSearch, ProbeFindsTheAnswerBehindTheClassesFrames)
{
    const std::vector<uint8_t> login = {0xFE, 0x01, 0x01, 0x03, '0', '0', '1', 0xCC};
    const std::vector<uint8_t> answer = {0xF0, 0x00, 0x00, 0xF0, 0x00};
    struct Case
    {
        const char* what;
        std::vector<std::vector<uint8_t>> line;
        bool found;
    };
    const Case cases[] = {
        {"the answer alone", {answer}, true},
        {"behind a login", {login, answer}, true},
        {"behind three logins", {login, login, login, answer}, true},
        {"logins only", {login, login}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases)
    {
        CFakeHostPort port;
        ASSERT_EQ(port.Open(3, BAUD_FRAMED), 1);
        for (const auto& frame : c.line)
            port.Feed(frame);
        EXPECT_EQ(CHostSearch::ProbeFramed(port), c.found) << c.what;
        EXPECT_EQ(port.TakeWritten(), (std::vector<uint8_t>{0xF0, 0, 0, 0, 0xF0})) << c.what;
    }
}
