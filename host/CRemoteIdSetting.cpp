/*
 * Sets the ID of a remote through the host and reports the outcome as a light. SetStudent and
 * SetTeacher build the frame, Exchange sends it and fetches one record, and the reply bytes decide
 * between success and failure. The teacher remote is addressed as ID 0, which is why SetRange
 * starts at 1.
 */
#include "host/CRemoteIdSetting.h"

#include "host/CHostPort.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"
#include "host/HostReplyWait.h"

std::optional<CRemoteIdSetting::Range> CRemoteIdSetting::EditRange(int hostCode)
{
    if (hostCode == HOST_MT310)
        return Range{0, 400};
    if (hostCode == HOST_MI150)
        return Range{0, 100};
    return std::nullopt;
}

CRemoteIdSetting::Range CRemoteIdSetting::SetRange(int hostCode)
{
    return hostCode == HOST_MT310 ? Range{1, 400} : Range{1, 100};
}

bool CRemoteIdSetting::Sends(int hostCode)
{
    return hostCode == HOST_MT310 || hostCode == HOST_MI150;
}

int CRemoteIdSetting::Spin(int current, int delta, int step)
{
    const int next = current + delta * step;
    // A step that would leave the range is refused, not clamped: from 3, a step of -10 stays at 3.
    return next >= 0 && next <= kSpinHigh ? next : current;
}

bool CRemoteIdSetting::IsStudentReplyOk(int hostCode, int id, const uint8_t* reply)
{
    const auto expected = CHostProtocol::RemoteIdReply(id);
    if (reply[0] == expected[0] && reply[1] == expected[1])
        return true;
    // An MT310 may also confirm with the general reply that SetTeacher expects.
    return hostCode == HOST_MT310 && reply[0] == REMOTE_ID_REPLY && reply[1] == 0x00;
}

// `reply` must hold REMOTE_RECORD_SIZE bytes. A closed port, a timeout and a short read all return
// false, which the callers show as the failure light.
bool CRemoteIdSetting::Exchange(const uint8_t* frame, int length, uint8_t* reply)
{
    m_port.Reopen();
    if (!m_port.IsOpen())
        return false;
    m_port.Write(frame, length);
    if (!WaitForHostBytes(m_port, REMOTE_RECORD_SIZE, kReplyWaitMs))
        return false;
    return m_port.Read(reply, REMOTE_RECORD_SIZE) == REMOTE_RECORD_SIZE;
}

std::optional<CRemoteIdSetting::Light> CRemoteIdSetting::SetStudent(int hostCode, int id)
{
    if (!Sends(hostCode))
        return std::nullopt;
    const ByteVector frame = CHostProtocol::BuildSetRemoteIdFrame(id);
    uint8_t reply[REMOTE_RECORD_SIZE] = {};
    if (!Exchange(frame.data(), static_cast<int>(frame.size()), reply))
        return LightFailure;
    return IsStudentReplyOk(hostCode, id, reply) ? LightSuccess : LightFailure;
}

CRemoteIdSetting::Light CRemoteIdSetting::SetTeacher()
{
    const ByteVector frame = CHostProtocol::BuildSetRemoteIdFrame(0);
    uint8_t reply[REMOTE_RECORD_SIZE] = {};
    if (!Exchange(frame.data(), static_cast<int>(frame.size()), reply))
        return LightFailure;
    return reply[0] == REMOTE_ID_REPLY && reply[1] == 0x00 ? LightSuccess : LightFailure;
}
