#pragma once

#include <vector>

class CActivityRunCore;

// Elimination: a student who answers wrong or not at all is out for the rest
// of the activity. The strip's colours carry who is in; these are the rules
// the Start and page commands add to the common question cycle.
class CElimination
{
public:
    explicit CElimination(CActivityRunCore& core) : m_core(core) {}

    // Start counts the players still in (it closes the handset logins on
    // MT620: nobody joins a game under way) and keeps the count for the slide.
    void OnStart();
    // After Next or Previous: Start only on a slide not asked yet; Next
    // counts the players still in again.
    void AfterMove(bool next);
    // Next counts the players still in again (the label reads
    // answered/remaining).
    void CountAfterNext();
    // Players in when the slide's question started; 0 before it did.
    int Remaining(int slide) const;
    // Buttons still in (no colour) over the class (MT310/MI150) or the
    // logins (MT620).
    int CountPlayersIn() const;
    // A player out of the game, whose keys count for nothing: his button
    // shows the out colour, or (MT620) the host greyed it over that colour.
    bool IsOut(int position) const;

    std::vector<int> m_remainingBySlide; // by slide number

private:
    CActivityRunCore& m_core;
};
