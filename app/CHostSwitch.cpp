/*
 * Keeps the host port, theApp.m_hostType and the window title in step when another host model is
 * wanted or a serial port comes or goes. The kModels table ties a model's menu command, its two
 * codes and its port record together. A model switch closes the port, searches, lets DecideSwitch
 * choose from plain values and then applies the choice. A plugged-in port is probed directly, and
 * the old link is put back if nothing answers; an unplugged one leads to a new search. The
 * returned Outcome tells the window what to pass on.
 */
#include "app/CHostSwitch.h"

#include "app/CMainTitle.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CHostPort.h"
#include "host/CHostProtocol.h"
#include "host/CHostSearch.h"
#include "host/HostConstants.h"
#include "host/HostReplyWait.h"
#include "ui/CUiService.h"

#include <wx/defs.h>

namespace
{

constexpr unsigned IDS_HOST_REMOVED = 170;

// The record is a pointer to member, so this constant table holds no port data itself: number and
// baud rate are read from theApp when they are needed, after the search.
struct Model
{
    int command;
    int connected;
    int none;
    int foundBit;
    CResponseApp::HostPort CResponseApp::*record;
};

const Model kModels[] = {
    {CHostSwitch::ID_TO_MT310, HOST_MT310, HOST_MT310_NONE, FOUND_MT310,
     &CResponseApp::m_mt310Port},
    {CHostSwitch::ID_TO_MT620, HOST_MT620, HOST_MT620_NONE, FOUND_MT620,
     &CResponseApp::m_mt620Port},
    {CHostSwitch::ID_TO_MI150, HOST_MI150, HOST_MI150_NONE, FOUND_MI150,
     &CResponseApp::m_mi150Port},
};

// Null for a command that is no model switch; DecideSwitch and SwitchTo both test for that before
// they use the row.
const Model* ModelByCommand(int command)
{
    for (const Model& model : kModels)
        if (model.command == command)
            return &model;
    return nullptr;
}

// The model whose connected or no-host code is `hostType`.
const Model* ModelByCode(int hostType)
{
    for (const Model& model : kModels)
        if (model.connected == hostType || model.none == hostType)
            return &model;
    return nullptr;
}

// Waits up to `ms` for a 3-byte reply; one that is in sooner ends the wait.
void WaitForRecord(CHostPort& port, int ms)
{
    WaitForHostBytes(port, REMOTE_RECORD_SIZE, ms);
}

void WriteBytes(CHostPort& port, const std::vector<uint8_t>& bytes)
{
    port.Write(bytes.data(), static_cast<int>(bytes.size()));
}

// Three bytes of the identification reply, when they came in time.
bool ReadRecord(CHostPort& port, uint8_t (&record)[REMOTE_RECORD_SIZE])
{
    // Holds comes first, so no read is tried while fewer than three bytes are in. On false the
    // contents of `record` must not be used.
    return port.Holds(REMOTE_RECORD_SIZE) &&
           port.Read(record, REMOTE_RECORD_SIZE) == REMOTE_RECORD_SIZE;
}

} // namespace

CHostSwitch::CHostSwitch(CHostPort& port, std::function<void(const std::string&)> setTitle)
    : m_port(port), m_setTitle(std::move(setTitle))
{
}

void CHostSwitch::SetTitle(const std::string& title)
{
    if (m_setTitle)
        m_setTitle(title);
}

// Works on its arguments alone and touches neither port nor globals. For example, when MT620 is
// wanted and the search returns HOST_MT310, the answer is HOST_MT620_NONE with PORT_CLEAR; when it
// returns HOST_SEARCH_MULTIPLE and foundHosts has FOUND_MT620 set, the answer is HOST_MT620 with
// PORT_FROM_RECORD.
CHostSwitch::Decision CHostSwitch::DecideSwitch(int command, int previousType, int searchResult,
                                                int foundHosts)
{
    Decision decision;
    const Model* model = ModelByCommand(command);
    if (!model)
    {
        decision.stop = true;
        decision.hostType = previousType;
        return decision;
    }
    if (searchResult == HOST_SEARCH_NONE)
    {
        // With nothing found, the switch stops only if this very model was already shown as
        // absent. Going from HOST_MT310_NONE to HOST_MT620_NONE still changes the title and is
        // told to the pages.
        decision.hostType = model->none;
        decision.stop = previousType == model->none;
    }
    else if (searchResult == model->connected ||
             (searchResult == HOST_SEARCH_MULTIPLE && (foundHosts & model->foundBit) != 0))
    {
        decision.hostType = model->connected;
        decision.port = PORT_FROM_RECORD;
    }
    else if (searchResult == HOST_SEARCH_MULTIPLE)
    {
        // Several hosts answered but not the wanted one; the port action stays PORT_KEEP.
        decision.hostType = model->none;
    }
    else
    {
        // Another model alone answered: the wanted one has no port.
        decision.hostType = model->none;
        decision.port = PORT_CLEAR;
    }
    // A stopped decision carries an empty title, so it must not be handed to SetTitle.
    if (!decision.stop)
        decision.title = CMainTitle::ForHost(decision.hostType);
    return decision;
}

CHostSwitch::Outcome CHostSwitch::SwitchTo(int command)
{
    const Model* model = ModelByCommand(command);
    if (!model)
        return {};
    // The count is reset for a known command even if the decision below turns out to be a stop.
    g_quizSession.m_activeStudents = 0;
    // Taken before the search because DecideSwitch compares against the code that held until now.
    const int previous = theApp.m_hostType;
    m_port.Close();
    // DecideSwitch reads these bits after the search; one left from an earlier search would pass
    // for a host found now.
    theApp.m_foundHosts = 0;
    const int result = m_port.SearchHost();
    const Decision decision = DecideSwitch(command, previous, result, theApp.m_foundHosts);
    // Written before the stop test. A stop here means the no-host code equals `previous`, so the
    // old code is simply put back.
    theApp.m_hostType = decision.hostType;
    if (decision.stop)
        return {};
    if (decision.port == PORT_FROM_RECORD)
    {
        const CResponseApp::HostPort& record = theApp.*(model->record);
        // Reopen takes no arguments, so the record's number and rate have to be in the port object
        // before it is called.
        m_port.Close();
        m_port.SetPortNumber(record.port);
        m_port.SetBaudRate(record.baud);
        m_port.Reopen();
    }
    else if (decision.port == PORT_CLEAR)
    {
        m_port.SetPortNumber(0);
        m_port.SetBaudRate(0);
    }
    SetTitle(decision.title);
    Outcome outcome;
    outcome.postHostChanged = true;
    return outcome;
}

// Tries the framed protocol first, then the identify command twice at the record baud rate, once
// for each family marker. A failed try closes the port before the next one opens it; a successful
// one stores number and rate and leaves the port open.
int CHostSwitch::ProbeNewPort(int comPort, bool& readFailed)
{
    readFailed = false;
    if (m_port.Open(comPort, BAUD_FRAMED))
    {
        if (CHostSearch::ProbeFramed(m_port))
        {
            m_port.SetPortNumber(comPort);
            m_port.SetBaudRate(BAUD_FRAMED);
            return HOST_MT620;
        }
        m_port.Close();
    }
    uint8_t reply[REMOTE_RECORD_SIZE] = {};
    if (m_port.Open(comPort, BAUD_RECORDS))
    {
        WriteBytes(m_port, CHostProtocol::BuildIdentifyCommand());
        WaitForRecord(m_port, CHostSearch::ANSWER_WAIT_MS);
        if (ReadRecord(m_port, reply) && reply[0] == HOST_IDENT_REPLY_MARKER &&
            reply[2] == HOST_RADIO_FAMILY_MARKER)
        {
            WriteBytes(m_port, CHostProtocol::BuildModelQuery());
            WaitForRecord(m_port, MODEL_QUERY_WAIT_MS);
            // MT310 is the answer unless the model query proves otherwise: no reply within
            // MODEL_QUERY_WAIT_MS, or a reply without the infrared code, leaves it standing.
            int model = HOST_MT310;
            if (m_port.Holds(REMOTE_RECORD_SIZE))
            {
                uint8_t answer[REMOTE_RECORD_SIZE] = {};
                if (m_port.Read(answer, REMOTE_RECORD_SIZE) != REMOTE_RECORD_SIZE)
                {
                    // Three bytes were reported but could not be read. The probe ends here without
                    // the third try, and the flag lets the caller tell this 0 from a port where
                    // nothing answered.
                    readFailed = true;
                    m_port.Close();
                    return 0;
                }
                if (answer[0] == HOST_IDENT_REPLY_MARKER && answer[2] == HOST_INFRARED_MODEL_CODE)
                    model = HOST_MI150;
            }
            m_port.SetPortNumber(comPort);
            m_port.SetBaudRate(BAUD_RECORDS);
            return model;
        }
        m_port.Close();
    }
    // The identify command is sent again on a freshly opened port, and this time the family marker
    // is looked for in byte 1 instead of byte 2. Old bytes in `reply` do no harm, as they are
    // tested only after a new successful read.
    if (m_port.Open(comPort, BAUD_RECORDS))
    {
        WriteBytes(m_port, CHostProtocol::BuildIdentifyCommand());
        WaitForRecord(m_port, CHostSearch::ANSWER_WAIT_MS);
        if (ReadRecord(m_port, reply) && reply[0] == HOST_IDENT_REPLY_MARKER &&
            reply[1] == HOST_INFRARED_FAMILY_MARKER)
        {
            m_port.SetPortNumber(comPort);
            m_port.SetBaudRate(BAUD_RECORDS);
            return HOST_MI150;
        }
        m_port.Close();
    }
    return 0;
}

CHostSwitch::Outcome CHostSwitch::DeviceArrived(int comPort)
{
    Outcome outcome;
    // During an activity only the host's own port may be taken over; any
    // other arrival is noted for the activity to look at.
    if (g_quizSession.m_programState == CQuizSession::STATE_ACTIVITY &&
        comPort != m_port.GetPortNumber())
    {
        g_quizSession.m_hostArrived = 1;
        return outcome;
    }
    // The link is noted down before Close and the probe, because these values are what it is
    // rebuilt from if nothing answers.
    const bool wasOpen = m_port.IsOpen() != 0;
    const int oldPort = m_port.GetPortNumber();
    const int oldBaud = m_port.GetBaudRate();
    const int previous = theApp.m_hostType;
    m_port.Close();
    SetTitle(CMainTitle::SEARCHING);

    bool readFailed = false;
    const int model = ProbeNewPort(comPort, readFailed);
    if (model != 0)
    {
        theApp.m_hostType = model;
        SetTitle(CMainTitle::ForHost(model));
        outcome.postHostChanged = true;
    }
    else if (readFailed)
    {
        outcome.postHostChanged = true;
    }
    else
    {
        // Nothing answered: the link goes back to what it was.
        m_port.Close();
        int restored = 0;
        if (wasOpen)
        {
            m_port.SetPortNumber(oldPort);
            m_port.SetBaudRate(oldBaud);
            m_port.Open(oldPort, oldBaud);
            // The baud rate tells the model: the framed rate belongs to MT620 alone. MT310 and
            // MI150 share the record rate, so there the previous code decides, with MT310 as the
            // fallback.
            if (oldBaud == BAUD_FRAMED)
                restored = HOST_MT620;
            else
                restored = previous == HOST_MI150 ? HOST_MI150 : HOST_MT310;
        }
        else
        {
            const bool connected =
                previous == HOST_MT310 || previous == HOST_MT620 || previous == HOST_MI150;
            restored = connected ? previous : HOST_MT620_NONE;
            outcome.postHostChanged = true;
        }
        theApp.m_hostType = restored;
        SetTitle(CMainTitle::ForHost(restored));
    }
    outcome.closeSelectSystem = g_quizSession.m_programState == CQuizSession::STATE_SELECT_SYSTEM;
    return outcome;
}

CHostSwitch::Outcome CHostSwitch::DeviceRemoved(int comPort)
{
    Outcome outcome;
    // No search is run during an activity. Removing any port sets m_hostRemoved, but only the
    // host's own port is closed and reported to the user.
    if (g_quizSession.m_programState == CQuizSession::STATE_ACTIVITY)
    {
        // The activity finds the host again when the next one starts.
        if (comPort == m_port.GetPortNumber())
        {
            // Closed before the message box, which waits for the user and would otherwise hold a
            // port that is gone.
            m_port.Close();
            CUiService::MessageId(IDS_HOST_REMOVED, wxOK | wxICON_WARNING, theApp.m_pMainWnd);
        }
        g_quizSession.m_hostRemoved = 1;
        return outcome;
    }
    SetTitle(CMainTitle::SEARCHING);
    const int previous = theApp.m_hostType;
    // Outside an activity the search runs for any removed port, not just the one the host was on.
    m_port.Close();
    const int result = m_port.SearchHost();
    switch (result)
    {
    case HOST_SEARCH_NONE:
        // ModelByCode accepts both codes of a model, so HOST_MT310 and HOST_MT310_NONE both end as
        // HOST_MT310_NONE.
        if (const Model* model = ModelByCode(previous))
        {
            theApp.m_hostType = model->none;
            SetTitle(CMainTitle::ForHost(model->none));
        }
        break;
    case HOST_MT310:
    case HOST_MT620:
    case HOST_MI150:
    {
        // Never null here: the three case labels are the connected codes in kModels. A new label
        // needs a new row there.
        const Model* model = ModelByCode(result);
        const CResponseApp::HostPort& record = theApp.*(model->record);
        m_port.SetPortNumber(record.port);
        m_port.SetBaudRate(record.baud);
        theApp.m_hostType = result;
        SetTitle(CMainTitle::ForHost(result));
        outcome.postHostChanged = true;
        break;
    }
    default:
        outcome.postHostChanged = true;
        break;
    }
    return outcome;
}

// MT310 falls to the default and gets an empty frame, which CloseSession takes as nothing to
// write.
std::vector<std::uint8_t> CHostSwitch::ClosingFrame(int hostType)
{
    switch (hostType)
    {
    case HOST_MT620:
        return CHostProtocol::BuildClosingFrame();
    case HOST_MI150:
        return CHostProtocol::BuildEndSession();
    default:
        return {};
    }
}

void CHostSwitch::CloseSession(CHostPort& port, int hostType)
{
    if (!port.Reopen())
        port.Reopen();
    const std::vector<std::uint8_t> frame = ClosingFrame(hostType);
    if (port.IsOpen() && !frame.empty())
        WriteBytes(port, frame);
    port.Close();
}
