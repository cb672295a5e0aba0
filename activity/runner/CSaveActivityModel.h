#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CHostPort;

// The rules of the save-activity dialog below the window: the name it
// proposes and the teacher remote's OK and Cancel keys read from the host
// port while it is open.
class CSaveActivityModel
{
public:
    static constexpr std::size_t kNameChars = 50;

    struct Proposal
    {
        std::string name;
        int nameFromTitle = 0; // the writer then stores the answer-sheet path
        bool nameEnabled = true;
    };
    // The name for an activity of `mode`; `title` is the test title.
    static Proposal ProposeName(const std::string& mode, int groupMode, int hostType, int quizKind,
                                const std::string& quizFilePath, const std::string& title);

    enum class Key
    {
        None,
        Ok,
        Cancel,
    };
    // Reads what one poll tick finds on the port: host family 2 reads frames
    // (a pointer key of the teacher remote goes to `pointerKey`), family 1
    // 3-byte records. Only the teacher remote's keys count.
    static Key PollKeys(CHostPort& port, int hostFamily, std::uint8_t sessionByte,
                        const std::function<void(int)>& pointerKey);
};
