// bunto-hostsim: behaves as an MT620, MT310 or MI150 host receiver on a
// pseudo-terminal registered as a COM port, until interrupted.

#include "host/CHostSimulator.h"
#include "host/CSimulatedRemotes.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Shared between the signal handler and the main loop, which looks at it once a pass, so a signal
// ends the run after the current pass is finished.
std::atomic<bool> g_stop{false};

void OnSignal(int)
{
    g_stop = true;
}

// Returns 2 so that main can print the help and leave in one statement; failures while setting up
// return 1 instead.
int Usage()
{
    std::cerr << "usage: bunto-hostsim [--model mt620|mt310|mi150] [--com N] [--script FILE]\n"
                 "                     [--random REMOTES] [--rate FRAMES_PER_S (0 = line rate)]\n"
                 "                     [--count N] [--model-reply] [--log FILE] [--quiet]\n"
                 "                     [--class N] [--ids FILE] [--answer-rate P] [--host-acks]\n"
                 "                     [--control FIFO]\n"
                 "  --class N: N remotes that log in (MT620, with the IDs of --ids, one a\n"
                 "  line, else 1..N), answer every question the program opens at random\n"
                 "  (a share P of them, default 1) and take \"login\" and \"hand N\" script steps\n"
                 "  --control FIFO: script steps written to FIFO while the host runs are\n"
                 "  taken as they come (echo \"answer 3 A\" > FIFO)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    CHostSimulator::Model model = CHostSimulator::MT620;
    int com = 1;
    std::string script;
    std::string logFile;
    int remotes = 0;
    double rate = 10;
    long count = 1000;
    bool quiet = false;
    bool modelReply = false;
    int classSize = 0;
    std::string idsFile;
    double answerRate = 1.0;
    bool hostAcks = false;
    std::string control;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        // Takes the following argument and moves i past it, so the loop does not see it as an
        // option. At the end of the line it yields an empty string, which atoi turns into 0: a
        // trailing "--com" is then refused by the range check below.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--model")
        {
            std::string m = value();
            if (m == "mt620")
                model = CHostSimulator::MT620;
            else if (m == "mt310")
                model = CHostSimulator::MT310;
            else if (m == "mi150")
                model = CHostSimulator::MI150;
            else
                return Usage();
        }
        else if (arg == "--com")
            com = std::atoi(value().c_str());
        else if (arg == "--script")
            script = value();
        else if (arg == "--random")
            remotes = std::atoi(value().c_str());
        else if (arg == "--rate")
            rate = std::atof(value().c_str());
        else if (arg == "--count")
            count = std::atol(value().c_str());
        else if (arg == "--log")
            logFile = value();
        else if (arg == "--quiet")
            quiet = true;
        else if (arg == "--model-reply")
            modelReply = true;
        else if (arg == "--class")
            classSize = std::atoi(value().c_str());
        else if (arg == "--ids")
            idsFile = value();
        else if (arg == "--answer-rate")
            answerRate = std::atof(value().c_str());
        else if (arg == "--host-acks")
            hostAcks = true;
        else if (arg == "--control")
            control = value();
        else
            return Usage();
    }
    if (com < 1 || com > 31)
        return Usage();

    // 0 means no simulated class; the class options --ids, --answer-rate and --host-acks then have
    // no effect.
    if (classSize < 0 || classSize > 500)
        return Usage();
    CHostSimulator sim(model);
    CSimulatedRemotes simulatedClass(model == CHostSimulator::MT620);
    if (classSize > 0)
    {
        std::vector<std::string> ids;
        if (!idsFile.empty())
        {
            std::ifstream in(idsFile);
            if (!in)
            {
                std::cerr << "bunto-hostsim: cannot read " << idsFile << "\n";
                return 1;
            }
            // Blank lines are skipped and do not use up an ID. Without --ids the list stays empty.
            for (std::string line; std::getline(in, line);)
                if (!line.empty())
                    ids.push_back(line);
        }
        simulatedClass.SetClass(classSize, ids);
        simulatedClass.SetAnswerRate(answerRate);
        simulatedClass.SetHostAcks(hostAcks);
        // Passed by address, and the main loop goes on asking the same object for pending logins,
        // so it has to live until the loop ends.
        sim.SetRemotes(&simulatedClass);
    }
    std::ofstream logStream;
    if (!logFile.empty())
    {
        // Appends, so the log of an earlier run is kept.
        logStream.open(logFile, std::ios::app);
        if (!logStream)
        {
            std::cerr << "bunto-hostsim: cannot write " << logFile << "\n";
            return 1;
        }
    }
    // --quiet only silences stderr: with a log file the lines are still written there, and with
    // neither no callback is set. The callback holds logStream by reference, so the stream must
    // stay alive while the simulator logs.
    if (!quiet || logStream.is_open())
        sim.SetLog(
            [&](const std::string& line)
            {
                // Each line is flushed at once, so the file can be followed while the host runs.
                if (logStream.is_open())
                    logStream << line << std::endl;
                else
                    std::cerr << line << "\n";
            });
    sim.SetModelReply(modelReply);
    // Register is only reached once Open has succeeded.
    if (!sim.Open() || !sim.Register(com))
    {
        std::cerr << "bunto-hostsim: no pseudo-terminal: " << std::strerror(errno) << "\n";
        return 1;
    }
    // An error in this script ends the program, unlike one in steps from the control FIFO, which
    // is printed and passed over.
    if (!script.empty())
    {
        std::ifstream in(script);
        std::string error;
        if (!in || !sim.LoadScript(in, &error))
        {
            std::cerr << "bunto-hostsim: " << script << ": " << (in ? error : "cannot read")
                      << "\n";
            return 1;
        }
    }
    if (remotes > 0)
        sim.StartRandom(remotes, rate, count);
    // Opened for writing too, so that it never reads as ended between writers.
    int controlFd = -1;
    if (!control.empty())
    {
        // A FIFO left from an earlier run is used again, which is why EEXIST is no error.
        if (::mkfifo(control.c_str(), 0600) != 0 && errno != EEXIST)
        {
            std::cerr << "bunto-hostsim: cannot make " << control << ": " << std::strerror(errno)
                      << "\n";
            return 1;
        }
        // Non-blocking, because the main loop reads it on every pass and would otherwise stand
        // still until somebody writes a step.
        controlFd = ::open(control.c_str(), O_RDWR | O_NONBLOCK);
        if (controlFd < 0)
        {
            std::cerr << "bunto-hostsim: cannot open " << control << "\n";
            return 1;
        }
    }
    std::string controlText;
    // Printed and flushed after the port, the script and the FIFO are set up, so a program that
    // starts this one can wait for the line and read the device path from it.
    std::cout << "COM" << com << " = " << sim.GetDevicePath() << std::endl;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Remotes not yet logged in try again every three seconds, as a student
    // would once the program runs an activity.
    auto nextLogin = std::chrono::steady_clock::now();
    while (!g_stop)
    {
        sim.Pump(20);
        char chunk[512];
        // Reads until the FIFO is empty, when read returns -1 and ends the loop: 1200 waiting
        // bytes come as 512, 512 and 176. Without --control the descriptor is -1 and nothing is
        // read.
        for (ssize_t n; controlFd >= 0 && (n = ::read(controlFd, chunk, sizeof chunk)) > 0;)
            controlText.append(chunk, static_cast<size_t>(n));
        // Only whole lines are taken, since a step may arrive in pieces. With "answer 3 A\nhan"
        // the last newline is at 10, so the first 11 characters are loaded and "han" waits for its
        // rest.
        if (auto end = controlText.rfind('\n'); end != std::string::npos)
        {
            std::istringstream steps(controlText.substr(0, end + 1));
            // Removed before loading, so a faulty step is reported once and not tried again on the
            // next pass.
            controlText.erase(0, end + 1);
            std::string error;
            if (!sim.LoadScript(steps, &error))
                std::cerr << "bunto-hostsim: " << control << ": " << error << "\n";
        }
        if (classSize > 0 && std::chrono::steady_clock::now() >= nextLogin)
        {
            sim.SendRaw(simulatedClass.PendingLogins());
            // Counted from this sending on the steady clock, so a slow pass does not cause a burst
            // of repeats and a change of the system time does not matter.
            nextLogin = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        }
    }
    return 0;
}
