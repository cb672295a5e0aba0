#pragma once

#include <cstdint>
#include <optional>

class CHostPort;

// The rules of the remote-ID pages below their windows: the ID ranges per
// host code, the spin arithmetic, and setting a student's or the teacher's
// remote ID through the host with the reply that confirms it.
class CRemoteIdSetting
{
public:
    // State of the pages' status light.
    enum Light
    {
        LightUnknown = -1, // grey
        LightFailure = 0,  // red
        LightSuccess = 1,  // green
    };

    struct Range
    {
        int low;
        int high;
    };

    // Highest ID a spin may write, for both host models.
    static constexpr int kSpinHigh = 400;
    // How long the remote's reply may take.
    static constexpr int kReplyWaitMs = 300;

    // The range a typed ID must lie in (0 to 400 on MT310, 0 to 100 on
    // MI150); none for codes that do not check while typing.
    static std::optional<Range> EditRange(int hostCode);
    // The range of an ID that Set sends: 1 to 400 on MT310 (code 1), else 1 to 100.
    static Range SetRange(int hostCode);
    // Whether Set sends to a host: not for the codes without one (5, 8).
    static bool Sends(int hostCode);
    // `current` moved by `delta` steps of `step` (1, 10 or 100); `current`
    // again when the result leaves 0 to 400.
    static int Spin(int current, int delta, int step);
    // Whether the 3-byte reply confirms ID `id`: the expected reply, and on
    // MT310 (code 1) also the teacher's [40 00].
    static bool IsStudentReplyOk(int hostCode, int id, const uint8_t* reply);

    explicit CRemoteIdSetting(CHostPort& port) : m_port(port) {}

    // Sends ID `id` (already checked against SetRange) and reads the reply;
    // the new light, or none for host codes without a host (5, 8), where
    // nothing is sent and the light stays.
    std::optional<Light> SetStudent(int hostCode, int id);
    // Gives the teacher's remote its ID [60 80 E0]; success on [40 00].
    Light SetTeacher();

private:
    // Reopens the port, writes `frame` and reads the 3-byte reply into `reply`.
    bool Exchange(const uint8_t* frame, int length, uint8_t* reply);

    CHostPort& m_port;
};
