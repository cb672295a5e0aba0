/*
 * Runs a survey question from start to stop and keeps the results. Starting a question picks its
 * weights and option count, from the current question number in group mode or from the shown slide
 * otherwise, and opens it. Answers are filed in the core under the session's current question
 * while the device strip shows who has answered. At the end they are read back, tallied and
 * stored, and ResultData gathers them for display. The counts are indexed by question number, but
 * names, scores, option counts and respondents by that number less one.
 */
#include "activity/runner/CSurvey.h"

#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunWindowUi.h"
#include "activity/runner/GroupStatus.h"

#include <algorithm>

namespace
{
using Strip = CDeviceStripModel;

// Grows the list with empty values until it has the index, then returns the entry for writing. The
// index must not be negative, which callers ensure by checking q >= 1 before passing q - 1. The
// reference is lost when the same list grows again.
template <typename T> T& Entry(std::vector<T>& list, int index)
{
    if (static_cast<int>(list.size()) <= index)
        list.resize(static_cast<size_t>(index) + 1, T{});
    return list[static_cast<size_t>(index)];
}

// The reading counterpart of Entry: an index outside the list, -1 included, gives the fallback and
// leaves the list as it is.
template <typename T> T EntryOr(const std::vector<T>& list, int index, T fallback = T{})
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)]
                                                               : fallback;
}

// A title box ends its text with a line break; the item's name is the text.
std::string ItemName(std::string title)
{
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r'))
        title.pop_back();
    return title;
}
} // namespace

// With three options weighing 5, 3 and 1, the answers "A", "b", "None" and "AB" give the counts 1,
// 1, 0 and the score 8. The counts are reset first, so tallying a question again does not add to
// its earlier result.
float CSurvey::Tally(const std::vector<std::string>& answers, int optionCount,
                     const Weights& weights, Counts& counts)
{
    counts.fill(0);
    float score = 0.0f;
    // Keeps the option index inside both fixed arrays, whatever count the slide or session gives.
    int options = std::clamp(optionCount, 0, CQuizSession::OPTION_COUNT);
    for (const std::string& a : answers)
    {
        if (a.size() != 1)
            continue;
        char letter = a[0] >= 'a' && a[0] <= 'z' ? static_cast<char>(a[0] - 'a' + 'A') : a[0];
        int option = letter - 'A';
        if (option < 0 || option >= options)
            continue;
        ++counts[static_cast<size_t>(option)];
        score += weights[static_cast<size_t>(option)];
    }
    return score;
}

// In group mode the item lists get their full length here. Over the slide show they stay empty and
// grow as slides are started and stopped.
void CSurvey::BuildSurveyScreen()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    m_surveyWeights.fill(0.0f);
    m_surveyItemNames.clear();
    m_surveyItemScores.clear();
    m_surveyOptionCounts.clear();
    m_surveyRespondents.clear();
    // Rows by question number: the loaded slides bound them, and so do the
    // session's question slots.
    int rows = std::clamp(std::max(s.m_loadedQuestions, s.m_questionCount), 0,
                          CQuizSession::QUESTION_SLOTS - 1);
    // One entry more than the rows, since question numbers start at 1 and entry 0 is unused: 10
    // questions take 11 entries.
    m_surveyCounts.assign(static_cast<size_t>(rows) + 1, Counts{});
    s.m_currentQuestion = 1;
    if (c.m_groupMode != 0)
    {
        int items = std::clamp(s.m_itemCount, 0, CQuizSession::QUESTION_SLOTS - 1);
        m_surveyItemScores.assign(static_cast<size_t>(items), 0.0f);
        m_surveyRespondents.assign(static_cast<size_t>(items), 0);
        m_surveyItemNames.assign(static_cast<size_t>(items), std::string());
        m_surveyOptionCounts.assign(static_cast<size_t>(items), 0);
        c.m_ui.SetStatusLine(GroupStatus(1, 0, 0), true);
    }
    c.m_ui.SetCommandMenu(CRunCommandFlags::MENU_QUIZ);
    c.m_ui.SetModeTitle("Survey");
    c.m_startCaption = "Start";
    c.m_flags.Quiz().Set(1, 1, 1, 0, 0, 0, 1, 1, 1);
}

// The current question, the weights and the option count are all settled before the question
// opens, because the answer recorders and SurveyTimeUp work from them. A refused start or an
// invalid question number returns before anything is sent to the devices.
void CSurvey::StartSurveyQuestion()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    if (c.IsMultiMode())
    {
        c.RefuseStart();
        return;
    }
    m_surveyWeights.fill(0.0f);
    int slide = 0;
    int q = 0;
    int options = 0;
    if (c.m_groupMode != 0)
    {
        q = s.m_currentQuestion;
        if (q < 1 || !CQuizSession::IsQuestionIndex(q))
            return;
        m_surveyWeights = EntryOr(s.m_surveyValues, q);
        options = s.m_optionCount[static_cast<size_t>(q)];
        c.SetQuestionDone(q, 1);
    }
    else
    {
        slide = c.m_show.GetCurrentSlide();
        if (c.SlideType(slide) == 4)
        {
            c.RefuseStart();
            return;
        }
        // The name is added at the slide's first start and not at a later one, which would put a
        // second name in the list and shift those after it.
        if (c.FindAskedSlide(slide) == 0)
        {
            int title = c.CountScoredQuestions(slide);
            m_surveyItemNames.push_back(
                CQuizSession::IsQuestionIndex(title)
                    ? ItemName(s.m_questionTitles[static_cast<size_t>(title)])
                    : std::string());
        }
        q = c.AddAskedSlide(slide);
        if (q < 1 || !CQuizSession::IsQuestionIndex(q))
            return;
        s.m_currentQuestion = q;
        c.ShowQuestionStatus(slide, 0);
        // Weights and options are looked up by slide number, results by q. If slide 5 is item 2,
        // its weights come from entry 5 and its score goes to index 1.
        m_surveyWeights = EntryOr(s.m_surveyValues, slide);
        options = c.GetSlideOptionCount(slide);
        // The slide's "time" box times the question.
        c.ReadStartedSlide(slide, false);
    }
    // By item, so a pause, a resume or a question started again keeps its place.
    Entry(m_surveyOptionCounts, q - 1) = options;
    CEventSounds::Play(c.m_sounds.m_soundStartAnswer);
    c.m_clock.Pause(2);
    if (c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620)
        c.SendQuestionCommand(CActivityRunCore::SESSION_OPEN);
    else
        c.SendShortStartFrame();
    c.OpenQuestion(true, true);
    if (c.m_groupMode == 0)
        c.m_startedSlideNo = slide;
    c.BeginTiming();
}

// The button's colour remembers whether this slot has answered. The first answer raises the count,
// the second changes the colour, and further ones change neither, so three answers from one slot
// count as one.
void CSurvey::MarkAnswered(int slot)
{
    CActivityRunCore& c = m_core;
    uint32_t colour = c.m_strip.GetButtonColor(slot);
    if (colour == Strip::COLOR_NONE)
    {
        c.m_strip.SetButtonColor(slot, Strip::COLOR_ANSWERED);
        ++c.m_answeredCount;
        c.UpdateAnsweredLabel();
    }
    else if (colour == Strip::COLOR_ANSWERED)
        c.m_strip.SetButtonColor(slot, Strip::COLOR_ANSWERED_AGAIN);
    c.m_ui.RefreshDeviceStrip();
}

// The keys are stored as received. An answer of several letters still marks the slot as answered,
// though Tally gives it no points.
void CSurvey::RecordSurveyAnswerMT620(int slot, const std::string& keys)
{
    CActivityRunCore& c = m_core;
    if (!c.m_strip.IsButton(slot))
        return;
    c.SetAnswer(slot, c.m_session.m_currentQuestion, keys);
    MarkAnswered(slot);
}

int CSurvey::RecordSurveyAnswer(int device, char key)
{
    CActivityRunCore& c = m_core;
    int slot = c.FindDeviceIndex(device);
    if (slot < 1)
        return -1;
    // Stored as a one-character text, the length Tally accepts.
    c.SetAnswer(slot, c.m_session.m_currentQuestion, std::string(1, key));
    MarkAnswered(slot);
    return slot;
}

// Closes the question, then turns its stored answers into the item's score and counts. It uses the
// weights left by the last start, so it must run before another question is started.
void CSurvey::SurveyTimeUp()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    CEventSounds::Play(c.m_sounds.m_soundStopAnswer);
    c.m_questionOpen = 0;
    int q = s.m_currentQuestion;
    if (q >= 1 && CQuizSession::IsQuestionIndex(q))
    {
        // On MT620 the smaller number bounds the login positions read: 30 devices and 32 logins
        // give positions 1 to 30.
        int participants = c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620
                               ? std::min(c.m_deviceCount, c.m_strip.m_loginCount)
                               : c.m_strip.m_loginCount;
        std::vector<std::string> answers;
        for (int i = 1; i <= participants; ++i)
            answers.push_back(c.GetAnswer(i, q));
        float score = Tally(answers, EntryOr(m_surveyOptionCounts, q - 1), m_surveyWeights,
                            Entry(m_surveyCounts, q));
        // A question asked again replaces its item's score.
        Entry(m_surveyItemScores, q - 1) = score;
        // Kept per item, so logins after the question ends do not change the figure ResultData
        // shows for it on MT620.
        Entry(m_surveyRespondents, q - 1) = c.m_strip.m_loginCount;
        if (c.m_groupMode != 0)
            Entry(m_surveyItemNames, q - 1);
        s.m_questionMarks[static_cast<size_t>(q)] = 1;
    }
    c.EndAnswering();
    c.m_flags.Quiz().Set(1, 1, c.m_flags.m_enableQuizStart, 0, 1, 1, 1, 1, 1);
    if (c.m_groupMode != 0)
        c.m_ui.SetStatusLine(GroupStatus(q, c.AllQuestionsDone(), c.GetQuestionDone(q)), true);
    else
        c.ShowQuestionStatus(c.m_show.GetCurrentSlide(), 1);
    c.m_ui.RefreshDeviceStrip();
}

int CSurvey::ReportRespondents() const
{
    const CActivityRunCore& c = m_core;
    return c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620 ? c.m_strip.m_loginCount
                                                             : c.m_session.m_studentCount;
}

// Reads through EntryOr, so a question not yet started or stopped yields zeros instead of growing
// the lists. In group mode the title and option texts stay empty.
CSurveyResultData CSurvey::ResultData() const
{
    const CActivityRunCore& c = m_core;
    const CQuizSession& s = c.m_session;
    CSurveyResultData d;
    int q = s.m_currentQuestion;
    d.optionCount = std::clamp(EntryOr(m_surveyOptionCounts, q - 1), 0, CQuizSession::OPTION_COUNT);
    Counts counts = EntryOr(m_surveyCounts, q);
    for (int k = 0; k < d.optionCount; ++k)
        d.counts[static_cast<size_t>(k)] = counts[static_cast<size_t>(k)];
    if (c.m_groupMode == 0)
    {
        // The texts of the shown slide's question, without their "A." mark.
        int question = c.CountScoredQuestions(c.m_show.GetCurrentSlide());
        if (CQuizSession::IsQuestionIndex(question))
            for (int k = 0; k < CQuizSession::OPTION_COUNT; ++k)
            {
                // "A.Yes" becomes "Yes". A text of two characters or fewer has nothing after the
                // mark and gives an empty string.
                const std::string& text =
                    s.m_optionTexts[static_cast<size_t>(question)][static_cast<size_t>(k)];
                d.optionTexts[static_cast<size_t>(k)] =
                    ItemName(text.size() > 2 ? text.substr(2) : std::string());
            }
        d.title = EntryOr(m_surveyItemNames, q - 1);
    }
    d.totalPoints = EntryOr(m_surveyItemScores, q - 1);
    d.participants = c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620
                         ? EntryOr(m_surveyRespondents, q - 1)
                         : s.m_studentCount;
    return d;
}
