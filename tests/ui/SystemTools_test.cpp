/*
 * Tests the code behind two tool dialogs without showing a window. CSystemInfo turns version
 * numbers into text; for the host this is tested in two steps, first the parsing of given reply
 * bytes, then request and reply over a fake port. CAudioSettings loads and saves sound rows of the
 * SYSTEM table, checked by reading them back with plain SQL. The last test looks at the shipped
 * sound files.
 */
#include "host/CFakeHostPort.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"
#include "tests/db/DbFixture.h"
#include "tests/support/FrameBytes.h"
#include "ui/CAudioSettings.h"
#include "ui/CSystemInfo.h"

#include <gtest/gtest.h>

TEST(SystemInfo, NamesAndVersions)
{
    EXPECT_EQ(CSystemInfo::OsNameFromVersion(6, 1), "Unknown OS");
    EXPECT_EQ(CSystemInfo::OsNameFromVersion(5, 1), "Windows XP");
    EXPECT_EQ(CSystemInfo::OsNameFromVersion(4, 10), "Windows 98");
    EXPECT_EQ(CSystemInfo::OsNameFromVersion(3, 10), "Windows 3.1");
    EXPECT_FALSE(CSystemInfo::GetOsName().empty());
    EXPECT_EQ(CSystemInfo::GetOfficeName("12.0"), "Microsoft Office 2007");
    EXPECT_EQ(CSystemInfo::GetOfficeName("14.0"), "Unknown Microsoft Office");
    // The minor number is padded to two digits, so 5 becomes 05 while 15 stays as it is.
    EXPECT_EQ(CSystemInfo::FormatVersion(2, 5), "2.05");
    EXPECT_EQ(CSystemInfo::FormatVersion(2, 15), "2.15");
}

TEST(SystemInfo, HostVersionReplies)
{
    struct Case
    {
        const char* what;
        int host;
        ByteVector reply;
        // The version bytes are printed in decimal: in the MI150 row 0x03 and 0x12 give 3.18. In
        // the second row a zero byte before the marker 0xF1 is passed over. A minor of 100 (0x64),
        // a missing marker and a reply that ends right after its marker all give No Host.
        const char* text;
    } cases[] = {
        {"MT620", HOST_MT620, Bytes({0xF1, 0x00, 0x01, 0x07, 0xF7}), "MT620 Host V 1.07"},
        {"MT620 without host", HOST_MT620_NONE, Bytes({0x00, 0xF1, 0x00, 0x02, 0x05, 0x00}),
         "MT620 Host V 2.05"},
        {"MT620 minor 100", HOST_MT620, Bytes({0xF1, 0x00, 0x01, 0x64, 0x00}), "No Host"},
        {"MT620 no marker", HOST_MT620, Bytes({0xF3, 0x00, 0x01, 0x07, 0x00}), "No Host"},
        {"MI150", HOST_MI150, Bytes({0x57, 0x03, 0x12}), "MI150 Host V 3.18"},
        {"MT310", HOST_MT310, Bytes({0x57, 0x02, 0x0F}), "MT310 Host V 2.15"},
        {"no host on an MT310 code", HOST_MT310, {}, "No Host"},
        {"marker without its bytes", HOST_MT310, Bytes({0x00, 0x00, 0x57}), "No Host"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSystemInfo::ParseHostVersion(c.host, c.reply), c.text) << c.what;
}

TEST(SystemInfo, HostVersionRequestsByModel)
{
    CFakeHostPort port;
    port.Open(1, BAUD_FRAMED);
    port.Feed(Bytes({0xF1, 0x00, 0x01, 0x07, 0xF7}));
    EXPECT_EQ(CSystemInfo::GetHostVersion(port, HOST_MT620), "MT620 Host V 1.07");
    // TakeWritten also empties the record, so the next check sees only its own request. The MT620
    // request ends with the three bytes that make up the whole MI150 request.
    EXPECT_EQ(port.TakeWritten(), Bytes({0xF1, 0, 0, 0, 0xF1, 0xF1, 0, 0, 0, 0xF1, 0x57, 0, 0x57}));

    port.Feed(Bytes({0x57, 0x03, 0x12}));
    EXPECT_EQ(CSystemInfo::GetHostVersion(port, HOST_MI150), "MI150 Host V 3.18");
    EXPECT_EQ(port.TakeWritten(), Bytes({0x57, 0x00, 0x57}));

    EXPECT_EQ(CSystemInfo::GetHostVersion(port, HOST_MT310), "No Host"); // silent
    port.Close();
    // A closed port gives the same text as a silent host, not an error.
    EXPECT_EQ(CSystemInfo::GetHostVersion(port, HOST_MT620), "No Host");
}

class AudioSettingsTest : public DbTest
{
protected:
    void SetRow(const std::string& name, int state, const std::string& value)
    {
        ASSERT_TRUE(m_db.OpenSql2("UPDATE SYSTEM SET SYSTEM_ITEMSTATE = ?, SYSTEM_ITEMVALUE = ? "
                                  "WHERE SYSTEM_ITEMNAME = ?",
                                  {state, value, name}));
        m_db.CloseRecordset2();
    }
    std::string Value(const std::string& name)
    {
        EXPECT_TRUE(m_db.OpenSql2("SELECT * FROM SYSTEM WHERE SYSTEM_ITEMNAME = ?", {name}));
        // The lambda runs only when a row was found, so no field is read from an empty result.
        // State 0 with the file /new/in.wav comes back as 0|/new/in.wav.
        std::string text = m_db.GetRecordset2()->IsEOF() ? "<none>"
                                                         : [&]
        {
            std::string error;
            const CDbValue* state = m_db.GetRecordset2()->GetField("SYSTEM_ITEMSTATE", error);
            const CDbValue* value = m_db.GetRecordset2()->GetField("SYSTEM_ITEMVALUE", error);
            return state->ToText() + "|" + value->ToText();
        }();
        m_db.CloseRecordset2();
        return text;
    }
};

TEST_F(AudioSettingsTest, LoadsDefaultsAndStates)
{
    SetRow("Enter Activity", 1, "/sounds/in.wav");
    SetRow("Start Answer", 0, "/sounds/go.wav");
    const auto rows = CAudioSettings::Load(m_db, "/music/");
    EXPECT_EQ(rows[CAudioSettings::EnterActivity].path, "/sounds/in.wav");
    EXPECT_TRUE(rows[CAudioSettings::EnterActivity].on);
    EXPECT_FALSE(rows[CAudioSettings::StartAnswer].on);
    // An empty stored file falls back to a default name in the given music folder, while the full
    // path stored for EnterActivity is returned as it is.
    EXPECT_EQ(rows[CAudioSettings::StopAnswer].path, "/music/WARNING.WAV"); // stored empty
}

TEST_F(AudioSettingsTest, SaveWritesOnlyTheShownRows)
{
    // The name has to be spelled just like this, or the UPDATE finds no row.
    SetRow("Warnning", 0, "/keep/warn.wav");
    ASSERT_TRUE(m_db.OpenSql2("DELETE FROM SYSTEM WHERE SYSTEM_ITEMNAME = 'Start Answer'"));
    m_db.CloseRecordset2();
    const std::string acceptBefore = Value("Accept Command");
    const std::string alarmBefore = Value("Count Down Alarm");

    CAudioSettings::Rows rows;
    rows[CAudioSettings::EnterActivity] = {"/new/in.wav", false};
    rows[CAudioSettings::StartAnswer] = {"/new/go.wav", true};
    rows[CAudioSettings::StopAnswer] = {"/new/stop.wav", true};
    ASSERT_TRUE(CAudioSettings::Save(m_db, rows));

    EXPECT_EQ(Value("Enter Activity"), "0|/new/in.wav");
    EXPECT_EQ(Value("Stop Answer"), "1|/new/stop.wav");
    EXPECT_EQ(Value("Start Answer"), "<none>") << "a missing row is not added";
    EXPECT_EQ(Value("Warnning"), "0|/keep/warn.wav");
    EXPECT_EQ(Value("Accept Command"), acceptBefore);
    EXPECT_EQ(Value("Count Down Alarm"), alarmBefore);

    // A missing row leaves its controls at their defaults.
    const auto loaded = CAudioSettings::Load(m_db, "/music/");
    EXPECT_TRUE(loaded[CAudioSettings::StartAnswer].on);
    // A missing row gets an empty path, not a default file such as the one StopAnswer gets for its
    // empty stored value.
    EXPECT_EQ(loaded[CAudioSettings::StartAnswer].path, "");
}

TEST(EventSounds, ShippedWaveFilesAreThere)
{
    for (const char* name : {"BEGIN.WAV", "START.WAV", "WARNING.WAV", "DING.WAV"})
    {
        std::ifstream in(testing_support::BinDir() / "Systems" / "music" / name, std::ios::binary);
        // Zeroed so that a missing or short file fails the comparisons below. A wave file has RIFF
        // at byte 0, four bytes of size, then WAVE at byte 8.
        char header[12] = {};
        in.read(header, sizeof header);
        EXPECT_EQ(std::string(header, 4), "RIFF") << name;
        EXPECT_EQ(std::string(header + 8, 4), "WAVE") << name;
    }
}
