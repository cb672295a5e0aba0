/*
 * Copies into one plain struct what the save step needs from the run core, its device strip, roll
 * call, hand-raise and survey objects, and the application object. Lists that must count from 1
 * get an unused entry 0 on the way; the others are taken over as they stand. The two lookups then
 * work on the copied lists alone, so a struct filled by hand serves them as well as one built by
 * FromRunCore.
 */
#include "activity/runner/CRunResultsInput.h"

#include "activity/runner/CActivityRunCore.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "office/package/TextCase.h"

namespace
{
constexpr int kTeachingPlan = 4;
}

// With types {0, 1, 4, 2} and slideNo 3, slides 1 and 3 count and slide 2 does not, giving 2. A
// slide number beyond the list counts up to the list's end.
int CRunResultsInput::CountScoredQuestions(int slideNo) const
{
    int count = 0;
    for (int s = 1; s <= slideNo && s < static_cast<int>(m_slideTypes.size()); ++s)
        if (m_slideTypes[static_cast<std::size_t>(s)] != kTeachingPlan)
            ++count;
    return count;
}

int CRunResultsInput::FindLoggedInStudent(const std::string& studentId) const
{
    // At yields an empty string for a position the list lacks, so an empty ID could match such a
    // position if it were let through.
    if (studentId.empty())
        return 0;
    for (int i = 1; i <= m_loginCount; ++i)
        if (EqualNoCase(At(m_loginIds, i), studentId))
            return i;
    return 0;
}

CRunResultsInput CRunResultsInput::FromRunCore(const CActivityRunCore& core)
{
    CRunResultsInput in;
    in.m_hostType = core.m_hostType;
    in.m_hostFamily = core.m_hostFamily == CActivityRunCore::HOSTFAM_MT620 ? 2 : 1;
    in.m_quizKind = theApp.m_quizKind;
    in.m_quizFilePath = theApp.m_quizFilePath;
    // The answer-sheet path stays empty for a presentation.
    if (theApp.m_quizKind == 2)
        in.m_answerSheetPath = theApp.m_quizFilePath;
    in.m_freeStyle = core.m_freeStyle ? 1 : 0;
    in.m_groupMode = core.m_groupMode;
    in.m_currentSlide = core.m_currentSlideIndex;
    in.m_adLibQuestionNo = core.m_adLibQuestionNo;
    in.m_newQuestion = core.m_newQuestion;
    in.m_keptAnswer = core.m_slideAnswer;

    const CDeviceStripModel& strip = core.m_strip;
    in.m_loginCount = strip.m_loginCount;
    // One dummy entry goes in first, so that the push_back for login position 1 lands at index 1
    // in all three lists.
    in.m_loginIds.assign(1, "");
    in.m_slotNames.assign(1, "");
    in.m_buttonColors.assign(1, 0);
    for (int i = 1; i <= strip.m_loginCount; ++i)
    {
        in.m_loginIds.push_back(strip.GetLoginId(i));
        in.m_buttonColors.push_back(strip.GetButtonColor(i));
        // MT620 names follow the roster entry each login took (from 0);
        // MT310/MI150 positions are roster positions (from 1).
        in.m_slotNames.push_back(in.m_hostFamily == 2
                                     ? At(core.m_rosterNames, strip.GetRosterIndex(i))
                                     : At(core.m_rosterStudentNames, i));
    }
    // The core's entry 0 becomes entry 1 here.
    in.m_askedItems.assign(1, 0);
    in.m_askedItems.insert(in.m_askedItems.end(), core.m_askedItems.begin(),
                           core.m_askedItems.end());
    in.m_slideTypes = core.m_session.m_questionTypeList;
    in.m_onlineAnswers = core.m_adLibAnswers;
    in.m_absentFlags = core.m_rollCall.m_attendance.absentFlags;
    in.m_absentCount = core.m_rollCall.m_attendance.absent;
    in.m_itemOfSlide = core.m_handRaise.m_itemOfSlide;
    in.m_handQuestionCount = core.m_handRaise.m_handQuestionCount;
    in.m_freeStyleCount = core.m_freeStyleRules.m_freeStyleQuestionCount;
    const CSurvey& survey = core.m_survey;
    in.m_surveyItemNames.assign(1, "");
    in.m_surveyItemNames.insert(in.m_surveyItemNames.end(), survey.m_surveyItemNames.begin(),
                                survey.m_surveyItemNames.end());
    in.m_surveyItemScores.assign(1, 0.0f);
    in.m_surveyItemScores.insert(in.m_surveyItemScores.end(), survey.m_surveyItemScores.begin(),
                                 survey.m_surveyItemScores.end());
    return in;
}
