/*
 * Judges a candidate answer-sheet workbook in two separate passes. The first opens it through the
 * spreadsheet engine and compares the header cells of sheets 1 and 2 with a fixed list of names.
 * The second queries the AnswerSheet table through a database connection and tests the fields of
 * its question rows, stopping at the first bad one. The host type sets the layout for both: five
 * or ten options.
 */
#include "reports/AnswerSheetChecks.h"

#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <strings.h>
#include <vector>

namespace
{

// Host types whose answer sheet has five option columns.
bool IsFiveOptionHost(int hostType)
{
    return hostType == 1 || hostType == 5 || hostType == 7 || hostType == 8;
}

bool Equal(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

bool OneOf(const std::string& text, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return Equal(text, n); });
}

// The value of a C-style integer conversion: blanks skipped, digits up to
// the first other character, 0 when there are none.
long LeadingLong(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

// Text without leading digits counts as 0, so an empty text passes a range from 0, as for
// RushDeductionPoint, and fails one from 1, as for Point. "12abc" counts as 12.
bool InRange(const std::string& text, long low, long high)
{
    const long value = LeadingLong(text);
    return value >= low && value <= high;
}

} // namespace

int CheckAnswerSheetWorkbook(const std::string& path, int hostType)
{
    CXlsxApplication excel;
    excel.SetDisplayAlerts(false);
    CXlsxWorkbook& book = excel.Workbooks().Add(path);
    if (book.Count() < 2)
    {
        excel.Quit();
        return 1;
    }
    CXlsxWorksheet& first = book.Worksheets(1);
    CXlsxWorksheet& second = book.Worksheets(2);

    const int options = IsFiveOptionHost(hostType) ? 5 : 10;
    // The position in this list is the column: entry c is expected in column c + 1 of the second
    // sheet, so the order matters as much as the spelling.
    std::vector<std::string> names = {"QuestionNo",     "QuestionType",       "Point",
                                      "Answer",         "NumberOfOptions",    "ActivityMode",
                                      "TimeLimit",      "RushDeductionPoint", "RushTimeLimit",
                                      "DifficultyLevel"};
    // OptionA lands in column 11. With five options SurveyWeightA follows in column 16, with ten
    // in column 21.
    for (int i = 0; i < options; ++i)
        names.push_back(std::string("Option") + char('A' + i));
    for (int i = 0; i < options; ++i)
        names.push_back(std::string("SurveyWeight") + char('A' + i));

    int result = 0;
    // Every name is looked at; the walk does not stop at the first mismatch.
    auto check = [&](CXlsxWorksheet& sheet, int column, const std::string& name)
    {
        // The type is tested before the text is compared, so a number in a header cell counts as a
        // mismatch.
        const CXlsxVariant value = sheet.Cells(1, column).Value2();
        if (!value.IsText() || !Equal(value.Text(), name.c_str()))
            result = 1;
    };
    check(first, 1, "Name");
    check(first, 2, "TestID");
    check(first, 3, "TestTitle");
    for (size_t c = 0; c < names.size(); ++c)
        check(second, int(c) + 1, names[c]);
    excel.Quit();
    return result;
}

int CheckAnswerSheetWorkbook(const std::string& path)
{
    return CheckAnswerSheetWorkbook(path, theApp.GetHostType());
}

int ValidateAnswerSheetRows(int hostType, bool office12, const std::string& path)
{
    // HDR=Yes makes the sheet's first row the column names, which is why the fields below are
    // fetched by header text.
    CAdoDatabase db;
    if (office12)
        db.SetExcel12Path(path + ";Extended Properties='Excel 12.0;HDR=Yes;IMEX=2;'");
    else
        db.SetDatabasePath(path + ";Extended Properties='Excel 8.0;HDR=Yes;'");
    const int H = IsFiveOptionHost(hostType) ? 5 : 10;
    const char lastLetter = char('A' + H - 1);

    if (!db.Open() || !db.OpenSql("SELECT * FROM [AnswerSheet$];"))
        return 0;
    int result = 0;
    for (db.MoveFirst(); !db.IsEOF(); db.MoveNext())
    {
        const std::string type = db.GetValueText("QuestionType", 0);
        const std::string answer = db.GetValueText("Answer", 0);
        bool ok = OneOf(type, {"Single Answer", "Multiple Answer", "Cloze Test", "Short Answer"}) &&
                  InRange(db.GetValueText("Point", 0), 1, 250) &&
                  InRange(db.GetValueText("NumberOfOptions", 0), 0, H);
        // These two types have a key made of option letters; the other two types, and the key
        // NoCorrectAnswer, pass without this test. With five options "bd" passes, while "F" and an
        // empty answer fail.
        if (ok && OneOf(type, {"Single Answer", "Multiple Answer"}) &&
            !Equal(answer, "NoCorrectAnswer"))
        {
            ok = !answer.empty() && int(answer.size()) <= H &&
                 std::all_of(answer.begin(), answer.end(),
                             [&](char c)
                             {
                                 const char u = char(std::toupper(static_cast<unsigned char>(c)));
                                 return u >= 'A' && u <= lastLetter;
                             });
        }
        // Host type 1 accepts single-answer questions and nothing else. The && chain skips the
        // remaining lookups once a field has failed.
        ok = ok && InRange(db.GetValueText("TimeLimit", 0), 1, 900) &&
             OneOf(db.GetValueText("DifficultyLevel", 0), {"Other", "Easy", "Normal", "Hard"}) &&
             InRange(db.GetValueText("RushDeductionPoint", 0), 0, 250) &&
             InRange(db.GetValueText("RushTimeLimit", 0), 1, 240) &&
             OneOf(db.GetValueText("ActivityMode", 0),
                   {"Normal Quiz", "Rush Quiz", "Elimination", "Survey", "Vote"}) &&
             (hostType != 1 || Equal(type, "Single Answer"));
        if (!ok)
        {
            result = 1;
            break;
        }
    }
    db.CloseRecordset();
    return result;
}
