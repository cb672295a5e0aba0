#pragma once

#include <string>

class CPptPresentation;

// Where a loaded quiz keeps its test number, title and memo: three hidden
// boxes on a presentation's first slide, or cells B2, C2 and D2 of an answer
// sheet's first sheet. The test-title dialog reads and writes them here; no
// window is involved.
class CTestTitleStore
{
public:
    struct Values
    {
        std::string testId;
        std::string title;
        std::string memo;
    };

    // Together these may hold 256 characters at most.
    static constexpr size_t MAX_TOTAL = 256;

    // The boxes of slide 1, created hidden where missing ("ID" empty, "Title"
    // and "Memo" "Null"); a first slide without shapes is left as it is.
    static Values ReadSlideBoxes(CPptPresentation& presentation);
    // Writes the three boxes and saves the presentation.
    static void WriteSlideBoxes(CPptPresentation& presentation, const Values& values);

    // B2 and D2 of the first sheet; false when the workbook does not open.
    static bool ReadSheetCells(const std::string& path, Values& values);
    // B2, C2 and D2 written and the workbook saved under its own path.
    static bool WriteSheetCells(const std::string& path, const Values& values);

    static bool TooLong(const Values& values);
};
