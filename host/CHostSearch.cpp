/*
 * Finds the connected hosts by trying the COM ports in turn, at the framed baud rate and then at
 * the record rate. Run opens and closes the port around each probe, and ProbeFramed and
 * ProbeRecords expect it open at their rate. The outcome is gathered in a CHostSearchResult, which
 * reaches the application only through StoreInApp.
 */
#include "host/CHostSearch.h"

#include "app/CResponseApp.h"

#include "host/CHostPort.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"
#include "host/HostReplyWait.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace
{

bool WaitForAnswer(CHostPort& port, int count)
{
    return WaitForHostBytes(port, count, CHostSearch::ANSWER_WAIT_MS);
}

void WriteFrame(CHostPort& port, const std::vector<uint8_t>& frame)
{
    port.Write(frame.data(), static_cast<int>(frame.size()));
}

} // namespace

bool CHostSearch::ProbeFramed(CHostPort& port)
{
    WriteFrame(port, CHostProtocol::BuildProbeFrame());
    // Remotes that are on keep sending logins and keys through the host, so
    // its answer (bytes 0 and 3 F0) may come behind their frames: what comes
    // in is searched for it until it is there or the wait is over.
    std::vector<uint8_t> in;
    // Bytes are collected across calls, so an answer split over two reads is still found.
    auto answered = [&]
    {
        const int waiting = port.BytesWaiting();
        if (waiting > 0)
        {
            const size_t old = in.size();
            in.resize(old + static_cast<size_t>(waiting));
            // Shrinks the buffer to what was really read; a negative return counts as nothing.
            in.resize(old + static_cast<size_t>(std::max(0, port.Read(in.data() + old, waiting))));
        }
        // A match needs a whole short frame's room, so an answer is not accepted before its last
        // byte is in.
        for (size_t i = 0; i + SHORT_FRAME_SIZE <= in.size(); ++i)
            if (in[i] == FRAME_PROBE && in[i + 3] == FRAME_PROBE)
                return true;
        return false;
    };
    return WaitForHostReply(port, ANSWER_WAIT_MS, answered);
}

int CHostSearch::ProbeRecords(int port)
{
    WriteFrame(m_port, CHostProtocol::BuildIdentifyCommand());
    uint8_t answer[REMOTE_RECORD_SIZE] = {};
    // The order matters: Read takes only bytes already waiting, so the wait has to come first.
    // Byte 1 of the answer is not compared.
    if (!WaitForAnswer(m_port, REMOTE_RECORD_SIZE) ||
        m_port.Read(answer, REMOTE_RECORD_SIZE) != REMOTE_RECORD_SIZE ||
        answer[0] != HOST_IDENT_REPLY_MARKER || answer[2] != HOST_RADIO_FAMILY_MARKER)
        return 0;
    m_port.SetPortNumber(port);
    m_port.SetBaudRate(BAUD_RECORDS);
    WriteFrame(m_port, CHostProtocol::BuildModelQuery());
    // Only the infrared model answers the model query; silence means MT310.
    if (!WaitForAnswer(m_port, REMOTE_RECORD_SIZE))
        return HOST_MT310;
    uint8_t model[REMOTE_RECORD_SIZE] = {};
    if (m_port.Read(model, REMOTE_RECORD_SIZE) != REMOTE_RECORD_SIZE)
        return 0;
    if (model[0] == HOST_IDENT_REPLY_MARKER && model[2] == HOST_INFRARED_MODEL_CODE)
        return HOST_MI150;
    return HOST_MT310;
}

CHostSearchResult CHostSearch::Run()
{
    CHostSearchResult out;
    // A port already in use is left alone, and the caller gets the default result.
    if (m_port.IsOpen())
        return out;
    m_port.SetPortNumber(0);
    int found = 0;
    const int all = FOUND_MT310 | FOUND_MT620 | FOUND_MI150;
    for (int port = FIRST_COM_PORT; port <= LAST_COM_PORT && found != all; ++port)
    {
        // With MT620 hosts alone the first one is kept; once a 28800-baud
        // model is known, a later MT620 replaces the earlier one.
        if (found != FOUND_MT620 && m_port.Open(port, BAUD_FRAMED))
        {
            bool framed = ProbeFramed(m_port);
            // Open keeps the old baud rate on an open port, so without this close the record probe
            // would run at the framed rate.
            m_port.Close();
            if (framed)
            {
                m_port.SetPortNumber(port);
                m_port.SetBaudRate(BAUD_FRAMED);
                out.mt620 = {port, BAUD_FRAMED};
                out.hostType = HOST_MT620;
                found |= FOUND_MT620;
                // A port that answered as MT620 is not tried at the record rate.
                continue;
            }
        }
        // Once both record models are known, only the framed probe still runs.
        if (found == (FOUND_MT310 | FOUND_MI150) || !m_port.Open(port, BAUD_RECORDS))
            continue;
        int model = ProbeRecords(port);
        m_port.Close();
        if (model == 0)
            continue;
        // The last host found sets the type, and a second host of the same model replaces the port
        // of the first.
        out.hostType = model;
        if (model == HOST_MI150)
        {
            out.mi150 = {port, BAUD_RECORDS};
            found |= FOUND_MI150;
        }
        else
        {
            out.mt310 = {port, BAUD_RECORDS};
            found |= FOUND_MT310;
        }
    }
    out.foundHosts = found;
    // Counts models, not hosts: two MT310 on different ports set one bit and still give a single
    // result.
    switch (std::popcount(static_cast<unsigned>(found)))
    {
    case 0:
        out.hostType = HOST_NONE_FOUND;
        out.result = HOST_SEARCH_NONE;
        break;
    case 1:
        out.result = out.hostType;
        break;
    default:
        out.result = HOST_SEARCH_MULTIPLE;
        break;
    }
    return out;
}

void CHostSearch::StoreInApp(const CHostSearchResult& result)
{
    // Every field is overwritten, so a model not found this time loses its earlier port. The
    // result code is not stored.
    theApp.m_hostType = result.hostType;
    theApp.m_foundHosts = result.foundHosts;
    theApp.m_mt310Port = {result.mt310.port, result.mt310.baud};
    theApp.m_mt620Port = {result.mt620.port, result.mt620.baud};
    theApp.m_mi150Port = {result.mi150.port, result.mi150.baud};
}
