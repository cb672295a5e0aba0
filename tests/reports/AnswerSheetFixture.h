#pragma once

// A free-style activity and answer sheets for it, written the three ways a
// teacher's sheet comes: by the program's own editor, by openpyxl, and saved
// again by LibreOffice.
#include "authoring/CAnswerSheetFile.h"
#include "authoring/CQuestionSlideModel.h"
#include "tests/reports/ReportReaders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace answer_sheets
{

// A free-style rush quiz (110) of 7A with three questions, answered by Ann,
// Bob, Cid and Eve, whose class total is 25.
inline constexpr const char* kFreeStyle = R"SQL(
INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES (5, '004', 'Eve');
INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, DEVICE_NO, GROUP_NO) VALUES (5, 1, 4, 0);
INSERT INTO TEST (TEST_NO, TEST_TITLE, TEST_MARK) VALUES (20, 'Free', 3);
INSERT INTO QUESTION (QU_NO, TEST_NO, UP_QU_NO, QU_TITLE, QU_MARK, RIGHT_ANS, QU_TYPE) VALUES
  (1, 20, 0, 'q1', 1, '', 0), (2, 20, 0, 'q2', 1, '', 0), (3, 20, 0, 'q3', 1, '', 0);
INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES
  (5, 110, 'Quiz2009-04-05 08:30:00', 3, '2009-04-05 08:30:00', 20, 1, 1, 0, 2, 1);
INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO) VALUES
  (2, 110, 1, 'B', 0, 0), (2, 110, 2, 'c', 0, 0), (2, 110, 3, 'A', 0, 0),
  (3, 110, 1, 'C', 0, 0), (3, 110, 2, 'None', 0, 0), (3, 110, 3, 'A', 0, 0),
  (1, 110, 1, '__', 0, 0), (1, 110, 2, 'B', 0, 0), (1, 110, 3, 'B', 0, 0),
  (5, 110, 1, 'A', 0, 0), (5, 110, 2, 'C', 0, 0), (5, 110, 3, 'A', 0, 0);
INSERT INTO TEST_MARK (TitleID, STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, MARK) VALUES
  (5, 1, 1, 110, 1, 9), (5, 2, 1, 110, 1, 9), (5, 3, 1, 110, 1, 9), (5, 5, 1, 110, 1, 9);
INSERT INTO STAT_CLASS_MARK (ACT_NO, CLASS_NO, TEST_NO, AVG_MARK, FULL_MARK) VALUES (110, 1, 20, 6.25, 25);
)SQL";

// A key row: "type|point|answer|rush deduction".
struct KeyRow
{
    std::string type, point, answer, deduction;
};

inline std::vector<KeyRow> ParseKey(const std::vector<std::string>& rows)
{
    std::vector<KeyRow> key;
    for (const std::string& row : rows)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t bar = row.find('|'); bar != std::string::npos; bar = row.find('|', start))
        {
            parts.push_back(row.substr(start, bar - start));
            start = bar + 1;
        }
        parts.push_back(row.substr(start));
        key.push_back({parts.at(0), parts.at(1), parts.at(2), parts.at(3)});
    }
    return key;
}

// The family's template: "Exam_620.xltx" (ten options) or "Exam_310.xltx".
inline std::filesystem::path ExamTemplate(int hostType)
{
    return testing_support::BinDir() / "Systems/module" /
           (CQuestionSlideModel::IsSixOptionHost(hostType) ? "Exam_310.xltx" : "Exam_620.xltx");
}

// Fills the family's template with openpyxl, numbers as numbers.
inline void WriteWithOpenpyxl(int hostType, const std::vector<std::string>& rows,
                              const std::filesystem::path& path)
{
    static const char script[] = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1]); wb.template = False
wb["MAIN"]["B2"] = 20; wb["MAIN"]["C2"] = "Free"
s = wb["AnswerSheet"]
head = {c.value: c.column for c in s[1]}
for i, spec in enumerate(sys.argv[3:]):
    kind, point, answer, deduction = spec.split("|")
    values = {"QuestionNo": i + 1, "QuestionType": kind, "Point": int(point), "Answer": answer,
              "NumberOfOptions": 4, "ActivityMode": "Rush Quiz", "TimeLimit": 30,
              "RushDeductionPoint": int(deduction), "RushTimeLimit": 10, "DifficultyLevel": "Easy"}
    for name, value in values.items():
        s.cell(i + 2, head[name]).value = value
wb.save(sys.argv[2])
)";
    if (!testing_support::HasOpenpyxl())
        ADD_FAILURE() << testing_support::kNoOpenpyxl;
    std::vector<std::string> args{"/usr/bin/python3", "-c", script, ExamTemplate(hostType).string(),
                                  path.string()};
    args.insert(args.end(), rows.begin(), rows.end());
    std::string out;
    EXPECT_EQ(testing_support::RunProgram(args, out), 0) << out;
}

// Saves the key as the question-setting editor saves its questions: every
// value as the editor's text, the activity mode from its long name.
inline void WriteWithEditor(int hostType, const std::vector<std::string>& rows,
                            const std::filesystem::path& path)
{
    const std::vector<KeyRow> key = ParseKey(rows);
    CQuestionSlideModel questions(hostType);
    questions.ResizeQuestions(int(key.size()));
    questions.m_questionCount = int(key.size());
    for (size_t i = 0; i < key.size(); ++i)
    {
        questions.m_optionCounts[i] = 4;
        CQuestionProperties& p = questions.m_properties[i];
        p.m_mode = key[i].type;
        p.m_mark = key[i].point;
        p.m_answer = key[i].answer;
        p.m_deduceMark = key[i].deduction;
        p.m_activityMode = "Gaming ---> Rush Quiz";
    }
    EXPECT_TRUE(CAnswerSheetFile::Save(path.string(), ExamTemplate(hostType).string(), questions,
                                       "20", "Free"));
}

// Saves each sheet again with LibreOffice (an answer sheet keeps its ".sep"
// name); returns the saved copies, in order.
inline std::vector<std::filesystem::path>
ResaveWithLibreOffice(const std::vector<std::filesystem::path>& sheets,
                      const testing_support::TempDir& dir)
{
    if (!testing_support::HasLibreOffice())
        ADD_FAILURE() << testing_support::kNoLibreOffice;
    // Given to LibreOffice under the name of a workbook, as a user opens one.
    std::vector<std::filesystem::path> inputs;
    std::filesystem::create_directories(dir / "lo-in");
    for (const auto& sheet : sheets)
    {
        inputs.push_back(dir / "lo-in" / (sheet.stem().string() + ".xlsx"));
        std::filesystem::copy_file(sheet, inputs.back(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<std::filesystem::path> copies;
    const auto converted = testing_support::ConvertWithLibreOffice(inputs, "xlsx", dir);
    for (const auto& xlsx : converted)
    {
        EXPECT_FALSE(xlsx.empty());
        std::filesystem::path sep = xlsx;
        sep.replace_filename("lo-" + xlsx.stem().string() + ".sep");
        if (!xlsx.empty())
            std::filesystem::rename(xlsx, sep);
        copies.push_back(sep);
    }
    return copies;
}

} // namespace answer_sheets
