/*
 * Reads an MT620 host's frames, routes them by kind and answers student handsets and the teacher's
 * remote with frames of its own. OnHostPoll copies each frame into m_rxBuffer, m_rxLength and
 * m_lastDeviceId, and the handlers work on these, so they hold good just for the frame in hand.
 * Teacher keys pass through DispatchTeacherKey to an open pop-up or else to the mode's handlers,
 * while student frames become logins, hands or answers on the core. A handset needs a strip
 * position before its answers count. Replies that must be spaced out are sent by OnSendTick, with
 * m_sendType and m_sendIndex holding the progress.
 */
#include "activity/runner/CHostTrafficMT620.h"

#include "activity/launcher/CQuestionReader.h"
#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunWindowUi.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"
#include "office/package/TextCase.h"
#include "reports/AnswerLetters.h"

#include <algorithm>
#include <cstdlib>

namespace
{
using Strip = CDeviceStripModel;

// Low and High split a number for the frames' fields, which take the low byte first: 300 is
// 0x012C, so Low gives 0x2C and High 0x01. Bits above the sixteenth are lost.
uint8_t Low(int v)
{
    return static_cast<uint8_t>(v & 0xFF);
}
uint8_t High(int v)
{
    return static_cast<uint8_t>((v >> 8) & 0xFF);
}
// Whole percent rounded down, and 0 for an empty base: 2 of 3 gives 66. The clamp keeps the result
// within one byte, so 300 of 100 gives 255 instead of wrapping round to 44.
uint8_t Percent(int count, int base)
{
    return base > 0 ? static_cast<uint8_t>(std::clamp(count * 100 / base, 0, 255)) : 0;
}
} // namespace

CHostTrafficMT620::CHostTrafficMT620(CActivityRunCore& core) : m_core(core)
{
    Reset();
}

// Puts the receiving, registration and paced-sending state back to its start. m_registerDevices,
// m_ackTicks and m_ackHold share one index and have to be cleared together.
void CHostTrafficMT620::Reset()
{
    m_reader.Reset();
    m_rxLength = 0;
    m_registrationList.fill(0);
    m_registrationCount = 0;
    m_registerDevices.clear();
    m_ackTicks.clear();
    m_ackHold.clear();
    m_sendType = m_sendIndex = m_sendTicks = 0;
    // Login slots count from 1, hence one entry more than there are buttons; entry 0 stays an
    // empty name.
    m_slotNames.assign(Strip::MAX_BUTTONS + 1, {});
    m_selectedSlot = 0;
    m_loginClosed = 0;
    m_adLibCount = 0;
    m_keyRedispatch = 0;
    m_framesDropped = 0;
}

// Returns false and leaves `out` as it was when the index lies outside the received bytes. Callers
// that need several bytes ask for the highest one first: if it is there, so are the lower ones,
// and their results can be ignored.
bool CHostTrafficMT620::Payload(int index, uint8_t& out) const
{
    if (index < 0 || index >= m_rxLength)
        return false;
    out = m_rxBuffer[static_cast<size_t>(index)];
    return true;
}

// Takes the bytes from `from` up to but not including `to`, clipped to what was received; an empty
// or reversed range gives an empty string. With 5 bytes received, PayloadText(2, 9) returns bytes
// 2 to 4.
std::string CHostTrafficMT620::PayloadText(int from, int to) const
{
    from = std::max(from, 0);
    to = std::min(to, m_rxLength);
    if (from >= to)
        return {};
    return std::string(m_rxBuffer.begin() + from, m_rxBuffer.begin() + to);
}

// The remote that belongs to this run is known by its number, the teacher base plus the session
// byte. Keys, questions and homework requests from another teacher device are answered with
// CMD_REFUSED.
int CHostTrafficMT620::SessionTeacher() const
{
    return TEACHER_DEVICE_BASE + m_core.m_session.m_sessionByte;
}

bool CHostTrafficMT620::IsOwnTeacher(int device) const
{
    return device == SessionTeacher();
}

// ---------------------------------------------------------------------------
// Reading

void CHostTrafficMT620::OnHostPoll()
{
    // A key that closed a pop-up is acted on again two ticks later.
    if (m_keyRedispatch)
    {
        // The key that closed the pop-up sets the counter to 1; the next poll makes it 2 and the
        // one after 3, when the key is sent again. No frame is read meanwhile, so a later key
        // cannot overtake the held one.
        if (++m_keyRedispatch >= 3)
        {
            // Cleared before the dispatch, because the key may close another pop-up and start a
            // new hold, which clearing afterwards would wipe out.
            m_keyRedispatch = 0;
            DispatchTeacherKey(m_heldKey);
        }
        return;
    }
    for (int n = 0; n < FRAMES_PER_POLL; ++n)
    {
        CHostFrameReader::Result r = m_reader.Poll(m_core.m_port, g_hostProtocol);
        if (r == CHostFrameReader::NoFrame)
            break;
        // List frames are passed over here but still use up one of the FRAMES_PER_POLL turns.
        if (r == CHostFrameReader::ListFrame)
            continue;
        uint8_t kind = g_hostProtocol.GetFrameKind();
        // While the picture list owns the remote only pointer keys count.
        if (m_core.m_session.m_showQuestionNo && kind != FRAME_POINTER_KEY)
            continue;
        // A short frame brings one payload byte and can only serve as a teacher's key.
        // m_lastDeviceId is left alone here; OnTeacherKeyFrame sets it once the frame has proved
        // to be such a key.
        if (r == CHostFrameReader::ShortFrame)
        {
            m_rxBuffer[0] = g_hostProtocol.GetPayloadByte(0);
            m_rxLength = 1;
            OnTeacherKeyFrame();
            if (kind == FRAME_KEY)
                break; // a key may open a pop-up: the rest waits for the next tick
            continue;
        }
        m_lastDeviceId = g_hostProtocol.GetDeviceId();
        int length = g_hostProtocol.GetPayloadLength();
        if (length > RX_PAYLOAD)
        {
            // Longer than the receive buffer: already drained, dropped whole.
            ++m_framesDropped;
            continue;
        }
        m_rxLength = length;
        for (int i = 0; i < length; ++i)
            m_rxBuffer[static_cast<size_t>(i)] = g_hostProtocol.GetPayloadByte(i);
        ProcessHostFrame();
    }
}

void CHostTrafficMT620::OnTeacherKeyFrame()
{
    int device = g_hostProtocol.GetDeviceId();
    if (g_hostProtocol.GetFrameKind() != FRAME_KEY || !CHostProtocol::IsTeacherDevice(device))
        return;
    m_lastDeviceId = device;
    if (IsOwnTeacher(device))
        DispatchTeacherKey(m_rxBuffer[0]);
    else
        SendDeviceCommand(device, CMD_REFUSED);
}

void CHostTrafficMT620::ProcessHostFrame()
{
    // Frames shorter than their fixed part are dropped.
    static const struct
    {
        // The minimum covers the bytes a handler reads without asking for the length: the
        // acknowledgement reads bytes 0 to 2 and so needs 3. Kinds not listed, such as
        // FRAME_LOGIN, may come with an empty payload.
        uint8_t kind;
        int minimum;
    } fixed[] = {{FRAME_SESSION, 3},    {FRAME_ACK, 3},         {FRAME_ANSWER, 2},
                 {FRAME_HOMEWORK, 1},   {FRAME_ANSWER_LIST, 3}, {FRAME_REGISTER, 1},
                 {FRAME_POINTER_KEY, 1}};
    uint8_t kind = g_hostProtocol.GetFrameKind();
    for (const auto& f : fixed)
        if (f.kind == kind && m_rxLength < f.minimum)
        {
            ++m_framesDropped;
            return;
        }
    int device = m_lastDeviceId;
    CQuizSession& s = m_core.m_session;
    switch (kind)
    {
    case FRAME_SESSION:
        // Byte 2 tells what is wanted: 10 puts the device on the registration list, once and while
        // there is room, and 14 asks whether a question is open.
        if (m_rxBuffer[2] == 10)
        {
            // The list holds the device's low byte, so the search has to use the same shortened
            // value.
            int d = Low(device);
            bool listed = std::find(m_registrationList.begin(),
                                    m_registrationList.begin() + m_registrationCount,
                                    d) != m_registrationList.begin() + m_registrationCount;
            if (!listed && m_registrationCount < MAX_REGISTRATIONS)
            {
                m_registrationList[static_cast<size_t>(m_registrationCount++)] = d;
                m_core.m_ui.SetRegistrationLabel(m_registrationCount, true);
            }
        }
        else if (m_rxBuffer[2] == 14)
            m_core.SendQuestionCommand(m_core.m_questionOpen ? CActivityRunCore::SESSION_OPEN
                                                             : CActivityRunCore::SESSION_CLOSE);
        break;
    case FRAME_ACK:
    {
        // The token comes low byte first, so 0x34 0x12 makes 0x1234. It is compared with the low
        // 16 bits of ours, and an acknowledgement meant for another activity is dropped.
        int token = m_rxBuffer[0] | (m_rxBuffer[1] << 8);
        if (token != (s.m_activityToken & 0xFFFF) || m_rxBuffer[2] != TEACHER_DEVICE_HIGH)
            break;
        if (!m_core.m_strip.IsButton(device))
            break;
        // A grey button already holds its colour from before: storing grey
        // over it would make the remote's next answer count for nothing
        // (an acknowledgement can arrive after the next question started).
        uint32_t colour = m_core.m_strip.GetButtonColor(device);
        if (colour == Strip::COLOR_GREY)
            break;
        // The colour is put aside before grey covers it; OnHandsetLogin brings it back when the
        // same ID logs in again.
        m_core.m_strip.SetAnsweredColor(device, colour);
        m_core.m_strip.SetButtonColor(device, Strip::COLOR_GREY);
        m_core.m_ui.RefreshDeviceStrip();
        break;
    }
    case FRAME_ANSWER:
        OnAnswerFrame();
        break;
    case FRAME_HOMEWORK:
        if (IsOwnTeacher(device))
            OnHomeworkRequest();
        else if (CHostProtocol::IsTeacherDevice(device))
            SendDeviceCommand(device, CMD_REFUSED);
        break;
    case FRAME_TEXT:
        m_core.SendFrame(
            CHostProtocol::BuildClassInfoFrame(device, s.m_className, s.m_teacherName,
                                               {Low(s.m_studentCount), High(s.m_studentCount)}));
        break;
    case FRAME_ANSWER_LIST:
        OnAnswerList();
        break;
    case FRAME_REGISTER:
        OnRegisterFrame();
        break;
    case FRAME_POINTER_KEY:
        if (!CHostProtocol::IsTeacherDevice(device))
            break;
        // Key 19 cuts a free-style question's picture, unless the picker is open.
        if (m_core.m_freeStyle && m_rxBuffer[0] == KEY_CUT_PICTURE)
        {
            if (!m_core.m_session.m_showQuestionNo)
                m_core.m_ui.CutPicture();
        }
        else
            m_core.m_ui.HandlePointerKey(m_rxBuffer[0]);
        break;
    case FRAME_LOGIN:
        OnHandsetLogin();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Answers

bool CHostTrafficMT620::ValidateAnswer(const std::string& keys) const
{
    // A question asked from the teacher's remote has its own type and option count. Otherwise both
    // come from the started slide, and a slide outside the type list counts as type 0.
    int type = m_core.m_adLibType;
    int options = m_core.m_adLibOptionCount;
    if (!m_core.m_adLibQuestion)
    {
        int slide = m_core.m_startedSlideNo;
        const auto& types = m_core.m_session.m_questionTypeList;
        type = slide >= 0 && slide < static_cast<int>(types.size())
                   ? types[static_cast<size_t>(slide)]
                   : 0;
        if (m_core.m_isTrueFalse)
            type = 6;
        options = m_core.GetSlideOptionCount(slide);
    }
    // An answer may have at most one key per option: with 4 options "ABCD" can pass and "ABCDE"
    // cannot. Type 0 allows a single key.
    if (keys.empty() || static_cast<int>(keys.size()) > options)
        return false;
    if (type == 0 && keys.size() > 1)
        return false;
    // Type 6 takes T and F as well as letters; for the other types an answer that begins with
    // either is refused.
    if (type == 6)
        return true;
    return keys[0] != 'T' && keys[0] != 'F';
}

// Serves two senders. A student's frame is an answer and goes to the recorder of the current mode;
// a teacher's frame asks a new question. In both, the text starts at byte 2. A frame that fails
// its check is dropped without a reply.
void CHostTrafficMT620::OnAnswerFrame()
{
    if (!g_hostProtocol.IsCheckValid())
        return;
    int device = m_lastDeviceId;
    CActivityRunCore& c = m_core;
    if (!CHostProtocol::IsTeacherDevice(device))
    {
        if (!c.m_strip.IsButton(device))
            return; // not a login position of this activity
        std::string keys = PayloadText(2, m_rxLength);
        if (c.IsMode(RunModes::Survey))
        {
            if (!keys.empty())
                c.m_survey.RecordSurveyAnswerMT620(device, keys);
            return;
        }
        // Rush is handled before the tests for empty keys, because in Multiple Mode a frame
        // without keys can still raise the hand.
        if (c.IsMode(RunModes::RushQuiz))
        {
            OnRushAnswer(device, keys);
            return;
        }
        // A player out of the game has no say.
        if (c.IsMode(RunModes::Elimination) && c.m_elim.IsOut(device))
            return;
        // Free-style is tested first, then m_groupMode 1 picks the group scoring, and what remains
        // is scored on the slide. The roll call further down is passed empty keys as well.
        if ((c.IsMode(RunModes::NormalQuiz) || c.IsMode(RunModes::Elimination)) && !keys.empty())
        {
            if (c.m_freeStyle)
                c.m_freeStyleRules.RecordAnswerMT620(device, keys);
            else if (c.m_groupMode != 1)
                c.ScoreAnswerMT620(device, keys);
            else
                c.m_group.RecordGroupAnswerMT620(device, keys);
        }
        else if (c.IsMode(RunModes::RollCall))
            c.ScoreAnswerMT620(device, keys);
        else if (c.IsMode(RunModes::Vote) && !keys.empty())
        {
            // A button without colour marks the first vote, which adds one to the answered count.
            // Later votes only toggle the button, so nobody is counted twice.
            uint32_t colour = c.m_strip.GetButtonColor(device);
            if (colour == Strip::COLOR_NONE)
            {
                ++c.m_answeredCount;
                c.UpdateAnsweredLabel();
                c.m_strip.SetButtonColor(device, Strip::COLOR_ANSWERED);
            }
            else
                c.m_strip.ToggleAnswered(device);
            int q = c.m_session.m_currentQuestion;
            c.SetAnswer(device, q, keys);
            // The slide's answer box scores the vote as a quiz answer; every
            // vote sets the mark, so a changed vote loses the points.
            c.SetMark(device, q, c.GivesSlideAnswer(keys) ? c.m_slideMark : 0);
            c.m_ui.RefreshDeviceStrip();
        }
        return;
    }
    if (!IsOwnTeacher(device))
    {
        SendDeviceCommand(device, CMD_REFUSED);
        return;
    }
    // A question asked from the teacher's remote.
    if (!(c.m_freeStyle || c.IsMode(RunModes::NormalQuiz)) || c.m_questionOpen || m_rxLength < 2)
        return;
    // Byte 0 is the new question's type, byte 1 its number of options, and the text after them the
    // right answer.
    SendDeviceCommand(device, CMD_ACCEPTED);
    c.m_adLibType = m_rxBuffer[0];
    c.m_adLibOptionCount = m_rxBuffer[1];
    std::string answer = PayloadText(2, m_rxLength);
    if (c.m_freeStyle)
    {
        c.m_freeStyleRules.AskFromTeacher(answer);
        return;
    }
    ++m_adLibCount;
    // The first question asked this way takes question 1 itself while the run still stands there
    // with m_startedSlideNo at 0. Otherwise it gets the next number: asked at question 3, it
    // becomes question 4.
    if (!(m_adLibCount == 1 && c.m_session.m_currentQuestion == 1 && c.m_startedSlideNo == 0))
        ++c.m_session.m_currentQuestion;
    c.m_slideAnswer = answer;
    // With this set, ValidateAnswer judges by the type and option count stored above instead of
    // the slide's.
    c.m_adLibQuestion = 1;
    c.OnQuizStart();
}

// Handles the answer frames of a rush question. m_rushDevice is the holder of the hand while
// m_rushHandPending is set; once there is a holder, frames from other devices are ignored, and his
// answer stops the question.
void CHostTrafficMT620::OnRushAnswer(int device, const std::string& keys)
{
    CActivityRunCore& c = m_core;
    // True when the answer is scored on the slide for one student; only such answers go through
    // ValidateAnswer.
    bool individual = c.m_groupMode != 1 && !c.m_freeStyle;
    if (c.IsMultiMode())
    {
        // In Multiple Mode the hand comes with a first answer frame; the
        // holder's answer follows an 0xEE.
        if (!c.m_rushHandPending)
        {
            c.m_rush.OnHandUp(device, true);
            return;
        }
        if (device != c.m_rushDevice || keys.empty() ||
            static_cast<uint8_t>(keys[0]) != FRAME_TEXT_END)
            return;
        // The leading mark is taken off before scoring, so 0xEE followed by B is judged as "B".
        std::string answer = keys.substr(1);
        if (individual && ValidateAnswer(answer))
            c.ScoreAnswerMT620(device, answer);
        else if (!individual && !c.m_freeStyle)
            c.m_group.RecordGroupAnswerMT620(device, answer);
        // In Multiple Mode the holder has one try: the question stops here even if his answer was
        // not valid and nothing was scored.
        c.m_ui.HideOralPrompt();
        c.OnQuizStop();
        return;
    }
    if (!c.m_rushHandPending || device != c.m_rushDevice || keys.empty())
        return;
    // A free-style question has no slide whose type and options could judge
    // the keys: they are scored as they come, like the other answers to it.
    if (c.m_freeStyle)
        c.m_freeStyleRules.RecordAnswerMT620(device, keys);
    else if (c.m_groupMode == 1)
        c.m_group.RecordGroupAnswerMT620(device, keys);
    else if (!ValidateAnswer(keys))
        return; // the hand stays with him until a valid answer or the time ends
    else
        c.ScoreAnswerMT620(device, keys);
    // Reached only after the keys were handed to a recorder. An invalid answer has returned above,
    // without CMD_ACCEPTED and with the question still running.
    SendDeviceCommand(device, CMD_ACCEPTED);
    c.m_clock.Pause(5);
    c.m_ui.HideOralPrompt();
    c.OnQuizStop();
}

// Takes in a handset's sheet: two token bytes, the number of the first question, then the answers,
// each closed by FRAME_TEXT_END. A sheet may come in parts that start at any question. The button
// is coloured and the remote gets CMD_ACCEPTED only for a frame that reaches the last question.
void CHostTrafficMT620::OnAnswerList()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    int device = m_lastDeviceId;
    auto reg = std::find(m_registerDevices.begin(), m_registerDevices.end(), device);
    size_t regAt = static_cast<size_t>(reg - m_registerDevices.begin());
    if (reg != m_registerDevices.end())
    {
        // Holds back the paced register reply to this device while its sheet comes in. OnSendTick
        // still counts the ticks, so a sheet that is never completed cannot stall the queue.
        m_ackHold[regAt] = 1;
        m_ackTicks[regAt] = 0;
    }
    int token = m_rxBuffer[0] | (m_rxBuffer[1] << 8);
    if (token != (s.m_activityToken & 0xFFFF) || !c.m_strip.IsButton(device))
        return;
    int q = m_rxBuffer[2];
    // Each answer replaces the question's mark and corrects the total, so a
    // list sent again (from question 1 or later) never counts a mark twice.
    // A Grade's list holds one number per thing graded on its slide.
    bool grade = c.IsMode(RunModes::Grade);
    const int last = grade ? c.m_exam.GradeCount() : s.m_questionCount;
    // A list from question 1 is the remote's whole sheet sent anew: its total
    // starts again from 0, and what the new sheet leaves out counts no more.
    if (q == 1 && !grade)
        for (int k = 1; k <= last && CQuizSession::IsQuestionIndex(k); ++k)
        {
            c.SetAnswer(device, k, "__");
            c.SetMark(device, k, 0);
        }
    bool ended = false;
    // The answers follow the token and the question number. If byte 2 is 4 and the rest is A,
    // mark, C, mark, question 4 gets "A" and question 5 gets "C".
    int at = 3;
    while (at < m_rxLength)
    {
        int end = at;
        while (end < m_rxLength && m_rxBuffer[static_cast<size_t>(end)] != FRAME_TEXT_END)
            ++end;
        if (end >= m_rxLength)
            break; // an answer without its end mark is incomplete
        std::string answer = PayloadText(at, end);
        at = end + 1;
        if (q < 1 || q > last || !CQuizSession::IsQuestionIndex(q))
            break; // answers beyond the activity's questions are ignored
        auto qi = static_cast<size_t>(q);
        if (!grade)
        {
            // Type 1 answers are stored in the form AsSet gives and compared with SameSet; the
            // others have to equal the key exactly.
            const bool letterSet = s.m_questionTypes[qi] == 1;
            if (letterSet)
                answer = AnswerLetters::AsSet(answer);
            // A question the student left empty in his list: he gave no answer.
            c.SetAnswer(device, q, answer.empty() ? std::string("None") : answer);
            c.SetMark(device, q, 0);
            // m_questionTexts counts from 0 while the per-question arrays count from 1, so
            // question 1 has its text at entry 0. The text serves as a true/false code only when
            // it is two characters long.
            std::string pair = q - 1 < static_cast<int>(s.m_questionTexts.size())
                                   ? s.m_questionTexts[qi - 1]
                                   : std::string();
            bool paper = RunModes::Is(s.m_activityMode, RunModes::PaperQuiz) ||
                         RunModes::Is(s.m_activityMode, RunModes::Homework);
            bool flagged = paper && c.m_exam.IsTrueFalseQuestion(q);
            // A pair the loader did not code is coded from the answer key.
            if (pair.size() != 2 && flagged)
                pair = CQuestionReader::TrueFalseCode(
                    s.m_optionTexts[qi][0], s.m_optionTexts[qi][1], s.m_correctAnswers[qi]);
            // Any of the three signs is enough, so a two-character pair makes the question
            // true/false without a flag.
            bool trueFalse = c.m_isTrueFalse || flagged || pair.size() == 2;
            // A pair holds the two keys that are right: A or B is compared with its first
            // character, a later letter with its second. With the pair "BT" the answers B and T
            // are right, A and F wrong.
            bool right = false;
            if (!trueFalse)
            {
                std::string key = s.m_loadedAnswers[qi];
                // The loaded key may end in the same mark the frames use; left on, it would keep
                // "B" from ever matching.
                if (!key.empty() && static_cast<uint8_t>(key.back()) == FRAME_TEXT_END)
                    key.pop_back();
                // The test for an empty answer keeps a skipped question from matching an empty
                // key.
                right = letterSet ? AnswerLetters::SameSet(answer, key)
                                  : !answer.empty() && answer == key;
            }
            else if (answer.size() == 1 && pair.size() == 2 && answer[0] >= 'A')
                right = answer[0] <= 'B' ? answer[0] == pair[0] : answer[0] == pair[1];
            if (right)
                c.SetMark(device, q, s.m_questionPoints[qi]);
        }
        else
            c.m_exam.SetGrade(device, q, std::atoi(answer.c_str()));
        // The last question completes the sheet, and bytes after it are not read.
        if (q == last)
        {
            ended = true;
            break;
        }
        ++q;
    }
    // Grades are stored after each frame, also when it stops short of the last item.
    if (grade)
        c.m_exam.StoreGrades(device);
    if (!ended)
        return;
    // The first complete sheet counts the student as having answered; a sheet sent again only
    // toggles the button.
    if (c.m_strip.GetButtonColor(device) == Strip::COLOR_NONE)
    {
        c.m_strip.SetButtonColor(device, Strip::COLOR_ANSWERED);
        ++c.m_answeredCount;
        c.UpdateAnsweredLabel();
    }
    else
        c.m_strip.ToggleAnswered(device);
    if (reg != m_registerDevices.end())
    {
        // Ten is the count at which OnSendTick moves on, so this device gets no more register
        // replies in this round.
        m_ackTicks[regAt] = 10;
        m_ackHold[regAt] = 0;
    }
    c.m_clock.Pause(5);
    SendDeviceCommand(device, CMD_ACCEPTED);
    c.m_ui.RefreshDeviceStrip();
}

// Sub-code 14 queues the device for a register reply. 64 and 65 raise the hand in Rush and mark
// the student's button in a roll call.
void CHostTrafficMT620::OnRegisterFrame()
{
    CActivityRunCore& c = m_core;
    int device = m_lastDeviceId;
    uint8_t sub = m_rxBuffer[0];
    if (sub == 14)
    {
        // With the queue full the request is dropped and the device gets no reply to it.
        if (m_registerDevices.size() >= static_cast<size_t>(MAX_LOGINS))
            return;
        // The three lists grow together, so that one index serves them all.
        m_registerDevices.push_back(device);
        m_ackTicks.push_back(0);
        m_ackHold.push_back(0);
        // Starts a round only when nothing is being sent. A register round already under way
        // reaches the new entry by itself, as it runs to the current end of the list.
        if (m_sendIndex == 0 && m_sendType == 0)
            SetSendType(1);
    }
    else if (sub == 64 || sub == 65)
    {
        if (c.IsMode(RunModes::RushQuiz))
            c.m_rush.OnHandUp(device);
        else if (c.IsMode(RunModes::RollCall) && c.m_groupMode == 0 && c.m_strip.IsButton(device) &&
                 c.m_strip.GetButtonColor(device) == Strip::COLOR_NONE)
        {
            // The test above lets through only a button without colour, so pressing again does not
            // count the student twice.
            ++c.m_answeredCount;
            c.UpdateAnsweredLabel();
            c.m_strip.SetButtonColor(device, Strip::COLOR_ANSWERED);
            c.m_ui.RefreshDeviceStrip();
        }
    }
}

// ---------------------------------------------------------------------------
// Logins

void CHostTrafficMT620::OnHandsetLogin()
{
    // The order of the steps matters. A teacher device gets the class information, an ID already
    // logged in gets its slot again, and only then do the closed login and the full class turn
    // others away, so a student who is in can come back at any time.
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    int device = m_lastDeviceId;
    if (CHostProtocol::IsTeacherDevice(device))
    {
        m_teacherDeviceId = device;
        SendLoginReply(4, {}, device, 0);
        return;
    }
    std::string typedId = PayloadText(0, m_rxLength);
    int slot = c.m_strip.FindLogin(typedId);
    if (slot > 0)
    {
        SendLoginReply(2, typedId, device, slot);
        if (c.m_strip.GetButtonColor(slot) == Strip::COLOR_GREY)
        {
            c.m_strip.SetButtonColor(slot, c.m_strip.GetAnsweredColor(slot));
            c.m_ui.RefreshDeviceStrip();
        }
        return;
    }
    // A closed login gives no reply at all, unlike an ID that is not on the roster.
    if (m_loginClosed || c.m_loginClosed)
        return;
    // The smallest of the three sizes keeps the search inside the ID list when the student count
    // is larger.
    int rosterSize = std::min(
        {s.m_studentCount, static_cast<int>(c.m_rosterIds.size()), CActivityRunCore::ROSTER_SLOTS});
    int entry = -1;
    // Case is ignored, and if an ID stands twice on the roster the first entry is taken.
    for (int i = 0; i < rosterSize && !typedId.empty(); ++i)
        if (EqualNoCase(c.m_rosterIds[static_cast<size_t>(i)], typedId))
        {
            entry = i;
            break;
        }
    // An unknown or empty ID, or a full class, gets the "unknown" reply.
    if (entry < 0 || c.m_deviceCount >= std::min(MAX_LOGINS, std::max(0, s.m_studentCount)))
    {
        // With 30 students and 30 logins even an ID on the roster ends up here.
        SendLoginReply(0, typedId, device, 0);
        return;
    }
    slot = c.m_strip.AddLogin(typedId, entry);
    if (slot == 0)
    {
        SendLoginReply(0, typedId, device, 0);
        return;
    }
    // The slot number doubles as the login count, which relies on slots being handed out in rising
    // order.
    c.m_deviceCount = slot;
    // Kept by slot, for SendNameToTeacher and the rush statistics to read back.
    if (static_cast<size_t>(slot) < m_slotNames.size())
        m_slotNames[static_cast<size_t>(slot)] = c.m_rosterNames[static_cast<size_t>(entry)];
    // Raised for a new slot only; a repeated login has returned above.
    ++s.m_activeStudents;
    SendLoginReply(2, typedId, device, slot);
    c.m_ui.RefreshDeviceStrip();
    c.UpdateAnsweredLabel();
}

// The kind picks the reply: 0 turns the ID down, 2 accepts a student and 4 answers a teacher
// device. Another kind sends nothing.
void CHostTrafficMT620::SendLoginReply(int kind, const std::string& typedId, int device, int slot)
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    bool multi = s.m_multiModeMT620 != 0;
    if (kind == 0)
        c.SendFrame(
            CHostProtocol::BuildLoginUnknownReply(device, s.m_classNo, s.m_activityToken, typedId));
    else if (kind == 2)
    {
        int mode = RunModes::LoginModeCode(s.m_activityMode, multi);
        c.SendFrame(CHostProtocol::BuildLoginAcceptedReply(device, slot, static_cast<uint8_t>(mode),
                                                           s.m_activityToken, typedId));
        // In login mode 2 a second frame with the item count, test number and title follows after
        // a pause. The accepted reply went to the device that asked, while this one is addressed
        // to the slot which that reply gave it.
        if (mode == 2)
        {
            // A Grade announces its option count as the number of items.
            int count = RunModes::Is(s.m_activityMode, RunModes::Grade)
                            ? c.m_exam.m_gradeOptionCount
                            : s.m_questionCount;
            c.m_clock.Pause(5);
            c.SendFrame(CHostProtocol::BuildTestInfoFrame(
                slot, static_cast<uint8_t>(std::clamp(count, 0, 255)),
                std::atoi(s.m_testId.c_str()), s.m_testTitle));
        }
    }
    else if (kind == 4)
    {
        int mode =
            RunModes::TeacherModeCode(s.m_activityMode, multi, c.m_freeStyle, c.m_groupMode == 1);
        // The counts travel low byte first: 300 students are sent as 44, 1.
        c.SendFrame(CHostProtocol::BuildClassInfoFrame(
            device, s.m_className, s.m_teacherName,
            {static_cast<uint8_t>(mode), Low(s.m_studentCount), High(s.m_studentCount),
             Low(c.m_deviceCount), High(c.m_deviceCount), s.m_sessionByte}));
    }
}

// ---------------------------------------------------------------------------
// The teacher remote's requests

void CHostTrafficMT620::SendDeviceCommand(int device, uint8_t command)
{
    m_core.SendFrame(CHostProtocol::BuildDeviceCommand(device, command));
}

// An index outside the list sends an empty name, so the remote still gets its reply.
void CHostTrafficMT620::SendNameToTeacher(int index)
{
    std::string name;
    if (index >= 0 && index < static_cast<int>(m_slotNames.size()))
        name = m_slotNames[static_cast<size_t>(index)];
    m_core.SendFrame(CHostProtocol::BuildNameFrame(m_core.m_session.m_sessionByte, name));
}

void CHostTrafficMT620::AnswerDetailFor(int slot, int question)
{
    std::string answer = m_core.IsMode(RunModes::Grade) ? m_core.m_exam.GradeText(slot, question)
                                                        : m_core.GetAnswer(slot, question);
    // The mark decides before the text: above 0 it gives T whatever the answer says. Without a
    // mark "None" gives N, and anything else F.
    char result = m_core.GetMark(slot, question) > 0 ? 'T' : (answer == "None" ? 'N' : 'F');
    m_core.SendFrame(
        CHostProtocol::BuildAnswerDetailFrame(m_core.m_session.m_sessionByte, slot, result,
                                              static_cast<uint8_t>(question & 0xFF), answer));
}

void CHostTrafficMT620::SendAnswerDetail(int slot, int question)
{
    AnswerDetailFor(slot, question);
}

// Serves the teacher remote by the sub-code in byte 0: 1 a roster entry, 2 the answers of all
// logins, 3 a registered name, 4 a student looked up by ID, 5 one question of that student, 6 the
// statistics and 7 a page of the device list. Request 5 builds on the slot that 4 left in
// m_selectedSlot.
void CHostTrafficMT620::OnHomeworkRequest()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    int teacher = m_lastDeviceId;
    uint8_t sub = m_rxBuffer[0];
    uint8_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    switch (sub)
    {
    case 1:
    {
        if (!Payload(4, b4))
            return;
        Payload(1, b1), Payload(2, b2), Payload(3, b3);
        // Both numbers come low byte first: 44 and 1 make 1 * 256 + 44 = 300. The class size is
        // compared only for entry 0; later entries are sent as long as they lie inside the roster.
        int h = b2 * 256 + b1;
        int size = b4 * 256 + b3;
        int entries = std::min({s.m_studentCount, static_cast<int>(c.m_rosterIds.size()),
                                CActivityRunCore::ROSTER_SLOTS});
        // An entry beyond the roster is refused like a stale class size.
        if ((size == s.m_studentCount || h != 0) && h < entries)
            c.SendFrame(CHostProtocol::BuildRosterEntryFrame(
                s.m_sessionByte, h, c.m_rosterIds[static_cast<size_t>(h)],
                c.m_rosterNames[static_cast<size_t>(h)]));
        else
            SendDeviceCommand(teacher, CMD_ROSTER_REFUSED);
        break;
    }
    case 2:
        // A paper quiz and a homework leave this request without a reply. In other modes
        // OnSendTick sends one login per tick, from slot 1, and closes with CMD_ACCEPTED.
        if (!RunModes::Is(s.m_activityMode, RunModes::PaperQuiz) &&
            !RunModes::Is(s.m_activityMode, RunModes::Homework))
        {
            SetSendType(3);
        }
        break;
    case 3:
    {
        if (!Payload(1, b1))
            return;
        int i = b1;
        if (i + 1 == m_sendIndex)
            return;
        m_sendIndex = i;
        // With nobody on the list, CMD_ACCEPTED is sent in place of a name.
        if (m_registrationCount == 0)
        {
            m_sendIndex = 0;
            SendDeviceCommand(teacher, CMD_ACCEPTED);
            return;
        }
        if (i >= MAX_REGISTRATIONS)
            return;
        SendNameToTeacher(m_registrationList[static_cast<size_t>(i)]);
        // The list is not compacted: later indexes keep their devices.
        m_registrationList[static_cast<size_t>(i)] = 0;
        --m_registrationCount;
        c.m_ui.SetRegistrationLabel(m_registrationCount, m_registrationCount > 0);
        break;
    }
    case 4:
    {
        // The ID starts at byte 1 and ends at the end mark, at the end of the frame or after 10
        // characters, whichever comes first.
        int end = 1;
        while (end < m_rxLength && end < 11 &&
               m_rxBuffer[static_cast<size_t>(end)] != FRAME_TEXT_END)
            ++end;
        int slot = c.m_strip.FindLogin(PayloadText(1, end));
        if (slot > 0 && slot <= c.m_deviceCount)
        {
            m_selectedSlot = slot;
            AnswerDetailFor(slot, 1);
        }
        else
            SendDeviceCommand(teacher, CMD_NOT_FOUND);
        break;
    }
    case 5:
    {
        if (!Payload(1, b1))
            return;
        int n = b1;
        int last = RunModes::Is(s.m_activityMode, RunModes::Grade) ? c.m_exam.m_gradeOptionCount
                                                                   : s.m_itemCount;
        // A question number outside the activity, or a selected slot that is no button, is
        // answered with CMD_ACCEPTED instead of a detail. Numbers above 99 are turned away even
        // when the activity has more items.
        if (n > last || n > 99 || n < 1 || !c.m_strip.IsButton(m_selectedSlot))
            SendDeviceCommand(teacher, CMD_ACCEPTED);
        else
            AnswerDetailFor(m_selectedSlot, n);
        break;
    }
    case 6:
        SendStatistics();
        break;
    case 7:
    {
        if (!Payload(3, b3))
            return;
        Payload(1, b1), Payload(2, b2);
        int page = b3;
        int count = c.m_deviceCount;
        // Pages count from 0 and hold 25 slots: page 1 of 40 logins covers slots 26 to 40. If the
        // count in bytes 1 and 2 already matches ours, or the page lies past the end, only the
        // count is sent.
        if (page * 25 < count && b2 * 256 + b1 != count)
        {
            std::vector<int> indexes;
            for (int slot = page * 25 + 1; slot <= std::min(page * 25 + 25, count); ++slot)
                indexes.push_back(c.m_strip.GetRosterIndex(slot));
            c.SendFrame(CHostProtocol::BuildDeviceListFrame(s.m_sessionByte, page, indexes));
        }
        else
            c.SendFrame(CHostProtocol::BuildDeviceCountFrame(s.m_sessionByte, count));
        break;
    }
    default:
        break;
    }
}

// Picks the form of the statistics case by case: right answers alone for ad-lib questions and for
// slide types 1 to 3 outside a vote, a frame of its own for Rush, and otherwise one bucket per
// option plus one for the rest. A slide that was not asked gets no reply.
void CHostTrafficMT620::SendStatistics()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    auto rightCount = [&](int q)
    {
        int right = 0;
        // Row 0 of m_points is no student, so the last usable row is the size minus 1.
        int rows = std::min(s.m_studentCount, static_cast<int>(s.m_points.size()) - 1);
        for (int i = 1; i <= rows; ++i)
            if (c.GetMark(i, q) > 0)
                ++right;
        return right;
    };
    auto kindZero = [&](int q, int participants)
    {
        // The frame holds four zeros, the participants, the right answers and their percentage: 6
        // right of 24 goes out as 0, 0, 0, 0, 24, 0, 6, 0, 25.
        int right = rightCount(q);
        c.SendFrame(CHostProtocol::BuildStatisticsFrame(
            s.m_sessionByte, {0, 0, 0, 0, Low(participants), High(participants), Low(right),
                              High(right), Percent(right, participants)}));
    };
    // Handled before the slide lookup: the question is taken from m_itemCount, not from the slide
    // on show.
    if (c.m_newQuestion || c.IsMode(RunModes::AdLibQuiz))
    {
        kindZero(s.m_itemCount, c.m_deviceCount);
        return;
    }
    int slide = c.m_show.GetCurrentSlide();
    int q = c.FindAskedSlide(slide);
    if (q == 0)
        return;
    const auto& types = s.m_questionTypeList;
    int type = slide >= 0 && slide < static_cast<int>(types.size())
                   ? types[static_cast<size_t>(slide)]
                   : 0;
    bool vote = c.IsMode(RunModes::Vote);
    bool elim = c.IsMode(RunModes::Elimination);
    if (c.IsMode(RunModes::RushQuiz))
    {
        SendRushStatistics(slide, q);
        return;
    }
    if (type >= 1 && type <= 3 && !vote)
    {
        kindZero(q, elim ? s.m_activeStudents : c.m_deviceCount);
        return;
    }
    // The count sizes the bucket list below, so it must not be negative.
    int options = std::clamp(c.GetSlideOptionCount(slide), 0, CQuizSession::OPTION_COUNT);
    // Elimination counts the players in when the question started.
    int participants = elim ? c.m_elim.Remaining(slide) : c.m_deviceCount;
    if (elim && participants == 0)
        return;
    std::string answer = c.m_slideAnswer;
    // Result kind 1 carries the right letter, kind 2 none.
    ByteVector p;
    if (vote || answer.empty() || EqualNoCase(answer, "nocorrect"))
        p = {2, 'X'};
    else
        p = {1, static_cast<uint8_t>(answer[0])};
    p.push_back(static_cast<uint8_t>(options + 1));
    p.push_back(Low(participants));
    p.push_back(High(participants));
    // The extra bucket at the end takes what fits no single option. With 4 options "B" goes to
    // bucket 1, while "AC", "None" and "E" go to bucket 4.
    std::vector<int> buckets(static_cast<size_t>(options) + 1, 0);
    // With the mask at 1, T is counted as A and F as B; with another value it is the other way
    // round.
    char trueLetter = c.m_trueFalseMask == 1 ? 'A' : 'B';
    char falseLetter = c.m_trueFalseMask == 1 ? 'B' : 'A';
    for (int i = 1; i <= c.m_deviceCount; ++i)
    {
        // A player out since an earlier question takes no part in this one.
        if (elim && q >= 2 && c.m_strip.GetButtonColor(i) == Strip::COLOR_OUT &&
            c.GetMark(i, q - 1) == 0)
            continue;
        std::string a = ToUpperAscii(c.GetAnswer(i, q));
        if (c.m_isTrueFalse && a == "T")
            a = std::string(1, trueLetter);
        else if (c.m_isTrueFalse && a == "F")
            a = std::string(1, falseLetter);
        int at = a.size() == 1 ? a[0] - 'A' : -1;
        if (at >= 0 && at < options)
            ++buckets[static_cast<size_t>(at)];
        else
            ++buckets[static_cast<size_t>(options)];
    }
    for (int n : buckets)
    {
        // Three bytes per bucket: 10 of 40 participants go out as 10, 0, 25.
        p.push_back(Low(n));
        p.push_back(High(n));
        p.push_back(Percent(n, participants));
    }
    c.SendFrame(CHostProtocol::BuildStatisticsFrame(s.m_sessionByte, p));
}

void CHostTrafficMT620::SendRushStatistics(int slide, int q)
{
    CActivityRunCore& c = m_core;
    int hand = c.m_rush.FirstHand(slide);
    if (hand == 0)
        return; // nobody raised a hand on this slide
    std::string answer = c.GetAnswer(hand, q);
    std::string right = c.m_slideAnswer;
    std::string name = hand < static_cast<int>(m_slotNames.size())
                           ? m_slotNames[static_cast<size_t>(hand)]
                           : std::string();
    // Kind 3 carries T or F for the first hand's answer, a 0 and the login count, then three
    // texts, each closed by the end mark: name, answer and right answer.
    ByteVector p = {3, static_cast<uint8_t>(c.GivesSlideAnswer(answer) ? 'T' : 'F'), 0,
                    Low(c.m_deviceCount), High(c.m_deviceCount)};
    // The name has its own limit because it stands first: the cut to 54 bytes below takes from the
    // end, so the right answer is the first to suffer.
    for (const std::string& text :
         {CHostProtocol::CutText(name, CHostProtocol::NAME_LIMIT), answer, right})
    {
        p.insert(p.end(), text.begin(), text.end());
        p.push_back(FRAME_TEXT_END);
    }
    // The teacher's buffer takes a frame of 60 bytes: longer texts are cut.
    if (p.size() > 54)
        p.resize(54);
    c.SendFrame(CHostProtocol::BuildStatisticsFrame(c.m_session.m_sessionByte, p));
}

// ---------------------------------------------------------------------------
// Paced sending

void CHostTrafficMT620::SetSendType(int type)
{
    // Starts a paced send, replacing one that is under way. Type 1 works through the register
    // queue from entry 0, type 3 through the logins' answers from slot 1. The timer started here
    // drives OnSendTick until that stops it.
    m_sendType = type;
    m_sendTicks = 0;
    if (type == 1)
    {
        // The ticks start anew but the holds stay, so a device whose sheet is coming in is still
        // left in peace.
        std::fill(m_ackTicks.begin(), m_ackTicks.end(), 0);
        m_sendIndex = 0;
    }
    else if (type == 3)
        m_sendIndex = 1;
    m_core.m_clock.StartTimer(CRunClock::TIMER_SEND_TICK, 250);
}

// Does one step of the paced send per timer tick. A type other than 1 and 3 has nothing to send
// and just stops the timer.
void CHostTrafficMT620::OnSendTick()
{
    CActivityRunCore& c = m_core;
    auto finish = [&]
    {
        m_sendType = 0;
        m_sendIndex = 0;
        c.m_clock.KillTimer(CRunClock::TIMER_SEND_TICK);
    };
    if (m_sendType == 1)
    {
        // The three lists are emptied together, and not before the round has passed the last
        // entry, since m_sendIndex points into them until then.
        if (m_sendIndex < 0 || m_sendIndex >= static_cast<int>(m_registerDevices.size()))
        {
            m_registerDevices.clear();
            m_ackTicks.clear();
            m_ackHold.clear();
            finish();
            return;
        }
        auto at = static_cast<size_t>(m_sendIndex);
        // Each device has ten ticks: the reply goes out on the first three, unless a sheet holds
        // it back, and the other seven are left silent before the next device's turn.
        if (m_ackTicks[at] < 3 && !m_ackHold[at])
            c.SendFrame(CHostProtocol::BuildRegisterAckFrame(m_registerDevices[at]));
        if (++m_ackTicks[at] >= 10)
            ++m_sendIndex;
    }
    else if (m_sendType == 3)
    {
        // The index moves on as it is used, so the end is noticed in the same tick: with 2 logins
        // the second tick sends slot 2 and then CMD_ACCEPTED. With nobody logged in, the first
        // tick sends CMD_ACCEPTED alone.
        if (m_sendIndex >= 1 && m_sendIndex <= c.m_strip.m_loginCount)
            AnswerDetailFor(m_sendIndex++, c.m_session.m_currentQuestion);
        if (m_sendIndex < 1 || m_sendIndex > c.m_strip.m_loginCount)
        {
            finish();
            SendDeviceCommand(m_lastDeviceId, CMD_ACCEPTED);
        }
    }
    else
        finish();
}

// ---------------------------------------------------------------------------
// The teacher's keys

void CHostTrafficMT620::DispatchTeacherKey(uint8_t key)
{
    // A pop-up has first claim on the key, and each path of its block returns before the activity
    // is reached. This remote's codes differ from the MT310's: F1 is 0x81 here and 0x88 there.
    CActivityRunCore& c = m_core;
    CRunWindowUi& ui = c.m_ui;
    int state = c.m_popupState;
    if (state != CActivityRunCore::POPUP_NONE)
    {
        // States 5, 7 and 13 are looked for only on the keys that close them
        // (and the answer histogram's F1, which opens its details as the
        // histogram's does).
        bool closeKey = key == 0x82 || key == 0x85;
        // This return comes before the window is looked for, so with these states other keys leave
        // m_popupState as it is even when the window has gone.
        if ((state == 5 || state == 7 || state == 13) && !closeKey &&
            !(state == CActivityRunCore::POPUP_ANSWER_HISTOGRAM && key == 0x81))
            return;
        if (!ui.IsPopupOpen(state))
        {
            c.m_popupState = CActivityRunCore::POPUP_NONE;
            return;
        }
        auto close = [&] { c.CloseCurrentPopup(); };
        auto reopen = [&](int next) { c.SwitchPopup(next); };
        switch (state)
        {
        case CActivityRunCore::POPUP_REPORT:
            if (key == 0x81 && c.ReportHistogramAllowed())
                reopen(CActivityRunCore::POPUP_ANSWER_HISTOGRAM);
            else if (closeKey)
                close();
            else if (key == 0x8D)
            {
                // 0x8D closes the report and is then held. OnHostPoll sends it again two polls
                // later, so that it can act on the activity as the Result key instead of meeting
                // the closing window.
                close();
                m_heldKey = key;
                m_keyRedispatch = 1;
            }
            break;
        case CActivityRunCore::POPUP_GROUP_REPORT:
            if (key == 0x81)
                reopen(CActivityRunCore::POPUP_REPORT);
            else if (closeKey)
                close();
            break;
        case CActivityRunCore::POPUP_HISTOGRAM:
        case CActivityRunCore::POPUP_ANSWER_HISTOGRAM:
            if (key == 0x81)
                reopen(CActivityRunCore::POPUP_DETAILS);
            else if (closeKey)
                close();
            else if (key == 0x8C)
            {
                // Over a histogram 0x8C is held in the same way, and comes back as the Report key.
                close();
                m_heldKey = key;
                m_keyRedispatch = 1;
            }
            break;
        case CActivityRunCore::POPUP_DETAILS:
            // 0x84, 0x86 and 0x81 stand for the three details keys that an MT310 remote sends as
            // 0x80, 0x87 and 0x88.
            if (key == 0x84)
                ui.PostToPopup(state, CActivityRunCore::WM_DETAILS_KEY1, 0);
            else if (key == 0x86)
                ui.PostToPopup(state, CActivityRunCore::WM_DETAILS_KEY2, 0);
            else if (key == 0x81)
                ui.PostToPopup(state, CActivityRunCore::WM_DETAILS_KEY3, 0);
            else if (closeKey)
                close();
            break;
        case CActivityRunCore::POPUP_INFO_BOX:
            close();
            break;
        case CActivityRunCore::POPUP_EXIT_CONFIRM:
            // 0x82 is the answer 2 here and not a close, and 0x85 does nothing, so the window
            // waits for one of the two answers.
            if (key == 0x81)
                ui.PostToPopup(state, CActivityRunCore::WM_EXIT_CONFIRM_KEY, 1);
            else if (key == 0x82)
                ui.PostToPopup(state, CActivityRunCore::WM_EXIT_CONFIRM_KEY, 2);
            break;
        case CActivityRunCore::POPUP_ROLL_CALL_RESULTS:
            if (key == 0x81)
                ui.PostToPopup(state, CRollCall::WM_SHOW_ABSENTEES, 0);
            else if (closeKey)
                close();
            break;
        default:
            if (closeKey)
                close();
            break;
        }
        return;
    }

    const std::string& mode = c.m_session.m_activityMode;
    bool quiz = RunModes::Is(mode, RunModes::NormalQuiz) || RunModes::Is(mode, RunModes::Survey);
    bool rush = RunModes::Is(mode, RunModes::RushQuiz);
    bool elim = RunModes::Is(mode, RunModes::Elimination);
    bool vote = RunModes::Is(mode, RunModes::Vote);
    bool rollCall = RunModes::Is(mode, RunModes::RollCall);
    // A roll call with a group mode set takes no teacher key once no pop-up is up.
    if (rollCall && c.m_groupMode != 0)
        return;
    // The exam modes have their own key table and must branch off before the next test, which
    // turns away the modes it does not name.
    if (RunModes::IsExam(mode))
    {
        DispatchExamKey(key);
        return;
    }
    if (!(quiz || rush || elim || vote || rollCall))
        return;
    // Exit, Start, Stop and Result work in a roll call too; the other keys need slides.
    bool slides = !rollCall;
    switch (key)
    {
    case 0x81:
        if (slides)
            c.OnToggleDeviceStrip();
        break;
    case 0x82:
        if (slides && !RunModes::Is(mode, RunModes::Survey))
            c.OnCycleDeviceLabels();
        break;
    case 0x84:
        if (slides)
            c.OnQuizPrevPage();
        break;
    case 0x85:
        c.OnQuizExit();
        break;
    case 0x86:
        if (slides)
            c.OnQuizNextPage();
        break;
    case 0x8A:
        c.OnQuizStart();
        break;
    case 0x8B:
        c.OnQuizStop();
        break;
    case 0x8C:
        if (slides)
            c.OnQuizReport();
        break;
    case 0x8D:
        c.OnQuizResult();
        break;
    default:
        break;
    }
}

// Exit, Start, Stop and Report have two targets: with m_groupMode at 1 they reach the exam and
// paper quiz handlers, otherwise the homework ones. F1, paging, advance and labels go to the
// homework handlers in both cases.
void CHostTrafficMT620::DispatchExamKey(uint8_t key)
{
    CActivityRunCore& c = m_core;
    CExamModes& exam = c.m_exam;
    const CQuizSession& s = c.m_session;
    bool screen = c.m_groupMode == 1;
    bool paper = RunModes::Is(s.m_activityMode, RunModes::PaperQuiz);
    switch (key)
    {
    case 0x81:
        exam.OnHomeworkF1();
        break;
    case 0x82:
    case 0x87:
        exam.OnHomeworkAutoAdvance();
        break;
    case 0x84:
        exam.OnHomeworkPrevPage();
        break;
    case 0x86:
        exam.OnHomeworkNextPage();
        break;
    case 0x85:
        screen ? exam.OnExamExitKey() : exam.OnHomeworkExit();
        break;
    case 0x88:
    case 0x8A:
        // The remote's second Start key starts a Paper Quiz of individuals only.
        if (key == 0x88 && paper && !EqualNoCase(s.m_participation, "Individual"))
            break;
        screen ? exam.StartExamMT620() : exam.OnHomeworkStart();
        break;
    case 0x89:
        exam.OnHomeworkCycleLabels();
        break;
    case 0x8B:
        screen ? exam.OnPaperQuizStop() : exam.OnHomeworkStop();
        break;
    case 0x8C:
        screen ? exam.OnPaperQuizReport() : exam.OnHomeworkReport();
        break;
    default:
        break;
    }
}
