/*
 * Looks up an activity's 1-based lists: counts the slides up to a given one whose type is not 4,
 * and finds a student's login position regardless of case, 0 for none.
 */
#include "activity/runner/CSaveActivityInput.h"

#include "office/TextCase.h"

namespace
{
constexpr int kTeachingPlan = 4;
}

int CSaveActivityInput::CountScoredQuestions(int slideNo) const
{
    int count = 0;
    for (int s = 1; s <= slideNo; ++s)
        if (At(m_slideTypes, s) != kTeachingPlan)
            ++count;
    return count;
}

int CSaveActivityInput::FindLoggedInStudent(const std::string& studentId) const
{
    for (int i = 1; i <= m_loginCount; ++i)
        if (EqualNoCase(At(m_loginIds, i), studentId))
            return i;
    return 0;
}
