// The Test File Import dialog on a real window: browsing, the checks before
// an import, and a bank imported and saved beside itself.
#include "app/CResponseApp.h"
#include "authoring/CShippedPresentations.h"
#include "import/CXmlImportDlg.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptPresentation.h"
#include "tests/import/BankXml.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"
#include "ui/CFormsButton.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <fstream>

using namespace bank_test;

namespace
{

// Gives each test its own install directory, scripted answers for message and file boxes, and a
// dialog driven through its controls. The template is absent until WriteTemplate is called, so a
// test can choose whether the first check of an import passes.
class XmlImportDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        theApp.m_installDir = dir.Path().string() + "/";
        dialog = new CXmlImportDlg(nullptr);
    }
    // The dialog goes first, with an idle pass to carry out any delayed deletion. Quit needs a
    // connection, which a test that stops at a check may not have made.
    void TearDown() override
    {
        dialog->Destroy();
        wxTheApp->ProcessIdle();
        if (g_pptApp.IsConnected())
            g_pptApp->Quit();
        g_pptApp.Release();
    }
    void WriteTemplate()
    {
        CShippedPresentations::WriteOptionLayouts(dir / "Systems" / "module" / "Morva_model2.potx");
    }
    // Events the click leaves pending are run here, so the result can be checked right after the
    // call.
    void Click(int id)
    {
        dynamic_cast<CFormsButton*>(dialog->FindWindow(id))->Click();
        wxTheApp->ProcessPendingEvents();
    }
    // Empties the record as it reads it, so each call returns just the messages since the previous
    // one.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        for (const auto& s : ui->shown)
            texts.push_back(s.text);
        ui->shown.clear();
        return texts;
    }

    testing_support::TempDir dir;
    testing_support::ScriptedUi::Guard ui;
    CXmlImportDlg* dialog = nullptr;
};

} // namespace

TEST_F(XmlImportDlgTest, ChecksTheTemplateThenThePath)
{
    // A missing template stops the import before the path is looked at.
    Click(CXmlImportDlg::IDC_IMPORT);
    std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Morva_model2.potx"), std::string::npos);

    WriteTemplate();
    // With the template in place the same click gets as far as the path, which is still empty.
    Click(CXmlImportDlg::IDC_IMPORT);
    EXPECT_EQ(Shown(), std::vector<std::string>{"You need to input XML Paper Path"});
    EXPECT_FALSE(dialog->FindWindow(CXmlImportDlg::IDC_EXPORT_PATH)->IsShown());
    EXPECT_EQ(dialog->GetTitle(), "Test File Import");
}

TEST_F(XmlImportDlgTest, ImportsABankAndKeepsItBesideTheBank)
{
    WriteTemplate();
    std::filesystem::path bank = dir / "unit1.xml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the dialog reads it.
    std::ofstream(bank) << Bank(QuestionXml({.text = "First", .choices = {"a", "b"}}) +
                                QuestionXml({.type = "es", .text = "Second"}));
    ui->fileAnswers = {bank.string()};
    Click(CXmlImportDlg::IDC_BROWSE);
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_EQ(ui->fileRequests[0].wildcard, "XML Files (*.xml)|*.xml");
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CXmlImportDlg::IDC_XML_PATH));
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8(bank.string()));

    Click(CXmlImportDlg::IDC_IMPORT);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Import finished."});
    std::filesystem::path saved = dir / "unit1.pptx";
    ASSERT_TRUE(std::filesystem::exists(saved));
    // One slide for each of the two questions.
    EXPECT_EQ(g_pptApp->GetActivePresentation()->GetSlides().GetCount(), 2);

    // Importing again asks before the saved quiz is replaced; No keeps it.
    auto before = std::filesystem::last_write_time(saved);
    // Answers in the order the boxes appear: OK for the finished message, No for the question
    // about replacing unit1.pptx.
    ui->messageAnswers = {wxOK, wxNO};
    Click(CXmlImportDlg::IDC_IMPORT);
    std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Import finished.");
    EXPECT_NE(shown[1].find("already exists"), std::string::npos);
    EXPECT_EQ(std::filesystem::last_write_time(saved), before);
}

TEST_F(XmlImportDlgTest, AFileThatIsNoBankIsReported)
{
    WriteTemplate();
    // Well-formed XML, but the root is exam where a bank has examview.
    std::ofstream(dir / "other.xml") << "<exam><question type='mc'/></exam>";
    // ChangeValue sends no text event, so the import has to take the path from the control itself.
    dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CXmlImportDlg::IDC_XML_PATH))
        ->ChangeValue(wxString::FromUTF8((dir / "other.xml").string()));
    Click(CXmlImportDlg::IDC_IMPORT);
    EXPECT_EQ(Shown(), std::vector<std::string>{"The xml file is either invalid or unsupported."});
    EXPECT_FALSE(std::filesystem::exists(dir / "other.pptx"));
}
