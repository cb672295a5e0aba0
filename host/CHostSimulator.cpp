/*
 * Plays a host receiver on a pseudo-terminal, so that a program opening the slave side meets
 * something that answers like the hardware. Pump is the heart: it reads the program's bytes, lets
 * HandleInput split them into frames or records for the model, then runs due script steps, tops up
 * random answers and writes output at line speed. Everything to be sent passes through Queue into
 * one buffer, guarded by a recursive mutex because the handlers call each other while holding it.
 * Open must succeed before Register or Start; Pump runs either on the thread from Start or by
 * direct calls.
 */
#include "host/CHostSimulator.h"

#include "app/CAppConfig.h"
#include "host/CComPortMap.h"
#include "host/CSimulatedRemotes.h"
#include "host/SerialLineSpeed.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// Accepts a whole token of hex up to FF. The `used` check refuses trailing characters, as in "1G",
// the range check refuses "100", and the catch covers tokens stoul cannot convert at all.
bool ParseByte(const std::string& token, uint8_t& out)
{
    try
    {
        size_t used = 0;
        unsigned long value = std::stoul(token, &used, 16);
        if (used != token.size() || value > 0xFF)
            return false;
        out = static_cast<uint8_t>(value);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace

CHostSimulator::CHostSimulator(Model model) : m_model(model) {}

// The thread is joined first because Pump uses the master descriptor. The settings entry is put
// back just when it still names this terminal, so a mapping changed by someone else in the
// meantime survives.
CHostSimulator::~CHostSimulator()
{
    Stop();
    if (m_comPort > 0 && CComPortMap::DevicePath(m_comPort) == m_slavePath)
        CComPortMap::Register(m_comPort, m_replacedEntry);
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

int CHostSimulator::GetBaud() const
{
    return m_model == MT620 ? BAUD_FRAMED : BAUD_RECORDS;
}

// A failure part way leaves the descriptors opened so far to the destructor. The master has to be
// non-blocking, since Pump reads until nothing is left and would otherwise hang there.
bool CHostSimulator::Open()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return false;
    char name[128] = {};
    if (ptsname_r(m_master, name, sizeof name) != 0)
        return false;
    m_slavePath = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_slave < 0)
        return false;
    // Raw from the start: no echo of what the remotes send before the program
    // configures the line.
    termios tio{};
    tcgetattr(m_slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(m_slave, TCSANOW, &tio);
    m_lastPace = std::chrono::steady_clock::now();
    return true;
}

bool CHostSimulator::Register(int comPort)
{
    if (m_slavePath.empty())
        return false;
    // Kept so that a mapping the user had comes back when the simulator ends.
    std::string replaced = CAppConfig::ReadString(CComPortMap::ValueName(comPort));
    if (!CComPortMap::Register(comPort, m_slavePath))
        return false;
    // Registering the same port again keeps the first saved entry. By then the settings hold this
    // terminal's own path, and saving that would lose the user's mapping.
    if (m_comPort != comPort)
    {
        // Moving to another port gives the first one back.
        if (m_comPort > 0 && CComPortMap::DevicePath(m_comPort) == m_slavePath)
            CComPortMap::Register(m_comPort, m_replacedEntry);
        m_replacedEntry = replaced;
    }
    m_comPort = comPort;
    return true;
}

void CHostSimulator::Start()
{
    // The exchange makes a second Start do nothing; assigning to a std::thread that is still
    // running would terminate the process.
    if (m_running.exchange(true))
        return;
    m_thread = std::thread(
        [this]
        {
            // The short wait bounds how long Stop can block in join, as the flag is looked at
            // between two pumps.
            while (m_running)
                Pump(2);
        });
}

void CHostSimulator::Stop()
{
    if (!m_running.exchange(false))
        return;
    if (m_thread.joinable())
        m_thread.join();
}

void CHostSimulator::Log(const char* direction, const uint8_t* bytes, size_t count)
{
    if (!m_log || count == 0)
        return;
    std::string line = direction;
    char hex[4];
    for (size_t i = 0; i < count; ++i)
    {
        std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
        line += hex;
    }
    m_log(line);
}

// The lock is dropped before poll, so other threads can queue input while the host waits. With
// work pending the wait shrinks to at most 1 ms, which keeps the pacing in FlushOutput
// fine-grained.
void CHostSimulator::Pump(int timeoutMs)
{
    bool busy;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        busy = !m_output.empty() || m_randomLeft > 0 || !m_script.empty();
    }
    pollfd pfd{m_master, POLLIN, 0};
    poll(&pfd, 1, busy ? std::min(timeoutMs, 1) : timeoutMs);
    uint8_t buffer[4096];
    for (;;)
    {
        ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        HandleInput(buffer, static_cast<size_t>(n));
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Steps and random answers come before the flush so that what they queue can leave in the same
    // pump.
    RunScriptSteps();
    FeedRandom();
    FlushOutput();
}

bool CHostSimulator::IsIdle()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_output.empty() && m_randomLeft == 0 && m_script.empty();
}

void CHostSimulator::HandleInput(const uint8_t* bytes, size_t count)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Log("host <", bytes, count);
    // Both ends share one terminal, so the slave descriptor held here shows the speed the program
    // has set on its own.
    int speed = GetLineSpeed(m_slave);
    if (speed != GetBaud())
    {
        // At another speed the host sees noise: drop it, and any half command.
        if (m_log)
            m_log("host: ignored, line at " + std::to_string(speed) + " baud");
        m_input.clear();
        return;
    }
    // Like the firmware, forget a half command after a pause on the line.
    auto now = std::chrono::steady_clock::now();
    if (now - m_lastInput > std::chrono::milliseconds(INPUT_GAP_MS))
        m_input.clear();
    m_lastInput = now;
    m_input.insert(m_input.end(), bytes, bytes + count);
    if (m_model == MT620)
        ParseFramed();
    else
        ParseRecords();
}

// Cuts the buffer into frames by the first byte and leaves an incomplete frame for the next read.
// Bytes below FRAME_PROBE cannot start a frame and are dropped one by one until the stream lines
// up again.
void CHostSimulator::ParseFramed()
{
    while (!m_input.empty())
    {
        uint8_t kind = m_input[0];
        size_t size;
        if (kind < FRAME_PROBE)
        {
            m_input.erase(m_input.begin());
            continue;
        }
        if (kind < FRAME_FIRST_LONG)
            size = SHORT_FRAME_SIZE;
        else if (m_input.size() < LONG_FRAME_HEADER)
            return;
        else if (kind == FRAME_ACK && m_input.size() >= SHORT_FRAME_SIZE &&
                 m_input[4] == CHostProtocol::Xor(m_input.data(), 4))
            size = SHORT_FRAME_SIZE; // the runner's acknowledgement has no length byte
        else
            size = LONG_FRAME_HEADER + m_input[3] + 1;
        if (m_input.size() < size)
            return;
        ByteVector frame(m_input.begin(), m_input.begin() + static_cast<long>(size));
        m_input.erase(m_input.begin(), m_input.begin() + static_cast<long>(size));
        OnFramed(frame);
    }
}

void CHostSimulator::SetRemotes(CSimulatedRemotes* remotes)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_remotes = remotes;
}

// The simulated remotes see each frame first, so their reaction is queued ahead of the host's own
// reply. ParseFramed passes complete frames, which is what makes the fixed indexes usable.
void CHostSimulator::OnFramed(const ByteVector& f)
{
    if (m_remotes)
        Queue(m_remotes->OnProgramFrame(f), true);
    switch (f[0])
    {
    case FRAME_PROBE:
        // The echo: bytes 0 and 3 are F0.
        Reply({FRAME_PROBE, 0, 0, FRAME_PROBE, 0});
        break;
    case FRAME_VERSION:
        // [F1, b1, major, minor, X]: firmware 1.07.
        if (f[1] == 0 && f[3] == 0)
            Reply(
                {FRAME_VERSION, 0, 0x01, 0x07, static_cast<uint8_t>(FRAME_VERSION ^ 0x01 ^ 0x07)});
        break;
    case FRAME_SET_CHANNEL:
        if (f[3] == 0x80)
        {
            ByteVector r = {FRAME_DEVICE_COMMAND, 0, 0, static_cast<uint8_t>(m_channel)};
            r.push_back(CHostProtocol::Xor(r));
            Reply(r);
        }
        else if (f[3] == 0x81)
        {
            // Channels arrive as odd numbers: 11 gives (11 - 1) / 2 = 5.
            m_channel = (f[2] - 1) / 2;
            ByteVector r = {FRAME_SET_CHANNEL, 0, 0, static_cast<uint8_t>(m_channel)};
            r.push_back(CHostProtocol::Xor(r));
            Reply(r);
        }
        break;
    case FRAME_SESSION:
        // The runner's session frame carries the token and opens (3) or
        // closes (2, 1) answering.
        if (f[3] == 5 && f.size() >= 10)
        {
            // Low byte first: 34 12 becomes 0x1234. AnswerMessage puts this token at the head of
            // each MT620 answer.
            m_token = f[1] | (f[2] << 8);
            m_answeringOpen = f[4] == 3;
        }
        break;
    default:
        OnToolFrame(f);
        break;
    }
}

// Records have a fixed size, apart from the identify command with its constant. There is no
// resynchronising on content here; after a lost byte, it is the pause check in HandleInput that
// clears the remains.
void CHostSimulator::ParseRecords()
{
    while (m_input.size() >= REMOTE_RECORD_SIZE)
    {
        uint8_t op = m_input[0];
        uint8_t sub = m_input[1];
        size_t size = REMOTE_RECORD_SIZE;
        if (op == FRAME_IDENTIFY && sub == IDENTIFY_SUB_IDENTIFY)
        {
            size = 3 + HOST_IDENT_CONSTANT.size();
            if (m_input.size() < size)
                return;
        }
        ByteVector c(m_input.begin(), m_input.begin() + static_cast<long>(size));
        m_input.erase(m_input.begin(), m_input.begin() + static_cast<long>(size));
        if (m_remotes)
            Queue(m_remotes->OnProgramFrame(c), true);

        if (op == FRAME_IDENTIFY && sub == IDENTIFY_SUB_IDENTIFY)
        {
            if (std::equal(HOST_IDENT_CONSTANT.begin(), HOST_IDENT_CONSTANT.end(), c.begin() + 3))
                Reply({HOST_IDENT_REPLY_MARKER, 0x00, HOST_RADIO_FAMILY_MARKER});
            else if (m_model == MT310 && std::equal(HOST_CHANNEL_PREFIX.begin(),
                                                    HOST_CHANNEL_PREFIX.end(), c.begin() + 3))
            {
                // Two decimal digits, each offset by B0: B1 B2 gives 1 * 10 + 2 = 12.
                m_channel = (c[9] - 0xB0) * 10 + (c[10] - 0xB0);
                Reply(CHostProtocol::BuildCommand(CHANNEL_REPLY_0, CHANNEL_REPLY_1));
            }
        }
        else if (op == FRAME_IDENTIFY && sub == IDENTIFY_SUB_MODEL)
        {
            if (m_model == MI150)
                Reply({HOST_IDENT_REPLY_MARKER, 0x00, HOST_INFRARED_MODEL_CODE});
            else if (m_modelReply)
                Reply({HOST_IDENT_REPLY_MARKER, 0x00, HOST_RADIO_MODEL_CODE});
        }
        else if (op == CMD_ANSWERING)
        {
            // 81 ends the session, 82 resumes it; any other value opens answering.
            m_answeringOpen = sub != 0x81;
        }
        else if (op == CMD_STOP)
        {
            m_answeringOpen = false;
        }
        else if (op == CMD_VERSION)
        {
            // [57, major, minor]: firmware 3.18.
            Reply({CMD_VERSION, 0x03, 0x12});
        }
        else if (op == CMD_CHANNEL_BAND && m_model == MT310)
        {
            // Sub 00 asks for the channel, sent doubled, so 12 goes out as 18 hex. B0 to BF set
            // the band without a reply: after B3, the query A0 is answered with A3.
            if (sub == 0x00)
                Reply(CHostProtocol::BuildCommand(CMD_CHANNEL_BAND,
                                                  static_cast<uint8_t>(m_channel << 1)));
            else if (sub == 0xA0)
                Reply(CHostProtocol::BuildCommand(CMD_CHANNEL_BAND,
                                                  static_cast<uint8_t>(0xA0 | m_band)));
            else if ((sub & 0xF0) == 0xB0)
                m_band = sub & 0x0F;
        }
        else if ((op & 0xF0) == FRAME_SET_REMOTE_ID && (sub & 0x80) && m_answerRemoteId)
        {
            // The ID is split over both bytes, its low four bits in `op` and the upper five in
            // `sub`: low nibble 3 with sub 92 gives 0x123, or 291.
            int id = ((sub & 0x1F) << 4) | (op & 0x0F);
            auto reply = CHostProtocol::RemoteIdReply(id);
            Reply(CHostProtocol::BuildCommand(reply[0], reply[1]));
        }
    }
}

void CHostSimulator::Reply(const ByteVector& bytes)
{
    Queue(bytes, false);
}

// The remote counter rises once per non-empty call, however many records the bytes hold. Host
// replies pass false and are not counted.
void CHostSimulator::Queue(const ByteVector& bytes, bool remote)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_output.insert(m_output.end(), bytes.begin(), bytes.end());
    if (remote && !bytes.empty())
        ++m_remoteSent;
}

// Sends no more than the elapsed time has earned. At 28800 baud 2 ms is worth 5.76 bytes, so from
// zero credit 5 go out and 0.76 carries over to the next call. The cap of 64 stops a long idle
// spell from releasing a flood.
void CHostSimulator::FlushOutput()
{
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - m_lastPace).count();
    m_lastPace = now;
    // The line carries 10 bits a byte (8N1); a short burst stands for the
    // host's own buffer.
    m_credit = std::min(m_credit + seconds * GetBaud() / 10.0, 64.0);
    size_t allowed = std::min(static_cast<size_t>(m_credit), m_output.size());
    if (allowed == 0)
        return;
    ByteVector chunk(m_output.begin(), m_output.begin() + static_cast<long>(allowed));
    ssize_t n = ::write(m_master, chunk.data(), chunk.size());
    // Nothing is erased or charged on a failed write, so the same bytes are tried again at the
    // next pump; a partial write removes just the n bytes taken.
    if (n <= 0)
        return;
    Log("host >", chunk.data(), static_cast<size_t>(n));
    m_output.erase(m_output.begin(), m_output.begin() + n);
    m_credit -= static_cast<double>(n);
}

// An MT620 answer is one frame holding the token and all keys. The other models need one record
// per key: device 0x25 with "B" gives STUDENT_RECORD_FIRST + 2, then 95, then the check byte. Keys
// outside "A" to "H" are skipped, so the result can be empty.
ByteVector CHostSimulator::AnswerMessage(int device, const std::string& keys)
{
    if (m_model == MT620)
    {
        ByteVector payload = {static_cast<uint8_t>(m_token & 0xFF),
                              static_cast<uint8_t>((m_token >> 8) & 0xFF)};
        payload.insert(payload.end(), keys.begin(), keys.end());
        return CHostProtocol::BuildLongFrame(FRAME_ANSWER, device, payload);
    }
    ByteVector records;
    for (char key : keys)
    {
        int nibble = key - 0x39; // "A" is 8, "G" (the hand key) 0xE
        if (nibble < 8 || nibble > 0xF)
            continue;
        ByteVector r = {static_cast<uint8_t>(STUDENT_RECORD_FIRST + ((device >> 4) & 0x1F)),
                        static_cast<uint8_t>((nibble << 4) | (device & 0x0F))};
        r.push_back(CHostProtocol::Xor(r));
        records.insert(records.end(), r.begin(), r.end());
    }
    return records;
}

void CHostSimulator::SendRaw(const ByteVector& bytes)
{
    Queue(bytes, true);
}

void CHostSimulator::SendAnswer(int device, const std::string& keys)
{
    Queue(AnswerMessage(device, keys), true);
}

void CHostSimulator::SendTeacherKey(uint8_t key)
{
    if (m_model == MT620)
    {
        ByteVector f = {FRAME_KEY, static_cast<uint8_t>(m_teacherDevice & 0xFF),
                        static_cast<uint8_t>(m_teacherDevice >> 8), key};
        f.push_back(CHostProtocol::Xor(f));
        Queue(f, true);
    }
    else
    {
        // The record models' command has no room for a device, so m_teacherDevice matters for the
        // MT620 alone.
        Queue(CHostProtocol::BuildCommand(0x00, key), true);
    }
}

void CHostSimulator::SendPointerKey(uint8_t code)
{
    if (m_model == MT620)
        Queue(CHostProtocol::BuildLongFrame(FRAME_POINTER_KEY, m_teacherDevice, {code}), true);
}

void CHostSimulator::StartRandom(int remotes, double perSecond, long count)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // At least 1, because the device distribution in FeedRandom runs from 1 to this number and
    // needs a valid range. A new call replaces a run still in progress.
    m_randomRemotes = std::max(1, remotes);
    m_randomRate = perSecond;
    m_randomLeft = count;
    m_nextRandom = std::chrono::steady_clock::now();
}

void CHostSimulator::FeedRandom()
{
    auto now = std::chrono::steady_clock::now();
    std::uniform_int_distribution<int> device(1, m_randomRemotes);
    std::uniform_int_distribution<int> letter(0, 5);
    // One letter for the record models, where each key becomes a record of its own.
    std::uniform_int_distribution<int> length(1, m_model == MT620 ? 4 : 1);
    while (m_randomLeft > 0)
    {
        // Without a rate the queue is topped up to about 128 bytes, which keeps the line full
        // without building the whole run in memory. With a rate, the due time decides.
        if (m_randomRate <= 0 ? m_output.size() >= 128 : now < m_nextRandom)
            break;
        std::string keys;
        for (int n = length(m_random); n > 0; --n)
            keys += static_cast<char>('A' + letter(m_random));
        Queue(AnswerMessage(device(m_random), keys), true);
        --m_randomLeft;
        // Advances from the previous due time instead of from now, so late pumps catch up: at 100
        // a second, a pump 25 ms after the start sends the answers due at 0, 10 and 20 ms.
        if (m_randomRate > 0)
            m_nextRandom += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(1.0 / m_randomRate));
    }
}

// Each wait counts from the moment the previous step ran, and steps without a wait follow in the
// same pass. The step leaves the queue before its action runs, so the action is free to add to the
// script.
void CHostSimulator::RunScriptSteps()
{
    auto now = std::chrono::steady_clock::now();
    while (!m_script.empty() && now >= m_scriptDue)
    {
        Step step = std::move(m_script.front());
        m_script.pop_front();
        step.action();
        if (!m_script.empty())
            m_scriptDue = now + std::chrono::milliseconds(m_script.front().waitMs);
    }
}

// Parses into a local list first, so a bad line leaves the running script untouched. The actions
// capture their arguments by value because they run long after this function has returned.
bool CHostSimulator::LoadScript(std::istream& in, std::string* error)
{
    std::deque<Step> steps;
    std::string line;
    int lineNo = 0;
    int pendingWait = 0;
    auto fail = [&](const std::string& why)
    {
        if (error)
            *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line))
    {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command))
            continue;
        std::vector<std::string> args;
        for (std::string w; words >> w;)
            args.push_back(w);
        Step step;
        if (command == "wait" && args.size() == 1)
        {
            // Waits add up and belong to the next step: "wait 100", "wait 50", "answer 5 A"
            // answers after 150 ms. A wait with no step after it has no effect.
            pendingWait += std::max(0, std::atoi(args[0].c_str()));
            continue;
        }
        else if (command == "answer" && args.size() == 2)
        {
            int device = std::atoi(args[0].c_str());
            std::string keys = args[1];
            step.action = [this, device, keys] { SendAnswer(device, keys); };
        }
        else if ((command == "teacher" || command == "pointer") && args.size() == 1)
        {
            uint8_t key = 0;
            if (!ParseByte(args[0], key))
                return fail("not a hex byte: " + args[0]);
            if (command == "teacher")
                step.action = [this, key] { SendTeacherKey(key); };
            else
                step.action = [this, key] { SendPointerKey(key); };
        }
        else if (command == "teacher-device" && args.size() == 1)
        {
            int device = static_cast<int>(std::strtol(args[0].c_str(), nullptr, 16));
            step.action = [this, device] { m_teacherDevice = device; };
        }
        else if (command == "raw" && !args.empty())
        {
            ByteVector bytes;
            for (const auto& a : args)
            {
                uint8_t b = 0;
                if (!ParseByte(a, b))
                    return fail("not a hex byte: " + a);
                bytes.push_back(b);
            }
            step.action = [this, bytes] { SendRaw(bytes); };
        }
        else if ((command == "login" && args.empty()) || (command == "hand" && args.size() == 1))
        {
            // Steps of the simulated class (SetRemotes).
            int remote = args.empty() ? 0 : std::atoi(args[0].c_str()) - 1;
            bool login = command == "login";
            step.action = [this, remote, login]
            {
                // Looked up when the step runs, so SetRemotes may be called after the script is
                // loaded.
                if (m_remotes)
                    SendRaw(login ? m_remotes->LoginAll() : m_remotes->RaiseHand(remote));
            };
        }
        else if (command == "random" && args.size() == 3)
        {
            int remotes = std::atoi(args[0].c_str());
            double rate = std::atof(args[1].c_str());
            long count = std::atol(args[2].c_str());
            // The step just starts the run; later steps go on while the random answers are being
            // sent.
            step.action = [this, remotes, rate, count] { StartRandom(remotes, rate, count); };
        }
        else
        {
            return fail("unknown step: " + command);
        }
        step.waitMs = pendingWait;
        pendingWait = 0;
        steps.push_back(std::move(step));
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    bool wasEmpty = m_script.empty();
    for (auto& s : steps)
        m_script.push_back(std::move(s));
    // If steps were still pending, the new ones line up behind them and the current due time must
    // stay.
    if (wasEmpty && !m_script.empty())
        m_scriptDue =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(m_script.front().waitMs);
    return true;
}
