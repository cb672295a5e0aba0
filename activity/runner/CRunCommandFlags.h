#pragma once

#include <string>

// The enable flags of the run window's command menus, one per item, as the
// window's menu update handlers show them; a command does nothing while its
// flag is not 1. Menu resources and command ids are the window's; the ids
// are kept here so the window and the core name the same items.
struct CRunCommandFlags
{
    // Menu resources.
    static constexpr int MENU_QUIZ = 163;       // Normal Quiz, Survey
    static constexpr int MENU_HOMEWORK = 170;   // Homework, Paper Quiz (MT620)
    static constexpr int MENU_RUSH = 172;       // Rush Quiz
    static constexpr int MENU_ELIM = 173;       // Elimination
    static constexpr int MENU_ROLL_CALL = 175;  // Roll Call
    static constexpr int MENU_HAND_RAISE = 323; // Hand-raise
    static constexpr int MENU_GROUPING = 328;   // Quick Grouping
    static constexpr int MENU_VOTE = 339;       // Vote
    static constexpr int MENU_PAPER = 359;      // Paper Quiz (MT310, MI150)

    // Menu 163
    int m_enableQuizPrev = 0, m_enableQuizNext = 0, m_enableQuizStart = 0, m_enableQuizStop = 0,
        m_enableQuizReport = 0, m_enableQuizResult = 0, m_enableQuizF1 = 0, m_enableQuizF2 = 0,
        m_enableQuizExit = 0;
    // Menu 170 (and 359, which shares Start, Stop, Report and Exit)
    int m_enableHomeworkPrev = 0, m_enableHomeworkNext = 0, m_enableHomeworkAutoAdvance = 0,
        m_enableHomeworkStop = 0, m_enableHomeworkStart = 0, m_enableHomeworkReport = 0,
        m_enableHomeworkF1 = 0, m_enableHomeworkExit = 0, m_enableHomeworkCmd32788 = 0;
    // Menu 172
    int m_enableRushPrev = 0, m_enableRushNext = 0, m_enableRushStart = 0, m_enableRushStop = 0,
        m_enableRushReport = 0, m_enableRushResult = 0, m_enableRushF1 = 0, m_enableRushF2 = 0,
        m_enableRushExit = 0;
    // Menu 173
    int m_enableElimPrev = 0, m_enableElimNext = 0, m_enableElimStart = 0, m_enableElimStop = 0,
        m_enableElimReport = 0, m_enableElimResult = 0, m_enableElimF1 = 0, m_enableElimF2 = 0,
        m_enableElimExit = 0;
    // Menu 175
    int m_enableRollCallStart = 0, m_enableRollCallStop = 0, m_enableRollCallResult = 0,
        m_enableRollCallExit = 0;
    // Menu 323
    int m_enableHandRaisePrev = 0, m_enableHandRaiseNext = 0, m_enableHandRaiseStart = 0,
        m_enableHandRaiseStop = 0, m_enableHandRaiseReport = 0, m_enableHandRaiseF1 = 0,
        m_enableHandRaiseF2 = 0, m_enableHandRaiseExit = 0;
    // Menu 328
    int m_enableGroupingStart = 0, m_enableGroupingStop = 0, m_enableGroupingResult = 0,
        m_enableGroupingExit = 0;
    // Menu 339
    int m_enableVotePrev = 0, m_enableVoteNext = 0, m_enableVoteStart = 0, m_enableVoteStop = 0,
        m_enableVoteReport = 0, m_enableVoteResult = 0, m_enableVoteF1 = 0, m_enableVoteF2 = 0,
        m_enableVoteExit = 0;

    // The nine flags of menus 163, 172 and 173, which share one layout.
    struct QuizMenu
    {
        int *prev, *next, *start, *stop, *report, *result, *f1, *f2, *exit;
        void Set(int p, int n, int st, int sp, int rep, int res, int a, int b, int e) const
        {
            *prev = p, *next = n, *start = st, *stop = sp, *report = rep, *result = res, *f1 = a,
            *f2 = b, *exit = e;
        }
    };
    QuizMenu Quiz()
    {
        return {&m_enableQuizPrev, &m_enableQuizNext,   &m_enableQuizStart,
                &m_enableQuizStop, &m_enableQuizReport, &m_enableQuizResult,
                &m_enableQuizF1,   &m_enableQuizF2,     &m_enableQuizExit};
    }
    QuizMenu Rush()
    {
        return {&m_enableRushPrev, &m_enableRushNext,   &m_enableRushStart,
                &m_enableRushStop, &m_enableRushReport, &m_enableRushResult,
                &m_enableRushF1,   &m_enableRushF2,     &m_enableRushExit};
    }
    QuizMenu Elim()
    {
        return {&m_enableElimPrev, &m_enableElimNext,   &m_enableElimStart,
                &m_enableElimStop, &m_enableElimReport, &m_enableElimResult,
                &m_enableElimF1,   &m_enableElimF2,     &m_enableElimExit};
    }
    QuizMenu Vote()
    {
        return {&m_enableVotePrev, &m_enableVoteNext,   &m_enableVoteStart,
                &m_enableVoteStop, &m_enableVoteReport, &m_enableVoteResult,
                &m_enableVoteF1,   &m_enableVoteF2,     &m_enableVoteExit};
    }
};
