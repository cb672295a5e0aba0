#pragma once

#include <string>

class CPptPresentation;
class CPptShape;
class CPptShapes;
class CQuizSession;

// Reads the question slides of a quiz presentation into the quiz-session
// data: titles, options, answers, types, points, times, per-question modes
// and survey values, the text MT620 remotes show, and the true/false codes.
// No window is involved; a slide without its "mode" box gets one.
class CQuestionReader
{
public:
    struct Result
    {
        int questionCounter = 0; // question slides whose mode is not "Teaching Plan"
        bool cut = false;        // more question slides than the session holds
    };

    // Reads every slide of `presentation` for the activity mode in
    // `session`. Engine errors (CPptError) reach the caller.
    static Result ReadQuestions(CPptPresentation& presentation, CQuizSession& session);

    // Title and options of a slide that keeps its options in one box named
    // "Option"; true when it has such a box. `count` is the options read.
    static bool ReadSlideOptions(CPptShapes& shapes, int question, int& count,
                                 CQuizSession& session);

    // 1 for a true-like word (TRUE, YES, T, Y), 0 for a false-like one
    // (FALSE, NO, F, N), -1 for anything else; any case, but the word as it
    // stands (no blanks, no option prefix).
    static int WordTruth(const std::string& word);

    // The two-character true/false code of a two-option question ("AT",
    // "BF", ...), or "" when the options are not exactly one true-like and
    // one false-like word, or the answer is empty or "nocorrect". Options
    // carry their "A."/"B." prefix.
    static std::string TrueFalseCode(const std::string& optionA, const std::string& optionB,
                                     const std::string& answer);

    // The text of a shape's text frame; "" for a shape without one.
    static std::string ShapeText(CPptShape& shape);
};
