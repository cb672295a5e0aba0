// The simulated host's side of the host tools: what remotes send during a
// hardware test and what the program answers them.
#include "host/CHostSimulator.h"

void CHostSimulator::SendStudentId(int device, const std::string& text)
{
    const ByteVector payload(text.begin(), text.end());
    Queue(CHostProtocol::BuildLongFrame(FRAME_STATISTICS, device, payload), true);
}

std::vector<ByteVector> CHostSimulator::GetStudentIdReplies()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_studentIdReplies;
}

void CHostSimulator::OnToolFrame(const ByteVector& frame)
{
    // [F6, device low, device high, L, entry low, entry high, text, X]
    if (frame[0] == FRAME_ACK && frame.size() > SHORT_FRAME_SIZE)
        m_studentIdReplies.push_back(frame);
}
