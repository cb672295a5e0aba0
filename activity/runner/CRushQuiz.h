#pragma once

#include <functional>
#include <map>
#include <string>

class CActivityRunCore;

// Rush Quiz: the first student to raise his hand wins the right to answer;
// the oral prompt names him and counts his time down. The hand rules are
// called by the host traffic of both families, and by the group activities
// with their own answer recorder.
class CRushQuiz
{
public:
    // The oral prompt's countdown is the question's rush time, or this.
    static constexpr int DEFAULT_RUSH_SECONDS = 30;

    // Records a key of roster position `index` as the hand's answer.
    using Recorder = std::function<void(int index, char key)>;

    explicit CRushQuiz(CActivityRunCore& core) : m_core(core) {}

    // Rush's own steps around the Start and Stop commands of its menu.
    void BeforeStart();
    void AfterStart();
    void AfterStop();

    // MT310/MI150: the hand key of remote `device`; an answer key of
    // `device`, taken only from the holder of the hand (false: ignored).
    void OnHandKey(int device);
    bool OnAnswerKey(int device, char key, const Recorder& record = {});

    // MT620: the hand-up of login position `slot`. A hand taken with an
    // answer frame (Multiple Mode) sends the remote nothing.
    void OnHandUp(int slot, bool byAnswerFrame = false);

    // The oral prompt's second (its window timer).
    void OnPromptTick();

    // The first hand of a slide (question number in group and free style),
    // for the teacher's statistics: login position, 0 none.
    int FirstHand(int slideOrQuestion) const;

    int m_promptSeconds = 0;  // the countdown shown, seconds
    int m_promptPosition = 0; // strip position of the student shown
    std::map<int, int> m_firstHands;

private:
    int RushSeconds() const;
    int HandKey() const;
    void ShowPrompt(int position, const std::string& name);
    void TakeHand(int position);

    CActivityRunCore& m_core;
};
