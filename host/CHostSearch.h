#pragma once

#include <string>

class CHostPort;

// Where one host model was found: COM port number and baud rate.
struct CHostPortRecord
{
    int port = 0;
    int baud = 0;
    bool operator==(const CHostPortRecord&) const = default;
};

// The outcome of a search, as the application object keeps it.
struct CHostSearchResult
{
    int result = 0;     // 0 none, 1 MT310, 2 MT620, 7 MI150, 4 several
    int hostType = 0;   // host model code; the last model found
    int foundHosts = 0; // FOUND_* bits
    CHostPortRecord mt310;
    CHostPortRecord mt620;
    CHostPortRecord mi150;
};

// Probes COM1 to COM31 at both baud rates and tells the three host models
// apart by their answers. Works on any host port, so the probing order can be
// checked against simulated hosts.
class CHostSearch
{
public:
    explicit CHostSearch(CHostPort& port) : m_port(port) {}

    // The port must be closed; it is closed again on return. Stores the port
    // and baud rate of each find in the port itself, for Reopen.
    CHostSearchResult Run();

    // Writes the framed probe and waits for its echo (bytes 0 and 3 = F0).
    static bool ProbeFramed(CHostPort& port);

    // Copies a search's outcome into the application object.
    static void StoreInApp(const CHostSearchResult& result);

    // How long a host gets to answer one probe; an answer that is in sooner
    // ends the wait.
    static constexpr int ANSWER_WAIT_MS = 30;

private:
    // 1 MT310, 7 MI150, 0 no 28800-baud host on the open port `port`.
    int ProbeRecords(int port);

    CHostPort& m_port;
};
