/*
 * Moves questions between an answer-sheet workbook and the question model. Load reads the sheets
 * as database tables, checks and buffers the rows, and fills the model only after the last one has
 * passed. Save goes the other way through a spreadsheet object, filling the cells of a template
 * and saving it under the target path. Both translate between the file's words and the editor's
 * through paired name tables, where the shared index is the link.
 */
#include "authoring/CAnswerSheetFile.h"

#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "authoring/CQuestionSettingModel.h"
#include "authoring/CQuestionSlideModel.h"
#include "office/package/TextCase.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "reports/CWorkbookTemplates.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// Entry i here and entry i of kEditorTypes mean the same type, and i is also the number kept in
// m_questionTypes. Reordering one table alone would mix up types on load and save.
const char* const kFileTypes[] = {"Single Answer", "Multiple Answer", "Cloze Test", "Short Answer"};
const char* const kEditorTypes[] = {"Single Answer", "Multiple Answer", "Colze Test",
                                    "Short Answer"};
// Paired by index with kEditorLevels: "Other" in the file is "Uncertain" in the editor, both entry
// 0.
const char* const kFileLevels[] = {"Other", "Easy", "Normal", "Hard"};
const char* const kEditorLevels[] = {"Uncertain", "Easy", "Normal", "Hard"};

// Columns of the "AnswerSheet" sheet, counted from 1.
enum Column
{
    kQuestionNo = 1,
    kQuestionType,
    kPoint,
    kAnswer,
    kNumberOfOptions,
    kActivityMode,
    kTimeLimit,
    kRushDeductionPoint,
    kRushTimeLimit,
    kDifficultyLevel,
};

int IndexOf(const std::string& text, const char* const (&names)[4])
{
    for (int i = 0; i < 4; ++i)
        if (EqualNoCase(text, names[i]))
            return i;
    return -1;
}

// strtol takes the leading number and gives 0 when there is none, so "12x" counts as 12 and an
// empty text passes only where the range includes 0.
bool InRange(const std::string& text, long low, long high)
{
    long value = std::strtol(text.c_str(), nullptr, 10);
    return value >= low && value <= high;
}

// One "AnswerSheet" row as the editor's reader takes it.
struct Row
{
    std::string type, point, answer, options, mode, time, deduction, rushTime, level;
    std::array<double, 10> weights{};
};

// Checks a row before it reaches the model. Load relies on this for its table lookups: a row that
// passes has a known type, a known level and an option count of at most 10.
bool RowPasses(const Row& row, int family)
{
    const int maxOptions = family == 1 ? 6 : 10;
    // Six options end at 'F' ('A' + 5), ten at 'J' ('A' + 9).
    const char last = static_cast<char>('A' + maxOptions - 1);
    int type = IndexOf(row.type, kFileTypes);
    if (type < 0 || !InRange(row.point, 1, 250) || !InRange(row.options, 0, maxOptions))
        return false;
    // Only single and multiple answers (types 0 and 1) are letters; the text of a cloze or short
    // answer is not checked.
    if (type <= 1 && !EqualNoCase(row.answer, "NoCorrectAnswer"))
    {
        // Letters are checked against the family's last letter, not the
        // row's own option count.
        if (row.answer.empty() || static_cast<int>(row.answer.size()) > maxOptions)
            return false;
        for (char c : row.answer)
        {
            // The cast keeps a negative char out of toupper, which is undefined for such values.
            char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (u < 'A' || u > last)
                return false;
        }
    }
    // Family 1 accepts no type but single answer, which is why Load can set type 0 for it.
    return InRange(row.time, 1, 900) && IndexOf(row.level, kFileLevels) >= 0 &&
           InRange(row.deduction, 0, 250) && InRange(row.rushTime, 1, 240) &&
           !CQuestionSettingModel::LongActivityName(row.mode).empty() && (family != 1 || type == 0);
}

} // namespace

std::string CAnswerSheetFile::TemplatePath(int hostFamily)
{
    CWorkbookTemplates::Id id =
        hostFamily == 1 ? CWorkbookTemplates::kExam310 : CWorkbookTemplates::kExam620;
    return theApp.GetInstallDir() +
           CWorkbookTemplates::FolderName(CWorkbookTemplates::FolderOf(id)) +
           CWorkbookTemplates::FileName(id);
}

std::string CAnswerSheetFile::FileLevel(const std::string& level)
{
    int i = IndexOf(level, kEditorLevels);
    return i < 0 ? std::string() : kFileLevels[i];
}

std::string CAnswerSheetFile::FileQuestionType(const std::string& mode)
{
    int i = IndexOf(mode, kEditorTypes);
    return i < 0 ? std::string() : kFileTypes[i];
}

int CAnswerSheetFile::Load(const std::string& path, bool office12, CQuestionSlideModel& questions,
                           std::string& testId, std::string& testTitle, bool& rowsRead)
{
    // Cleared first, so each early return reports that no questions were taken.
    rowsRead = false;
    CAdoDatabase db;
    // HDR=Yes makes the first row name the columns, which the reads by column name below depend
    // on.
    if (office12)
        db.SetExcel12Path(path + ";Extended Properties='Excel 12.0;HDR=Yes;IMEX=2;'");
    else
        db.SetDatabasePath(path + ";Extended Properties='Excel 8.0;HDR=Yes;'");
    if (!db.Open())
        return kRead;
    std::string id, title;
    // The MAIN sheet may be missing or empty; the ID and title then stay empty and the questions
    // are still read.
    if (db.OpenSql("SELECT* FROM [MAIN$];"))
    {
        if (!db.IsEOF())
        {
            id = db.GetValueText("TestID", 0);
            title = db.GetValueText("TestTitle", 0);
        }
        db.CloseRecordset();
    }
    // Without question rows the ID and title are still handed over, while the model keeps its
    // questions and rowsRead stays false.
    if (!db.OpenSql("SELECT * FROM [AnswerSheet$];") || db.IsEOF())
    {
        db.CloseRecordset();
        db.Close();
        testId = id;
        testTitle = title;
        return kRead;
    }
    const int family = questions.m_hostFamily;
    // Rows are collected here first, so a bad row further down leaves the model, the ID and the
    // title untouched.
    std::vector<Row> rows;
    for (db.MoveFirst(); !db.IsEOF(); db.MoveNext())
    {
        Row row;
        row.type = db.GetValueText("QuestionType", 0);
        row.point = db.GetValueText("Point", 0);
        row.answer = db.GetValueText("Answer", 0);
        row.options = db.GetValueText("NumberOfOptions", 0);
        row.mode = db.GetValueText("ActivityMode", 0);
        row.time = db.GetValueText("TimeLimit", 0);
        row.deduction = db.GetValueText("RushDeductionPoint", 0);
        row.rushTime = db.GetValueText("RushTimeLimit", 0);
        row.level = db.GetString("DifficultyLevel");
        if (!RowPasses(row, family))
        {
            db.CloseRecordset();
            db.Close();
            return kRowRejected;
        }
        // Option k has its weight in the column with its letter, so k = 2 reads "SurveyWeightC".
        // Weights past the option count stay 0.
        int count = std::atoi(row.options.c_str());
        for (int k = 0; k < count && k < 10; ++k)
            row.weights[k] = std::atof(
                db.GetValueText(std::string("SurveyWeight") + static_cast<char>('A' + k), 7)
                    .c_str());
        rows.push_back(row);
    }
    db.CloseRecordset();
    db.Close();

    testId = id;
    testTitle = title;
    const int n = static_cast<int>(rows.size());
    // The resize comes before the loop because the loop writes to the model's lists by index.
    questions.ResizeQuestions(n);
    questions.m_questionCount = n;
    for (int i = 0; i < n; ++i)
    {
        const Row& row = rows[i];
        int type = family == 1 ? 0 : IndexOf(row.type, kFileTypes);
        CQuestionProperties& props = questions.m_properties[i];
        questions.m_questionTypes[i] = type;
        props.m_mode = kEditorTypes[type];
        questions.m_optionCounts[i] = std::atoi(row.options.c_str());
        questions.m_surveyWeights[i] = row.weights;
        // The file's "NoCorrectAnswer" becomes the editor's "nocorrect". Letter answers are stored
        // in capitals ("ac" becomes "AC"); other answers keep their case.
        if (EqualNoCase(row.answer, "NoCorrectAnswer"))
            props.m_answer = "nocorrect";
        else
            props.m_answer = type <= 1 ? ToUpperAscii(row.answer) : row.answer;
        props.m_mark = row.point;
        props.m_time = row.time;
        props.m_deduceMark = row.deduction;
        props.m_rushTime = row.rushTime;
        // IndexOf cannot give -1 here, since RowPasses has already found the level in the same
        // table.
        props.m_level = kEditorLevels[IndexOf(row.level, kFileLevels)];
        props.m_activityMode = CQuestionSettingModel::LongActivityName(row.mode);
        questions.m_shapeFlags[i].m_isSurvey = EqualNoCase(row.mode, "Survey") ? 1 : 0;
    }
    rowsRead = true;
    return kRead;
}

bool CAnswerSheetFile::Save(const std::string& path, const std::string& templatePath,
                            const CQuestionSlideModel& questions, const std::string& testId,
                            const std::string& testTitle)
{
    CXlsxApplication excel;
    excel.SetDisplayAlerts(false);
    try
    {
        CXlsxWorkbook& book = excel.Workbooks().Add(templatePath);
        CXlsxWorksheet& main = book.Worksheets(1);
        CXlsxWorksheet& sheet = book.Worksheets(2);
        // First weight column, for option A; the others follow to the right. With 16, option C
        // lands in column 18.
        const int weightColumn = questions.m_hostFamily == 1 ? 16 : 21;
        for (int n = 1; n <= questions.m_questionCount; ++n)
        {
            const size_t i = n - 1;
            const CQuestionProperties& props = questions.m_properties[i];
            // Row 1 holds the column names, so question 1 goes to row 2.
            const int row = n + 1;
            auto put = [&](int column, const CXlsxVariant& value)
            { sheet.Cells(row, column).SetValue(value); };
            put(kQuestionNo, std::to_string(n));
            // A type the table does not know gives an empty text, and the template's cell is then
            // left alone. Mode and level below work the same way.
            if (std::string type = FileQuestionType(props.m_mode); !type.empty())
                put(kQuestionType, type);
            put(kPoint, props.m_mark);
            put(kAnswer,
                EqualNoCase(props.m_answer, "nocorrect") ? "NoCorrectAnswer" : props.m_answer);
            put(kNumberOfOptions, questions.m_optionCounts[i]);
            if (std::string mode = CQuestionSettingModel::ShortActivityName(props.m_activityMode);
                !mode.empty())
                put(kActivityMode, mode);
            put(kTimeLimit, props.m_time);
            put(kRushDeductionPoint, props.m_deduceMark);
            put(kRushTimeLimit, props.m_rushTime);
            if (std::string level = FileLevel(props.m_level); !level.empty())
                put(kDifficultyLevel, level);
            // Weights are written for survey questions only, with two decimals: 1.5 becomes
            // "1.50".
            if (questions.m_shapeFlags[i].m_isSurvey)
                for (int k = 0; k < questions.m_optionCounts[i] && k < 10; ++k)
                {
                    char weight[32];
                    std::snprintf(weight, sizeof weight, "%0.2f", questions.m_surveyWeights[i][k]);
                    put(weightColumn + k, std::string(weight));
                }
        }
        main.Cells(2, 2).SetValue(testId);
        main.Cells(2, 3).SetValue(testTitle);
        book.SaveAs(path);
    }
    catch (const CXlsxError&)
    {
        // Quit runs on the failure path as well as after a successful save.
        excel.Quit();
        return false;
    }
    excel.Quit();
    return true;
}
