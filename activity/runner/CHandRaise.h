#pragma once

#include <map>
#include <vector>

class CActivityRunCore;

// Hand-raise (MT310/MI150): on each Start the first student to raise his
// hand answers orally and the teacher marks him with the Mark dialog. A
// slide can be started many times; whoever answered on it stays magenta and
// cannot raise his hand on it again. Slides are numbered as hand-raise
// questions the first time they are started.
class CHandRaise
{
public:
    explicit CHandRaise(CActivityRunCore& core) : m_core(core) {}

    void Reset();
    // Menu 323.
    void OnStart();
    void OnStop();
    void OnMovePage(bool next);
    void OnReport();
    // The answer timer reached 0.
    void OnTimeUp();
    // The hand key of remote `device`.
    void OnHandKey(int device);

    // Question number of a slide, 0 when never started (by slide number).
    int ItemOfSlide(int slide) const;

    int m_handQuestionNo = 0;    // question number of the started slide
    int m_handQuestionCount = 0; // question numbers given so far
    std::vector<int> m_itemOfSlide;
    // Per slide: the roster positions that answered on it.
    std::map<int, std::vector<char>> m_answeredOnSlide;
    // What the Mark dialog leaves: reset before each, so a dialog closed
    // without a choice credits nothing.
    int m_markPoints = 0;

private:
    bool StartQuestion();
    // The teacher marks the hand of roster position `index` on question `q`
    // in the Mark dialog; closing it stores the mark.
    void MarkHand(int index, int q);
    void StoreMark(int index, int q);
    void TimeUp();
    bool AnsweredOnSlide(int slide, int index) const;
    void ColourAnsweredOnSlide(int slide);

    CActivityRunCore& m_core;
};
