#pragma once

#include "activity/runner/RunModes.h"

#include <string>
#include <vector>

// The activity modes as the panel offers them: the six lists per host
// family, participation and Improv (of the mode texts every subsystem
// shares), and the mode code the idle panel tells the teacher remote. Every other part of the
// program compares CQuizSession::m_activityMode with these texts, without regard to case.
class CActivityModes
{
public:
    static constexpr const char* kNormalQuiz = RunModes::NormalQuiz;
    static constexpr const char* kPaperQuiz = RunModes::PaperQuiz;
    static constexpr const char* kHomework = RunModes::Homework;
    static constexpr const char* kRushQuiz = RunModes::RushQuiz;
    static constexpr const char* kElimination = RunModes::Elimination;
    static constexpr const char* kMultipleMode = RunModes::MultipleMode;
    static constexpr const char* kHandRaise = RunModes::HandRaise;
    static constexpr const char* kVote = RunModes::Vote;
    static constexpr const char* kRollCall = RunModes::RollCall;
    static constexpr const char* kSurvey = RunModes::Survey;
    static constexpr const char* kQuickGrouping = RunModes::QuickGrouping;
    static constexpr const char* kGrade2 = "Ad-hoc ---> Grade(2)";

    static constexpr const char* kIndividual = "Individual";
    static constexpr const char* kGroup = "Group";

    using List = std::vector<const char*>;

    // Host codes 1, 5, 7, 8 (3-byte hosts) and 2, 6 (framed hosts).
    static bool IsMT310Family(int hostType);
    static bool IsMT620Family(int hostType);

    // The list a combo shows: participation 0 Individual, 1 Group; Improv
    // overrides both. Null for a host code of no family or another
    // participation.
    static const List* ListFor(int hostType, int participation, bool freeStyle);
    // The mode at `index` of that list; null when the list is missing or the
    // index outside it.
    static const char* ModeAt(int hostType, int participation, bool freeStyle, int index);

    static bool Is(const std::string& mode, const char* text);

    // The mode code of the class information sent to the remotes.
    static int ModeCode(const std::string& mode, bool freeStyle, bool answerSheetQuiz,
                        bool multiModeMT620);
};

extern const CActivityModes::List g_modeListMT310Individual;
extern const CActivityModes::List g_modeListMT620Individual;
extern const CActivityModes::List g_modeListMT310Group;
extern const CActivityModes::List g_modeListMT620Group;
extern const CActivityModes::List g_modeListMT620Improv;
extern const CActivityModes::List g_modeListMT310Improv;
