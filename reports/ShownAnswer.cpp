/*
 * Turns answer letters into the option texts a report shows, and tells whether a right answer
 * names anything.
 */
#include "reports/ShownAnswer.h"

#include "office/package/TextCase.h"

#include <algorithm>

namespace ShownAnswer
{

std::string OptionTexts(std::string letters, const std::vector<std::string>& options, bool sorted,
                        const char* whole)
{
    if (sorted)
        std::sort(letters.begin(), letters.end());
    std::string shown;
    for (size_t i = 0; i < letters.size(); ++i)
    {
        // With three options, "CA" gives 2 and 0, or 0 and 2 once sorted. A small 'a' gives 32, so
        // it counts as outside unless there are that many options.
        const int option = letters[i] - 'A';
        const bool inside = option >= 0 && option < int(options.size());
        // Pieces already collected are dropped: one letter outside the options replaces the whole
        // text.
        if (!inside && whole)
            return whole;
        if (i > 0)
            shown += "\r\n";
        shown += inside ? options[size_t(option)] : std::string(1, letters[i]);
    }
    return shown;
}

bool HasRightAnswer(const std::string& right)
{
    return !right.empty() && !EqualNoCase(right, "nocorrect");
}

} // namespace ShownAnswer
