/*
 * Runs a class activity from start to end: it turns the teacher's commands, timer ticks and
 * students' keys into slide moves, host frames, strip colours and marks in the shared session.
 * LoadRoster and BeginActivity come first, as they fill the roster, fix the host family and size
 * the per-student lists. A question then opens through OnQuizStart and StartByFamily, takes
 * answers in ScoreAnswerMT620 or RecordAnswer, and closes through StopByMode, reached from the
 * menu or from the answer timer. The strip colours are working state as well as display: scoring,
 * stopping and refreshing read them to tell who has answered, who was wrong and who is out.
 */
#include "activity/runner/CActivityRunCore.h"

#include "activity/launcher/CQuestionReader.h"
#include "activity/runner/CHistogramModel.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/CRunWindowUi.h"
#include "activity/runner/GroupStatus.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "host/CHostPort.h"
#include "host/CSerialPort.h"
#include "host/HostConstants.h"
#include "office/package/TextCase.h"
#include "reports/AnswerLetters.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

using Strip = CDeviceStripModel;

// The format must hold one int conversion. snprintf cuts the text at the buffer's end, and a
// 32-bit number needs at most 11 characters, so the "%d" used here fits.
std::string Format(const char* format, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The whole text as a number, 0 when it is none (an empty box).
int Number(const std::string& text)
{
    // atoi stops at the first character that is not part of a number, so "30 sec" gives 30 and
    // "abc" gives 0.
    return std::atoi(TrimBlanks(text).c_str());
}

} // namespace

CActivityRunCore::CActivityRunCore(CHostPort& port, CRunWindowUi& ui, CRunSlideShow& show,
                                   CRunClock& clock, CQuizSession& session)
    : m_port(port), m_ui(ui), m_show(show), m_clock(clock), m_session(session)
{
}

// Reads the session's mode at the moment of the call. In Multiple Mode SwitchQuestionMode rewrites
// that mode, so two calls around a slide change can give different results.
bool CActivityRunCore::IsMode(const char* mode) const
{
    return RunModes::Is(m_session.m_activityMode, mode);
}

// Either family's flag turns this on. While it holds, questions carry modes of their own and
// SwitchQuestionMode makes the current one's mode the session's mode.
bool CActivityRunCore::IsMultiMode() const
{
    return m_session.m_multiModeMT620 != 0 || m_session.m_multiModeMT310 != 0;
}

// The index is a slide number in slide runs and a question number in group runs, as the callers
// pass it. An index outside the list gives an empty mode.
std::string CActivityRunCore::OwnMode(int slideOrQuestion) const
{
    const auto& modes = m_session.m_questionModes;
    if (slideOrQuestion < 0 || slideOrQuestion >= static_cast<int>(modes.size()))
        return {};
    return modes[static_cast<size_t>(slideOrQuestion)];
}

// Returns a reference into m_slideShapes, so it must not be kept across a reload of the shapes.
// The first box with the name wins, and a missing box reads the same as an empty one.
const std::string& CActivityRunCore::SlideBox(const char* name) const
{
    // Gives the "not found" case a string that outlives the call, which a returned reference
    // needs.
    static const std::string none;
    for (const CSlideShape& s : m_slideShapes)
        if (EqualNoCase(s.name, name))
            return s.text;
    return none;
}

// The slide's "mode" box picks the comparison. "Colze Test" needs the exact text, case included;
// "Multiple Answer" compares the letters as a set; anything else ignores case, so "b" matches "B"
// there. In the first and last cases empty keys are wrong even on a slide with an empty answer.
bool CActivityRunCore::GivesSlideAnswer(const std::string& keys) const
{
    const std::string& mode = SlideBox("mode");
    if (EqualNoCase(mode, "Colze Test"))
        return !keys.empty() && keys == m_slideAnswer;
    if (EqualNoCase(mode, "Multiple Answer"))
        return AnswerLetters::SameSet(keys, m_slideAnswer);
    return !keys.empty() && EqualNoCase(keys, m_slideAnswer);
}

// ---------------------------------------------------------------------------
// Rows and results

int CActivityRunCore::Rows() const
{
    // Counts row 0 too, while the student loops in this code start at row 1.
    return static_cast<int>(m_session.m_answers.size());
}

// Hands back a reference so that callers can add to a total in place. A row outside the list gets
// a throwaway number, which makes the addition harmless and lets SetMark and SetTime skip a second
// range check.
int& CActivityRunCore::Total(std::vector<int>& totals, int row)
{
    // Set back to 0 at each use, so that an amount added for one bad row does not show up for the
    // next.
    static int spare = 0;
    if (row < 0 || row >= static_cast<int>(totals.size()))
        return spare = 0;
    return totals[static_cast<size_t>(row)];
}

// Out of range gives an empty string. A student who gave no answer is something else: the stop
// methods store the word "None" for that.
std::string CActivityRunCore::GetAnswer(int row, int q) const
{
    if (!m_session.IsStudentRow(row) || !CQuizSession::IsQuestionIndex(q))
        return {};
    return m_session.m_answers[static_cast<size_t>(row)][static_cast<size_t>(q)];
}

void CActivityRunCore::SetAnswer(int row, int q, const std::string& answer)
{
    m_session.SetStudentAnswer(row, q, answer);
}

// The mark list is checked against its own size as well as the student row. A result of 0 can mean
// a zero mark or a bad index, so it cannot be used to test whether a row exists.
int CActivityRunCore::GetMark(int row, int q) const
{
    if (!m_session.IsStudentRow(row) || !CQuizSession::IsQuestionIndex(q) ||
        row >= static_cast<int>(m_session.m_points.size()))
        return 0;
    return m_session.m_points[static_cast<size_t>(row)][static_cast<size_t>(q)];
}

// Marks have to be written through here, because the student's total moves by the difference.
// Changing 5 to 0 adds -5 to the total, and a Rush deduction of 3 on a zero mark adds -3. Storing
// a mark directly would leave the total behind.
void CActivityRunCore::SetMark(int row, int q, int mark)
{
    if (row < 0 || row >= static_cast<int>(m_session.m_points.size()) ||
        !CQuizSession::IsQuestionIndex(q))
        return;
    int& old = m_session.m_points[static_cast<size_t>(row)][static_cast<size_t>(q)];
    Total(m_session.m_totalPoints, row) += mark - old;
    old = mark;
}

// Keeps the total time in step in the same way as SetMark: replacing 12 seconds with 20 adds 8, so
// a changed answer is not counted twice.
void CActivityRunCore::SetTime(int row, int q, int seconds)
{
    if (row < 0 || row >= static_cast<int>(m_session.m_answerTimes.size()) ||
        !CQuizSession::IsQuestionIndex(q))
        return;
    int& old = m_session.m_answerTimes[static_cast<size_t>(row)][static_cast<size_t>(q)];
    Total(m_session.m_totalTimes, row) += seconds - old;
    old = seconds;
}

// ---------------------------------------------------------------------------
// Host link

bool CActivityRunCore::SendFrame(const ByteVector& bytes)
{
    // A closed port gets one try at reopening per frame. If that fails the frame is dropped, and
    // the teacher is told on the first failure only, since m_hostLinkLost remembers that the
    // notice is up.
    if (!m_port.IsOpen() && !m_port.Reopen())
    {
        if (!m_hostLinkLost)
            m_ui.ShowHostLinkLost(true);
        m_hostLinkLost = true;
        return false;
    }
    m_port.Write(bytes.data(), static_cast<int>(bytes.size()));
    bool written = m_port.IsOpen();
    // A serial port also reports how many bytes went out, so a partial write counts as a failure.
    // For other ports the test is whether the port is still open after the write.
    if (auto* serial = dynamic_cast<CSerialPort*>(&m_port))
        written = written && serial->GetLastWriteCount() == static_cast<int>(bytes.size());
    // True only when the link state changes. With the link up and a good write, true is compared
    // with true and nothing is shown; a failed write compares false with true and raises the
    // notice; the first good write after that takes it down.
    if (written != !m_hostLinkLost)
        m_ui.ShowHostLinkLost(!written);
    m_hostLinkLost = !written;
    return written;
}

// The result of SendFrame is not passed on here or in SendShortStopFrame, so a failed send shows
// only through the link notice.
void CActivityRunCore::SendShortStartFrame()
{
    SendFrame(CHostProtocol::BuildStartAnswering());
}

void CActivityRunCore::SendShortStopFrame()
{
    SendFrame(CHostProtocol::BuildStopCommand());
}

// ---------------------------------------------------------------------------
// Start of the activity

bool CActivityRunCore::LoadRoster(CAdoDatabase& db, int hostFamily)
{
    // The two families fill different lists. MT620 uses slots from 0 in student order; the others
    // use indexes from 1 in device order, so that an index is also a strip button number. False
    // means the query could not be opened, and the lists are then blank but already sized.
    CDbValue classNo(m_session.m_classNo);
    if (hostFamily == HOSTFAM_MT620)
    {
        m_rosterIds.assign(ROSTER_SLOTS, {});
        m_rosterNames.assign(ROSTER_SLOTS, {});
        if (!db.OpenSql("select * from QRY470_STUDENTANDCLASS where CLASS_NO=? order by STUDENT_ID",
                        {classNo}))
            return false;
        // Ends at the last slot or the last record, whichever comes first; slots without a student
        // stay empty.
        for (size_t k = 0; k < ROSTER_SLOTS && !db.IsEOF(); ++k, db.MoveNext())
        {
            m_rosterIds[k] = db.GetString("STUDENT_ID");
            m_rosterNames[k] = db.GetString("STUDENT_NAME");
        }
        db.CloseRecordset();
        return true;
    }
    // The extra entry leaves index 0 unused: 30 students need 31 entries. The clamp keeps the
    // lists within the number of buttons the strip can have.
    int n = std::clamp(m_session.m_studentCount, 0, Strip::MAX_BUTTONS);
    m_rosterDevices.assign(static_cast<size_t>(n) + 1, 0);
    m_rosterStudentNames.assign(static_cast<size_t>(n) + 1, {});
    m_rosterStudentIds.assign(static_cast<size_t>(n) + 1, {});
    if (!db.OpenSql(
            "SELECT DEVICE_NO,STUDENT_NAME,STUDENT_ID FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=? "
            "ORDER BY DEVICE_NO",
            {classNo}))
        return false;
    // If the class has fewer records than the student count, the remaining entries keep device 0
    // and empty names.
    for (int k = 1; k <= n && !db.IsEOF(); ++k, db.MoveNext())
    {
        m_rosterDevices[static_cast<size_t>(k)] = db.GetInt("DEVICE_NO");
        m_rosterStudentNames[static_cast<size_t>(k)] = db.GetString("STUDENT_NAME");
        m_rosterStudentIds[static_cast<size_t>(k)] = db.GetString("STUDENT_ID");
    }
    db.CloseRecordset();
    return true;
}

// Clears what an earlier run left behind and puts the screen and the host in their starting state.
// The roster lists are only lengthened here, so names read by LoadRoster survive. A host type of
// neither family returns early, before lists are sized or a poll timer starts.
void CActivityRunCore::BeginActivity(int hostType, int groupMode, bool freeStyle)
{
    m_hostType = hostType;
    m_groupMode = groupMode;
    m_freeStyle = freeStyle;
    if (hostType == HOST_MT620 || hostType == HOST_MT620_NONE)
        m_hostFamily = HOSTFAM_MT620;
    else if (hostType == HOST_MT310 || hostType == HOST_MT310_NONE || hostType == HOST_MI150 ||
             hostType == HOST_MI150_NONE)
        m_hostFamily = HOSTFAM_MT310;
    else
        return;

    int students = std::max(0, m_session.m_studentCount);
    // Row 0 is spare in this list and in the paper lists below, since students are numbered from
    // 1.
    m_answerLog.assign(static_cast<size_t>(students) + 1,
                       std::vector<uint32_t>(ANSWER_LOG_ROWS, 0));
    m_askedItems.clear();
    // Starts with one blank entry, so the first question asked from the remote has its answer at
    // index 1.
    m_adLibAnswers.assign(1, {});
    m_questionDone.assign(CQuizSession::QUESTION_SLOTS, 0);
    m_presentDevices.clear();
    // Each student starts the paper at question 1 with a white cell and moves through it alone.
    m_paperPosition.assign(static_cast<size_t>(students) + 1, 1);
    m_paperJoined.assign(static_cast<size_t>(students) + 1, 0);
    m_paperCellColors.assign(static_cast<size_t>(students) + 1, 0xFFFFFF);
    m_paperAnswered.assign(static_cast<size_t>(students) + 1,
                           std::vector<char>(CQuizSession::QUESTION_SLOTS, 0));
    m_session.m_displayQuestionNo = 1;
    m_session.m_oralItemCount = 1;
    m_deviceLabelMode = 1;
    m_deviceStripState = 0;
    m_popupState = POPUP_NONE;
    m_startCaption = "Start";
    m_adLibQuestion = 0;
    m_newQuestion = 0;
    m_deviceCount = 0;
    m_answeredCount = 0;
    m_questionOpen = 0;
    m_rushDevice = m_rushHandPending = 0;
    m_rush.m_firstHands.clear();
    m_handRaise.Reset();
    m_elim.m_remainingBySlide.clear();
    m_loginClosed = 0;
    m_startedSlideNo = 0;
    // Puts the command flags back to their defaults. The mode-specific code further down then
    // turns on what its menu needs, so it has to come after this.
    m_flags = CRunCommandFlags{};
    m_timer.SetSeconds(0);
    m_timer.SetState(CAnswerTimerModel::PAUSED);

    if (m_hostFamily == HOSTFAM_MT310)
    {
        // This family's buttons come from the class list, so the strip is filled before anyone
        // presses a key.
        m_strip.SetRosterButtons(students);
        if (m_rosterDevices.size() < static_cast<size_t>(students) + 1)
            m_rosterDevices.resize(static_cast<size_t>(students) + 1, 0);
        // UpdateAnsweredLabel uses this count as the Elimination total, so it starts at the whole
        // class.
        if (IsMode(RunModes::Elimination))
            m_session.m_activeStudents = students;
    }
    else
    {
        // Students log in during the run; each login counts one in.
        m_strip.Clear();
        m_session.m_activeStudents = 0;
        // Makes sure the slots exist even when no roster was loaded; longer lists are left alone.
        if (m_rosterIds.size() < ROSTER_SLOTS)
            m_rosterIds.resize(ROSTER_SLOTS);
        if (m_rosterNames.size() < ROSTER_SLOTS)
            m_rosterNames.resize(ROSTER_SLOTS);
    }
    m_sounds.LoadEventSounds(theApp.GetDatabase());
    // The count text has to be ready before UpdatePageLabel, which joins it to the current slide
    // number.
    m_slideCount = m_show.GetSlideCount();
    m_slideCountText = Format("%d", m_slideCount);
    UpdatePageLabel();

    // Initial command states of the screen's menu.
    struct ModeRow
    {
        const char* mode;
        int menu;
        const char* title;
    };
    // Ties a mode to its menu and title. A mode that matches no row gets neither from the loop
    // below.
    static const ModeRow rows[] = {
        {RunModes::NormalQuiz, CRunCommandFlags::MENU_QUIZ, "Normal Quiz"},
        {RunModes::RushQuiz, CRunCommandFlags::MENU_RUSH, "Rush Quiz"},
        {RunModes::Elimination, CRunCommandFlags::MENU_ELIM, "Elimination"},
        {RunModes::Vote, CRunCommandFlags::MENU_VOTE, "Vote"},
        {RunModes::RollCall, CRunCommandFlags::MENU_ROLL_CALL, "Roll Call"},
        {RunModes::HandRaise, CRunCommandFlags::MENU_HAND_RAISE, "Hand-raise"},
        {RunModes::QuickGrouping, CRunCommandFlags::MENU_GROUPING, "Quick Grouping"},
    };
    // The slide's own mode decides menu and title here, beginning with the first slide; the table
    // is for runs that keep one mode.
    if (IsMultiMode())
        SwitchQuestionMode(1);
    else
    {
        for (const ModeRow& r : rows)
        {
            if (!IsMode(r.mode))
                continue;
            m_ui.SetCommandMenu(r.menu);
            m_ui.SetModeTitle(r.title);
            // Roll Call, Hand-raise and Quick Grouping have separate flags, while the quiz-like
            // modes share one nine-value layout. In that layout the third value is Start and the
            // sixth is Result, so these menus begin with Start on and Result off.
            if (r.menu == CRunCommandFlags::MENU_ROLL_CALL)
                m_flags.m_enableRollCallStart = m_flags.m_enableRollCallExit = 1;
            else if (r.menu == CRunCommandFlags::MENU_HAND_RAISE)
            {
                auto& f = m_flags;
                f.m_enableHandRaisePrev = f.m_enableHandRaiseNext = f.m_enableHandRaiseStart =
                    f.m_enableHandRaiseF1 = f.m_enableHandRaiseF2 = f.m_enableHandRaiseExit = 1;
            }
            else if (r.menu == CRunCommandFlags::MENU_GROUPING)
                m_flags.m_enableGroupingStart = m_flags.m_enableGroupingExit = 1;
            else if (r.menu == CRunCommandFlags::MENU_QUIZ)
                m_flags.Quiz().Set(1, 1, 1, 0, 0, 0, 1, 1, 1);
            else if (r.menu == CRunCommandFlags::MENU_RUSH)
                m_flags.Rush().Set(1, 1, 1, 0, 0, 0, 1, 1, 1);
            else if (r.menu == CRunCommandFlags::MENU_ELIM)
                m_flags.Elim().Set(1, 1, 1, 0, 0, 0, 1, 1, 1);
            else
                m_flags.Vote().Set(1, 1, 1, 0, 0, 0, 1, 1, 1);
        }
        // Survey shares the Normal Quiz menu.
        if (IsMode(RunModes::Survey))
            m_survey.BuildSurveyScreen();
    }
    // A Hand-raise of groups runs over the slide show as individuals do.
    if (m_groupMode == 1 && !m_freeStyle && !IsMode(RunModes::Survey) &&
        !IsMode(RunModes::HandRaise))
        m_group.BuildGroupScreen();
    // Written directly against the logins; UpdateAnsweredLabel would take the active students in
    // Elimination.
    m_ui.SetAnsweredLabel("0/" + Format("%d", m_strip.m_loginCount));
    CEventSounds::Play(m_sounds.m_soundEnterActivity);

    if (m_hostFamily == HOSTFAM_MT620)
    {
        // Closes any question on the host before polling begins. The poll period is 10
        // milliseconds.
        SendQuestionCommand(SESSION_CLOSE);
        m_clock.StartTimer(CRunClock::TIMER_HOST_POLL, 10);
    }
    else
    {
        // The 28800-baud hosts start from a freshly opened line.
        m_port.Close();
        // A second try covers a first open that fails. If both fail, the stop frame below goes
        // through SendFrame, which tries once more and raises the link notice.
        if (!m_port.Reopen())
            m_port.Reopen();
        SendShortStopFrame();
        m_clock.Pause(5);
        m_clock.StartTimer(CRunClock::TIMER_RECORD_POLL, 10);
    }
}

// ---------------------------------------------------------------------------
// Labels

void CActivityRunCore::UpdateAnsweredLabel()
{
    // Elimination counts answers against the players still in, other modes against the logins.
    // With 3 answers from 28 logins the label reads "3/28".
    int total = IsMode(RunModes::Elimination) ? m_session.m_activeStudents : m_strip.m_loginCount;
    m_ui.SetAnsweredLabel(Format("%d", m_answeredCount) + "/" + Format("%d", total));
}

void CActivityRunCore::UpdatePageLabel()
{
    // Also refreshes the cached slide index that ReportHistogramAllowed reads, so this has to run
    // after a slide move and not just when the label needs drawing.
    m_currentSlideIndex = m_show.GetCurrentSlide();
    m_slideNoText = Format("%d", m_currentSlideIndex);
    m_ui.SetPageLabel(m_slideNoText + "/" + m_slideCountText);
}

// ---------------------------------------------------------------------------
// Question numbering, Multiple Mode and the status line

int CActivityRunCore::AddAskedSlide(int slide)
{
    // Question numbers follow the order of asking, not the slide order. If slide 7 is asked and
    // then slide 3, they become questions 1 and 2, and asking slide 7 again gives 1, so its new
    // answers replace the old ones.
    int at = FindAskedSlide(slide);
    if (at > 0)
        return at;
    const auto& types = m_session.m_questionTypeList;
    bool teaching = slide >= 0 && slide < static_cast<int>(types.size()) &&
                    types[static_cast<size_t>(slide)] == 4;
    // Question numbers index the 200 question slots.
    if (!teaching && static_cast<int>(m_askedItems.size()) + 1 < CQuizSession::QUESTION_SLOTS)
        m_askedItems.push_back(slide);
    // A teaching slide (type 4) takes no number and returns the current count. When the slots are
    // used up nothing is added, and the lookup returns 0 for the new slide.
    m_session.m_itemCount = static_cast<int>(m_askedItems.size());
    return teaching ? m_session.m_itemCount : FindAskedSlide(slide);
}

// Returns the question number from 1, or 0 for a slide not asked yet. Questions asked from the
// remote are stored as -1, so they hold a number without belonging to a slide.
int CActivityRunCore::FindAskedSlide(int slide) const
{
    auto it = std::find(m_askedItems.begin(), m_askedItems.end(), slide);
    return it == m_askedItems.end() ? 0 : static_cast<int>(it - m_askedItems.begin()) + 1;
}

// Turns a slide number into the number of its loaded question by skipping teaching slides. With
// types 0, 4, 0 on slides 1 to 3, slide 3 gives 2. This is not the asked number from
// FindAskedSlide, which depends on what was started first.
int CActivityRunCore::CountScoredQuestions(int n) const
{
    const auto& types = m_session.m_questionTypeList;
    int count = 0;
    for (int i = 1; i <= n && i < static_cast<int>(types.size()); ++i)
        if (types[static_cast<size_t>(i)] != 4)
            ++count;
    return count;
}

// The option counts are stored by loaded question, hence the conversion from the slide number. An
// index out of range gives 0 options.
int CActivityRunCore::GetSlideOptionCount(int slide) const
{
    int q = CountScoredQuestions(slide);
    return CQuizSession::IsQuestionIndex(q) ? m_session.m_optionCount[static_cast<size_t>(q)] : 0;
}

// A number outside the list reads as not done.
int CActivityRunCore::GetQuestionDone(int q) const
{
    return q >= 0 && q < static_cast<int>(m_questionDone.size())
               ? m_questionDone[static_cast<size_t>(q)]
               : 0;
}

// A number outside the list is ignored, so callers need no range check of their own.
void CActivityRunCore::SetQuestionDone(int q, int value)
{
    if (q >= 0 && q < static_cast<int>(m_questionDone.size()))
        m_questionDone[static_cast<size_t>(q)] = value;
}

// Returns 1 when the loop finds nothing open, which includes a run with no questions.
int CActivityRunCore::AllQuestionsDone() const
{
    for (int q = 1; q <= m_session.m_questionCount; ++q)
        if (!GetQuestionDone(q))
            return 0;
    return 1;
}

// Builds the "Qu:" line from the asked number. The third question of ten, once stopped, reads "Qu:
// 3(Done)". A slide that has not been asked hides the line.
void CActivityRunCore::ShowQuestionStatus(int slide, int done)
{
    int n = FindAskedSlide(slide);
    if (n == 0)
    {
        m_ui.SetStatusLine({}, false);
        return;
    }
    // A vote is complete against the loaded questions, other modes against the session's question
    // count. Reaching that number replaces "(Done)" with "(All Done)".
    int all = IsMode(RunModes::Vote) ? m_session.m_loadedQuestions : m_session.m_questionCount;
    std::string text = "Qu: " + Format("%d", n);
    if (m_session.m_itemCount == all)
        text += "(All Done)";
    else if (done)
        text += "(Done)";
    m_ui.SetStatusLine(text, true);
}

// Makes the mode of one slide or question the mode of the whole session, then sets title, menu and
// flags to match. Every IsMode call after this sees the new mode, so callers that still need the
// old one must read it first.
void CActivityRunCore::SwitchQuestionMode(int slide)
{
    m_session.m_activityMode = OwnMode(slide);
    const auto& types = m_session.m_questionTypeList;
    bool typeFour = slide >= 0 && slide < static_cast<int>(types.size()) &&
                    types[static_cast<size_t>(slide)] == 4;
    bool playable =
        IsMode(RunModes::RushQuiz) || IsMode(RunModes::NormalQuiz) || IsMode(RunModes::Elimination);
    // A type 4 slide keeps this title even when its mode is playable, because the playable branch
    // below sets its own title only for other types.
    if (typeFour)
        m_ui.SetModeTitle("Teaching Plan");

    // Passes the current Result flag back in, so changing slides does not lose it. AfterSlideMove
    // relies on this: it sets Result by whether the new slide was asked, and then calls
    // SwitchQuestionMode.
    auto keepResult = [](const CRunCommandFlags::QuizMenu& m, int start)
    { m.Set(1, 1, start, 0, 1, *m.result, 1, 1, 1); };
    if (playable)
    {
        const char* title = IsMode(RunModes::RushQuiz)      ? "Rush Quiz"
                            : IsMode(RunModes::Elimination) ? "Elimination"
                                                            : "Normal Quiz";
        int menu = IsMode(RunModes::RushQuiz)      ? CRunCommandFlags::MENU_RUSH
                   : IsMode(RunModes::Elimination) ? CRunCommandFlags::MENU_ELIM
                                                   : CRunCommandFlags::MENU_QUIZ;
        if (!typeFour)
            m_ui.SetModeTitle(title);
        m_ui.SetCommandMenu(menu);
        keepResult(menu == CRunCommandFlags::MENU_RUSH   ? m_flags.Rush()
                   : menu == CRunCommandFlags::MENU_ELIM ? m_flags.Elim()
                                                         : m_flags.Quiz(),
                   1);
        return;
    }
    // Slides of any other mode are shown like teaching slides.
    m_ui.SetModeTitle("Teaching Plan");
    // A menu holds pointers to the flags, so writing through these copies changes the real ones.
    // The three playable menus are cleared together so that no Start stays on from the slide shown
    // before.
    for (auto m : {m_flags.Quiz(), m_flags.Rush(), m_flags.Elim()})
        *m.start = *m.report = *m.result = 0;
    if (IsMode(RunModes::Vote))
    {
        m_ui.SetCommandMenu(CRunCommandFlags::MENU_VOTE);
        // The third value is 0: a vote slide can be shown in Multiple Mode but not started.
        m_flags.Vote().Set(1, 1, 0, 0, 0, 0, 1, 1, 1);
    }
    else
    {
        m_ui.SetCommandMenu(CRunCommandFlags::MENU_QUIZ);
        m_flags.Quiz().Set(1, 1, 0, 0, 1, 0, 1, 1, 1);
        // A Grade slide runs from the teacher's remote (the exam keys), which
        // needs the exam's Start and Exit on as on a fresh exam screen:
        // nothing else would ever turn them on.
        if (IsMode(RunModes::Grade))
            m_flags.m_enableHomeworkStart = m_flags.m_enableHomeworkExit = 1;
    }
}

// Steps back through the questions and wraps around, so question 1 of 10 goes to 10. The number is
// changed through a reference into the session, so the mode switch and the flags below already
// work on the new question.
void CActivityRunCore::PrevGroupQuestionMT620()
{
    int& q = m_session.m_currentQuestion;
    q = q <= 1 ? m_session.m_questionCount : q - 1;
    m_ui.SetStatusLine(GroupStatus(q, AllQuestionsDone(), GetQuestionDone(q)), true);
    if (IsMultiMode())
        SwitchQuestionMode(q);
    // A finished Elimination question cannot be started again; in other modes Start stays on.
    m_flags.m_enableElimStart = IsMode(RunModes::Elimination) && GetQuestionDone(q) ? 0 : 1;
    if (!IsMode(RunModes::Elimination) && IsMultiMode())
    {
        // Notes how many take part in the question just moved to, making the list longer when it
        // does not reach that far.
        auto& p = m_session.m_itemParticipants;
        if (q >= 0)
        {
            if (static_cast<int>(p.size()) <= q)
                p.resize(static_cast<size_t>(q) + 1, 0);
            // MT620 Multiple Mode counts the students who logged in; otherwise the class size is
            // used.
            p[static_cast<size_t>(q)] =
                m_session.m_multiModeMT620 ? m_strip.m_loginCount : m_session.m_studentCount;
        }
    }
}

// Both families step alike. Where they differ, in the participant count, the session's Multiple
// Mode flag decides and not the method called.
void CActivityRunCore::PrevGroupQuestionMT310()
{
    PrevGroupQuestionMT620();
}

// Steps forward with a wrap, so question 10 of 10 goes to 1.
void CActivityRunCore::NextGroupQuestionMT620()
{
    int& q = m_session.m_currentQuestion;
    q = q >= m_session.m_questionCount ? 1 : q + 1;
    m_ui.SetStatusLine(GroupStatus(q, AllQuestionsDone(), GetQuestionDone(q)), true);
    if (IsMultiMode())
        SwitchQuestionMode(q);
    // Has to follow the mode switch, because it asks about the new question's mode.
    m_flags.m_enableElimStart = IsMode(RunModes::Elimination) && GetQuestionDone(q) ? 0 : 1;
}

void CActivityRunCore::NextGroupQuestionMT310()
{
    NextGroupQuestionMT620();
}

// ---------------------------------------------------------------------------
// Menu commands

void CActivityRunCore::OnQuizStart()
{
    // Roll Call, Hand-raise and Quick Grouping start in their own classes and do not pass the menu
    // test below.
    if (IsMode(RunModes::RollCall))
    {
        m_rollCall.OnStart();
        return;
    }
    if (IsMode(RunModes::HandRaise))
    {
        m_handRaise.OnStart();
        return;
    }
    if (IsMode(RunModes::QuickGrouping))
    {
        m_grouping.OnStart();
        return;
    }
    // Start also pauses and resumes the timing of an open question, which is why
    // SetFlagsAfterStart leaves this flag as it was.
    if (*ModeMenu().start != 1)
        return;
    // Clears the last question's colours and count, but only between questions. A timer paused
    // with a question open means the teacher is resuming, and clearing then would lose track of
    // who has answered.
    if (m_timer.GetState() == CAnswerTimerModel::STOPPED ||
        (m_timer.GetState() == CAnswerTimerModel::PAUSED && !m_questionOpen))
        RefreshQuestionState();
    // Read once, because StartByFamily can switch the mode in Multiple Mode; the calls before and
    // after the start must stay a pair.
    bool rush = IsMode(RunModes::RushQuiz);
    if (rush)
        m_rush.BeforeStart();
    // Groups and free style count their players in and close the logins too.
    if (IsMode(RunModes::Elimination))
        m_elim.OnStart();
    if (IsMode(RunModes::Survey))
    {
        // A survey starts its own question and does not go on to the family's start.
        m_survey.StartSurveyQuestion();
        return;
    }
    StartByFamily();
    if (rush)
        m_rush.AfterStart();
}

// Free style is tested first, then groups, and only then the host family, so a free-style run uses
// its own rules on either host.
void CActivityRunCore::StartByFamily()
{
    if (m_freeStyle)
        m_freeStyleRules.Start();
    else if (m_groupMode == 1)
        m_hostFamily == HOSTFAM_MT620 ? m_group.StartGroupQuestionMT620()
                                      : m_group.StartGroupQuestionMT310();
    else if (m_hostFamily == HOSTFAM_MT620)
    {
        // A start from the menu asks the slide, so the number of a question asked from the remote
        // no longer applies.
        m_adLibQuestionNo = 0;
        StartQuestionMT620();
    }
    else if (m_hostFamily == HOSTFAM_MT310)
        StartQuestionMT310();
}

void CActivityRunCore::OnQuizStop()
{
    if (IsMode(RunModes::RollCall))
    {
        m_rollCall.OnStop();
        return;
    }
    if (IsMode(RunModes::HandRaise))
    {
        m_handRaise.OnStop();
        return;
    }
    if (IsMode(RunModes::QuickGrouping))
    {
        m_grouping.OnStop();
        return;
    }
    // This test guards the teacher's command only. The answer timer goes to StopByMode directly
    // and can end a question whatever the menu shows.
    if (*ModeMenu().stop != 1)
        return;
    StopByMode();
}

// Ends the question in the way its mode needs and then tells the host to stop taking answers. Free
// style leaves before that, so the frames below are not sent for it from here.
void CActivityRunCore::StopByMode()
{
    if (m_freeStyle)
    {
        m_freeStyleRules.TimeUp();
        return;
    }
    bool mt620 = m_hostFamily == HOSTFAM_MT620;
    if (IsMode(RunModes::Survey))
        m_survey.SurveyTimeUp();
    else if (m_groupMode == 1)
        mt620 ? m_group.GroupTimeUpMT620() : m_group.GroupTimeUpMT310();
    else if (mt620)
        StopQuestionMT620();
    else if (m_hostFamily == HOSTFAM_MT310)
        StopQuestionMT310();
    else
        return;
    // MT620 hosts take a session command carrying the question's data, the other family a short
    // frame with none.
    if (mt620)
        SendQuestionCommand(SESSION_CLOSE);
    else
        SendShortStopFrame();
    if (IsMode(RunModes::RushQuiz))
        m_rush.AfterStop();
}

void CActivityRunCore::OnAnswerTimeUp()
{
    if (IsMode(RunModes::PaperQuiz))
        return; // the exam clock ends a paper quiz
    if (IsMode(RunModes::RollCall) || IsMode(RunModes::HandRaise) ||
        IsMode(RunModes::QuickGrouping))
    {
        // These modes end just as if the teacher had pressed Stop, through their own classes.
        OnQuizStop();
        return;
    }
    StopByMode();
    // Free style's time-up keeps the timer as it leaves it.
    if (m_freeStyle)
        return;
    // The question stops set this state in EndAnswering, but StopQuestionMT620 can return before
    // reaching it. Setting it here covers that case as well.
    m_timer.SetState(CAnswerTimerModel::STOPPED);
    m_ui.RefreshAnswerTimer();
}

// Counts down one second. When time runs out the timer is stopped before the question is closed,
// so no further tick arrives for a question that has ended.
void CActivityRunCore::OnAnswerTimerTick()
{
    bool timeUp = m_timer.Tick();
    m_ui.RefreshAnswerTimer();
    if (!timeUp)
        return;
    m_clock.KillTimer(CRunClock::TIMER_SECOND);
    OnAnswerTimeUp();
}

// Runs apart from the answer timer, so a paper's total time does not depend on the time of a
// single question.
void CActivityRunCore::OnExamClockTick()
{
    if (!m_examClock.Tick())
        return;
    m_clock.KillTimer(CRunClock::TIMER_EXAM_CLOCK);
    m_exam.OnExamTimeUp();
}

namespace
{
// Works on the shapes handed in, not on m_slideShapes, so a slide's time can be read without
// making it the slide that answers are scored against.
int SlideTimeBox(const std::vector<CSlideShape>& shapes)
{
    for (const CSlideShape& s : shapes)
        if (EqualNoCase(s.name, "time"))
            return Number(s.text);
    return 0;
}
} // namespace

void CActivityRunCore::ArmAutoAdvance()
{
    int seconds = SlideTimeBox(m_show.GetShapes(m_show.GetCurrentSlide()));
    // A slide without a time stops the automatic advance.
    if (seconds <= 0)
        return;
    // Two timers run side by side: this one turns the page after the full time, 20000 milliseconds
    // for a box of 20, and the one-second timer keeps the countdown on screen.
    m_clock.StartTimer(CRunClock::TIMER_AUTO_ADVANCE, seconds * 1000);
    m_timer.SetSeconds(seconds);
    m_timer.SetState(CAnswerTimerModel::RUNNING);
    StartAnswerTimer();
    m_ui.RefreshAnswerTimer();
}

void CActivityRunCore::OnAutoAdvanceTimer()
{
    // Stopped and started again for each page, because the next slide can have a different time.
    m_clock.KillTimer(CRunClock::TIMER_AUTO_ADVANCE);
    // The paper's Next Page: the show goes round to the first slide after
    // the last, and the next slide keeps its own time.
    m_exam.OnHomeworkNextPage();
    // Tested after the page has moved, so if automatic advance is switched off while the timer is
    // pending, that page still turns and no further one does.
    if (!m_autoAdvance)
        return;
    int next = m_show.GetCurrentSlide();
    int seconds = SlideTimeBox(m_show.GetShapes(next));
    if (seconds <= 0)
        return;
    m_clock.StartTimer(CRunClock::TIMER_AUTO_ADVANCE, seconds * 1000);
    m_timer.SetSeconds(seconds);
    StartAnswerTimer();
    m_ui.RefreshAnswerTimer();
}

// The request is counted at once, but the window opens through AfterHostRead. The caller therefore
// goes on before the popup is shown, and work that must follow its closing belongs in the second
// argument.
void CActivityRunCore::OpenModalPopup(int state, std::function<void()> then)
{
    if (state >= 0 && static_cast<size_t>(state) < m_popupRequests.size())
        ++m_popupRequests[static_cast<size_t>(state)];
    m_ui.AfterHostRead(
        [this, state, then = std::move(then)]
        {
            // The state names the popup only while OpenPopup runs, so that CloseCurrentPopup knows
            // which one to close.
            m_popupState = static_cast<uint8_t>(state);
            m_ui.OpenPopup(state);
            m_popupState = POPUP_NONE;
            if (then)
                then();
        });
}

// Asks before ending and runs the given step only on a yes. Like OpenModalPopup it waits for the
// host read, so the activity is not ended in the middle of one.
void CActivityRunCore::ConfirmThenEnd(std::function<void()> end)
{
    ++m_popupRequests[POPUP_EXIT_CONFIRM];
    m_ui.AfterHostRead(
        [this, end = std::move(end)]
        {
            m_popupState = POPUP_EXIT_CONFIRM;
            const bool ok = m_ui.ConfirmExit();
            m_popupState = POPUP_NONE;
            if (ok)
                end();
        });
}

// Counts requests, not windows shown: the number goes up before the popup opens. A state outside
// the list gives 0.
int CActivityRunCore::PopupRequests(int state) const
{
    return state >= 0 && static_cast<size_t>(state) < m_popupRequests.size()
               ? m_popupRequests[static_cast<size_t>(state)]
               : 0;
}

// Must stop the info box timer together with the box. A tick left over would run OnInfoBoxTimer
// later and clear the state of whatever popup was open by then.
void CActivityRunCore::CloseCurrentPopup()
{
    m_ui.ClosePopup(m_popupState);
    if (m_popupState == POPUP_INFO_BOX)
        m_clock.KillTimer(CRunClock::TIMER_INFO_BOX);
    m_popupState = POPUP_NONE;
}

// Closes the current popup and clears the state before asking for the next, which again opens only
// after the host read.
void CActivityRunCore::SwitchPopup(int next)
{
    m_ui.ClosePopup(m_popupState);
    m_popupState = POPUP_NONE;
    OpenModalPopup(next);
}

// The box shows once, so its timer stops itself on the first tick.
void CActivityRunCore::OnInfoBoxTimer()
{
    m_ui.ClosePopup(POPUP_INFO_BOX);
    m_clock.KillTimer(CRunClock::TIMER_INFO_BOX);
    m_popupState = POPUP_NONE;
}

// Returns pointers into m_flags, so a caller reads the live flags. Modes without a branch here,
// Survey among them, use the quiz menu.
CRunCommandFlags::QuizMenu CActivityRunCore::ModeMenu()
{
    return IsMode(RunModes::RushQuiz)      ? m_flags.Rush()
           : IsMode(RunModes::Elimination) ? m_flags.Elim()
           : IsMode(RunModes::Vote)        ? m_flags.Vote()
                                           : m_flags.Quiz();
}

void CActivityRunCore::OnQuizNextPage()
{
    MovePage(true);
}

void CActivityRunCore::OnQuizPrevPage()
{
    MovePage(false);
}

void CActivityRunCore::MovePage(bool next)
{
    // Hand-raise moves pages by its own rules and flags, so it leaves before the menu test.
    if (IsMode(RunModes::HandRaise))
    {
        m_handRaise.OnMovePage(next);
        return;
    }
    if ((next ? *ModeMenu().next : *ModeMenu().prev) != 1)
        return;
    // Free style and groups move by question number, not by slide. Groups clear the strip here
    // after the step; for free style that is left to its own class.
    if (m_freeStyle || m_groupMode == 1)
    {
        if (m_freeStyle)
            next ? m_freeStyleRules.Next() : m_freeStyleRules.Prev();
        else
        {
            if (next)
                m_hostFamily == HOSTFAM_MT620 ? NextGroupQuestionMT620() : NextGroupQuestionMT310();
            else
                m_hostFamily == HOSTFAM_MT620 ? PrevGroupQuestionMT620() : PrevGroupQuestionMT310();
            RefreshQuestionState();
        }
        // Elimination adjusts its count only when moving forward in these runs.
        if (next && IsMode(RunModes::Elimination))
            m_elim.CountAfterNext();
        return;
    }
    // Moving to another slide leaves a question asked from the remote behind. The colours are
    // refreshed after the move and before Elimination does its own work on them.
    m_adLibQuestionNo = 0;
    next ? GoNextSlide() : GoPrevSlide();
    RefreshQuestionState();
    if (IsMode(RunModes::Elimination))
        m_elim.AfterMove(next);
    if (IsMode(RunModes::RushQuiz))
        m_ui.HideOralPrompt();
}

void CActivityRunCore::OnQuizExit()
{
    // Three modes have an exit flag of their own; for the rest the current menu's flag counts.
    // After a start SetFlagsAfterStart turns Roll Call's exit flag off, so the teacher has to stop
    // first.
    int exitFlag = IsMode(RunModes::RollCall)        ? m_flags.m_enableRollCallExit
                   : IsMode(RunModes::HandRaise)     ? m_flags.m_enableHandRaiseExit
                   : IsMode(RunModes::QuickGrouping) ? m_flags.m_enableGroupingExit
                                                     : *ModeMenu().exit;
    if (exitFlag != 1)
        return;
    ConfirmThenEnd(
        [this]
        {
            // The oral prompt and its timer go first, so no prompt tick comes while the activity
            // is closing.
            m_clock.KillTimer(CRunClock::TIMER_ORAL_PROMPT);
            m_ui.HideOralPrompt();
            EndActivity();
        });
}

void CActivityRunCore::EndActivity()
{
    if (m_hostFamily == HOSTFAM_MT620)
    {
        // This host takes two messages, the device command and then the session end, with a pause
        // to keep them apart. The other family needs just the stop frame.
        SendFrame(CHostProtocol::BuildDeviceCommand(g_hostProtocol.GetDeviceId(), 0xE3));
        m_clock.Pause(5);
        SendQuestionCommand(SESSION_END);
    }
    else
        SendShortStopFrame();
    // A survey's items, scores and counts stay in m_survey for the save.
    // The class total is what the save stores per student, a vote's
    // letter-scored slides included.
    if (IsMode(RunModes::Grade))
        m_exam.KeepListsAtEnd();
    else if (!IsMode(RunModes::RollCall) && m_session.AnyQuestionMarked())
    {
        // Adds up the totals that SetMark has kept for the logged-in rows. It runs only when some
        // question was marked, so otherwise the earlier class total stays.
        int sum = 0;
        for (int i = 1; i <= m_strip.m_loginCount; ++i)
            sum += Total(m_session.m_totalPoints, i);
        m_session.m_classTotalPoints = sum;
    }
    // Polling and ticking stop before the screen closes, so that their handlers do not run on a
    // finished activity.
    m_clock.KillTimer(CRunClock::TIMER_HOST_POLL);
    m_clock.KillTimer(CRunClock::TIMER_RECORD_POLL);
    m_clock.KillTimer(CRunClock::TIMER_SEND_TICK);
    m_clock.KillTimer(CRunClock::TIMER_SECOND);
    m_ui.ShowDeviceStrip(false);
    // The modes named here leave the slide show as it is.
    if (!IsMode(RunModes::Homework) && !IsMode(RunModes::RollCall) &&
        !IsMode(RunModes::PaperQuiz) && !IsMode(RunModes::QuickGrouping))
        m_show.EndShow();
    m_ui.EndActivity();
}

void CActivityRunCore::OnQuizReport()
{
    if (IsMode(RunModes::HandRaise))
    {
        m_handRaise.OnReport();
        return;
    }
    // A survey ranks its items; in Multiple Mode it has no report.
    if (IsMode(RunModes::Survey))
    {
        if (m_flags.m_enableQuizReport == 1 && !IsMultiMode())
            OpenModalPopup(POPUP_REPORT);
        return;
    }
    // Tested before Vote, so a vote held in groups opens the group report when the menu allows a
    // report.
    if (m_group.IsGroupParticipation() && *ModeMenu().report == 1)
    {
        OpenModalPopup(POPUP_GROUP_REPORT);
        return;
    }
    // A vote shows its own windows; Multiple Mode has none for its votes.
    if (IsMode(RunModes::Vote))
    {
        if (m_flags.m_enableVoteReport == 1 && !IsMultiMode())
            OpenModalPopup(POPUP_VOTE_REPORT);
        return;
    }
    if (!IsMode(RunModes::RollCall) && !IsMode(RunModes::QuickGrouping) && *ModeMenu().report == 1)
        OpenModalPopup(POPUP_REPORT);
}

void CActivityRunCore::OnQuizResult()
{
    if (IsMode(RunModes::RollCall))
    {
        m_rollCall.OnResult();
        return;
    }
    if (IsMode(RunModes::Vote))
    {
        if (m_flags.m_enableVoteResult == 1 && !IsMultiMode())
            OpenModalPopup(POPUP_VOTE_RESULT);
        return;
    }
    if (IsMode(RunModes::QuickGrouping))
    {
        m_grouping.OnResult();
        return;
    }
    if (IsMode(RunModes::HandRaise))
        return; // its menu has no Result
    if (IsMode(RunModes::Survey))
    {
        if (m_flags.m_enableQuizResult == 1 && !IsMultiMode())
            OpenModalPopup(POPUP_SURVEY_RESULT);
        return;
    }
    // Vote and Survey have returned by now, so the menu is that of Rush Quiz, Elimination or the
    // quiz, and the window is the histogram.
    int flag = *ModeMenu().result;
    if (flag == 1)
        OpenModalPopup(POPUP_HISTOGRAM);
}

bool CActivityRunCore::ReportHistogramAllowed() const
{
    if (RunModes::IsExam(m_session.m_activityMode) || IsMode(RunModes::Survey))
        return false;
    // The question's type comes from a different place for each kind of run: the loaded question
    // in free style, the type list at the question number in groups, the type list at the slide
    // otherwise. MT620 allows the histogram for type 0 only; MT310 accepts whatever is not type 4,
    // apart from Hand-raise and Vote.
    int q = m_session.m_currentQuestion;
    if (m_hostFamily == HOSTFAM_MT310)
        return !IsMode(RunModes::HandRaise) && !IsMode(RunModes::Vote) &&
               SlideType(m_currentSlideIndex) != 4;
    int type = SlideType(m_currentSlideIndex);
    if (m_freeStyle)
        type = CQuizSession::IsQuestionIndex(q) ? m_session.m_questionTypes[static_cast<size_t>(q)]
                                                : 0;
    else if (m_groupMode == 1)
        type = SlideType(q);
    return type == 0;
}

void CActivityRunCore::OnToggleDeviceStrip()
{
    bool mt620 = m_hostFamily == HOSTFAM_MT620;
    // Steps through 0, 1, -1 and back to 0. At 1 both families show the strip; at -1 only MT620
    // does; on the return to 0 only the other family does. So one press in three hides it, at a
    // different step for each family.
    if (m_deviceStripState == 0)
    {
        m_deviceStripState = 1;
        m_ui.ShowDeviceStrip(true);
        m_ui.RefreshDeviceStrip();
    }
    else if (m_deviceStripState == 1)
    {
        m_deviceStripState = -1;
        m_ui.ShowDeviceStrip(mt620);
        if (mt620)
            m_ui.RefreshDeviceStrip();
    }
    else
    {
        m_deviceStripState = 0;
        m_ui.ShowDeviceStrip(!mt620);
        if (!mt620)
            m_ui.RefreshDeviceStrip();
    }
}

void CActivityRunCore::OnCycleDeviceLabels()
{
    // The strip goes left (0), right (-1) and back to the top (1) in turn.
    m_deviceLabelMode = m_deviceLabelMode == 1 ? 0 : m_deviceLabelMode == 0 ? -1 : 1;
    // The menu's F2 and the remote's move it alike; nothing moves before
    // anyone takes part.
    if (m_strip.m_loginCount > 0)
        m_ui.DockDeviceStrip(m_deviceLabelMode);
    m_ui.RefreshDeviceStrip();
}

// ---------------------------------------------------------------------------
// Both families: a new question

int CActivityRunCore::RefreshQuestionState()
{
    // Returns 0 once the strip has been cleared, or else the value that prevented it: the timer
    // state, or the exam's Stop flag. A question that is running or paused while open keeps its
    // colours, since they record who has answered.
    if (!RunModes::IsExam(m_session.m_activityMode))
    {
        if (m_timer.GetState() != CAnswerTimerModel::STOPPED &&
            !(m_timer.GetState() == CAnswerTimerModel::PAUSED && !m_questionOpen))
            return m_timer.GetState();
    }
    else if (m_flags.m_enableHomeworkStop)
        return m_flags.m_enableHomeworkStop;
    // Set back before the label is drawn, as the label prints this number.
    m_answeredCount = 0;
    UpdateAnsweredLabel();
    bool elim = IsMode(RunModes::Elimination);
    if (m_hostFamily == HOSTFAM_MT310)
    {
        for (int i = 1; i <= m_strip.m_loginCount; ++i)
        {
            // Outside Elimination every button starts clean. In Elimination those who passed are
            // cleared for the next question, while wrong, out and eliminated all become out, which
            // keeps a player out for the rest of the run.
            uint32_t c = m_strip.GetButtonColor(i);
            if (!elim)
                m_strip.SetButtonColor(i, Strip::COLOR_NONE);
            else if (c == Strip::COLOR_ANSWERED || c == Strip::COLOR_ANSWERED_AGAIN)
                m_strip.SetButtonColor(i, Strip::COLOR_NONE);
            else if (c == Strip::COLOR_WRONG || c == Strip::COLOR_OUT ||
                     c == Strip::COLOR_ELIMINATED)
                m_strip.SetButtonColor(i, Strip::COLOR_OUT);
        }
    }
    else
    {
        for (int i = 1; i <= m_strip.m_loginCount; ++i)
        {
            // A button without a login has no student behind it and is left alone.
            uint32_t c = m_strip.GetButtonColor(i);
            if (m_strip.GetLoginId(i).empty())
                continue;
            if (!elim)
            {
                m_strip.SetAnsweredColor(i, Strip::COLOR_NONE);
                // Grey stays, as it is the state of the remote and not of the answer. For a grey
                // button the answer is tracked in the separate answered colour, which was cleared
                // just above.
                if (c != Strip::COLOR_GREY)
                    m_strip.SetButtonColor(i, Strip::COLOR_NONE);
            }
            else if (c == Strip::COLOR_GREY)
            {
                // With the button itself grey, the answered colour is the only record of how the
                // player did, so it decides between staying in and being out.
                uint32_t a = m_strip.GetAnsweredColor(i);
                m_strip.SetAnsweredColor(i, a == Strip::COLOR_NONE || a == Strip::COLOR_ANSWERED
                                                ? Strip::COLOR_NONE
                                                : Strip::COLOR_OUT);
            }
            else if (c == Strip::COLOR_ANSWERED || c == Strip::COLOR_ANSWERED_AGAIN)
                m_strip.SetButtonColor(i, Strip::COLOR_NONE);
            else if (c == Strip::COLOR_WRONG || c == Strip::COLOR_OUT ||
                     c == Strip::COLOR_ELIMINATED)
                m_strip.SetButtonColor(i, Strip::COLOR_OUT);
        }
        if (!IsMode(RunModes::Homework))
            m_ui.ShowDeviceStrip(true);
    }
    m_ui.RefreshDeviceStrip();
    return 0;
}

void CActivityRunCore::GoNextSlide()
{
    // After the last slide comes the first: slide 12 of 12 goes to 1. A show of one slide has
    // nowhere to go, and the question state is then left alone.
    int count = m_show.GetSlideCount();
    if (count <= 1)
        return;
    m_newQuestion = 0;
    int slide = m_show.GetCurrentSlide();
    m_show.GotoSlide(slide >= count ? 1 : slide + 1);
    // The show has already moved, so the slide being left is passed along for its participant
    // count.
    AfterSlideMove(slide, true);
}

void CActivityRunCore::GoPrevSlide()
{
    int count = m_show.GetSlideCount();
    if (count <= 1)
        return;
    m_newQuestion = 0;
    int slide = m_show.GetCurrentSlide();
    // Slide 1 goes back to the last one. Moving back does not record participants.
    m_show.GotoSlide(slide <= 1 ? count : slide - 1);
    AfterSlideMove(slide, false);
}

// Brings flags, answer, mode, labels and question number in line with the slide now shown. The
// Result flags must be set before SwitchQuestionMode, which carries them over into the new menu.
void CActivityRunCore::AfterSlideMove(int left, bool recordParticipants)
{
    int now = m_show.GetCurrentSlide();
    if (!IsMode(RunModes::Survey))
    {
        int asked = FindAskedSlide(now) > 0 ? 1 : 0;
        m_flags.m_enableQuizResult = m_flags.m_enableRushResult = m_flags.m_enableElimResult =
            asked;
    }
    // Reloaded before the boxes are read below, since SlideBox searches this list.
    m_slideShapes = m_show.GetShapes(now);
    // An answer scores with the shown slide's answer and mark together,
    // also one that arrives after the slide moved on.
    m_slideAnswer = SlideBox("answer");
    m_slideMark = Number(SlideBox("mark"));
    if (IsMultiMode())
    {
        // Next records the participants of the question being left.
        int q = FindAskedSlide(left);
        if (recordParticipants && !IsMode(RunModes::Elimination) && q > 0)
        {
            auto& p = m_session.m_itemParticipants;
            // The list grows on demand up to the question's number; skipped questions in between
            // get 0.
            if (static_cast<int>(p.size()) <= q)
                p.resize(static_cast<size_t>(q) + 1, 0);
            p[static_cast<size_t>(q)] =
                m_hostFamily == HOSTFAM_MT620 ? m_strip.m_loginCount : m_session.m_studentCount;
        }
        SwitchQuestionMode(now);
    }
    UpdatePageLabel();
    ShowQuestionStatus(now, 1);
    // Becomes 0 for a slide that has not been asked. The scoring methods ignore answers while the
    // number is below 1, so nothing is recorded until such a slide is started.
    m_session.m_currentQuestion = FindAskedSlide(now);
}

// Tells the teacher that the slide cannot be started. OnInfoBoxTimer takes the box down after 3
// seconds, and the popup state lets CloseCurrentPopup do so earlier.
void CActivityRunCore::RefuseStart()
{
    m_popupState = POPUP_INFO_BOX;
    m_clock.StartTimer(CRunClock::TIMER_INFO_BOX, 3000);
    m_ui.ShowTimedInfo(LoadResString(115));
}

// Reads the started slide's shapes and boxes. Where the start reads the
// "mode" box itself (MT620), a slide without one cannot be started and the
// teacher is told which box is missing; the MT310/MI150 start only scans for
// it, and its shape scan decides.
bool CActivityRunCore::ReadStartedSlide(int slide, bool needsModeBox)
{
    m_slideShapes = m_show.GetShapes(slide);
    // Tests that the box exists, not what it says; an empty "mode" box passes.
    bool hasMode = std::any_of(m_slideShapes.begin(), m_slideShapes.end(),
                               [](const CSlideShape& s) { return EqualNoCase(s.name, "mode"); });
    if (needsModeBox && !hasMode)
    {
        m_ui.ShowMessage(LoadResString(STR_NO_MODE_BOX));
        return false;
    }
    // Missing or empty boxes give an empty answer and zeros. A time of 0 is replaced by
    // AD_LIB_TIME later, in ReadSlideTime.
    m_slideAnswer = SlideBox("answer");
    m_slideMark = Number(SlideBox("mark"));
    m_slideDeduction = Number(SlideBox("deducemark"));
    m_rushSeconds = Number(SlideBox("rushtime"));
    m_slideTime = Number(SlideBox("time"));
    return true;
}

// The first "mode" box with text decides. With singleOnly the slide is refused unless it says
// "Single Answer"; without it only "Teaching Plan" is refused. Pictures and empty shapes are
// passed over.
bool CActivityRunCore::ScanRefuses(const std::vector<CSlideShape>& shapes, bool singleOnly)
{
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        const CSlideShape& s = shapes[i];
        if (s.isPicture || s.text.empty())
            continue;
        if (EqualNoCase(s.name, "mode"))
            return singleOnly ? !EqualNoCase(s.text, "Single Answer")
                              : EqualNoCase(s.text, "Teaching Plan");
        // Reached at a text shape that is last on the slide when no "mode" box was found. A
        // picture followed by a title is thus refused, while a title followed by a picture is
        // accepted, because the picture was skipped before this test. The order of the shapes
        // matters.
        if (i + 1 == shapes.size())
            return true;
    }
    return false;
}

// The question data is stored by loaded question, so the slide number is converted first.
void CActivityRunCore::DetectTrueFalse(int slide)
{
    DetectTrueFalseQuestion(CountScoredQuestions(slide));
}

void CActivityRunCore::DetectTrueFalseQuestion(int q)
{
    // Cleared before the early return, so a question that is not checked does not inherit the
    // result of the one before.
    m_isTrueFalse = 0;
    m_trueFalseMask = -1;
    if (m_adLibQuestion || m_freeStyle || IsMode(RunModes::Homework) || IsMode(RunModes::PaperQuiz))
        return;
    int mask = CExamModes::TrueFalseMask(m_session, q);
    m_trueFalseMask = mask;
    // Masks 1 and 2 say which of the two options is the true one, and TrueFalseRight reads that.
    // Any other mask leaves the question to the ordinary comparison.
    if (mask == 1 || mask == 2)
        m_isTrueFalse = 1;
}

bool CActivityRunCore::TrueFalseRight(const std::string& keys, const std::string& answer) const
{
    // "T" and "F" stand for the true and false option; the letters for themselves.
    char trueLetter = m_trueFalseMask == 1 ? 'A' : 'B';
    // With mask 1 the true option is A, so key "T" is right when the answer is "A". With mask 2
    // the true option is B, so for the same answer "A" the right key is "F". The answer box may
    // also hold "T" or "F" itself.
    char falseLetter = m_trueFalseMask == 1 ? 'B' : 'A';
    std::string right = ToUpperAscii(answer);
    std::string key = ToUpperAscii(keys);
    if (key == "T")
        return right == std::string(1, trueLetter) || right == "T";
    if (key == "F")
        return right == std::string(1, falseLetter) || right == "F";
    // A letter key must be A or B and equal to the answer. Empty or longer input fails the size
    // test before the first character is read.
    return key.size() == 1 && key[0] >= 'A' && key[0] < 'A' + 2 && key == right;
}

// The Start flag of the quiz-like menus stays on while a question runs, because pressing Start
// again is how timing is paused and resumed.
void CActivityRunCore::SetFlagsAfterStart()
{
    if (IsMode(RunModes::RollCall))
    {
        m_flags.m_enableRollCallStop = 1;
        m_flags.m_enableRollCallResult = m_flags.m_enableRollCallExit = 0;
    }
    else if (IsMode(RunModes::Vote))
        m_flags.Vote().Set(0, 0, 1, 1, 0, 0, 1, 1, 0);
    else
    {
        auto menu = IsMode(RunModes::RushQuiz)      ? m_flags.Rush()
                    : IsMode(RunModes::Elimination) ? m_flags.Elim()
                                                    : m_flags.Quiz();
        menu.Set(0, 0, *menu.start, 1, 0, 0, 1, 1, 0);
    }
}

// Shared opening step: commands, open flag, strip and timer display. It starts no timing and sends
// nothing to the host, so the caller must do both afterwards.
void CActivityRunCore::OpenQuestion(bool showStrip, bool showTimer)
{
    SetFlagsAfterStart();
    m_questionOpen = 1;
    if (showStrip)
    {
        // Kept as it was at the opening, since students can still log in and change the live
        // count.
        m_deviceCountAtStart = m_strip.m_loginCount;
        m_deviceStripState = 1;
        m_ui.ShowDeviceStrip(true);
    }
    if (showTimer)
        m_ui.ShowAnswerTimer(true);
    m_deviceLabelMode = 1;
}

void CActivityRunCore::SetFlagsAfterStop()
{
    if (IsMode(RunModes::RushQuiz))
        m_flags.Rush().Set(1, 1, 1, 0, 1, 1, 1, 1, 1);
    else if (IsMode(RunModes::Elimination))
        m_flags.Elim().Set(1, 1, 0, 0, 1, 1, 1, 1, 1);
    else if (IsMode(RunModes::Vote))
        m_flags.Vote().Set(1, 1, 1, 0, 1, 1, 1, 1, 1);
    else if (IsMode(RunModes::RollCall))
    {
        m_flags.m_enableRollCallStop = 0;
        m_flags.m_enableRollCallResult = m_flags.m_enableRollCallExit = 1;
    }
    else
    {
        auto q = m_flags.Quiz();
        // Start keeps its value, so a slide on which it was off does not gain one by stopping. A
        // survey gets Result 0 here.
        q.Set(1, 1, *q.start, 0, 1, IsMode(RunModes::Survey) ? 0 : 1, 1, 1, 1);
    }
}

void CActivityRunCore::StartAnswerTimer()
{
    m_clock.StartTimer(CRunClock::TIMER_SECOND, 1000);
}

// Sets the remaining seconds to 0, so whoever needs the time used must read the timer before
// calling this.
void CActivityRunCore::StopAnswerTimer()
{
    m_clock.KillTimer(CRunClock::TIMER_SECOND);
    m_timer.SetSeconds(0);
}

// Common end of both families' questions. The caption must go back to "Start", because BeginTiming
// takes any "Pause Timing" it finds as a request to pause.
void CActivityRunCore::EndAnswering()
{
    m_startCaption = "Start";
    StopAnswerTimer();
    m_timer.SetState(CAnswerTimerModel::STOPPED);
    m_ui.RefreshAnswerTimer();
    SetFlagsAfterStop();
}

// One button starts, pauses and resumes, and its caption holds the state. "Pause Timing" means the
// clock is running, so this call stops it and keeps the seconds left.
void CActivityRunCore::BeginTiming()
{
    if (m_startCaption == "Pause Timing")
    {
        m_timer.SetState(CAnswerTimerModel::PAUSED);
        m_startCaption = "Start";
        m_clock.KillTimer(CRunClock::TIMER_SECOND);
    }
    else if (!IsMode(RunModes::RushQuiz) || m_flags.m_enableRushStart ||
             m_hostFamily == HOSTFAM_MT310)
    {
        m_timer.SetState(CAnswerTimerModel::RUNNING);
        m_startCaption = "Pause Timing";
        // Seconds left from a pause are used as they are, so resuming at 12 goes on from 12. Only
        // a clock at 0 takes the full time again.
        if (m_timer.GetSeconds() < 1)
            m_timer.SetSeconds(ReadSlideTime());
        StartAnswerTimer();
    }
    m_ui.RefreshAnswerTimer();
}

// Picks the length by kind of run: the default for free style and questions from the remote, the
// loaded time for groups, the slide's "time" box otherwise. Whatever is missing or 0 becomes
// AD_LIB_TIME, so the countdown does not begin at 0.
int CActivityRunCore::ReadSlideTime()
{
    if (m_freeStyle)
        return AD_LIB_TIME;
    int q = m_session.m_currentQuestion;
    if (m_groupMode == 1)
    {
        // A question loaded without a time runs the default one.
        int seconds = CQuizSession::IsQuestionIndex(q)
                          ? m_session.m_questionTimes[static_cast<size_t>(q)]
                          : 0;
        return seconds > 0 ? seconds : AD_LIB_TIME;
    }
    if (m_adLibQuestion)
        return AD_LIB_TIME;
    // Every mode answers on the slide's "time" box, Rush Quiz too: its rush
    // time is the hand holder's own countdown on the oral prompt.
    int seconds = m_slideTime;
    if (seconds <= 0)
        seconds = AD_LIB_TIME;
    // Stored because RecordAnswer works out an MT310 student's time from this value, the default
    // included.
    if (CQuizSession::IsQuestionIndex(q))
        m_session.m_questionTimes[static_cast<size_t>(q)] = seconds;
    return seconds;
}

// A slide outside the list reads as type 0 and is therefore not taken for a teaching slide (type
// 4).
int CActivityRunCore::SlideType(int slide) const
{
    const auto& types = m_session.m_questionTypeList;
    return slide >= 0 && slide < static_cast<int>(types.size()) ? types[static_cast<size_t>(slide)]
                                                                : 0;
}

// In Multiple Mode a start runs in the slide's own mode; only Normal Quiz,
// Rush Quiz and Elimination questions can be started.
bool CActivityRunCore::SwitchForStart(int slide)
{
    // With a single mode there is nothing to switch, and the slide is judged later by its own
    // boxes.
    if (!IsMultiMode())
        return true;
    // The mode stays switched even when the start is then refused.
    SwitchQuestionMode(slide);
    if ((IsMode(RunModes::NormalQuiz) || IsMode(RunModes::RushQuiz) ||
         IsMode(RunModes::Elimination)) &&
        SlideType(slide) != 4)
        return true;
    RefuseStart();
    return false;
}

// ---------------------------------------------------------------------------
// MT620 question cycle

void CActivityRunCore::StartQuestionMT620()
{
    // Refusals come before OpenQuestion, so a refused start leaves the menu and the clock as they
    // were. This also runs when Start is pressed during an open question: the slide keeps its
    // number, and BeginTiming pauses or resumes.
    int slide = m_show.GetCurrentSlide();
    if (!SwitchForStart(slide))
        return;
    if (IsMode(RunModes::RollCall))
    {
        m_rollCallStarted = 1;
        ++m_session.m_itemCount;
    }
    else
    {
        // A slide gets its number from AddAskedSlide, while a question from the remote always
        // takes a new one.
        if (!m_adLibQuestion)
        {
            if (!ReadStartedSlide(slide, true))
                return;
            // Checked before the slide is numbered, so a teaching slide does not use up a
            // question.
            if (EqualNoCase(SlideBox("mode"), "Teaching Plan"))
            {
                RefuseStart();
                return;
            }
            m_newQuestion = 0;
            m_session.m_currentQuestion = AddAskedSlide(slide);
        }
        else if (!m_questionOpen)
        {
            // Slot 0 is not used for questions, so the last number is one below the slot count.
            // Giving up clears the remote's flag, and the next Start asks the slide again.
            if (static_cast<int>(m_askedItems.size()) + 1 >= CQuizSession::QUESTION_SLOTS)
            {
                m_adLibQuestion = 0;
                m_ui.ShowMessage(LoadResString(STR_NO_MORE_QUESTIONS));
                return;
            }
            // Takes a number with -1 in place of a slide. This is done only while no question is
            // open, so pausing and resuming do not add a second entry. The number equals the new
            // length of the list.
            m_askedItems.push_back(-1);
            m_adLibAnswers.push_back(m_slideAnswer);
            m_session.m_itemCount = static_cast<int>(m_askedItems.size());
            m_session.m_currentQuestion = m_session.m_itemCount;
            m_adLibQuestionNo = m_session.m_itemCount;
            m_newQuestion = 1;
        }
        ShowQuestionStatus(slide, 0);
        int q = m_session.m_currentQuestion;
        // Asking a vote again starts its count from zero.
        if (IsMode(RunModes::Vote) && CQuizSession::IsQuestionIndex(q))
            m_session.m_answerTally[static_cast<size_t>(q)].fill(0);
        if (!m_adLibQuestion && !IsMode(RunModes::Vote) && ScanRefuses(m_slideShapes, false))
        {
            RefuseStart();
            return;
        }
        // A roll call has no question to start, and no start sound.
        CEventSounds::Play(m_sounds.m_soundStartAnswer);
    }
    DetectTrueFalse(slide);
    OpenQuestion(true, !IsMode(RunModes::Survey));
    if (!m_adLibQuestion)
        m_startedSlideNo = slide;
    if (CQuizSession::IsQuestionIndex(0))
        m_session.m_questionMarks[0] = 1;
    BeginTiming();
    // With a rush hand pending, the clock starts but no open command is sent to the host from
    // here.
    if (!m_rushHandPending)
    {
        m_clock.Pause(2);
        SendQuestionCommand(SESSION_OPEN);
    }
}

// Describes the current question to an MT620 host: number, type, option count and mode. The source
// depends on the kind of run, and the same command is used to open, close and end.
void CActivityRunCore::SendQuestionCommand(uint8_t command)
{
    bool multi620 = m_session.m_multiModeMT620 != 0;
    // Index of the question's own mode: the question number in a group run, the slide otherwise.
    // It is used only in MT620 Multiple Mode.
    int own = m_groupMode == 1 ? m_session.m_currentQuestion : m_show.GetCurrentSlide();
    int mode = RunModes::SessionModeCode(m_session.m_activityMode, multi620,
                                         multi620 ? OwnMode(own) : std::string());
    int number = m_session.m_currentQuestion;
    int type = 0;
    int options = 0;
    if (m_freeStyle && !m_adLibQuestion)
    {
        type = 2;
        options = 26;
    }
    else if (m_adLibQuestion)
    {
        number = m_freeStyle ? m_session.m_currentQuestion : m_session.m_itemCount;
        type = m_adLibType;
        options = m_adLibOptionCount;
        // Type 6 exists on this side only; the host is sent type 0 with two options.
        if (type == 6)
        {
            type = 0;
            options = 2;
        }
    }
    else if (m_groupMode == 1)
    {
        int q = m_session.m_currentQuestion;
        if (CQuizSession::IsQuestionIndex(q))
        {
            type = m_session.m_questionTypes[static_cast<size_t>(q)];
            options = m_session.m_optionCount[static_cast<size_t>(q)];
        }
    }
    else
    {
        int slide = m_show.GetCurrentSlide();
        const auto& types = m_session.m_questionTypeList;
        if (slide >= 0 && slide < static_cast<int>(types.size()))
            type = types[static_cast<size_t>(slide)];
        options = GetSlideOptionCount(slide);
    }
    // Types 2 and 3 go out alike, as type 2 with 26 options, whatever option count was loaded.
    if (type == 3 || type == 2)
    {
        type = 2;
        options = 26;
    }
    SendFrame(CHostProtocol::BuildRunnerSessionFrame(
        m_session.m_activityToken, command, static_cast<uint8_t>(number & 0xFF),
        static_cast<uint8_t>(type), static_cast<uint8_t>(options), static_cast<uint8_t>(mode)));
}

// Handles one key entry of a student and may run several times for the same question. The last
// entry counts: it replaces the stored answer, the mark and the time. The colour is updated at the
// end, from what the button showed before.
void CActivityRunCore::ScoreAnswerMT620(int device, const std::string& keys)
{
    if (!m_strip.IsButton(device))
        return;
    if (IsMode(RunModes::RollCall))
    {
        // The colour shows whether the student was already counted, so pressing twice still counts
        // once.
        if (m_strip.GetButtonColor(device) != Strip::COLOR_ANSWERED)
        {
            m_strip.SetButtonColor(device, Strip::COLOR_ANSWERED);
            ++m_answeredCount;
            UpdateAnsweredLabel();
        }
        return;
    }
    int q = m_session.m_currentQuestion;
    // Question 0 means that nothing has been asked on this slide, so the keys are dropped.
    if (!CQuizSession::IsQuestionIndex(q) || q < 1)
        return;
    SetAnswer(device, q, keys);
    bool rush = IsMode(RunModes::RushQuiz);
    // Read before scoring changes the colour; everything below depends on whether this student
    // held the rush hand.
    bool firstHand = rush && m_strip.GetButtonColor(device) == Strip::COLOR_RUSH_HAND;
    // A wrong rush answer changes only the colour here. The deduction follows in
    // StopQuestionMT620, which looks for the wrong colour.
    auto wrong = [&]
    {
        if (firstHand)
            m_strip.SetButtonColor(device, Strip::COLOR_WRONG);
        else
            SetMark(device, q, 0);
    };
    // Questions from the remote have no mark of their own and give 5 points. For type 1 the
    // letters are compared as a set, so "BA" is right for "AB".
    if (m_adLibQuestion)
    {
        // A key count other than the answer's is wrong too, so that a
        // changed answer never keeps the points of an earlier one.
        const bool right = m_adLibType == 1
                               ? AnswerLetters::AsSet(keys) == AnswerLetters::AsSet(m_slideAnswer)
                               : EqualNoCase(keys, m_slideAnswer);
        SetMark(device, q, right ? 5 : 0);
    }
    else if (!m_isTrueFalse || EqualNoCase(SlideBox("mode"), "Colze Test"))
    {
        // Full mark or none; partly right answers earn nothing.
        if (GivesSlideAnswer(keys))
            SetMark(device, q, m_slideMark);
        else
            wrong();
    }
    else if (!RunModes::IsExam(m_session.m_activityMode))
    {
        // Every answer sets the mark, so a changed wrong answer loses the points.
        SetMark(device, q, TrueFalseRight(keys, m_slideAnswer) ? m_slideMark : 0);
    }
    if (firstHand)
        m_strip.SetButtonColor(device,
                               GetMark(device, q) < 1 ? Strip::COLOR_WRONG : Strip::COLOR_ANSWERED);
    MarkAnswerColourMT620(device, firstHand);
    // Time used is the limit less what is left on the clock: with 30 seconds and 12 left, 18 are
    // stored. A clock above the limit gives 0, not a negative time.
    int limit = m_adLibQuestion ? AD_LIB_TIME : m_slideTime;
    SetTime(device, q, std::max(0, limit - m_timer.GetSeconds()));
    m_ui.RefreshDeviceStrip();
}

// Keeps the answered count honest: the first answer turns an empty button to answered and adds
// one, later answers only switch the colour so the teacher sees a change. A rush hand was coloured
// by the caller already and is not switched again.
void CActivityRunCore::MarkAnswerColourMT620(int device, bool firstHand)
{
    uint32_t c = m_strip.GetButtonColor(device);
    if (c == Strip::COLOR_NONE)
    {
        m_strip.SetButtonColor(device, Strip::COLOR_ANSWERED);
        ++m_answeredCount;
        UpdateAnsweredLabel();
    }
    else if (c == Strip::COLOR_GREY)
    {
        // The host already reported this remote: its answer is kept through
        // the answered colour, which Stop reads, so it is never turned into
        // "None".
        uint32_t a = m_strip.GetAnsweredColor(device);
        if (a == Strip::COLOR_NONE)
        {
            m_strip.SetAnsweredColor(device, Strip::COLOR_ANSWERED);
            ++m_answeredCount;
            UpdateAnsweredLabel();
        }
        else if (a == Strip::COLOR_ANSWERED || a == Strip::COLOR_ANSWERED_AGAIN)
            m_strip.SetAnsweredColor(device, a == Strip::COLOR_ANSWERED
                                                 ? Strip::COLOR_ANSWERED_AGAIN
                                                 : Strip::COLOR_ANSWERED);
    }
    else if (!firstHand)
        m_strip.ToggleAnswered(device);
}

int CActivityRunCore::PlaySlideMedia()
{
    // A slide with both media shapes has its video in the media player.
    const CSlideShape* video = nullptr;
    // Both named shapes have to be present, and the names are compared with case, unlike in
    // SlideBox. If several are called "Video", the last one is used.
    bool pictures = false;
    for (const CSlideShape& s : m_slideShapes)
    {
        pictures = pictures || s.name == "PicturesVideo";
        if (s.name == "Video")
            video = &s;
    }
    if (!pictures || !video)
        return 0;
    // Hands over the file and reports 1; opening or closing the player is up to the caller.
    theApp.SetMediaFile(video->text);
    return 1;
}

void CActivityRunCore::StopQuestionMT620()
{
    // The player of the slide shown closes also when the question came from
    // the teacher's remote.
    if (PlaySlideMedia())
        m_ui.CloseMediaPlayer();
    CEventSounds::Play(m_sounds.m_soundStopAnswer);
    m_questionOpen = 0;
    int q = m_session.m_currentQuestion;
    if (!CQuizSession::IsQuestionIndex(q))
        return;
    bool elim = IsMode(RunModes::Elimination);
    // Must be read before EndAnswering, which sets the clock to 0; the times below would otherwise
    // all come out as the full limit.
    int left = m_timer.GetSeconds();
    // Stays within both the devices reported and the buttons on the strip.
    int rows = std::min(m_deviceCount, m_strip.m_loginCount);
    m_session.m_questionMarks[static_cast<size_t>(q)] = 1;
    SetQuestionDone(q, 1);
    // A question from the teacher's remote in a free-style or group run ends
    // as every question of the run does: Elimination takes its players out.
    if (m_adLibQuestion && m_groupMode != 1)
    {
        for (int i = 1; i <= rows; ++i)
        {
            uint32_t c = m_strip.GetButtonColor(i);
            // No colour means no answer. For a grey button the answered colour is asked instead,
            // so an answer sent before the remote turned grey is not replaced by "None".
            if (c == Strip::COLOR_NONE ||
                (c == Strip::COLOR_GREY && m_strip.GetAnsweredColor(i) == Strip::COLOR_NONE))
            {
                SetTime(i, q, std::max(0, AD_LIB_TIME - left));
                SetAnswer(i, q, "None");
                SetMark(i, q, 0);
            }
        }
    }
    else
    {
        for (int i = 1; i <= rows; ++i)
        {
            uint32_t c = m_strip.GetButtonColor(i);
            uint32_t a = m_strip.GetAnsweredColor(i);
            // The student whose rush hand is still pending keeps the stored answer, while time and
            // mark are set as for the others without an answer.
            bool pendingHand = m_rushHandPending && i == m_rushDevice;
            auto none = [&](int seconds)
            {
                SetTime(i, q, std::max(0, seconds));
                if (!pendingHand)
                    SetAnswer(i, q, "None");
                SetMark(i, q, 0);
            };
            if (c == Strip::COLOR_NONE)
            {
                none(m_slideTime - left);
                // In Elimination, not answering puts a player out just as a wrong answer does.
                if (elim)
                {
                    m_strip.SetButtonColor(i, Strip::COLOR_ELIMINATED);
                    m_strip.SetAnsweredColor(i, Strip::COLOR_ELIMINATED);
                }
            }
            else if (c == Strip::COLOR_ANSWERED_AGAIN || (elim && c == Strip::COLOR_ANSWERED))
            {
                // A question asked without a right answer (free style from
                // the menu) has no wrong answers.
                if (GetMark(i, q) == 0)
                    m_strip.SetButtonColor(i, m_groupMode == 1 && m_slideAnswer.empty()
                                                  ? Strip::COLOR_ANSWERED
                                                  : Strip::COLOR_WRONG);
            }
            else if (c == Strip::COLOR_OUT)
                none(m_slideTime - left);
            else if (c == Strip::COLOR_GREY && a == Strip::COLOR_NONE)
            {
                none(AD_LIB_TIME - left);
                if (elim)
                    m_strip.SetButtonColor(i, Strip::COLOR_ELIMINATED);
            }
            else if (c == Strip::COLOR_GREY && a == Strip::COLOR_WRONG && elim)
                m_strip.SetButtonColor(i, Strip::COLOR_ELIMINATED);
        }
        // Runs after the general pass, so it has the last word on the marks. A hand that was given
        // but not answered counts as wrong, and with a deduction of 3 the mark becomes -3, also
        // taken from the student's total.
        if (IsMode(RunModes::RushQuiz) && m_rushDevice != 0)
        {
            for (int i = 1; i <= rows; ++i)
            {
                if (m_strip.GetButtonColor(i) == Strip::COLOR_RUSH_HAND)
                    m_strip.SetButtonColor(i, Strip::COLOR_WRONG);
                uint32_t c = m_strip.GetButtonColor(i);
                uint32_t a = m_strip.GetAnsweredColor(i);
                if (c == Strip::COLOR_WRONG ||
                    (c == Strip::COLOR_GREY &&
                     (a == Strip::COLOR_WRONG || a == Strip::COLOR_RUSH_HAND)))
                {
                    SetMark(i, q, -m_slideDeduction);
                    if (c == Strip::COLOR_GREY)
                        m_strip.SetAnsweredColor(i, Strip::COLOR_NONE);
                }
            }
            // Cleared once the marks are set, so the next question starts without a hand.
            m_rushHandPending = m_rushDevice = 0;
        }
    }
    // Cleared only now, because the choice of pass above depended on it. The next Start then asks
    // the slide again.
    m_adLibQuestion = 0;
    EndAnswering();
    // Votes are counted for the letters A to J on this host.
    if (IsMode(RunModes::Vote))
        CountVotes('J');
    SumGroupTotalsAtStop();
    // The colours must be logged now, since RefreshQuestionState wipes them for the next question.
    // The statistics follow once marks and group totals are final.
    LogStripColours(q, rows);
    RecomputeStatistics();
    ShowQuestionStatus(m_startedSlideNo, 1);
    m_ui.RefreshDeviceStrip();
}

void CActivityRunCore::SumGroupTotalsAtStop()
{
    // A class that cannot be read is reported; the question still ends with
    // its answer log and statistics.
    if (m_group.IsGroupParticipation())
        m_group.SumGroupTotals();
}

// Counts from the stored answers rather than as keys arrive, so a changed vote counts once, for
// its last letter. "B" adds one to entry 1; "None" and several letters together are left out by
// the length test. The tally must have room for the last letter.
void CActivityRunCore::CountVotes(int lastLetter)
{
    int q = m_session.m_currentQuestion;
    if (!CQuizSession::IsQuestionIndex(q))
        return;
    auto& tally = m_session.m_answerTally[static_cast<size_t>(q)];
    tally.fill(0);
    for (int i = 1; i <= m_strip.m_loginCount; ++i)
    {
        std::string a = GetAnswer(i, q);
        if (a.size() == 1 && a[0] >= 'A' && a[0] <= lastLetter)
            ++tally[static_cast<size_t>(a[0] - 'A')];
    }
}

// Keeps one colour per student and question. Questions beyond the log's size and students beyond
// its rows are skipped.
void CActivityRunCore::LogStripColours(int q, int rows)
{
    if (q < 0 || q >= ANSWER_LOG_ROWS)
        return;
    for (int i = 1; i <= rows && i < static_cast<int>(m_answerLog.size()); ++i)
        m_answerLog[static_cast<size_t>(i)][static_cast<size_t>(q)] = m_strip.GetButtonColor(i);
}

void CActivityRunCore::RecomputeStatistics()
{
    // One computation for every stop and the histogram window.
    CHistogramModel::ComputeQuestionStatistics(m_session, CRunResultsInput::FromRunCore(*this));
}

// ---------------------------------------------------------------------------
// MT310 / MI150 question cycle

int CActivityRunCore::FindDeviceIndex(int device) const
{
    // Translates a device number into a strip button index, and -1 says that nobody in the class
    // has the device. Entry 0 is not searched, and an empty roster gives an upper bound of -1, so
    // the loop does not run.
    int n = std::min(m_session.m_studentCount, static_cast<int>(m_rosterDevices.size()) - 1);
    for (int i = 1; i <= n; ++i)
        if (m_rosterDevices[static_cast<size_t>(i)] == device)
            return i;
    return -1;
}

void CActivityRunCore::StartQuestionMT310()
{
    // Differs from the MT620 start in having no questions from the remote and no session data to
    // send: the host gets a bare start frame.
    int slide = m_show.GetCurrentSlide();
    if (!SwitchForStart(slide))
        return;
    if (IsMode(RunModes::RollCall))
    {
        m_rollCallStarted = 1;
        ++m_session.m_itemCount;
    }
    else
    {
        if (!ReadStartedSlide(slide, false))
            return;
        // These hosts carry one key: only Single Answer slides can be asked.
        if (!IsMode(RunModes::Vote) && ScanRefuses(m_slideShapes, true))
        {
            RefuseStart();
            return;
        }
        // Numbered only after the slide has passed the scan, so a refused slide does not use up a
        // question.
        m_session.m_currentQuestion = AddAskedSlide(slide);
        ShowQuestionStatus(slide, 0);
        // Kept so that the stop can show the status of the slide that was asked, even if another
        // is on screen by then.
        m_startedSlideNo = slide;
    }
    SendShortStartFrame();
    SetFlagsAfterStart();
    m_questionOpen = 1;
    m_deviceStripState = 1;
    m_ui.ShowDeviceStrip(true);
    m_deviceLabelMode = 1;
    m_ui.ShowAnswerTimer(true);
    BeginTiming();
    CEventSounds::Play(m_sounds.m_soundStartAnswer);
}

// Takes one key of one student. The index is a button number, so a device number has to go through
// FindDeviceIndex first. A later key replaces the earlier one, with its mark and time.
void CActivityRunCore::RecordAnswer(int index, char key)
{
    if (index < 1 || index > m_strip.m_loginCount)
        return;
    if (IsMode(RunModes::QuickGrouping))
    {
        static const uint32_t groupColors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF,
                                               0x00FFFF, 0xFFFF00, 0xFF0080};
        if (key < 'A' || key > 'G')
            return;
        // Counted on the first choice only; choosing another group changes colour and group but
        // not the count.
        if (m_strip.GetButtonColor(index) == Strip::COLOR_NONE)
        {
            ++m_answeredCount;
            UpdateAnsweredLabel();
        }
        // The letter gives both values: 'C' takes the third colour and stores group 3. The range
        // test above keeps the index within the seven colours.
        m_strip.SetButtonColor(index, groupColors[key - 'A']);
        if (index < static_cast<int>(m_session.m_groupChoice.size()))
            m_session.m_groupChoice[static_cast<size_t>(index)] = key - 'A' + 1;
        m_ui.RefreshDeviceStrip();
        return;
    }
    if (IsMode(RunModes::RollCall))
    {
        // A second press from the same student is ignored, so the list of those present holds no
        // duplicates.
        if (m_strip.GetButtonColor(index) == Strip::COLOR_ANSWERED)
            return;
        m_strip.SetButtonColor(index, Strip::COLOR_ANSWERED);
        ++m_answeredCount;
        m_presentDevices.push_back(index);
        UpdateAnsweredLabel();
        m_ui.RefreshDeviceStrip();
        return;
    }
    int q = m_session.m_currentQuestion;
    if (q < 1 || !CQuizSession::IsQuestionIndex(q))
        return;
    std::string letter(1, key);
    SetAnswer(index, q, letter);
    bool rush = IsMode(RunModes::RushQuiz);
    // One letter is compared with the whole answer box, case included.
    if (letter != m_slideAnswer)
    {
        if (rush)
        {
            // This family takes the deduction at once, whereas an MT620 hand waits for the stop.
            SetMark(index, q, -m_slideDeduction);
            m_strip.SetButtonColor(index, Strip::COLOR_WRONG);
        }
        else
            SetMark(index, q, 0);
    }
    else
    {
        SetMark(index, q, m_slideMark);
        if (rush)
            m_strip.SetButtonColor(index, Strip::COLOR_ANSWERED);
    }
    // Read again, because a Rush answer has just set it to wrong or answered. Rush answers
    // therefore do not reach the count here and are not switched as repeats.
    uint32_t c = m_strip.GetButtonColor(index);
    if (c == Strip::COLOR_NONE)
    {
        m_strip.SetButtonColor(index, Strip::COLOR_ANSWERED);
        ++m_answeredCount;
        UpdateAnsweredLabel();
    }
    else if (!rush)
        m_strip.ToggleAnswered(index);
    // A Rush answer took the hand's time on the oral prompt.
    int limit = rush ? m_rushSeconds
                : CQuizSession::IsQuestionIndex(q)
                    ? m_session.m_questionTimes[static_cast<size_t>(q)]
                    : m_slideTime;
    // A slide without a rush time uses the default, since a limit of 0 would store 0 for every
    // answer.
    if (rush && limit <= 0)
        limit = CRushQuiz::DEFAULT_RUSH_SECONDS;
    // The time used is the limit less the prompt's seconds for Rush, or less the answer clock for
    // other modes. With a limit of 10 and 4 on the prompt, 6 is stored.
    SetTime(index, q, std::max(0, limit - (rush ? m_rush.m_promptSeconds : m_timer.GetSeconds())));
    m_ui.RefreshDeviceStrip();
}

// Each student works through the paper at a separate pace, so the question comes from the
// student's own position and not from the session. F and G move forward and back, A to E answer
// the question at that position.
void CActivityRunCore::RecordPaperAnswer(int index, char key)
{
    if (index < 1 || index >= static_cast<int>(m_paperPosition.size()))
        return;
    auto at = static_cast<size_t>(index);
    constexpr uint32_t ANSWERED = 0xFF0000, AGAIN = 0xFF9393, OPEN = 0xFFFFFF;
    // The first key of any kind counts the student in, even when it only moves the position.
    if (!m_paperJoined[at])
    {
        m_paperJoined[at] = 1;
        ++m_answeredCount;
        UpdateAnsweredLabel();
    }
    // Keeps positions within the question slots; without questions there is nothing to move to or
    // answer.
    int last = std::clamp(m_session.m_questionCount, 0, CQuizSession::QUESTION_SLOTS - 1);
    if (last < 1)
        return;
    int& pos = m_paperPosition[at];
    auto& answered = m_paperAnswered[at];
    if (key == 'G' || key == 'F')
    {
        // Movement wraps at both ends: with 20 questions, G at 1 goes to 20 and F at 20 goes to 1.
        if (key == 'G')
            pos = pos <= 1 ? last : pos - 1;
        else
            pos = pos >= last ? 1 : pos + 1;
        // Shows on arrival whether this question has an answer already. The repeat shade is not
        // remembered per question, so coming back shows the plain answered colour.
        m_paperCellColors[at] = answered[static_cast<size_t>(pos)] ? ANSWERED : OPEN;
        m_ui.SetBoardAnswerCell(index, Format("%d", pos), m_paperCellColors[at]);
        return;
    }
    if (key < 'A' || key > 'E' || pos < 1 || pos > last)
        return;
    auto q = static_cast<size_t>(pos);
    // Switches between two shades on each repeated answer, so a change is visible although the
    // cell shows only the question number.
    if (answered[q])
        m_paperCellColors[at] = m_paperCellColors[at] == AGAIN ? ANSWERED : AGAIN;
    else
    {
        m_paperCellColors[at] = ANSWERED;
        answered[q] = 1;
        // Looks at questions 1 to the last, leaving out entry 0, which is not used. Tested only
        // when a question gets its first answer, as a repeat cannot complete the paper.
        if (std::all_of(answered.begin() + 1, answered.begin() + last + 1,
                        [](char a) { return a != 0; }))
            m_ui.SetBoardDeviceColor(index, 0x00FF00);
    }
    m_ui.SetBoardAnswerCell(index, Format("%d", pos), m_paperCellColors[at]);
    std::string letter(1, key);
    SetAnswer(index, pos, letter);
    // SetMark moves the total by the difference, so changing a right answer to a wrong one takes
    // its points away again.
    SetMark(index, pos,
            letter == m_session.m_correctAnswers[q] ? m_session.m_questionPoints[q] : 0);
}

void CActivityRunCore::StopQuestionMT310()
{
    CEventSounds::Play(m_sounds.m_soundStopAnswer);
    m_questionOpen = 0;
    int q = m_session.m_currentQuestion;
    if (CQuizSession::IsQuestionIndex(q) && q >= 1)
    {
        m_session.m_questionMarks[static_cast<size_t>(q)] = 1;
        SetQuestionDone(q, 1);
    }
    bool rush = IsMode(RunModes::RushQuiz);
    bool elim = IsMode(RunModes::Elimination);
    int rows = m_strip.m_loginCount;
    if (rush && m_rushDevice > 0)
    {
        // The hand is kept as a device number for this family and needs translating, while
        // StopQuestionMT620 compares it directly with the button index.
        int holder = FindDeviceIndex(m_rushDevice);
        if (m_strip.GetButtonColor(holder) == Strip::COLOR_RUSH_HAND)
            m_strip.SetButtonColor(holder, Strip::COLOR_WRONG);
        // Covers a holder who did not answer as well as one who answered wrongly. The second has
        // this mark already, and setting it again leaves the total unchanged.
        if (m_strip.GetButtonColor(holder) == Strip::COLOR_WRONG)
            SetMark(holder, q, -m_slideDeduction);
    }
    // Read before EndAnswering clears the clock.
    int left = m_timer.GetSeconds();
    if (!IsMode(RunModes::QuickGrouping) && !IsMode(RunModes::RollCall) &&
        CQuizSession::IsQuestionIndex(q) && q >= 1)
    {
        // Fills in "None" for those who did not answer. In Elimination they are put out, and
        // players still in with a mark of 0 are shown as wrong, which RefreshQuestionState turns
        // into out for the next question.
        for (int i = 1; i <= rows; ++i)
        {
            uint32_t c = m_strip.GetButtonColor(i);
            if (c == Strip::COLOR_NONE)
            {
                // In a Rush Quiz those without the hand were not answering, so no time is charged
                // to them.
                SetTime(i, q, rush ? 0 : std::max(0, m_slideTime - left));
                SetAnswer(i, q, "None");
                SetMark(i, q, 0);
                if (elim)
                    m_strip.SetButtonColor(i, Strip::COLOR_ELIMINATED);
            }
            else if (elim && GetMark(i, q) == 0 && c != Strip::COLOR_OUT)
                m_strip.SetButtonColor(i, Strip::COLOR_WRONG);
        }
    }
    EndAnswering();
    // Votes are counted for the letters A to F on these hosts.
    if (IsMode(RunModes::Vote))
        CountVotes('F');
    SumGroupTotalsAtStop();
    // A roll call can stop without a current question, and there is then no colour column or
    // statistics to update.
    if (CQuizSession::IsQuestionIndex(q) && q >= 1)
    {
        LogStripColours(q, rows);
        RecomputeStatistics();
    }
    ShowQuestionStatus(m_startedSlideNo, 1);
    m_ui.RefreshDeviceStrip();
}
