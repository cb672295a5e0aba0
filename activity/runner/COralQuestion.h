#pragma once

#include <set>
#include <string>
#include <vector>

class CActivityRunCore;

// A question asked aloud in a free-style activity (MT310/MI150): after it
// stops, the teacher sets its answer and points in the Oral Questioning
// Setting dialog, and every student is scored against them by the rules of
// the activity's mode.
class COralQuestion
{
public:
    static constexpr int MAX_POINTS = 250;
    static constexpr int DEFAULT_POINTS = 10;

    explicit COralQuestion(CActivityRunCore& core) : m_core(core) {}

    // The points typed: empty is 0, more than 250 is 250.
    static int ClampPoints(const std::string& text);

    // What the setting dialog stores for the current question ("" for
    // "None"), followed by the scoring.
    void SetAnswer(const std::string& answer, int points);
    // Scores the current question: the set answer earns the points; a
    // question without an answer scores nobody. In Rush a student who held
    // the hand on it and did not give the set answer loses the points.
    void Score();

    // Rush: roster index `index` held the hand when question q stopped. The
    // question is scored later, once the teacher has set its answer, when
    // the hand has long been let go; a question asked again keeps its
    // earlier holders.
    void NoteHandHolder(int q, int index);

    std::vector<std::string> m_oralAnswers;   // by question number
    std::vector<std::set<int>> m_handHolders; // roster indexes, by question number
    int m_oralPoints = DEFAULT_POINTS;

private:
    CActivityRunCore& m_core;
};
