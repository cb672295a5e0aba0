#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQuizSession;
struct CRunResultsInput;

// Vote: every student presses one key per slide; the vote result shows the
// current slide's votes (or, opened in a quiz mode, its answers against the
// right one), the item-count report every question's counts per item.
class CVote
{
public:
    // One bar of the histogram control, as the vote result passes it.
    struct Bar
    {
        std::string label;
        std::string text; // the count
        double value = 0; // height in percent
        uint32_t color = 0;
        int64_t color2 = -1; // -1: not set
        int64_t color3 = -1;
    };
    struct Histogram
    {
        std::string caption = "Vote Result";
        std::string title;
        std::vector<Bar> bars; // empty: a mode without a histogram
        int question = 0;      // the question counted
    };

    // The vote result of the current question. Like the window, it makes the
    // shown slide's question the current one (outside free style and
    // question-number navigation).
    static Histogram BuildResult(CQuizSession& session, const CRunResultsInput& input);

    // The item-count report: a heading row ("Question No.", "Item A" ..) and
    // one row per question asked with its count of each item.
    static std::vector<std::vector<std::string>> ItemCountRows(const CQuizSession& session,
                                                               int hostFamily);
};
