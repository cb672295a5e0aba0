/*
 * Holds the mode lists a combo can show and picks one from a host code, a participation number and
 * the Improv flag. ModeAt goes through ListFor, so an index means the same entry as on the screen
 * as long as the caller passes the three values the list was filled with. The order of a list is
 * therefore part of its meaning: the position is the combo index, and entry 0 is the panel's first
 * choice.
 */
#include "activity/launcher/CActivityModes.h"

#include "office/package/TextCase.h"

using M = CActivityModes;

const M::List g_modeListMT310Individual = {
    M::kNormalQuiz, M::kPaperQuiz, M::kRushQuiz, M::kElimination, M::kMultipleMode,
    M::kHandRaise,  M::kVote,      M::kRollCall, M::kSurvey,      M::kQuickGrouping};
const M::List g_modeListMT620Individual = {M::kNormalQuiz, M::kPaperQuiz,   M::kHomework,
                                           M::kRushQuiz,   M::kElimination, M::kMultipleMode,
                                           M::kSurvey,     M::kVote,        M::kRollCall};
const M::List g_modeListMT310Group = {M::kNormalQuiz, M::kRushQuiz, M::kElimination, M::kHandRaise};
const M::List g_modeListMT620Group = {M::kNormalQuiz, M::kRushQuiz, M::kElimination};
const M::List g_modeListMT620Improv = {M::kNormalQuiz, M::kRushQuiz, M::kElimination};
const M::List g_modeListMT310Improv = {M::kNormalQuiz, M::kRushQuiz, M::kElimination};

bool CActivityModes::IsMT310Family(int hostType)
{
    return hostType == 1 || hostType == 5 || hostType == 7 || hostType == 8;
}

bool CActivityModes::IsMT620Family(int hostType)
{
    return hostType == 2 || hostType == 6;
}

const CActivityModes::List* CActivityModes::ListFor(int hostType, int participation, bool freeStyle)
{
    const bool mt310 = IsMT310Family(hostType);
    if (!mt310 && !IsMT620Family(hostType))
        return nullptr;
    // Tested before participation, so with Improv on even a participation of -1 gets a list.
    if (freeStyle)
        return mt310 ? &g_modeListMT310Improv : &g_modeListMT620Improv;
    if (participation == 0)
        return mt310 ? &g_modeListMT310Individual : &g_modeListMT620Individual;
    if (participation == 1)
        return mt310 ? &g_modeListMT310Group : &g_modeListMT620Group;
    return nullptr;
}

const char* CActivityModes::ModeAt(int hostType, int participation, bool freeStyle, int index)
{
    const List* list = ListFor(hostType, participation, freeStyle);
    // A combo with nothing selected gives -1, which ends here as null; the cast keeps the
    // comparison signed.
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        return nullptr;
    return (*list)[index];
}

bool CActivityModes::Is(const std::string& mode, const char* text)
{
    return RunModes::Is(mode, text);
}

int CActivityModes::ModeCode(const std::string& mode, bool freeStyle, bool answerSheetQuiz,
                             bool multiModeMT620)
{
    return RunModes::ClassInfoModeCode(mode, freeStyle, answerSheetQuiz, multiModeMT620, 0);
}
