#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"
#include "ui/CUiService.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <filesystem>
#include <fstream>

namespace
{

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(UiService, SavedFileGetsItsExtensionBeforeTheOverwriteQuestion)
{
    testing_support::TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    for (const char* existing : {"Pictures.pptx", "Class 5.2.xlsx", "Notes"})
        std::ofstream(folder + existing) << "kept";

    const char* pptx = "Presentations (*.pptx)|*.pptx";
    struct Case
    {
        const char* typed; // what the dialog returns ("" = cancel)
        const char* wildcard;
        int filter; // filter the user chose
        bool save;
        bool overwritePrompt;
        int answer;           // answer to the question, when asked
        const char* expected; // "" = cancelled
        bool asked;
    };
    const Case cases[] = {
        // Typed without extension: the question names the full file; No cancels.
        {"Pictures", pptx, 0, true, true, wxNO, "", true},
        {"Pictures", pptx, 0, true, true, wxYES, "Pictures.pptx", true},
        // The extension typed in another letter case is the filter's own.
        {"Pictures.PPTX", pptx, 0, true, true, wxNO, "Pictures.PPTX", false},
        // The older form of the filter's extension names the newer file, and
        // the question is about that one.
        {"export.ppt", pptx, 0, true, true, wxNO, "export.pptx", false},
        {"Pictures.PPT", pptx, 0, true, true, wxNO, "", true},
        {"Marks.xls", "Workbooks (*.xlsx)|*.xlsx", 0, true, true, wxNO, "Marks.xlsx", false},
        {"Deck.pot", "Templates (*.potx)|*.potx|Presentations (*.pptx)|*.pptx", 0, true, true, wxNO,
         "Deck.potx", false},
        // A dot in the name is no extension of the filter.
        {"Class 5.2", "Workbooks (*.xlsx)|*.xlsx", 0, true, true, wxNO, "", true},
        // A free name: no question.
        {"New", pptx, 0, true, true, wxNO, "New.pptx", false},
        // The caller asked for no question.
        {"Pictures", pptx, 0, true, false, wxNO, "Pictures.pptx", false},
        // The second filter is the chosen one.
        {"Deck", "Templates (*.potx)|*.potx|Presentations (*.pptx)|*.pptx", 1, true, true, wxNO,
         "Deck.pptx", false},
        // A name ending in any of the filter's extensions stays.
        {"Deck.potx", "Decks (*.potx;*.pptx)|*.potx;*.pptx", 0, true, true, wxNO, "Deck.potx",
         false},
        // A filter that takes any name adds nothing.
        {"Notes", "All files (*.*)|*.*", 0, true, true, wxNO, "", true},
        // Opening an existing file asks nothing and adds nothing.
        {"Notes", pptx, 0, false, true, wxNO, "Notes", false},
        // Cancelled in the dialog.
        {"", pptx, 0, true, true, wxYES, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.wildcard);
        testing_support::ScriptedUi::Guard ui;
        ui->fileAnswers.push_back(*c.typed ? folder + c.typed : "");
        ui->filterAnswers.push_back(c.filter);
        ui->messageAnswers.push_back(c.answer);
        CUiService::FileRequest request;
        request.save = c.save;
        request.wildcard = c.wildcard;
        request.overwritePrompt = c.overwritePrompt;
        EXPECT_EQ(CUiService::ChooseFile(request), *c.expected ? folder + c.expected : "");
        ASSERT_EQ(ui->shown.size(), c.asked ? 1u : 0u);
        if (c.asked)
        {
            EXPECT_NE(ui->shown[0].text.find(" already exists.\nDo you want to replace it?"),
                      std::string::npos);
            EXPECT_EQ(ui->shown[0].style & wxYES_NO, wxYES_NO);
        }
    }
    EXPECT_EQ(ReadAll(folder + "Pictures.pptx"), "kept");
}

// The file dialogs show the proposed name as it stands and add the filter's
// extension to a name without one: a pattern or a bare extension is no name.
TEST(UiService, APatternOrABareExtensionIsNotProposedAsAName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"*.pptx", ""},
        {".xlsx", ""},
        {"*.*", ""},
        {"Report?.xlsx", ""},
        {"Quiz.pptx", "Quiz.pptx"},
        {"DataBackup - 2026-12-14.bak", "DataBackup - 2026-12-14.bak"},
        {".hidden.xlsx", ".hidden.xlsx"},
        {"", ""},
    };
    for (bool save : {true, false})
        for (const auto& [proposed, shown] : cases)
        {
            testing_support::ScriptedUi::Guard ui;
            ui->fileAnswers.push_back("");
            CUiService::FileRequest request;
            request.save = save;
            request.defaultFile = proposed;
            request.wildcard = "MS Excel Files(*.xlsx)|*.xlsx";
            CUiService::ChooseFile(request);
            ASSERT_EQ(ui->fileRequests.size(), 1u);
            EXPECT_EQ(ui->fileRequests[0].defaultFile, shown) << proposed;
        }
}

TEST(UiService, ReplaceQuestionNamesTheWholePath)
{
    testing_support::TempDir dir;
    // A "%" in the path is no format of the question.
    const std::string path = dir.Path().string() + "/100% done.xlsx";
    testing_support::ScriptedUi::Guard ui;
    EXPECT_TRUE(CUiService::ConfirmReplace(path));
    EXPECT_TRUE(ui->shown.empty());
    std::ofstream(path) << "x";
    ui->messageAnswers.push_back(wxNO);
    EXPECT_FALSE(CUiService::ConfirmReplace(path));
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text, path + " already exists.\nDo you want to replace it?");
}
