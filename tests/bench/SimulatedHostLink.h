#pragma once

// A simulated host with its remotes on a pseudo-terminal, and the program's
// serial port opened on it at the host's own rate: what the traffic
// benchmarks run their classes through.

#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/CSimulatedRemotes.h"

#include <cstdio>

struct SimulatedHostLink
{
    explicit SimulatedHostLink(CHostSimulator::Model model)
        : sim(model), remotes(model == CHostSimulator::MT620)
    {
    }

    // Starts the host on `com` and opens the port on it; false, after
    // printing so under `name`, when no pseudo-terminal could be had.
    bool Open(int com, const char* name)
    {
        if (!sim.Open() || !sim.Register(com))
        {
            std::printf("%s: no pseudo-terminal\n", name);
            return false;
        }
        sim.SetRemotes(&remotes);
        sim.Start();
        port.SetPortNumber(com);
        port.SetBaudRate(sim.GetBaud());
        port.Open(com, sim.GetBaud());
        return true;
    }

    CHostSimulator sim;
    CSimulatedRemotes remotes;
    CSerialPort port;
};
