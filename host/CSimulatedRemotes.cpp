/*
 * Plays the students' remotes for a simulated host: it reads the frames the program sends and
 * returns the bytes a class would answer with. SetClass creates the remotes, and on framed hosts a
 * login reply must give each one a slot before it can answer. OnProgramFrame follows the question
 * state and, when a question opens, asks AnswerOf for each remote's keys and packs them for the
 * host type. m_framed selects between long frames and 3-byte records throughout.
 */
#include "host/CSimulatedRemotes.h"

#include "host/HostConstants.h"

#include <algorithm>

void CSimulatedRemotes::SetClass(int count, const std::vector<std::string>& ids)
{
    m_remotes.clear();
    for (int n = 1; n <= count; ++n)
    {
        Remote r;
        // Remote 3 gets device 0x0103 on framed hosts and 3 on the others. Numbers start at 1
        // while ids starts at 0, and a remote without an entry in ids types its own number.
        r.device = m_framed ? 0x0100 + n : n;
        r.typedId = static_cast<size_t>(n - 1) < ids.size() ? ids[static_cast<size_t>(n - 1)]
                                                            : std::to_string(n);
        m_remotes.push_back(r);
    }
}

int CSimulatedRemotes::GetLoggedIn() const
{
    return static_cast<int>(std::count_if(m_remotes.begin(), m_remotes.end(),
                                          [](const Remote& r) { return r.slot > 0; }));
}

ByteVector CSimulatedRemotes::LoginAll() const
{
    return Logins(false);
}

ByteVector CSimulatedRemotes::PendingLogins() const
{
    return Logins(true);
}

ByteVector CSimulatedRemotes::Logins(bool pendingOnly) const
{
    ByteVector out;
    // Only framed hosts have login frames, so the 3-byte hosts get an empty result.
    if (!m_framed)
        return out;
    for (const Remote& r : m_remotes)
    {
        if (pendingOnly && r.slot > 0)
            continue;
        auto f = CHostProtocol::BuildLongFrame(FRAME_LOGIN, r.device,
                                               ByteVector(r.typedId.begin(), r.typedId.end()));
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

ByteVector CSimulatedRemotes::RaiseHand(int remoteIndex) const
{
    if (remoteIndex < 0 || remoteIndex >= static_cast<int>(m_remotes.size()))
        return {};
    const Remote& r = m_remotes[static_cast<size_t>(remoteIndex)];
    // A framed remote without a slot cannot raise its hand. On the 3-byte hosts the hand is the
    // key "G" and needs no login.
    if (m_framed)
        return r.slot > 0 ? CHostProtocol::BuildLongFrame(FRAME_REGISTER, r.slot, {64})
                          : ByteVector{};
    return AnswerBytes(r, "G");
}

std::string CSimulatedRemotes::AnswerOf(const Remote& r)
{
    // The index comes from the address, so r must be an element of m_remotes itself, never a copy.
    size_t index = static_cast<size_t>(&r - m_remotes.data());
    auto scripted = m_script.find(m_question);
    // A script for the question settles it: a remote beyond the end of its list gives no answer,
    // and neither the policy nor chance is asked.
    if (scripted != m_script.end())
        return index < scripted->second.size() ? scripted->second[index] : std::string();
    if (m_policy)
        return m_policy(r, m_question, m_type, m_options);
    std::uniform_real_distribution<double> chance(0, 1);
    // chance yields 0 up to but not including 1, so a rate of 1 always answers and a rate of 0
    // never does.
    if (chance(m_random) >= m_answerRate)
        return {};
    // A radio remote of the 3-byte hosts has six answer keys.
    int options = std::clamp(m_options, 1, m_framed ? 10 : 6);
    std::uniform_int_distribution<int> letter(0, options - 1);
    return std::string(1, static_cast<char>('A' + letter(m_random)));
}

ByteVector CSimulatedRemotes::AnswerBytes(const Remote& r, const std::string& keys) const
{
    if (m_framed)
    {
        // The token goes low byte first: 0x1234 is sent as 34 12.
        ByteVector payload = {static_cast<uint8_t>(m_token & 0xFF),
                              static_cast<uint8_t>((m_token >> 8) & 0xFF)};
        payload.insert(payload.end(), keys.begin(), keys.end());
        return CHostProtocol::BuildLongFrame(FRAME_ANSWER, r.slot, payload);
    }
    ByteVector records;
    for (char key : keys)
    {
        int nibble = key - 0x39; // "A" is 8, "G" (the hand key) 0xE
        if (nibble < 8 || nibble > 0xF)
            continue;
        // The device number is split over two bytes, bits 4 to 8 in the first and bits 0 to 3 in
        // the second. Device 37 (0x25) with key "B" (9) gives STUDENT_RECORD_FIRST + 2, then 0x95,
        // then the XOR of both. Each key makes its own record.
        ByteVector rec = {static_cast<uint8_t>(STUDENT_RECORD_FIRST + ((r.device >> 4) & 0x1F)),
                          static_cast<uint8_t>((nibble << 4) | (r.device & 0x0F))};
        rec.push_back(CHostProtocol::Xor(rec));
        records.insert(records.end(), rec.begin(), rec.end());
    }
    return records;
}

ByteVector CSimulatedRemotes::OnProgramFrame(const ByteVector& f)
{
    ByteVector out;
    bool opened = false;
    bool paper = false;
    if (m_framed && f.size() >= 6 && f[0] == FRAME_ANSWER && f[2] != TEACHER_DEVICE_HIGH &&
        f[4] == 0xFE)
        m_paperCount = f[5]; // the paper's information: its question count
    else if (m_framed && f.size() >= 10 && f[0] == FRAME_SESSION && f[3] == 5)
    {
        // The exam modes (mode code 2) answer the whole paper in one list.
        paper = f[8] == 2;
        m_token = f[1] | (f[2] << 8);
        bool wasOpen = m_open;
        m_open = f[4] == 3;
        // A pause re-sends "open": only a new question is answered again.
        opened = m_open && (!wasOpen || f[5] != m_question);
        m_question = f[5];
        m_type = f[6];
        m_options = f[7];
    }
    else if (m_framed && f.size() >= 5 && f[0] == FRAME_LOGIN && f[3] >= 5)
    {
        int device = f[1] | (f[2] << 8);
        // The reply names a device and gives its slot, low byte first: 05 01 means slot 0x0105.
        // 0xFF in the high byte leaves the slot as it was.
        for (Remote& r : m_remotes)
            if (r.device == device && f[5] != 0xFF)
                r.slot = f[4] | (f[5] << 8);
    }
    else if (!m_framed && f.size() >= 2 && f[0] == CMD_ANSWERING && f[1] == 0x80)
    {
        // A pause re-sends the start: only a closed question moves on.
        opened = !m_open;
        m_open = true;
        // The start command carries no question number here, so questions are counted, which is
        // what scripts for these hosts are looked up by.
        if (opened)
            ++m_question;
        m_options = 6;
    }
    else if (!m_framed && f.size() >= 2 && f[0] == CMD_STOP)
        m_open = false;
    // Only a newly opened question draws answers; the other frames just update the state.
    if (!opened)
        return out;
    for (const Remote& r : m_remotes)
    {
        if (m_framed && r.slot == 0)
            continue;
        if (paper)
        {
            ByteVector list = {static_cast<uint8_t>(m_token & 0xFF),
                               static_cast<uint8_t>((m_token >> 8) & 0xFF), 1};
            // AnswerOf looks questions up by m_question, so the loop borrows it as its counter. It
            // must be put back afterwards, or the next session frame would be compared with the
            // wrong question.
            const int question = m_question;
            for (m_question = 1; m_question <= m_paperCount; ++m_question)
            {
                std::string keys = AnswerOf(r);
                list.insert(list.end(), keys.begin(), keys.end());
                // Added for an unanswered question too, so the answers keep their places: A, none,
                // C becomes "A", end, end, "C", end.
                list.push_back(FRAME_TEXT_END);
            }
            m_question = question;
            ByteVector a = CHostProtocol::BuildLongFrame(FRAME_ANSWER_LIST, r.slot, list);
            out.insert(out.end(), a.begin(), a.end());
            ++m_answersSent;
            continue;
        }
        std::string keys = AnswerOf(r);
        // A remote that does not answer sends neither an answer nor an acknowledgement and is not
        // counted.
        if (keys.empty())
            continue;
        ByteVector a = AnswerBytes(r, keys);
        out.insert(out.end(), a.begin(), a.end());
        if (m_framed && m_hostAcks)
        {
            // The host tells the program that the remote has answered.
            auto ack = CHostProtocol::BuildLongFrame(FRAME_ACK, r.slot,
                                                     {static_cast<uint8_t>(m_token & 0xFF),
                                                      static_cast<uint8_t>(m_token >> 8),
                                                      TEACHER_DEVICE_HIGH});
            out.insert(out.end(), ack.begin(), ack.end());
        }
        ++m_answersSent;
    }
    return out;
}
