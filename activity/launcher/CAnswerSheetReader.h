#pragma once

#include "app/CQuizSession.h"

#include <cstddef>
#include <string>

class CAdoDatabase;

// Reads an answer-sheet workbook (".sep": sheets "Main" and "AnswerSheet",
// first row the column names) into the questions of the quiz-session data,
// for a paper quiz that runs without slides. The panel's load, the exam time
// dialog and the standard answer dialog read the same workbook with a few
// differences, chosen by Variant. The workbook is read into a copy of the
// session, which replaces the session only when the reading succeeds: a
// failed reading leaves the loaded quiz as it was. No window is involved;
// "Invalid paper" goes through the ui service.
class CAnswerSheetReader
{
public:
    enum Variant
    {
        PanelLoad,      // the full reading, with a TITLE_ID row
        ExamTime,       // the exam time dialog's "Load an answer sheet"
        StandardAnswer, // the standard answer dialog's Browse
    };

    struct Result
    {
        bool read = false;     // the workbook was opened and its questions read
        bool hasTitle = false; // "Main" gave both a test number and a title
        std::string testId;    // digits of TestID, at most four
        std::string testTitle; // TestTitle without apostrophes
    };

    // `hostType` chooses the option limit of the panel reading (6 on the
    // 3-byte hosts, else 10); `titles` is the database that numbers the test
    // (the panel reading only; null leaves it out).
    static Result Read(const std::string& path, Variant variant, int hostType,
                       CQuizSession& session, CAdoDatabase* titles);

    // Data rows beyond this are ignored: the session numbers its questions
    // from 1 within its slots.
    static constexpr int MAX_ROWS = CQuizSession::QUESTION_SLOTS - 1;
    // The most of a cell's text a reading takes: the program keeps no more
    // than 255 characters of any answer-sheet text (an option text as the
    // results store it; a title 230, an answer 50), of up to four bytes.
    static constexpr size_t kMaxCellBytes = 4 * 255;

    // The decimal digits of `text`, wherever they stand, at most four.
    static std::string TestNumberOf(const std::string& text);
    static std::string WithoutApostrophes(const std::string& text);
};
