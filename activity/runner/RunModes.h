#pragma once

// The activity modes as the session holds them (list texts, compared without
// regard to case) and the codes the runner derives from them.

#include "office/package/TextCase.h"

#include <string>

namespace RunModes
{
inline constexpr const char* NormalQuiz = "Testing ---> Normal Quiz";
inline constexpr const char* PaperQuiz = "Testing ---> Paper Quiz";
inline constexpr const char* Homework = "Testing ---> Homework";
inline constexpr const char* RushQuiz = "Gaming ---> Rush Quiz";
inline constexpr const char* Elimination = "Gaming ---> Elimination";
inline constexpr const char* MultipleMode = "Gaming ---> Multiple Mode";
inline constexpr const char* Survey = "Ad-hoc ---> Survey";
inline constexpr const char* Vote = "Ad-hoc ---> Vote";
inline constexpr const char* RollCall = "Ad-hoc ---> Roll Call";
inline constexpr const char* HandRaise = "Ad-hoc ---> Hand-raise";
inline constexpr const char* QuickGrouping = "Ad-hoc ---> Quick Grouping";
inline constexpr const char* Grade = "Ad-hoc ---> Grade(2)";
inline constexpr const char* AdLibQuiz = "Ad-hoc ---> Ad Lib Quiz";
// Stored oral questioning: a kind of result, not a mode the panel offers.
inline constexpr const char* AdOralQuiz = "Ad-hoc ---> Ad Oral Quiz";

inline bool Is(const std::string& mode, const char* text)
{
    return EqualNoCase(mode, text);
}

// Paper Quiz, Homework and Grade(2): the exam modes without a slide timer.
inline bool IsExam(const std::string& mode)
{
    return Is(mode, PaperQuiz) || Is(mode, Homework) || Is(mode, Grade);
}

// The modes whose questions are asked in any order: the run numbers them as
// items in the order asked.
inline bool IsAnyOrder(const std::string& mode)
{
    return Is(mode, NormalQuiz) || Is(mode, RushQuiz) || Is(mode, Elimination) ||
           Is(mode, HandRaise) || Is(mode, Vote) || Is(mode, MultipleMode);
}

// Mode code of the SESSION frame (byte 8). `ownMode` is the question's own
// mode in Multiple Mode, empty otherwise.
inline int SessionModeCode(const std::string& mode, bool multiMode, const std::string& ownMode)
{
    if (multiMode)
    {
        if (Is(ownMode, Elimination))
            return 4;
        if (Is(ownMode, RushQuiz))
            return 13;
        return 1;
    }
    if (IsExam(mode))
        return 2;
    if (Is(mode, RushQuiz))
        return 3;
    if (Is(mode, Elimination))
        return 4;
    if (Is(mode, RollCall))
        return 8;
    if (Is(mode, Vote))
        return 9;
    return 1;
}

// Mode code of a student's login reply (kind 2).
inline int LoginModeCode(const std::string& mode, bool multiMode)
{
    if (multiMode)
        return 12;
    if (IsExam(mode))
        return 2;
    if (Is(mode, RushQuiz))
        return 3;
    if (Is(mode, RollCall))
        return 8;
    if (Is(mode, Vote))
        return 9;
    return 1;
}

// Mode code of the class information that a teacher's remote receives.
// The activity panel and the run window share the table; they differ in
// what earns 13 (the panel: a Normal Quiz from an answer-sheet file; the
// run window: a Normal Quiz in group participation) and in the code of a
// mode the table does not name (the panel 0, the run window 1).
inline int ClassInfoModeCode(const std::string& mode, bool freeStyle, bool normalQuizAs13,
                             bool multiModeMT620, int otherCode)
{
    if (freeStyle)
        return 5;
    if (normalQuizAs13 && Is(mode, NormalQuiz))
        return 13;
    if (multiModeMT620)
        return 12;
    struct Row
    {
        const char* mode;
        int code;
    };
    static const Row rows[] = {{NormalQuiz, 0}, {PaperQuiz, 1},   {Homework, 2},
                               {RushQuiz, 3},   {Elimination, 4}, {Grade, 6},
                               {Survey, 7},     {Vote, 8},        {RollCall, 9}};
    for (const Row& r : rows)
        if (Is(mode, r.mode))
            return r.code;
    return otherCode;
}

// Mode code of the teacher remote's login reply (kind 4).
inline int TeacherModeCode(const std::string& mode, bool multiMode, bool freeStyle, bool group)
{
    return ClassInfoModeCode(mode, freeStyle, group, multiMode, 1);
}
} // namespace RunModes
