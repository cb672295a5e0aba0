/*
 * Runs the Homework, Paper Quiz and Grade modes on top of the common run core, for the menu
 * commands and for the separate exam screens. A Start command opens the question, switches
 * captions and command flags and tells the remotes; a Stop closes answering, sets the exam clock
 * back and recomputes the statistics. The command flags act as the state machine: handlers test
 * their own flag and SetFlags moves all of them together. Two captions, m_startCaption and
 * m_autoAdvanceCaption, are also read back as state, so their exact texts matter. Grades are
 * collected per graded slide and copied into the session when the activity ends.
 */
#include "activity/runner/CExamModes.h"

#include "activity/launcher/CQuestionReader.h"
#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CHistogramModel.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/CRunSlideShow.h"
#include "activity/runner/CRunWindowUi.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"
#include "office/package/TextCase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

bool CExamModes::IsMode(const char* mode) const
{
    return m_core.IsMode(mode);
}

int CExamModes::TrueFalseMask(const CQuizSession& s, int q)
{
    // Only a question of type 0 with exactly two options can qualify; -1 means it is not a
    // true/false question.
    if (!CQuizSession::IsQuestionIndex(q) || s.m_questionTypes[static_cast<size_t>(q)] != 0 ||
        s.m_optionCount[static_cast<size_t>(q)] != 2)
        return -1;
    int mask = 0;
    // Bit 0 stands for the first option and bit 1 for the second: "A. True", "B. False" gives 1,
    // the reverse order gives 2, and two true words give 3. A word that is neither true nor false
    // ends the check with -1.
    for (int option = 0; option < 2; ++option)
    {
        // Options read "A. True": the letter and its mark go first.
        const std::string& text =
            s.m_optionTexts[static_cast<size_t>(q)][static_cast<size_t>(option)];
        int truth = CQuestionReader::WordTruth(TrimBlanks(text.size() > 2 ? text.substr(2) : ""));
        if (truth == 1)
            mask |= 1 << option;
        else if (truth != 0)
            return -1;
    }
    return mask;
}

CExamModes::GradeItem CExamModes::ReadGradeItem(const std::vector<CSlideShape>& shapes)
{
    GradeItem item;
    int named = 0;
    const CSlideShape* box = nullptr;
    for (const CSlideShape& shape : shapes)
    {
        if (shape.name == "Qu_Title")
            item.title = TrimBlanks(shape.text);
        else if (shape.name == "Option")
            box = &shape;
        // Counts the shapes whose names start with "Option", the box included; the number is used
        // only when no shape is named exactly "Option".
        if (shape.name.rfind("Option", 0) == 0)
            ++named;
    }
    int count = named;
    if (box)
    {
        // The box's paragraphs up to the first empty one.
        count = 0;
        std::string text = box->text;
        // Line breaks of either kind become '\r', so the loop below has a single separator to look
        // for.
        std::replace(text.begin(), text.end(), '\n', '\r');
        std::replace(text.begin(), text.end(), '\v', '\r');
        // For "Clarity\rSpeed\r" the third round starts at 14, the text's length, finds an empty
        // piece and stops with count 2. Without the last '\r' the position passes the end and the
        // count is 2 as well.
        for (size_t at = 0; at <= text.size(); ++count)
        {
            size_t end = std::min(text.find('\r', at), text.size());
            if (TrimBlanks(text.substr(at, end - at)).empty())
                break;
            at = end + 1;
        }
    }
    // A slide that lists nothing to grade grades the candidate as a whole.
    item.optionCount = std::clamp(count, 1, 255);
    return item;
}

void CExamModes::TakeGradeItem(int slide, const std::vector<CSlideShape>& shapes)
{
    GradeItem item = ReadGradeItem(shapes);
    // Starting the same slide again grades the same item, not a new one.
    auto at = std::find(m_gradeSlides.begin(), m_gradeSlides.end(), slide);
    if (at == m_gradeSlides.end())
    {
        m_gradeSlides.push_back(slide);
        m_gradeItems.push_back(item.title);
        m_gradeOptionCounts.push_back(item.optionCount);
        m_itemGrades.emplace_back();
        at = m_gradeSlides.end() - 1;
    }
    else
    {
        // Only the title and option count are read afresh; the grades already received for this
        // slide stay.
        size_t i = static_cast<size_t>(at - m_gradeSlides.begin());
        m_gradeItems[i] = item.title;
        m_gradeOptionCounts[i] = item.optionCount;
    }
    // Item numbers start at 1, and CurrentGrades takes anything lower to mean that no item was
    // started.
    m_gradeItemNo = static_cast<int>(at - m_gradeSlides.begin()) + 1;
    m_gradeOptionCount = item.optionCount;
    // Never below question 1, even when no scored question is counted up to this slide.
    m_gradeQuestion = std::max(1, m_core.CountScoredQuestions(slide));
}

std::map<int, std::vector<int>>& CExamModes::CurrentGrades()
{
    // Lists that arrive before any Start belong to an unnamed first item.
    if (m_gradeItemNo < 1 || m_gradeItemNo > static_cast<int>(m_itemGrades.size()))
    {
        m_itemGrades.resize(std::max<size_t>(m_itemGrades.size(), 1));
        // Brings the number into the range of existing lists, so the index below is valid: with no
        // lists, one is made and the number becomes 1.
        m_gradeItemNo = std::max(1, std::min(m_gradeItemNo, static_cast<int>(m_itemGrades.size())));
    }
    return m_itemGrades[static_cast<size_t>(m_gradeItemNo - 1)];
}

void CExamModes::SetGrade(int row, int k, int grade)
{
    // A number outside the current item's options is dropped before a row is created for it.
    if (k < 1 || k > GradeCount())
        return;
    std::vector<int>& numbers = CurrentGrades()[row];
    // -1 marks an option without a grade: grade 80 for the second of three options gives -1, 80,
    // -1. If the slide was started again with fewer options, this also cuts the surplus.
    numbers.resize(static_cast<size_t>(GradeCount()), -1);
    numbers[static_cast<size_t>(k - 1)] = grade;
}

std::string CExamModes::GradeText(int row, int k) const
{
    // Repeats the range check instead of calling CurrentGrades, which could create an item; asking
    // for a text must not change anything.
    if (m_gradeItemNo < 1 || m_gradeItemNo > static_cast<int>(m_itemGrades.size()))
        return "None";
    const auto& grades = m_itemGrades[static_cast<size_t>(m_gradeItemNo - 1)];
    auto it = grades.find(row);
    if (it == grades.end() || k < 1 || k > static_cast<int>(it->second.size()) ||
        it->second[static_cast<size_t>(k - 1)] < 0)
        return "None";
    return std::to_string(it->second[static_cast<size_t>(k - 1)]);
}

std::vector<float> CExamModes::GradeAverages() const
{
    // One average per item over all rows and options together. Ungraded entries are left out, so
    // 80, -1 and 90 give 85; an item without grades gives 0, which keeps the positions of the
    // others.
    std::vector<float> averages;
    for (const auto& grades : m_itemGrades)
    {
        double sum = 0;
        int count = 0;
        for (const auto& [row, numbers] : grades)
            for (int n : numbers)
                if (n >= 0)
                    sum += n, ++count;
        averages.push_back(count ? static_cast<float>(sum / count) : 0.0f);
    }
    return averages;
}

void CExamModes::StoreGrades(int row)
{
    auto& grades = CurrentGrades();
    auto it = grades.find(row);
    if (it == grades.end())
        return;
    std::string text;
    // Ungraded options leave an empty field so that the others keep their place: 80, -1, 90
    // becomes "80,,90".
    for (size_t k = 0; k < it->second.size(); ++k)
        text +=
            (k ? "," : "") + (it->second[k] < 0 ? std::string() : std::to_string(it->second[k]));
    m_core.SetAnswer(row, m_gradeQuestion, text);
}

void CExamModes::RecomputeStatistics()
{
    CQuizSession& s = m_core.m_session;
    CRunResultsInput input = CRunResultsInput::FromRunCore(m_core);
    // The statistics are computed for the session's current question, so the loop uses that member
    // as its counter and the real value is put back afterwards.
    const int current = s.m_currentQuestion;
    int last = std::min(s.m_questionCount, CQuizSession::QUESTION_SLOTS - 1);
    for (s.m_currentQuestion = 1; s.m_currentQuestion <= last; ++s.m_currentQuestion)
        CHistogramModel::ComputeQuestionStatistics(s, input);
    s.m_currentQuestion = current;
}

void CExamModes::DetectTrueFalseQuestions()
{
    for (int i = 1; i <= m_core.m_slideCount; ++i)
    {
        // Masks 1 and 2 are those with exactly one true option. The flags are kept by slide from
        // index 0, while slides count from 1.
        int mask = TrueFalseMask(m_core.m_session, m_core.CountScoredQuestions(i));
        if ((mask == 1 || mask == 2) && i - 1 < static_cast<int>(m_trueFalseFlags.size()))
            m_trueFalseFlags[static_cast<size_t>(i - 1)] = 1;
    }
}

bool CExamModes::IsTrueFalseQuestion(int q) const
{
    const auto& types = m_core.m_session.m_questionTypeList;
    for (int i = 1; i <= static_cast<int>(m_trueFalseFlags.size()); ++i)
    {
        // Slides of type 4 are passed over, so the flag comes from the first other slide whose
        // scored count is q.
        bool teaching = i < static_cast<int>(types.size()) && types[static_cast<size_t>(i)] == 4;
        if (!teaching && m_core.CountScoredQuestions(i) == q)
            return m_trueFalseFlags[static_cast<size_t>(i - 1)] != 0;
    }
    return false;
}

std::string CExamModes::Notice(const char* heading) const
{
    const CQuizSession& s = m_core.m_session;
    return std::string(heading) + "\nID:" + s.m_testId + "\nTitle:" + s.m_testTitle;
}

int CExamModes::NoticeRight(bool homework, const std::string& title)
{
    // Allows 13 pixels for each byte of the title plus 75. The minimum holds up to 13 bytes for
    // homework (13 * 13 + 75 = 244) and up to 6 for a paper quiz (153).
    return std::max(homework ? 244 : 153, 13 * static_cast<int>(title.size()) + 75);
}

CExamModes::Box CExamModes::PlaceNotice(int right, const Box& strip, int areaWidth, int areaHeight)
{
    const int width = right - NOTICE_LEFT;
    const Box place{NOTICE_LEFT, 0, width, NOTICE_HEIGHT};
    if (!place.Overlaps(strip))
        return place;
    // Tried in this order: directly below the strip, then to its right. A strip 40 high across the
    // top moves the notice to y = 40, provided it still fits the area.
    const Box candidates[] = {
        {NOTICE_LEFT, strip.y + strip.height, width, NOTICE_HEIGHT},
        {strip.x + strip.width + NOTICE_LEFT, 0, width, NOTICE_HEIGHT},
    };
    for (const Box& b : candidates)
        if (!b.Overlaps(strip) && b.x + b.width <= areaWidth && b.y + b.height <= areaHeight)
            return b;
    // A strip as large as the screen leaves no clear place: the notice keeps its own.
    return place;
}

void CExamModes::ShowNotice(const char* heading, unsigned color)
{
    m_core.m_ui.SetBackdropNotice(Notice(heading), color);
}

// Sets all nine flags in one call, so nothing is left over from the state before. The calls below
// read by position: previous, next, automatic advance, Stop, Start, report, F1, command 32788,
// exit.
void CExamModes::SetFlags(int prev, int next, int autoAdvance, int stop, int start, int report,
                          int f1, int cmd32788, int exit)
{
    CRunCommandFlags& f = m_core.m_flags;
    f.m_enableHomeworkPrev = prev;
    f.m_enableHomeworkNext = next;
    f.m_enableHomeworkAutoAdvance = autoAdvance;
    f.m_enableHomeworkStop = stop;
    f.m_enableHomeworkStart = start;
    f.m_enableHomeworkReport = report;
    f.m_enableHomeworkF1 = f1;
    f.m_enableHomeworkCmd32788 = cmd32788;
    f.m_enableHomeworkExit = exit;
}

void CExamModes::MarkPaperAsked()
{
    CQuizSession& s = m_core.m_session;
    // Questions are indexed from 1, so the last usable slot is QUESTION_SLOTS - 1 and a longer
    // paper is marked only up to there.
    int last = std::min(s.m_loadedQuestions, CQuizSession::QUESTION_SLOTS - 1);
    for (int q = 1; q <= last; ++q)
        s.m_questionMarks[static_cast<size_t>(q)] = 1;
    // The whole paper is one item list: its statistics are saved by question.
    s.m_itemCount = std::max(s.m_itemCount, s.m_questionCount);
}

void CExamModes::PausePaperQuiz(bool switchAutoOff)
{
    // Remembers whether the automatic advance was running ("F2 Manual") for ResumePaperQuiz; it
    // has to be read before the caption changes below.
    m_statusNote = m_autoAdvanceCaption;
    m_core.m_startCaption = "Start";
    m_core.m_clock.KillTimer(CRunClock::TIMER_EXAM_CLOCK);
    if (!switchAutoOff)
        return;
    // OnHomeworkAutoAdvance is a toggle that goes by the caption. This text makes it take the
    // branch that switches off, whichever state it was in.
    m_autoAdvanceCaption = "F2 Manual";
    OnHomeworkAutoAdvance();
    // Set here too, because the toggle returns without touching the caption when its flag is off.
    m_autoAdvanceCaption = "F2 Auto";
}

void CExamModes::ResumePaperQuiz(bool switchAutoOn)
{
    m_core.m_startCaption = "Pause Timing";
    m_core.m_clock.StartTimer(CRunClock::TIMER_EXAM_CLOCK, 1000);
    // The advance comes back only if it was running at the pause; after BeginExamScreen the note
    // is empty, so a first Start leaves it off.
    if (switchAutoOn && m_statusNote == "F2 Manual")
    {
        // The toggle switches on only when it finds this caption.
        m_autoAdvanceCaption = "F2 Auto";
        OnHomeworkAutoAdvance();
    }
}

// ---------------------------------------------------------------------------
// Menu 170

void CExamModes::OnHomeworkStart()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    CRunCommandFlags& f = c.m_flags;
    // The current Grade item stays until a Start reads another slide: a
    // Start pressed while receiving must not lose which item lists belong to.
    c.m_questionOpen = 1;
    s.m_questionMarks[1] = 1;
    c.RefreshQuestionState();
    bool grade = IsMode(RunModes::Grade);
    // Reads the slide only when Start is enabled, so a press while receiving keeps the current
    // item.
    if (grade && f.m_enableHomeworkStart == 1)
    {
        s.m_itemCount = s.m_loadedQuestions;
        const int slide = c.m_show.GetCurrentSlide();
        const std::vector<CSlideShape> shapes = c.m_show.GetShapes(slide);
        for (const CSlideShape& shape : shapes)
            if (EqualNoCase(shape.name, "mode") &&
                EqualNoCase(TrimBlanks(shape.text), "Teaching Plan"))
            {
                // Leaves before anything is sent to the remotes, and before the slide becomes a
                // graded item.
                c.RefuseStart();
                return;
            }
        TakeGradeItem(slide, shapes);
    }
    // The remotes learn the paper with every press of Start (a Grade
    // announces its option count as the number of items).
    int count = grade ? GradeCount() : s.m_questionCount;
    // The count travels in one byte, so 300 is sent as 255. A test ID that does not begin with a
    // number is sent as 0.
    c.SendFrame(CHostProtocol::BuildTestInfoFrame(0,
                                                  static_cast<uint8_t>(std::clamp(count, 0, 255)),
                                                  std::atoi(s.m_testId.c_str()), s.m_testTitle));
    // With Start disabled, the press only announces the paper again.
    if (f.m_enableHomeworkStart != 1)
        return;
    bool paper = IsMode(RunModes::PaperQuiz);
    if (!paper)
    {
        c.m_startCaption = c.m_startCaption == "Pause Timing" ? "Start" : "Pause Timing";
        c.m_ui.SetBackdropNotice(grade ? "\nReceive..." : Notice("Receiving Homework"),
                                 NOTICE_RECEIVING);
        c.m_ui.ShowBackdrop(true);
        c.m_ui.ShowDeviceStrip(true);
    }
    else if (c.m_startCaption == "Pause Timing")
        PausePaperQuiz(true);
    else
        ResumePaperQuiz(true);

    // A paper quiz keeps Start enabled because the same command pauses and resumes it. Homework
    // and Grade switch it off until Stop, and in all three Exit stays closed while answers come
    // in.
    if (paper)
        SetFlags(1, 1, 1, 1, 1, 0, 1, 1, 0);
    else if (grade)
        SetFlags(0, 0, 1, 1, 0, 0, 1, 1, 0);
    else
        SetFlags(0, 0, 0, 1, 0, 0, 1, 0, 0);
    MarkPaperAsked();
    c.m_ui.ShowDeviceStrip(true);
    if (paper)
    {
        c.m_ui.ShowExamClock(true);
        c.m_deviceLabelMode = 1;
    }
    c.m_clock.Pause(5);
    c.SendQuestionCommand(CActivityRunCore::SESSION_OPEN);
}

// The common end of a session for OnHomeworkStop and StopPaperQuiz. Both test the Stop flag and
// set the new flags themselves before calling it.
void CExamModes::CloseAnswering()
{
    CActivityRunCore& c = m_core;
    c.SendQuestionCommand(CActivityRunCore::SESSION_CLOSE);
    g_hostProtocol.SetLogRow(1);
    c.m_clock.KillTimer(CRunClock::TIMER_EXAM_CLOCK);
    const CQuizSession& s = c.m_session;
    // Back to the full exam time, so the next Start does not go on from what was left.
    c.m_examClock.SetTime(s.m_examHours, s.m_examMinutes, s.m_examSeconds);
    c.m_ui.ShowExamClock(false);
    c.StopAnswerTimer();
    c.m_ui.ShowAnswerTimer(false);
    c.m_ui.RefreshAnswerTimer();
    c.m_clock.KillTimer(CRunClock::TIMER_AUTO_ADVANCE);
    // The automatic advance stays armed (m_autoAdvance) for the next Start.
    m_autoAdvanceCaption = "F2 Auto";
    c.m_questionOpen = 0;
    RecomputeStatistics();
}

void CExamModes::OnHomeworkStop()
{
    CActivityRunCore& c = m_core;
    // The SetFlags calls below clear this flag, so a second Stop does nothing until another Start.
    if (c.m_flags.m_enableHomeworkStop != 1)
        return;
    c.m_startCaption = "Start";
    if (IsMode(RunModes::Homework))
    {
        SetFlags(0, 0, 0, 0, 1, 1, 1, 0, 1);
        ShowNotice("Assigning Homework", NOTICE_IDLE);
        c.m_ui.ShowBackdrop(true);
    }
    else
    {
        // Outside Homework the slides can be paged again after Stop, so the backdrop that covered
        // them goes away.
        SetFlags(1, 1, 0, 0, 1, 1, 1, 1, 1);
        c.m_ui.ShowBackdrop(false);
    }
    CloseAnswering();
}

void CExamModes::OnHomeworkAutoAdvance()
{
    CActivityRunCore& c = m_core;
    if (c.m_flags.m_enableHomeworkAutoAdvance != 1 || IsMode(RunModes::Grade))
        return;
    // The caption names what the key will do next, so "F2 Auto" means that the advance is off now.
    if (m_autoAdvanceCaption == "F2 Auto")
    {
        c.m_autoAdvance = 1;
        m_autoAdvanceCaption = "F2 Manual";
        c.m_ui.ShowAnswerTimer(true);
        c.ArmAutoAdvance();
    }
    else
    {
        c.m_autoAdvance = 0;
        m_autoAdvanceCaption = "F2 Auto";
        c.m_clock.KillTimer(CRunClock::TIMER_AUTO_ADVANCE);
        c.StopAnswerTimer();
        c.m_ui.RefreshAnswerTimer();
        c.m_ui.ShowAnswerTimer(false);
    }
}

void CExamModes::OnHomeworkPrevPage()
{
    if (m_core.m_flags.m_enableHomeworkPrev == 1)
        m_core.GoPrevSlide();
}

void CExamModes::OnHomeworkNextPage()
{
    if (m_core.m_flags.m_enableHomeworkNext == 1)
        m_core.GoNextSlide();
}

void CExamModes::OnHomeworkReport()
{
    if (m_core.m_flags.m_enableHomeworkReport != 1)
        return;
    // A Grade's report is the survey report of its items (the window picks
    // the dialog by the mode).
    m_core.OpenModalPopup(CActivityRunCore::POPUP_REPORT);
}

void CExamModes::OnHomeworkF1()
{
    if (m_core.m_flags.m_enableHomeworkF1 == 1)
        m_core.OnToggleDeviceStrip();
}

void CExamModes::OnHomeworkCycleLabels()
{
    // Its own flag only shows in the menu; F1's flag decides.
    if (m_core.m_flags.m_enableHomeworkF1 == 1)
        m_core.OnCycleDeviceLabels();
}

void CExamModes::OnHomeworkExit()
{
    CActivityRunCore& c = m_core;
    if (c.m_flags.m_enableHomeworkExit != 1)
        return;
    // The clean-up runs from the callback, not on return from this method. KeepListsAtEnd copies
    // the grade lists into the session, so they may be cleared only once the activity has ended.
    c.ConfirmThenEnd(
        [this]
        {
            m_core.EndActivity();
            m_gradeItems.clear();
            m_gradeOptionCounts.clear();
            m_gradeSlides.clear();
            m_itemGrades.clear();
        });
}

// ---------------------------------------------------------------------------
// Menu 359: the exam screens

void CExamModes::BeginExamScreen()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    bool mt620 = c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620;
    // The page label counts the questions of the paper.
    char text[16];
    std::snprintf(text, sizeof text, "%d", mt620 ? s.m_itemCount : s.m_questionCount);
    c.m_slideCountText = text;
    c.m_slideCount = s.m_loadedQuestions;
    // One flag per slide, all 0 before detection. It needs m_slideCount from the line above, and
    // DetectTrueFalseQuestions skips slides beyond this size.
    m_trueFalseFlags.assign(static_cast<size_t>(std::max(0, c.m_slideCount)), 0);
    if (mt620)
        DetectTrueFalseQuestions();
    c.m_ui.SetModeTitle("Standard Exam");
    c.m_ui.SetCommandMenu(CRunCommandFlags::MENU_PAPER);
    c.m_examClock.SetTime(s.m_examHours, s.m_examMinutes, s.m_examSeconds);
    c.m_ui.RefreshExamClock();
    c.m_startCaption = "Start";
    m_autoAdvanceCaption = "F2 Auto";
    m_statusNote.clear();
    // Only Start and Exit are open until the exam runs.
    SetFlags(0, 0, 0, 0, 1, 0, 0, 0, 1);
    s.m_currentQuestion = s.m_questionCount;
    // Each student answers for himself on these hosts: a question he never
    // answers reads "None", as in every individual activity, and counts as
    // unanswered (only MT620 rows start as "__").
    if (!mt620)
        for (auto& row : s.m_answers)
            for (auto& answer : row)
                if (answer == "__")
                    answer = "None";
}

void CExamModes::OnPaperQuizStart()
{
    // Selects by host family, as OnExamTimeUp does, while OnPaperQuizStop goes by the host type.
    if (m_core.m_hostFamily == CActivityRunCore::HOSTFAM_MT310)
        StartExamMT310();
    else
        StartExamMT620();
}

void CExamModes::StartExamMT620()
{
    CActivityRunCore& c = m_core;
    c.m_questionOpen = 1;
    c.m_session.m_questionMarks[1] = 1;
    c.RefreshQuestionState();
    // The question is open and marked even when Start is disabled; the flag guards only the
    // captions, clock and session command.
    if (c.m_flags.m_enableHomeworkStart != 1)
        return;
    bool homework = IsMode(RunModes::Homework);
    if (homework)
    {
        c.m_startCaption = c.m_startCaption == "Pause Timing" ? "Start" : "Pause Timing";
        ShowNotice("Receiving Homework", NOTICE_RECEIVING);
        c.m_ui.ShowBackdrop(true);
    }
    else if (c.m_startCaption == "Pause Timing")
        PausePaperQuiz(false);
    else
    {
        ShowNotice("Paper Quiz", NOTICE_RECEIVING);
        c.m_ui.ShowBackdrop(true);
        ResumePaperQuiz(false);
    }
    // Stop is the way out of a running exam: paging, report and Exit are closed. A paper quiz also
    // keeps Start, which pauses and resumes it.
    SetFlags(0, 0, 0, 1, homework ? 0 : 1, 0, 0, 0, 0);
    MarkPaperAsked();
    if (IsMode(RunModes::PaperQuiz))
    {
        c.m_ui.ShowExamClock(true);
        c.m_deviceLabelMode = 1;
    }
    c.m_clock.Pause(5);
    c.SendQuestionCommand(CActivityRunCore::SESSION_OPEN);
}

void CExamModes::StartExamMT310()
{
    CActivityRunCore& c = m_core;
    // The start frame and the sound at the end go out with every press, whatever the flag; only
    // the captions, clock and flags depend on it.
    c.SendShortStartFrame();
    c.m_questionOpen = 1;
    c.m_session.m_questionMarks[1] = 1;
    c.m_ui.ResetBoard();
    if (c.m_flags.m_enableHomeworkStart == 1)
    {
        bool paper = IsMode(RunModes::PaperQuiz);
        if (!paper)
            c.m_startCaption = c.m_startCaption == "Pause Timing" ? "Start" : "Pause Timing";
        else if (c.m_startCaption == "Pause Timing")
            PausePaperQuiz(false);
        else
            ResumePaperQuiz(false);
        SetFlags(0, 0, 0, 1, 1, 0, 0, 0, 0);
        MarkPaperAsked();
        if (paper)
        {
            c.m_ui.ShowExamClock(true);
            c.m_deviceLabelMode = 1;
        }
    }
    CEventSounds::Play(c.m_sounds.m_soundStartAnswer);
}

void CExamModes::OnPaperQuizStop()
{
    // These four host types stop with the short stop frame, the others by closing the question
    // session in CloseAnswering.
    int host = m_core.m_hostType;
    if (host == HOST_MT310 || host == HOST_MT310_NONE || host == HOST_MI150 ||
        host == HOST_MI150_NONE)
        StopHomeworkTimer();
    else
        StopPaperQuiz();
}

void CExamModes::StopPaperQuiz()
{
    CActivityRunCore& c = m_core;
    // Unlike StopHomeworkTimer, this sends nothing when Stop is disabled.
    if (c.m_flags.m_enableHomeworkStop != 1)
        return;
    c.m_startCaption = "Start";
    SetFlags(0, 0, 0, 0, 1, 1, 0, 0, 1);
    ShowNotice(IsMode(RunModes::Homework) ? "Assigning Homework" : "Paper Quiz", NOTICE_IDLE);
    CloseAnswering();
}

void CExamModes::SumClassTotal(int rows)
{
    CQuizSession& s = m_core.m_session;
    int sum = 0;
    // Students count from 1, so entry 0 is left out, and rows beyond the end of the list are
    // ignored.
    for (int i = 1; i <= rows && i < static_cast<int>(s.m_totalPoints.size()); ++i)
        sum += s.m_totalPoints[static_cast<size_t>(i)];
    s.m_classTotalPoints = sum;
}

void CExamModes::StopHomeworkTimer()
{
    CActivityRunCore& c = m_core;
    if (c.m_flags.m_enableHomeworkStop == 1)
    {
        c.m_startCaption = "Start";
        SumClassTotal(c.m_session.m_studentCount);
        c.m_timer.SetState(CAnswerTimerModel::STOPPED);
        c.m_ui.RefreshAnswerTimer();
        // Clears the Stop flag, so a repeated Stop skips this block and only sends the stop frame
        // again.
        SetFlags(0, 0, 0, 0, 1, 1, 0, 0, 1);
        c.m_clock.KillTimer(CRunClock::TIMER_EXAM_CLOCK);
        const CQuizSession& s = c.m_session;
        c.m_examClock.SetTime(s.m_examHours, s.m_examMinutes, s.m_examSeconds);
        c.m_ui.ShowExamClock(false);
        c.m_questionOpen = 0;
        RecomputeStatistics();
    }
    // The remotes stop answering whatever the menu shows.
    c.SendShortStopFrame();
}

void CExamModes::OnPaperQuizReport()
{
    if (m_core.m_flags.m_enableHomeworkReport == 1)
        m_core.OpenModalPopup(CActivityRunCore::POPUP_REPORT);
}

void CExamModes::OnPaperQuizExit()
{
    OnHomeworkExit();
}

void CExamModes::OnExamExitKey()
{
    OnHomeworkExit();
}

void CExamModes::OnExamTimeUp()
{
    if (m_core.m_hostFamily == CActivityRunCore::HOSTFAM_MT310)
        StopHomeworkTimer();
    else if (m_core.m_groupMode == 1)
        StopPaperQuiz();
    // Has an effect only if neither branch above ran: both stops leave the Stop flag cleared, and
    // OnHomeworkStop returns at once on that. It therefore serves the other hosts outside group
    // mode 1.
    OnHomeworkStop();
}

void CExamModes::KeepListsAtEnd()
{
    if (!IsMode(RunModes::Grade))
        return;
    CQuizSession& s = m_core.m_session;
    // Appends titles and option counts in the same order, so a title and its count can be matched
    // by index. What goes into m_gradeValues is the number of options, not the grades. A second
    // call before the lists are cleared would add the items again.
    s.m_gradeTexts.insert(s.m_gradeTexts.end(), m_gradeItems.begin(), m_gradeItems.end());
    s.m_gradeValues.insert(s.m_gradeValues.end(), m_gradeOptionCounts.begin(),
                           m_gradeOptionCounts.end());
}
