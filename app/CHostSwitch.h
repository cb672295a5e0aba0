#pragma once

// What the main window does to the host link on its own: switching the host
// model from the window menu, following serial ports being plugged in and
// pulled out, and closing the host session on exit. Works on the host port
// object and the application's host records; the window only shows the
// titles handed to it and tells its pages when the host changed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CHostPort;

class CHostSwitch
{
public:
    // Window-menu commands of the model switch.
    enum
    {
        ID_TO_MT310 = 292,
        ID_TO_MT620 = 293,
        ID_TO_MI150 = 294,
    };

    // What becomes of the port's own number and baud rate.
    enum PortAction
    {
        PORT_KEEP,        // left as the search left it
        PORT_FROM_RECORD, // the wanted model's record, then reopened
        PORT_CLEAR,       // number and baud rate 0
    };

    struct Decision
    {
        bool stop = false; // nothing changes beyond the code; nothing is told
        int hostType = 0;
        std::string title;
        PortAction port = PORT_KEEP;
    };
    // The model switch: `command` is one of the ID_TO_* commands,
    // `previousType` the code before the search, `result` the search's.
    static Decision DecideSwitch(int command, int previousType, int searchResult, int foundHosts);

    // What the window has to do after a host event.
    struct Outcome
    {
        bool postHostChanged = false;   // tell the main window and the pages
        bool closeSelectSystem = false; // "Select A System" must go
    };

    // `setTitle` sets a window title and rebuilds its class part.
    CHostSwitch(CHostPort& port, std::function<void(const std::string&)> setTitle);

    // Runs the search and applies DecideSwitch's answer.
    Outcome SwitchTo(int command);
    // A serial port appeared: probe it for a host, else restore the link.
    Outcome DeviceArrived(int comPort);
    // A serial port went away.
    Outcome DeviceRemoved(int comPort);

    // The frame that ends the host's session for a model code; empty when
    // that model wants none.
    static std::vector<std::uint8_t> ClosingFrame(int hostType);
    // Opens the host port (a second try after a failure), writes the closing
    // frame and closes the port. Nothing is written to a port that would not
    // open.
    static void CloseSession(CHostPort& port, int hostType);

    // How long a host gets to answer the model query.
    static constexpr int MODEL_QUERY_WAIT_MS = 300;

private:
    // 2, 1 or 7 when the port `comPort` answers as that model (the port is
    // then left open as the host port), else 0. `readFailed` is set when the
    // model reply could not be read.
    int ProbeNewPort(int comPort, bool& readFailed);
    void SetTitle(const std::string& title);

    CHostPort& m_port;
    std::function<void(const std::string&)> m_setTitle;
};
