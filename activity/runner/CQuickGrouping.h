#pragma once

#include <array>
#include <functional>
#include <vector>

class CActivityRunCore;

// Quick Grouping (MT310/MI150): after Start every student chooses his group
// with a key (A to F groups 1 to 6, the hand key group 7) and may change it
// until Stop; the groups chosen are what the save writes to the class.
class CQuickGrouping
{
public:
    static constexpr int GROUPS = 7;
    // Students of groups 1..7 and, last, those in none.
    using Counts = std::array<int, GROUPS + 1>;

    explicit CQuickGrouping(CActivityRunCore& core) : m_core(core) {}

    // Counts the choices of roster positions 1..classSize (entry 0 unused);
    // a value outside 1..7 counts as absence.
    static Counts CountGroups(const std::vector<int>& groupChoice, int classSize);

    // Menu 328; Stop also at time-up.
    void OnStart();
    void OnStop();
    void OnResult();

    Counts m_counts{};

private:
    void StartRound();
    void StopRound();
    // "Grouping Results" over the choices made so far; `then` once it has
    // closed.
    void ShowResults(std::function<void()> then);

    CActivityRunCore& m_core;
};
