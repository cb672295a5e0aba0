#include "activity/runner/CSaveActivityModel.h"

#include "activity/runner/CActivityResultsWriter.h"
#include "activity/runner/RunModes.h"
#include "authoring/CQuestionSlideModel.h"
#include "host/CHostPort.h"
#include "host/HostConstants.h"

#include <vector>

namespace
{

constexpr std::uint8_t kIdleByte = 0xFF;
constexpr std::uint8_t kKeyOk620 = 0x81, kKeyCancel620 = 0x82;
constexpr std::uint8_t kKeyOk310 = 0x88, kKeyCancel310 = 0x89;
// First bytes of a student's record on MT310/MI150 hosts.
constexpr std::uint8_t kFirstStudentByte = 0x20, kLastStudentByte = 0x39;

void Drain(CHostPort& port)
{
    std::uint8_t buffer[256];
    while (port.BytesWaiting() > 0 && port.Read(buffer, sizeof buffer) > 0)
    {
    }
}

} // namespace

CSaveActivityModel::Proposal CSaveActivityModel::ProposeName(const std::string& mode, int groupMode,
                                                             int hostType, int quizKind,
                                                             const std::string& quizFilePath,
                                                             const std::string& title)
{
    Proposal p;
    const bool paper = RunModes::Is(mode, RunModes::PaperQuiz);
    if ((paper || RunModes::Is(mode, RunModes::Homework)) && groupMode == 1)
    {
        p.name = title;
        p.nameFromTitle = 1;
    }
    else if (paper && CQuestionSlideModel::IsSixOptionHost(hostType))
        p.name = title;
    else if (groupMode == 1)
    {
        // Case matters here, as it always did for this one test.
        if (mode == RunModes::NormalQuiz && quizKind == 2)
        {
            p.name = quizFilePath;
            p.nameFromTitle = 1;
        }
    }
    else if (!RunModes::Is(mode, RunModes::RollCall))
        p.name = quizFilePath;
    if (RunModes::Is(mode, RunModes::QuickGrouping))
    {
        p.name.clear();
        p.nameEnabled = false;
    }
    p.name = CActivityResultsWriter::CutChars(p.name, kNameChars);
    return p;
}

CSaveActivityModel::Key CSaveActivityModel::PollKeys(CHostPort& port, int hostFamily,
                                                     std::uint8_t sessionByte,
                                                     const std::function<void(int)>& pointerKey)
{
    if (hostFamily == 2)
    {
        if (!port.Holds(5))
            return Key::None;
        std::uint8_t kind = 0;
        if (port.Read(&kind, 1) != 1 || kind == kIdleByte)
            return Key::None;
        if (kind == FRAME_KEY)
        {
            std::uint8_t rest[4] = {};
            if (port.Read(rest, 4) != 4 || rest[0] != sessionByte || rest[1] != TEACHER_DEVICE_HIGH)
                return Key::None;
            return rest[2] == kKeyOk620       ? Key::Ok
                   : rest[2] == kKeyCancel620 ? Key::Cancel
                                              : Key::None;
        }
        if (kind == FRAME_POINTER_KEY)
        {
            // Teacher remotes of other rooms share the channel: only this
            // room's may move the pointer over the dialog.
            std::uint8_t rest[5] = {};
            if (port.Read(rest, 5) == 5 && rest[0] == sessionByte &&
                rest[1] == TEACHER_DEVICE_HIGH && pointerKey)
                pointerKey(rest[3]);
            return Key::None;
        }
        Drain(port);
        return Key::None;
    }
    // Whole records only: one cut by the tick waits for its end. The class
    // may still be pressing keys: their records are passed over in the same
    // tick, and a byte that starts no record (the reading came in halfway
    // through one) is dropped until the records line up again.
    while (port.Holds(3))
    {
        std::uint8_t first = 0;
        if (port.Read(&first, 1) != 1)
            return Key::None;
        if (first != 0 && (first < kFirstStudentByte || first > kLastStudentByte))
            continue;
        std::uint8_t rest[2] = {};
        if (port.Read(rest, 2) != 2)
            return Key::None;
        if (first == 0)
            return rest[0] == kKeyOk310       ? Key::Ok
                   : rest[0] == kKeyCancel310 ? Key::Cancel
                                              : Key::None;
    }
    return Key::None;
}
