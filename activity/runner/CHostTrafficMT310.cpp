/*
 * Reads an MT310 host's records from the port, decodes them and turns them into calls on the run
 * core. OnHostRecords draws records from m_reader and passes each to ProcessRemoteRecord, which
 * sends teacher keys to OnTeacherRecord and student keys to OnStudentRecord. Both choose their
 * target by the session's activity mode, but a pop-up named by m_popupState has first claim on the
 * teacher's keys. When the run ends, HandOnUnread gives the port back what the reader still holds.
 */
#include "activity/runner/CHostTrafficMT310.h"

#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunWindowUi.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "host/CHostPort.h"
#include "host/CHostProtocol.h"

CHostTrafficMT310::CHostTrafficMT310(CActivityRunCore& core) : m_core(core) {}

void CHostTrafficMT310::OnHostRecords()
{
    m_reader.Fill(m_core.m_port);
    CRecordReader::Record r;
    // The hold is tested before Next takes a record out, so a held record stays in the reader
    // instead of being lost. It is tested anew for each record because handling the one before may
    // have asked for a window.
    for (int handled = 0;
         handled < RECORDS_PER_POLL && !m_core.m_ui.IsHostReadHeld() && m_reader.Next(r); ++handled)
    {
        // Worked out before the record is handled, because handling it can clear or change
        // m_popupState.
        const bool popupKey = m_core.m_popupState != CActivityRunCore::POPUP_NONE &&
                              CHostProtocol::DecodeRecord(r.data()).kind == CRemoteRecord::Teacher;
        ProcessRemoteRecord(r);
        if (popupKey)
            break;
    }
}

void CHostTrafficMT310::HandOnUnread()
{
    const std::vector<uint8_t> rest = m_reader.TakeUnread();
    m_core.m_port.HandBack(rest.data(), static_cast<int>(rest.size()));
}

void CHostTrafficMT310::ProcessRemoteRecord(const CRecordReader::Record& record)
{
    CRemoteRecord r = CHostProtocol::DecodeRecord(record.data());
    // Counts each decoded record, also those that the tests below drop, such as a student key
    // above 0xEF.
    ++m_recordsHandled;
    if (r.kind == CRemoteRecord::Teacher)
        OnTeacherRecord(r.key);
    else if (r.kind == CRemoteRecord::Student && r.key <= 0xEF)
        OnStudentRecord(r.device, r.letter);
}

// Routes one key through a chain of early returns: paper quiz, players out of the game,
// free-style, survey, keys other than A to F, and last the scored answers. Some recorders take the
// login index and others the device number, so the two must not be swapped.
void CHostTrafficMT310::OnStudentRecord(int device, char letter)
{
    CActivityRunCore& c = m_core;
    int index = c.FindDeviceIndex(device);
    if (index < 1)
        return;
    const std::string& mode = c.m_session.m_activityMode;
    // The paper quiz gets the letter as it comes, before the A to F test has a say.
    if (RunModes::Is(mode, RunModes::PaperQuiz))
    {
        c.RecordPaperAnswer(index, letter);
        return;
    }
    bool answerKey = letter >= 'A' && letter <= 'F';
    bool rush = RunModes::Is(mode, RunModes::RushQuiz);
    // A player out of the game has no say.
    if (answerKey && RunModes::Is(mode, RunModes::Elimination) && c.m_elim.IsOut(index))
        return;
    // Each path in here ends in the return, so a free-style key is not scored a second time by the
    // mode code below.
    if (c.m_freeStyle)
    {
        // A question asked aloud: the keys are scored once the teacher sets
        // the answer. In Rush only the hand's holder answers, and his answer
        // closes the question.
        if (answerKey && rush)
            c.m_rush.OnAnswerKey(device, letter,
                                 [&c](int holder, char key)
                                 { c.m_freeStyleRules.RecordOralAnswer(holder, key); });
        else if (answerKey)
            c.m_freeStyleRules.RecordOralAnswer(index, letter);
        else if (letter == 'G' && rush)
            c.m_rush.OnHandKey(device);
        return;
    }
    // Questions moved by number score on their loaded values.
    bool byNumber = c.m_groupMode == 1;
    if (RunModes::Is(mode, RunModes::Survey))
    {
        if (answerKey)
            c.m_survey.RecordSurveyAnswer(device, letter);
        return;
    }
    if (!answerKey)
    {
        // In QuickGrouping G is one more choice and is recorded like A to F; in Rush and HandRaise
        // it is the hand key. Other letters end here.
        if (letter == 'G' && RunModes::Is(mode, RunModes::QuickGrouping))
            c.RecordAnswer(index, 'G');
        else if (letter == 'G' && rush)
            c.m_rush.OnHandKey(device);
        else if (letter == 'G' && RunModes::Is(mode, RunModes::HandRaise))
            c.m_handRaise.OnHandKey(device);
        return;
    }
    if (rush)
    {
        // When questions go by number, the callback records the key through m_group. It leaves its
        // first argument unused and records under the device of this record.
        if (byNumber)
            c.m_rush.OnAnswerKey(device, letter,
                                 [&c, device](int, char key)
                                 { c.m_group.RecordGroupAnswer(device, key); });
        else
            c.m_rush.OnAnswerKey(device, letter);
    }
    else if (RunModes::Is(mode, RunModes::NormalQuiz) || RunModes::Is(mode, RunModes::Elimination))
    {
        if (byNumber)
            c.m_group.RecordGroupAnswer(device, letter);
        else
            c.RecordAnswer(index, letter);
    }
    else if (RunModes::Is(mode, RunModes::RollCall) || RunModes::Is(mode, RunModes::Vote) ||
             RunModes::Is(mode, RunModes::QuickGrouping))
        c.RecordAnswer(index, letter);
}

// A pop-up takes the key whole: each path of the first block returns, so one key cannot both act
// on a window and on the activity behind it. Without a pop-up the mode decides which keys count.
void CHostTrafficMT310::OnTeacherRecord(uint8_t key)
{
    CActivityRunCore& c = m_core;
    CRunWindowUi& ui = c.m_ui;
    int state = c.m_popupState;
    if (state != CActivityRunCore::POPUP_NONE)
    {
        // When the state names a window that is no longer open, this key only resets the state;
        // the next key reaches the activity.
        if (!ui.IsPopupOpen(state))
        {
            c.m_popupState = CActivityRunCore::POPUP_NONE;
            return;
        }
        auto close = [&] { c.CloseCurrentPopup(); };
        switch (state)
        {
        case CActivityRunCore::POPUP_REPORT:
        case 9:
        case CActivityRunCore::POPUP_VOTE_REPORT:
            // 0x88 leads on to the histogram, except in hand-raise, vote and survey, where it
            // closes the report as the other keys do.
            if (key == 0x88 && !c.IsMode(RunModes::HandRaise) && !c.IsMode(RunModes::Vote) &&
                !c.IsMode(RunModes::Survey))
            {
                if (c.ReportHistogramAllowed())
                    c.SwitchPopup(CActivityRunCore::POPUP_ANSWER_HISTOGRAM);
                else
                {
                    // The report's histogram button is off: the report
                    // closes and the next key finds no histogram.
                    close();
                    c.m_popupState = CActivityRunCore::POPUP_ANSWER_HISTOGRAM;
                }
            }
            else
                close();
            break;
        case CActivityRunCore::POPUP_GROUP_REPORT:
            // 0x88 goes from the group report to the report, where a second 0x88 can lead on to
            // the histogram.
            if (key == 0x88)
            {
                c.SwitchPopup(CActivityRunCore::POPUP_REPORT);
            }
            else
                close();
            break;
        case CActivityRunCore::POPUP_HISTOGRAM:
        case 10:
        // The answer histogram's F1 opens its details, as the histogram's does.
        case CActivityRunCore::POPUP_ANSWER_HISTOGRAM:
            if (key == 0x88)
            {
                c.SwitchPopup(CActivityRunCore::POPUP_DETAILS);
            }
            else
                close();
            break;
        case CActivityRunCore::POPUP_ROLL_CALL_RESULTS:
            if (key == 0x88)
                ui.PostToPopup(state, CRollCall::WM_SHOW_ABSENTEES, 0);
            else
                close();
            break;
        case CActivityRunCore::POPUP_DETAILS:
            // These three keys are passed to the details window as its own; the rest close it.
            if (key == 0x80)
                ui.PostToPopup(state, CActivityRunCore::WM_DETAILS_KEY1, 0);
            else if (key == 0x87)
                ui.PostToPopup(state, CActivityRunCore::WM_DETAILS_KEY2, 0);
            else if (key == 0x88)
                ui.PostToPopup(state, CActivityRunCore::WM_DETAILS_KEY3, 0);
            else
                close();
            break;
        case CActivityRunCore::POPUP_ORAL_SETTING:
            // Other keys are taken and dropped, so a stray key neither closes the setting nor
            // reaches the quiz.
            if (key == 0x80)
                ui.PostToPopup(state, CActivityRunCore::WM_ORAL_UP, 0);
            else if (key == 0x87)
                ui.PostToPopup(state, CActivityRunCore::WM_ORAL_DOWN, 0);
            else if (key == 0x81)
                ui.PostToPopup(state, CActivityRunCore::WM_CLOSE_KEY, 0); // stores, as a close
            break;
        case CActivityRunCore::POPUP_EXIT_CONFIRM:
            // The two keys answer the question with 1 or 2; no other key dismisses it.
            if (key == 0x88)
                ui.PostToPopup(state, CActivityRunCore::WM_EXIT_CONFIRM_KEY, 1);
            else if (key == 0x89)
                ui.PostToPopup(state, CActivityRunCore::WM_EXIT_CONFIRM_KEY, 2);
            break;
        case CActivityRunCore::POPUP_MARK:
            // 0x81 and 0x82 both ask the window to close by a message, not through
            // CloseCurrentPopup as the report windows do.
            if (key == 0x80)
                ui.PostToPopup(state, CActivityRunCore::WM_MARK_UP, 0);
            else if (key == 0x87)
                ui.PostToPopup(state, CActivityRunCore::WM_MARK_DOWN, 0);
            else if (key == 0x81 || key == 0x82)
                ui.PostToPopup(state, CActivityRunCore::WM_CLOSE_KEY, 0);
            break;
        case CActivityRunCore::POPUP_SURVEY_RESULT:
            if (key == 0x82 || key == 0x89)
                close();
            break;
        default:
            close();
            break;
        }
        return;
    }

    const std::string& mode = c.m_session.m_activityMode;
    bool quiz = RunModes::Is(mode, RunModes::NormalQuiz) || RunModes::Is(mode, RunModes::Survey);
    bool slides = quiz || RunModes::Is(mode, RunModes::RushQuiz) ||
                  RunModes::Is(mode, RunModes::Elimination) || RunModes::Is(mode, RunModes::Vote);
    bool rollCall = RunModes::Is(mode, RunModes::RollCall);
    bool grouping = RunModes::Is(mode, RunModes::QuickGrouping);
    // The paper quiz has four keys of its own and no paging, so it leaves before the common key
    // table.
    if (RunModes::Is(mode, RunModes::PaperQuiz))
    {
        CExamModes& exam = c.m_exam;
        if (key == 0x82)
            exam.OnPaperQuizExit();
        else if (key == 0x84)
            exam.OnPaperQuizReport();
        else if (key == 0x85)
            exam.StartExamMT310();
        else if (key == 0x86)
            exam.OnPaperQuizStop();
        return;
    }
    bool handRaise = RunModes::Is(mode, RunModes::HandRaise);
    if (!(slides || rollCall || grouping || handRaise))
        return;
    // Hand-raise takes the pages, Report, F1 and F2 as the quizzes do.
    slides = slides || handRaise;
    switch (key)
    {
    case 0x80:
        if (slides)
            c.OnQuizPrevPage();
        break;
    case 0x82:
        // A roll call can be left with this key only while m_groupMode is 0.
        if (!rollCall || c.m_groupMode == 0)
            c.OnQuizExit();
        break;
    case 0x83:
        // Hand-raise was added to `slides` above and has to be ruled out again here, as it takes
        // no Result key.
        if ((slides && !handRaise) || grouping || (rollCall && c.m_groupMode == 0))
            c.OnQuizResult();
        break;
    case 0x84:
        if (slides)
            c.OnQuizReport();
        break;
    // Start and Stop need no mode test: whatever passed the check above the switch takes them.
    case 0x85:
        c.OnQuizStart();
        break;
    case 0x86:
        c.OnQuizStop();
        break;
    case 0x87:
        if (slides)
            c.OnQuizNextPage();
        break;
    case 0x88:
        if (slides)
            c.OnToggleDeviceStrip();
        break;
    case 0x89:
        if (slides && !RunModes::Is(mode, RunModes::Survey))
            c.OnCycleDeviceLabels();
        break;
    default:
        break;
    }
}
