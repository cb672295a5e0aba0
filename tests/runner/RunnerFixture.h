#pragma once

#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CHostTrafficMT310.h"
#include "activity/runner/CHostTrafficMT620.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunWindowUi.h"
#include "app/CQuizSession.h"
#include "host/CFakeHostPort.h"
#include "host/HostConstants.h"
#include "tests/support/FrameBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The run window as the tests see it: what the core showed, and scripted
// answers for the pop-ups.
struct FakeRunUi : CRunWindowUi
{
    std::string answered, page, status, title, timedInfo, message;
    bool statusShown = false, stripShown = false, linkLost = false, ended = false;
    bool confirm = true;
    int menu = 0;
    std::map<int, bool> open; // pop-ups by state
    std::vector<std::string> calls;

    void SetAnsweredLabel(const std::string& t) override { answered = t; }
    void SetPageLabel(const std::string& t) override { page = t; }
    void SetStatusLine(const std::string& t, bool shown) override
    {
        status = t, statusShown = shown;
    }
    void SetModeTitle(const std::string& t) override { title = t; }
    void SetCommandMenu(int m) override { menu = m; }
    void ShowDeviceStrip(bool s) override { stripShown = s; }
    std::vector<int> docked; // label modes the strip was docked by
    void DockDeviceStrip(int labelMode) override { docked.push_back(labelMode); }
    void ShowTimedInfo(const std::string& t) override { timedInfo = t, open[12] = true; }
    void ShowMessage(const std::string& t) override { message = t; }
    bool ConfirmExit() override { return confirm; }
    bool IsPopupOpen(int s) override { return open[s]; }
    void ClosePopup(int s) override
    {
        open[s] = false, calls.push_back("close " + std::to_string(s));
    }
    // The window opens a pop-up only once the host record that asked for it
    // has been handled; with putOff set the steps wait in putOffSteps for
    // RunPutOff().
    bool putOff = false;
    std::vector<std::function<void()>> putOffSteps;
    void AfterHostRead(std::function<void()> step) override
    {
        if (putOff)
            putOffSteps.push_back(std::move(step));
        else
            step();
    }
    void RunPutOff()
    {
        auto steps = std::move(putOffSteps);
        putOffSteps.clear();
        for (auto& step : steps)
            step();
    }
    // What the teacher does in a modal pop-up while it is open.
    std::function<void(int state)> onOpen;
    void OpenPopup(int s) override
    {
        open[s] = true, calls.push_back("open " + std::to_string(s));
        if (onOpen)
            onOpen(s);
    }
    // The host read is held while a put-off step waits, as the run
    // window's put-off opener holds it.
    bool IsHostReadHeld() override { return !putOffSteps.empty(); }
    bool commandEnabled = true;
    void EnableCommandButton(bool e) override { commandEnabled = e; }
    void PostToPopup(int s, int m, int w) override
    {
        calls.push_back("post " + std::to_string(s) + " " + std::to_string(m) + " " +
                        std::to_string(w));
    }
    void ShowHostLinkLost(bool lost) override { linkLost = lost; }
    void CloseMediaPlayer() override { calls.push_back("close player"); }
    void EndActivity() override { ended = true; }
    // The exam screens.
    std::string notice;
    uint32_t noticeColor = 0;
    bool backdropShown = false, examClockShown = false, answerTimerShown = false;
    void SetBackdropNotice(const std::string& t, uint32_t c) override
    {
        notice = t, noticeColor = c;
    }
    void ShowBackdrop(bool s) override { backdropShown = s; }
    void ShowExamClock(bool s) override { examClockShown = s; }
    void ShowAnswerTimer(bool s) override { answerTimerShown = s; }
    // The oral prompt: shown with its name, line and countdown.
    bool promptShown = false;
    std::string promptName, promptMessage, promptCountdown;
    void ShowOralPrompt(const std::string& n, const std::string& m, const std::string& c) override
    {
        promptShown = true, promptName = n, promptMessage = m, promptCountdown = c;
    }
    void SetOralPromptText(const std::string& c) override { promptCountdown = c; }
    void SetOralPromptMessage(const std::string& m) override { promptMessage = m; }
    void HideOralPrompt() override { promptShown = false; }
};

struct FakeShow : CRunSlideShow
{
    std::vector<std::vector<CSlideShape>> slides{{}}; // slide 0 unused
    int current = 1;
    int GetCurrentSlide() override { return current; }
    int GetSlideCount() override { return static_cast<int>(slides.size()) - 1; }
    void GotoSlide(int s) override { current = s; }
    std::vector<CSlideShape> GetShapes(int s) override
    {
        return s >= 1 && s < static_cast<int>(slides.size()) ? slides[static_cast<size_t>(s)]
                                                             : std::vector<CSlideShape>{};
    }
    // A question slide: title, options, then the property boxes.
    void AddQuestion(const std::string& mode, const std::string& answer, int mark, int time,
                     int deduce = 0)
    {
        slides.push_back({{"Qu_Title", "Question", false},
                          {"OptionA", "A. one", false},
                          {"mode", mode, false},
                          {"answer", answer, false},
                          {"mark", std::to_string(mark), false},
                          {"deducemark", std::to_string(deduce), false},
                          {"time", std::to_string(time), false}});
    }
};

struct FakeClock : CRunClock
{
    std::map<int, int> running; // timer id to period
    int paused = 0;
    void StartTimer(int id, int period) override { running[id] = period; }
    void KillTimer(int id) override { running.erase(id); }
    void Pause(int ms) override { paused += ms; }
};

// A run core on a fake port, with the fakes around it and the traffic
// handlers of both host families.
struct RunnerRig
{
    CQuizSession session;
    CFakeHostPort port;
    FakeRunUi ui;
    FakeShow show;
    FakeClock clock;
    CActivityRunCore core{port, ui, show, clock, session};
    CHostTrafficMT620 traffic{core};
    CHostTrafficMT310 records{core};

    // A session of `students` students of class 7 in `mode`, on an open
    // MT620 port.
    void StartSession(int students, const std::string& mode)
    {
        session.m_studentCount = students;
        session.m_classNo = 7;
        session.m_className = "Class 7";
        session.m_activityMode = mode;
        session.m_activityToken = 0x1234;
        session.m_sessionByte = 0x21;
        session.Reset(HOST_MT620);
        session.PrepareStudents();
        port.SetPortNumber(1);
        port.Open(1, BAUD_FRAMED);
    }
};

// An MT620 answer frame of login position `slot`.
inline ByteVector AnswerFrame(int slot, const std::string& keys)
{
    ByteVector p = {0x34, 0x12};
    p.insert(p.end(), keys.begin(), keys.end());
    return CHostProtocol::BuildLongFrame(FRAME_ANSWER, slot, p);
}

// A core with fakes around it and a session of `students` students.
class RunnerTest : public ::testing::Test, protected RunnerRig
{
protected:
    void SetUpSession(int students, const std::string& mode)
    {
        session.m_teacherName = "Teacher";
        StartSession(students, mode);
    }

    // Three students: MT310/MI150 devices 11, 12, 13, IDs S1..S3 (Ann, Bob,
    // Cid); on MT620 the roster by ID.
    void UseRosterOfThree()
    {
        core.m_rosterIds = {"S1", "S2", "S3"};
        core.m_rosterNames = {"Ann", "Bob", "Cid"};
        core.m_rosterDevices = {0, 11, 12, 13};
        core.m_rosterStudentIds = {"", "S1", "S2", "S3"};
        core.m_rosterStudentNames = {"", "Ann", "Bob", "Cid"};
    }
    // Students S1..S`count` log in on MT620 login positions 1..count; what
    // the core answers them is dropped.
    void LogIn(int count)
    {
        for (int i = 1; i <= count; ++i)
        {
            std::string id = "S" + std::to_string(i);
            port.Feed(CHostProtocol::BuildLongFrame(FRAME_LOGIN, 0x0500 + i,
                                                    ByteVector(id.begin(), id.end())));
        }
        traffic.OnHostPoll();
        port.TakeWritten();
    }
    // Loads the show's slides as the launcher would: types and option counts.
    void LoadQuestions(const std::vector<int>& types, const std::vector<int>& options)
    {
        session.m_questionTypeList.assign(types.size() + 1, 0);
        session.m_questionModes.assign(types.size() + 1, "");
        int q = 0;
        for (size_t i = 0; i < types.size(); ++i)
        {
            session.m_questionTypeList[i + 1] = types[i];
            if (types[i] == 4)
                continue;
            ++q;
            session.m_questionTypes[static_cast<size_t>(q)] = types[i];
            session.m_optionCount[static_cast<size_t>(q)] = options[i];
        }
        session.m_questionCount = q;
        session.m_loadedQuestions = static_cast<int>(types.size());
    }
};

inline ByteVector Sealed(ByteVector body)
{
    body.push_back(CHostProtocol::Xor(body));
    return body;
}
