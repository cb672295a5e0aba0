// The answer-sheet readings on damaged workbooks: every file is read (with
// what could be read) or refused with a message; the quiz that was loaded
// stays whole either way.
#include "activity/launcher/CAnswerSheetReader.h"
#include "app/CQuizSession.h"
#include "app/db/CXlsxTableSource.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "reports/CWorkbookTemplates.h"
#include "tests/db/DbFixture.h"
#include "tests/fuzz/FuzzRounds.h"
#include "tests/fuzz/PackageFuzzer.h"

namespace fs = std::filesystem;

namespace
{

// The shipped answer-sheet templates, and one filled with questions.
std::vector<std::string> Seeds(const testing_support::TempDir& dir)
{
    std::vector<std::string> seeds;
    for (CWorkbookTemplates::Id id : {CWorkbookTemplates::kExam310, CWorkbookTemplates::kExam620})
    {
        const fs::path path = testing_support::BinDir() /
                              CWorkbookTemplates::FolderName(CWorkbookTemplates::FolderOf(id)) /
                              CWorkbookTemplates::FileName(id);
        // A template missing from the build folder is passed over here. The test then asks for at
        // least two seeds, so with the workbook made below, one shipped template is enough.
        if (fs::exists(path))
            seeds.push_back(PackageFuzzer::ReadFile(path));
    }
    CXlsxWorkbook book(nullptr, 2);
    book.Worksheets(1).SetName("MAIN");
    book.Worksheets(1).Cells(1, 1).SetValue("TestID");
    book.Worksheets(1).Cells(2, 1).SetValue("12");
    CXlsxWorksheet& sheet = book.Worksheets(2);
    sheet.SetName("AnswerSheet");
    const char* const columns[] = {"QuestionType", "Title", "Answer", "NumberOfOptions", "OptionA"};
    for (int c = 0; c < 5; ++c)
        sheet.Cells(1, c + 1).SetValue(columns[c]);
    // Ten questions in rows 2 to 11, under the header row. Type, title and answer are text, while
    // the option count and OptionA are numbers (3 in row 2, 16.5 in row 11), so damage can reach
    // both kinds of cell.
    for (int r = 2; r < 12; ++r)
    {
        sheet.Cells(r, 1).SetValue("Single Answer");
        sheet.Cells(r, 2).SetValue("Question " + std::to_string(r));
        sheet.Cells(r, 3).SetValue("B");
        sheet.Cells(r, 4).SetValue(4.0);
        sheet.Cells(r, 5).SetValue(r * 1.5);
    }
    // Saved and read back because the fuzzer works on the bytes of a finished package, not on an
    // open workbook.
    book.SaveAs(dir / "seed.sep");
    seeds.push_back(PackageFuzzer::ReadFile(dir / "seed.sep"));
    return seeds;
}

class AnswerSheetFuzz : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        CXlsxTableSource::Register();
    }
};

} // namespace

TEST_F(AnswerSheetFuzz, DamagedSheetsAreReadOrRefusedLeavingTheQuiz)
{
    const auto seeds = Seeds(m_dir);
    ASSERT_GE(seeds.size(), 2u);
    PackageFuzzer fuzzer;
    const int rounds = FuzzRounds::Count(90, 45);
    const CAnswerSheetReader::Variant variants[] = {CAnswerSheetReader::PanelLoad,
                                                    CAnswerSheetReader::ExamTime,
                                                    CAnswerSheetReader::StandardAnswer};
    for (int round = 0; round < rounds; ++round)
    {
        std::string what;
        const std::string bytes = fuzzer.Mutate(seeds[size_t(round) % seeds.size()], what);
        const fs::path path = m_dir / "damaged.sep";
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the reader opens it. Each round overwrites the last one's file.
        std::ofstream(path, std::ios::binary) << bytes;
        // A new session each round, holding a small known quiz, so nothing an earlier reading
        // loaded can hide a change made by a refused one.
        CQuizSession session;
        session.m_questionCount = 3;
        session.m_questionTitles[1] = "kept\n";
        const auto result =
            CAnswerSheetReader::Read(path.string(), variants[round % 3], 2, session, nullptr);
        // A refusal must leave both the count and the title as set above. A reading that succeeds
        // may replace them, so there only the upper bound of 99 questions is checked.
        if (!result.read)
        {
            EXPECT_EQ(session.m_questionCount, 3) << "round " << round << ": " << what;
            EXPECT_EQ(session.m_questionTitles[1], "kept\n") << "round " << round << ": " << what;
        }
        else
            EXPECT_LE(session.m_questionCount, 99) << "round " << round << ": " << what;
        m_ui->shown.clear();
    }
}
