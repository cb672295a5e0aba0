#include "app/CAppConfig.h"
#include "host/CComPortMap.h"
#include "host/CHostSimulator.h"

#include <gtest/gtest.h>

// The simulator borrows a COM entry of the settings and gives it back.
TEST(HostSimulatorSettings, PutsBackTheEntryItReplaced)
{
    ASSERT_TRUE(CComPortMap::Register(9, "/dev/ttyUSB7"));
    {
        CHostSimulator sim(CHostSimulator::MT620);
        ASSERT_TRUE(sim.Open());
        ASSERT_TRUE(sim.Register(9));
        EXPECT_EQ(CComPortMap::DevicePath(9), sim.GetDevicePath());
    }
    EXPECT_EQ(CAppConfig::ReadString(CComPortMap::ValueName(9)), "/dev/ttyUSB7");

    // Without an earlier entry the port is left unnamed.
    ASSERT_TRUE(CComPortMap::Unregister(10));
    {
        CHostSimulator sim(CHostSimulator::MT310);
        ASSERT_TRUE(sim.Open());
        ASSERT_TRUE(sim.Register(10));
    }
    EXPECT_EQ(CAppConfig::ReadString(CComPortMap::ValueName(10)), "");
    CComPortMap::Unregister(9);
}
