/*
 * Answers the teacher remote between activities through two polls, PollRecords and PollFrames.
 * Both look at the session's program state and leave the input alone in states they do not list.
 * PollFrames takes the kind byte and passes most frames to an On method, which reads the rest,
 * replies through the Send methods or calls a hook. Dropped input is read into the session's
 * m_drainBuffer, so nothing kept there survives a poll.
 */
#include "activity/launcher/CIdleHostPoll.h"

#include "activity/launcher/CActivityModes.h"
#include "app/CQuizSession.h"
#include "host/CHostPort.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// The teacher remote's "Run" key record of the 3-byte hosts.
constexpr uint8_t kRecordRunKey = 0x82;

} // namespace

CIdleHostPoll::CIdleHostPoll(CHostPort* port, CQuizSession& session, Hooks hooks)
    : m_port(port), m_session(session), m_hooks(std::move(hooks))
{
}

void CIdleHostPoll::Write(const std::vector<uint8_t>& bytes)
{
    if (m_port)
        m_port->Write(bytes.data(), static_cast<int>(bytes.size()));
}

void CIdleHostPoll::SendSessionFrame(uint8_t p)
{
    // The session holds the test ID as text; atoi turns an empty or non-numeric one into 0.
    const ByteVector frame =
        CHostProtocol::BuildPanelSessionFrame(std::atoi(m_session.m_testId.c_str()), p);
    Write(frame);
}

void CIdleHostPoll::SendDeviceCommand(uint8_t command)
{
    const ByteVector frame = CHostProtocol::BuildDeviceCommand(TEACHER_DEVICE, command);
    Write(frame);
}

// The tail is [count low, count high] for a request and [mode, count low, count high, 0, 0,
// session byte] for a login. 300 students give the count bytes 2C 01.
void CIdleHostPoll::SendClassInfo(int device, uint8_t kind)
{
    const int count = m_session.m_studentCount;
    ByteVector tail;
    if (kind == CLASS_INFO_LOGIN)
    {
        const bool freeStyle = m_hooks.freeStyle && m_hooks.freeStyle();
        const bool sheet = m_hooks.answerSheetQuiz && m_hooks.answerSheetQuiz();
        tail.push_back(static_cast<uint8_t>(CActivityModes::ModeCode(
            m_session.m_activityMode, freeStyle, sheet, m_session.m_multiModeMT620 != 0)));
    }
    tail.push_back(static_cast<uint8_t>(count & 0xFF));
    tail.push_back(static_cast<uint8_t>((count >> 8) & 0xFF));
    if (kind == CLASS_INFO_LOGIN)
    {
        tail.push_back(0);
        tail.push_back(0);
        tail.push_back(m_session.m_sessionByte);
    }
    const ByteVector frame = CHostProtocol::BuildClassInfoFrame(device, m_session.m_className,
                                                                m_session.m_teacherName, tail);
    Write(frame);
}

void CIdleHostPoll::Drain()
{
    if (!m_port)
        return;
    // A queue holds at most 8192 bytes; more pieces than that would mean
    // input arriving as fast as it is read, which the next poll takes.
    for (int piece = 0; piece < 9; ++piece)
    {
        const int waiting = m_port->BytesWaiting();
        if (waiting <= 0)
            return;
        const int n = std::min(waiting, DRAIN_PIECE);
        if (m_port->Read(m_session.m_drainBuffer.data(), n) <= 0)
            return;
    }
}

// Drops the rest of one frame without touching the next. It subtracts what Read really delivered
// and stops when nothing is waiting, so it does not wait for bytes still to come.
void CIdleHostPoll::DropBytes(int count)
{
    while (count > 0 && m_port && m_port->BytesWaiting() > 0)
    {
        const int n = std::min(count, DRAIN_PIECE);
        const int read = m_port->Read(m_session.m_drainBuffer.data(), n);
        if (read <= 0)
            return;
        count -= read;
    }
}

// Gives count or 0, nothing between. Holds is asked first so that a frame whose rest has not
// arrived is not read in part here.
int CIdleHostPoll::ReadExactly(uint8_t* buffer, int count)
{
    if (!m_port || !m_port->Holds(count))
        return 0;
    return m_port->Read(buffer, count) == count ? count : 0;
}

bool CIdleHostPoll::ClassChosen() const
{
    return !m_session.m_className.empty();
}

bool CIdleHostPoll::OwnTeacher(uint8_t low, uint8_t high) const
{
    // Teacher remotes of other rooms share the channel: only this room's
    // session byte may drive this program.
    return high == TEACHER_DEVICE_HIGH && low == m_session.m_sessionByte;
}

void CIdleHostPoll::PollRecords()
{
    if (!m_port)
        return;
    switch (m_session.m_programState)
    {
    case CQuizSession::STATE_IDLE:
    {
        if (!m_port->Holds(3))
            return;
        uint8_t record[3] = {};
        if (m_port->Read(record, 3) != 3)
            return;
        if (record[0] == 0x00 && record[1] == kRecordRunKey)
        {
            if (m_hooks.start)
                m_hooks.start();
            // Input behind the Run key stays in the port, while any other record takes everything
            // behind it along.
            return;
        }
        Drain();
        return;
    }
    case CQuizSession::STATE_CLASS_SETTINGS:
    case CQuizSession::STATE_LOAD_PROMPT:
    case CQuizSession::STATE_LOGIN:
    case CQuizSession::STATE_EXAM_TIME:
    case CQuizSession::STATE_OTHER_PAGE:
        Drain();
        return;
    default:
        return;
    }
}

void CIdleHostPoll::OnKey(const uint8_t* bytes)
{
    // [device low, device high, key, X]
    if (OwnTeacher(bytes[0], bytes[1]) && bytes[2] == FRAME_KEY_START)
    {
        // The remote is told that no class is chosen, but the start hook runs all the same.
        if (!ClassChosen())
            SendDeviceCommand(COMMAND_NO_CLASS);
        if (m_hooks.start)
            m_hooks.start();
    }
    Drain();
}

void CIdleHostPoll::OnTextRequest()
{
    uint8_t head[3];
    if (!ReadExactly(head, 3))
        return;
    if (ClassChosen())
    {
        // A teacher address is answered at TEACHER_DEVICE whatever its low byte was. Any other
        // address keeps both bytes, so 34 12 becomes 0x1234.
        const int device = head[1] == TEACHER_DEVICE_HIGH ? TEACHER_DEVICE : head[0] | head[1] << 8;
        SendClassInfo(device, CLASS_INFO_REQUEST);
    }
    // The third head byte is the length of what follows, and one closing byte comes after it: a
    // length of 10 drops 11 bytes. This happens without a class too, so that the next poll starts
    // on a kind byte.
    DropBytes(head[2] + 1);
}

void CIdleHostPoll::OnPointerKey(bool drainOthers)
{
    uint8_t bytes[5];
    if (!ReadExactly(bytes, 5))
        return;
    if (OwnTeacher(bytes[0], bytes[1]))
    {
        if (m_hooks.pointerKey)
            m_hooks.pointerKey(bytes[3]);
        // Input behind an own key is left in the port, so further keys sent quickly reach the
        // later polls.
        return;
    }
    if (drainOthers)
        Drain();
}

// The reply names the first thing missing, the class and then the quiz, where Improv counts as a
// quiz; with both present the class information goes out. The start hook runs after each of these
// replies.
void CIdleHostPoll::OnLogin()
{
    uint8_t head[3];
    if (!ReadExactly(head, 3))
        return;
    if (OwnTeacher(head[0], head[1]))
    {
        if (!ClassChosen())
            SendDeviceCommand(COMMAND_NO_CLASS);
        else if ((m_hooks.quizLoaded && m_hooks.quizLoaded()) ||
                 (m_hooks.freeStyle && m_hooks.freeStyle()))
            SendClassInfo(TEACHER_DEVICE, CLASS_INFO_LOGIN);
        else
            SendDeviceCommand(COMMAND_NO_QUIZ);
        // Drained before the start hook so that it does not meet leftovers of this login; the
        // Drain below takes what came in meanwhile.
        Drain();
        if (m_hooks.start)
            m_hooks.start();
    }
    Drain();
}

void CIdleHostPoll::PollFrames(int hostType)
{
    if (!m_port || !CActivityModes::IsMT620Family(hostType) || !m_port->Holds(5))
        return;
    const int state = m_session.m_programState;
    // Idle handles each kind tested below, the two dialogs answer a login with what is still
    // missing, and the other states answer pointer keys and text requests.
    const bool idle = state == CQuizSession::STATE_IDLE;
    const bool dialogs =
        state == CQuizSession::STATE_CLASS_SETTINGS || state == CQuizSession::STATE_LOAD_PROMPT;
    const bool others = state == CQuizSession::STATE_LOGIN ||
                        state == CQuizSession::STATE_EXAM_TIME ||
                        state == CQuizSession::STATE_OTHER_PAGE;
    if (!idle && !dialogs && !others)
        return; // the window that owns the host reads it
    uint8_t kind = 0;
    if (m_port->Read(&kind, 1) != 1)
        return;

    if (kind == FRAME_POINTER_KEY)
    {
        OnPointerKey(true);
        return;
    }
    if (kind == FRAME_TEXT && (idle || others || state == CQuizSession::STATE_LOAD_PROMPT))
    {
        OnTextRequest();
        return;
    }
    if (idle && kind == FRAME_KEY)
    {
        uint8_t bytes[4];
        if (ReadExactly(bytes, 4))
            OnKey(bytes);
        return;
    }
    if (idle && kind == FRAME_SESSION)
    {
        SendSessionFrame(1);
        Drain();
        return;
    }
    if (idle && kind == FRAME_LOGIN)
    {
        OnLogin();
        return;
    }
    if (dialogs && kind == FRAME_LOGIN)
    {
        uint8_t bytes[5];
        if (!ReadExactly(bytes, 5))
            return;
        if (OwnTeacher(bytes[0], bytes[1]))
            SendDeviceCommand(state == CQuizSession::STATE_CLASS_SETTINGS ? COMMAND_NO_CLASS
                                                                          : COMMAND_NO_QUIZ);
        else
            Drain();
        return;
    }
    // The length of an unwanted frame is not known here, so it cannot be skipped alone and
    // everything waiting goes.
    Drain();
}
