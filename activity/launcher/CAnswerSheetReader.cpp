/*
 * Reads a workbook through the database layer: the test number and title come from one row of
 * Main, then each row of AnswerSheet becomes a question numbered from 1. Small helpers turn cell
 * text into codes, numbers and answer strings, with a fallback for text they don't accept. All
 * writing goes to a working copy that is moved over the caller's session as the last step, so
 * every early return just drops it. The variant decides which session fields are filled, which
 * ranges apply and whether the test gets a row in the titles database.
 */
#include "activity/launcher/CAnswerSheetReader.h"

#include "activity/launcher/CActivityModes.h"
#include "activity/launcher/CQuestionReader.h"
#include "activity/launcher/CTestTitleNumbers.h"
#include "app/CQuizSession.h"
#include "app/db/CAdoDatabase.h"
#include "office/package/TextCase.h"
#include "ui/CUiService.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <wx/defs.h>

namespace
{

constexpr unsigned IDS_INVALID_PAPER = 57356;

// Text that doesn't start with a number reads as 0 through atoi, so it yields the fallback when
// low is 1. For points (1 to 250, fallback 10), "20" gives 20, while "300" and "abc" both give 10.
int InRange(const std::string& text, int low, int high, int fallback)
{
    const int value = std::atoi(text.c_str());
    return value >= low && value <= high ? value : fallback;
}

int QuestionTypeOf(const std::string& text)
{
    // The position in this array is the type code stored in the session, and AnswerOf tests for 2
    // and 3, so the order must not change. Unknown text counts as code 0.
    static const char* const names[] = {"Single Answer", "Multiple Answer", "Cloze Test",
                                        "Short Answer"};
    for (int code = 0; code < 4; ++code)
        if (EqualNoCase(text, names[code]))
            return code;
    return 0;
}

std::string ActivityModeOf(const std::string& text)
{
    static const std::pair<const char*, const char*> modes[] = {
        {"Normal Quiz", CActivityModes::kNormalQuiz},
        {"Rush Quiz", CActivityModes::kRushQuiz},
        {"Elimination", CActivityModes::kElimination},
        {"Survey", CActivityModes::kSurvey},
    };
    for (const auto& [name, mode] : modes)
        if (EqualNoCase(text, name))
            return mode;
    return "";
}

// What a reading takes of the workbook: the columns it reads, the rows the
// session holds, the texts it can use. A file of many cells that all refer
// to one long text is read in as little memory as a short one.
CWorkbookTableSource::Limits ReadingLimits()
{
    // Column names here must match those Read asks for; a column newly read there has to be added
    // here as well.
    CWorkbookTableSource::Limits limits;
    limits.columns = {"TestID",        "TestTitle",       "QuestionType",       "Title",
                      "Point",         "TimeLimit",       "DifficultyLevel",    "Answer",
                      "RushTimeLimit", "NumberOfOptions", "RushDeductionPoint", "ActivityMode"};
    for (char letter = 'A'; letter < 'A' + CQuizSession::OPTION_COUNT; ++letter)
    {
        limits.columns.push_back(std::string("Option") + letter);
        limits.columns.push_back(std::string("SurveyWeight") + letter);
    }
    limits.rows = CAnswerSheetReader::MAX_ROWS;
    limits.textBytes = CAnswerSheetReader::kMaxCellBytes;
    return limits;
}

// The answer as stored: letters of the options for the choice types,
// anything for the cloze and short types, "nocorrect" for none.
std::string AnswerOf(const std::string& cell, int type, int optionLimit, bool emptyIsNoCorrect)
{
    // An empty cell is settled before the type is looked at, so it gives the same result for cloze
    // and short answers as for choices.
    if (cell.empty())
        return emptyIsNoCorrect ? "nocorrect" : "";
    const std::string upper = ToUpperAscii(cell);
    if (type == 2 || type == 3)
        return upper;
    // With a limit of 6 the last letter is F: "bd" becomes "BD", while "AG" or "A,B" becomes
    // "nocorrect" as a whole. The check uses the variant's limit, not the row's own number of
    // options.
    const char last = static_cast<char>('A' + optionLimit - 1);
    const bool letters =
        std::all_of(upper.begin(), upper.end(), [last](char c) { return c >= 'A' && c <= last; });
    return letters ? upper : "nocorrect";
}

} // namespace

// Digits are gathered across other characters before the cut, so "T-12a345" gives "1234". Text
// without digits gives an empty string, which Read takes as no test number.
std::string CAnswerSheetReader::TestNumberOf(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits.substr(0, 4);
}

std::string CAnswerSheetReader::WithoutApostrophes(const std::string& text)
{
    std::string out = text;
    out.erase(std::remove(out.begin(), out.end(), '\''), out.end());
    return out;
}

CAnswerSheetReader::Result CAnswerSheetReader::Read(const std::string& path, Variant variant,
                                                    int hostType, CQuizSession& session,
                                                    CAdoDatabase* titles)
{
    Result result;
    const bool panel = variant == PanelLoad;
    const int optionLimit = panel && CActivityModes::IsMT310Family(hostType) ? 6 : 10;

    CAdoDatabase sheet;
    // HDR=Yes makes the first row the column names, which is why the cells below can be fetched by
    // name.
    sheet.SetDatabasePath(path + ";Extended Properties='Excel 8.0;HDR=Yes'");
    sheet.SetWorkbookLimits(ReadingLimits());
    if (!sheet.Open())
        return result; // the database object has reported it

    auto work = std::make_unique<CQuizSession>(session);
    CQuizSession& s = *work;
    // The panel starts from a reset session. The other variants write over the loaded one, so
    // fields they don't set, such as the rush limits and activity modes, keep their earlier
    // values.
    if (panel)
        s.ResetEmpty();
    else
        s.m_quizName = path;

    // Main is optional: if it can't be opened, the title fields of the result stay empty and the
    // questions are still read.
    if (sheet.OpenSql("SELECT * FROM [Main$];"))
    {
        const std::string number = TestNumberOf(sheet.GetString("TestID"));
        const std::string title = WithoutApostrophes(sheet.GetString("TestTitle"));
        result.hasTitle = !number.empty() && !title.empty();
        result.testId = number;
        result.testTitle = title;
        if (result.hasTitle)
            s.m_testId = number;
        // The panel stores the title even when the number is missing, whereas the other variants
        // replace the title only when both are present.
        if (panel)
        {
            s.m_testTitle = title;
            s.m_titleText = title;
            s.m_testTitleCopy = title;
        }
        else if (result.hasTitle)
            s.m_testTitle = title;
        sheet.CloseRecordset();
    }

    if (!sheet.OpenSql("SELECT * FROM [AnswerSheet$];"))
    {
        if (!panel)
        {
            CUiService::MessageId(IDS_INVALID_PAPER, wxOK | wxICON_WARNING);
            return result;
        }
    }
    else
    {
        const long rows = std::min<long>(sheet.GetRecordCount(), MAX_ROWS);
        // The result may already hold a title and number here, so callers have to go by its read
        // flag.
        if (rows <= 0)
        {
            sheet.CloseRecordset();
            sheet.Close();
            CUiService::MessageId(IDS_INVALID_PAPER, wxOK | wxICON_WARNING);
            return result;
        }
        s.m_questionTexts.clear();
        s.m_questionCount = 0;
        // One entry more than the rows, because questions count from 1 and entry 0 is unused. The
        // mode and survey lists below only grow, and are never shortened.
        s.m_questionTypeList.assign(static_cast<size_t>(rows) + 1, 0);
        if (s.m_questionModes.size() < static_cast<size_t>(rows) + 1)
            s.m_questionModes.resize(static_cast<size_t>(rows) + 1);
        if (s.m_surveyValues.size() < static_cast<size_t>(rows) + 1)
            s.m_surveyValues.resize(static_cast<size_t>(rows) + 1, CQuizSession::OptionValues{});
        sheet.MoveFirst();
        for (int i = 1; i <= rows && !sheet.IsEOF(); ++i, sheet.MoveNext())
        {
            // The standard answer reading treats every row as single answer, so its answers must
            // consist of option letters.
            const int type = variant == StandardAnswer
                                 ? 0
                                 : QuestionTypeOf(sheet.GetValueText("QuestionType", 0));
            s.m_questionTypes[i] = type;
            s.m_questionTypeList[i] = type;
            ++s.m_questionCount;
            s.m_questionTitles[i] = sheet.GetString("Title") + "\n";
            s.m_questionPoints[i] = InRange(sheet.GetValueText("Point", 0), 1, 250, 10);
            // The same column goes to different fields with different ranges: "600" is kept as 600
            // by the panel, but becomes 30 in the other variants.
            if (panel)
                s.m_timeLimits[i] = InRange(sheet.GetValueText("TimeLimit", 0), 1, 15 * 60, 30);
            else
                s.m_questionTimes[i] = InRange(sheet.GetValueText("TimeLimit", 0), 1, 250, 30);
            (void)sheet.GetString("DifficultyLevel"); // kept in the sheet, not used
            const std::string answerCell =
                panel ? sheet.GetValueText("Answer", 0) : sheet.GetString("Answer");
            s.m_correctAnswers[i] =
                AnswerOf(answerCell, type, optionLimit, variant != StandardAnswer);
            s.m_loadedAnswers[i] = s.m_correctAnswers[i];

            if (panel)
            {
                // Zero is a valid deduction, so text that atoi reads as 0 gives 0 here and not the
                // fallback of 10.
                s.m_rushDeductions[i] =
                    InRange(sheet.GetValueText("RushDeductionPoint", 0), 0, 250, 10);
                s.m_rushTimeLimits[i] = InRange(sheet.GetValueText("RushTimeLimit", 0), 1, 240, 30);
                s.m_questionModes[i] = ActivityModeOf(sheet.GetValueText("ActivityMode", 0));
            }
            // With a limit of 6, "12" is cut to 6 and a negative number to 0.
            const int options = std::clamp(
                std::atoi(sheet.GetValueText("NumberOfOptions", 0).c_str()), 0, optionLimit);
            s.m_optionCount[i] = options;
            // Runs to the limit, not to the row's option count, so unused options are overwritten
            // too and every text carries its letter prefix, as in "A.Yes".
            for (int k = 0; k < optionLimit; ++k)
            {
                const char letter = static_cast<char>('A' + k);
                s.m_optionTexts[i][k] = std::string(1, letter) + "." +
                                        sheet.GetValueText(std::string("Option") + letter, 0);
            }
            if (panel)
                for (int k = 0; k < options; ++k)
                    s.m_surveyValues[i][k] = static_cast<float>(
                        std::atof(sheet.GetValueText(std::string("SurveyWeight") + char('A' + k), 2)
                                      .c_str()));

            // Only a single-answer question with exactly two options gets a true/false code. An
            // empty marker is pushed otherwise, to keep one entry per row; this list starts at 0,
            // so question 1 is entry 0.
            std::string marker;
            if (type == 0 && options == 2)
                marker = CQuestionReader::TrueFalseCode(
                    s.m_optionTexts[i][0], s.m_optionTexts[i][1], s.m_correctAnswers[i]);
            s.m_questionTexts.push_back(marker);
        }
        // The count stops at 99 even if more rows were read, and the three counters must agree.
        s.m_questionCount = std::min(s.m_questionCount, 99);
        s.m_loadedQuestions = s.m_questionCount;
        s.m_itemCount = s.m_questionCount;
        sheet.CloseRecordset();
    }
    sheet.Close();

    // Comes after the last early return, so a failed reading adds no title row, and before the
    // move, so the new number reaches the session. A next number of 0 or less skips both steps.
    if (panel && titles)
    {
        if (const int next = CTestTitleNumbers::NextTitleId(*titles); next > 0)
        {
            s.m_titleIdText = std::to_string(next);
            CTestTitleNumbers::AddTitleRow(*titles, next, s.m_titleText);
        }
    }
    session = std::move(s);
    result.read = true;
    return result;
}
