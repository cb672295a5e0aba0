// The mode lists per host family, participation and Improv, and the mode
// codes the remotes are told.
#include "activity/launcher/CActivityModes.h"

#include <gtest/gtest.h>

using M = CActivityModes;

// Each row goes through ListFor, which returns a pointer to a mode list or null when the
// combination has none. The order matters as much as the content, because ModeAt and the panel
// address a mode by its position.
TEST(ActivityModes, ListsPerHostParticipationAndImprov)
{
    struct Case
    {
        int hostType, participation;
        bool improv;
        std::vector<std::string> expected; // empty: no list
        const char* why;
    };
    const std::vector<std::string> mt310 = {
        M::kNormalQuiz, M::kPaperQuiz, M::kRushQuiz, M::kElimination, M::kMultipleMode,
        M::kHandRaise,  M::kVote,      M::kRollCall, M::kSurvey,      M::kQuickGrouping};
    const std::vector<std::string> mt620 = {M::kNormalQuiz, M::kPaperQuiz,   M::kHomework,
                                            M::kRushQuiz,   M::kElimination, M::kMultipleMode,
                                            M::kSurvey,     M::kVote,        M::kRollCall};
    const std::vector<std::string> three = {M::kNormalQuiz, M::kRushQuiz, M::kElimination};
    const Case cases[] = {
        {1, 0, false, mt310, "MT310 individuals: ten, no Homework"},
        {5, 0, false, mt310, "MT310 chosen without a host behaves as MT310"},
        {7, 0, false, mt310, "MI150 shares the MT310 list"},
        {8, 0, false, mt310, "MI150 without a host too"},
        {2, 0, false, mt620, "MT620 individuals: nine, Homework third"},
        {6, 0, false, mt620, "MT620 without a host"},
        {1,
         1,
         false,
         {M::kNormalQuiz, M::kRushQuiz, M::kElimination, M::kHandRaise},
         "MT310 groups"},
        {2, 1, false, three, "MT620 groups"},
        {1, 1, true, three, "Improv overrides the participation"},
        {6, 0, true, three, "Improv on MT620"},
        {3, 0, false, {}, "nothing found: no list"},
        {4, 0, false, {}, "several found: no list"},
        {2, -1, false, {}, "no participation chosen"},
    };
    // The same empty vector stands for "no list" in a row, so null and non-null results take
    // separate paths. ListFor must return null there, not a pointer to an empty list.
    for (const Case& c : cases)
    {
        const M::List* list = M::ListFor(c.hostType, c.participation, c.improv);
        if (c.expected.empty())
        {
            EXPECT_EQ(list, nullptr) << c.why;
            continue;
        }
        // ASSERT ends the test here on null, since the next statement dereferences the pointer.
        ASSERT_NE(list, nullptr) << c.why;
        EXPECT_EQ(std::vector<std::string>(list->begin(), list->end()), c.expected) << c.why;
    }
    // An index outside the list names no mode.
    EXPECT_EQ(M::ModeAt(2, 1, false, 3), nullptr);
    // MT620 groups have three modes, so valid indexes are 0 to 2. Index 3 is the first one past
    // the end, and -1 is what a wxChoice reports when nothing is selected.
    EXPECT_EQ(M::ModeAt(2, 1, false, -1), nullptr);
    // Indexes count from zero, so 2 is the third entry of the MT620 individual list.
    EXPECT_STREQ(M::ModeAt(2, 0, false, 2), M::kHomework);
}

// The rules overlap, and the first three rows set several flags at once to fix their order. Vote
// with all three flags gives 5, not its own 8. Normal Quiz with a sheet and multi620 gives 13,
// while Rush Quiz with the same flags skips the sheet rule and gives 12.
TEST(ActivityModes, ModeCodesFirstMatchWins)
{
    struct Case
    {
        const char* mode;
        bool freeStyle, sheet, multi620;
        int code;
    };
    // With no flag set the mode's name decides the code. Codes are not unique: Normal Quiz and
    // Quick Grouping both give 0.
    const Case cases[] = {
        {M::kVote, true, true, true, 5},                     // Improv first
        {"testing ---> normal quiz", false, true, true, 13}, // answer sheet, any case
        {M::kRushQuiz, false, true, true, 12}, // an answer sheet only counts for Normal Quiz
        {M::kNormalQuiz, false, false, false, 0},
        {M::kPaperQuiz, false, false, false, 1},
        {M::kHomework, false, false, false, 2},
        {M::kRushQuiz, false, false, false, 3},
        {M::kElimination, false, false, false, 4},
        {M::kGrade2, false, false, false, 6},
        {M::kSurvey, false, false, false, 7},
        {M::kVote, false, false, false, 8},
        {M::kRollCall, false, false, false, 9},
        {M::kQuickGrouping, false, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M::ModeCode(c.mode, c.freeStyle, c.sheet, c.multi620), c.code) << c.mode;
}
