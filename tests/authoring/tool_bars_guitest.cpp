// The Exam Editor and Template Design pages of the real main window, driven
// through their buttons, lists and the add-in's codes, with every dialog
// scripted; what they leave in the engine and on disk is read back.
#include "activity/launcher/CLoadPromptDlg.h"
#include "activity/launcher/CTestInfoDlg.h"
#include "app/CAddinCommandTable.h"
#include "app/CAppConfig.h"
#include "app/CAppMessageEvent.h"
#include "app/CMainDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "authoring/CAddTemplateDlg.h"
#include "authoring/CExamEditorBar.h"
#include "authoring/CMyPPTEventsHandler.h"
#include "authoring/CQuestionSettingDlg.h"
#include "authoring/CQuestionSettingModel.h"
#include "authoring/CSlideWindow.h"
#include "authoring/CTemplateDesignBar.h"
#include "authoring/CTemplateNameDlg.h"
#include "office/package/COfficeXml.h"
#include "office/package/COpcPackage.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "tests/authoring/MainWindowFixture.h"
#include "tests/import/BankXml.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"
#include "ui/CFormsButton.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <fstream>

using testing_support::ScriptedUi;
using testing_support::TempDir;

namespace
{

// Helpers for driving the two pages. They are static and work on the program's globals g_pptApp
// and theApp, so they follow the engine when a command replaces it.
class ToolBars : public MainWindowTest
{
protected:
    // Handling one event can queue another, so a single pass may not be enough. The number of
    // rounds is fixed, which keeps the call from hanging on a handler that keeps queuing work.
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
        {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
        }
    }
    // Presses the button through its own Click, so the page's handler has run when this returns.
    // The ASSERT needs a void function and leaves only this helper: the calling test goes on after
    // a missing button.
    static void Click(wxWindow* page, int id)
    {
        auto* button = dynamic_cast<CFormsButton*>(page->FindWindow(id));
        ASSERT_NE(button, nullptr) << id;
        button->Click();
    }
    // Turns the engine's exception for "no active presentation" into null, so that tests can
    // compare the result. A caller that needs a presentation has to check it before use.
    static std::shared_ptr<CPptPresentation> Active()
    {
        try
        {
            return g_pptApp->GetActivePresentation();
        }
        catch (const std::exception&)
        {
            return nullptr;
        }
    }
    // An open presentation with two slides of the template, slide 1 selected,
    // and nothing else open.
    static std::shared_ptr<CPptPresentation> FreshPresentation()
    {
        CPptPresentations open = g_pptApp->GetPresentations();
        // Closing item 1 moves the others up, so taking the first one until the count is 0 reaches
        // all of them.
        while (open.GetCount() > 0)
            open.Item(1)->Close();
        auto pres = open.Add(-1);
        // Slides 1 to 2 of the template go in after position 0, that is, at the front of the empty
        // presentation.
        pres->GetSlides().InsertFromFile(theApp.GetTemplateFilePath(), 0, 1, 2);
        pres->GetSlides().Item(1)->Select();
        return pres;
    }
    // Joins the names in slide order with "|" between them, so one comparison checks count, order
    // and names together, as in "Single Answer 4 Options|True or False".
    static std::string SlideNames(const std::shared_ptr<CPptPresentation>& pres)
    {
        std::string names;
        for (int n = 1; n <= pres->GetSlides().GetCount(); ++n)
            names += (n > 1 ? "|" : "") + pres->GetSlides().Item(n)->GetName();
        return names;
    }
};

} // namespace

TEST_F(ToolBars, AddinCodesPressTheButtonsOfTheRealPages)
{
    struct Case
    {
        int code;
        // Compared as a beginning, so a message that goes on with the name of the deck still
        // matches.
        const char* outcome; // what the command did first
    } cases[] = {
        {PPA_EDITOR_MEDIA, "file:Windows Video Files (*.avi;*.wmv)|*.avi;*.wmv|"},
        {PPA_EDITOR_OPEN, "file:open files(*.ppt;*.pptx;*.xml)|*.ppt;*.pptx;*.xml|"},
        {PPA_EDITOR_NEW, "presentations:2"},
        {PPA_EDITOR_SAVE, "file:save files(*.pptx)|*.pptx"},
        {PPA_EDITOR_INFO, "modal:test information"},
        {PPA_EDITOR_ADD, "slides:3"},
        {PPA_EDITOR_DELETE, "message:One current slide will be deleted, are you sure?"},
        {PPA_EDITOR_QUESTION_SETUP, "editor:1"},
        {PPA_EDITOR_SHEET_SETUP, "editor:2"},
        {PPA_TEMPLATE_OPEN, "file:open files(*.potx)|*.potx"},
        // The changed deck the slide window shows is asked about first.
        {PPA_TEMPLATE_NEW,
         "message:Contents have been changed, do you want to save?\n\nPresentation"},
        {PPA_TEMPLATE_SAVE, "file:save files(*.potx)|*.potx"},
        {PPA_TEMPLATE_CLOSE, "message:Contents have been changed, do you want to save?"},
        {PPA_TEMPLATE_ADD, "modal:add template"},
        {PPA_TEMPLATE_DELETE, "message:One current slide will be deleted, are you sure?"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        // Each code starts from one presentation with two slides. "presentations:2" and "slides:3"
        // mean something only from this start, and an earlier command's changes must not carry
        // over.
        auto pres = FreshPresentation();
        // Marks the deck as changed, which is what makes the closing commands ask their question.
        pres->SetSaved(0);
        ScriptedUi::Guard ui;
        // No is the answer to a question, so a delete or a save that asks goes no further.
        ui->messageAnswers = {wxNO};
        std::string modal;
        std::string editorMode;
        ui->onModal = [&](wxDialog& dialog)
        {
            // The question editor is noted apart from other dialogs because its setup mode tells
            // the two commands that open it from each other: 1 for question setup and 2 for sheet
            // setup.
            if (auto* setting = dynamic_cast<CQuestionSettingDlg*>(&dialog))
                editorMode = std::to_string(setting->m_setupMode);
            else if (modal.empty())
                modal = dynamic_cast<CTestInfoDlg*>(&dialog)      ? "test information"
                        : dynamic_cast<CAddTemplateDlg*>(&dialog) ? "add template"
                        : dynamic_cast<CLoadPromptDlg*>(&dialog)  ? "load prompt"
                                                                  : "other";
            // Cancelling ends the command at its first dialog, so the test sees where a code leads
            // without carrying it out.
            return wxID_CANCEL;
        };
        main->OnPpaCommand(c.code);

        // A command can leave more than one trace, so the order of these checks decides which is
        // reported. Dialogs and messages come before the counts: a command that asks and then also
        // opens a presentation is known by its question. The counts are left for commands that ask
        // nothing.
        std::string outcome;
        if (!editorMode.empty())
            outcome = "editor:" + editorMode;
        else if (!ui->fileRequests.empty())
            outcome = "file:" + ui->fileRequests[0].wildcard;
        else if (!modal.empty())
            outcome = "modal:" + modal;
        else if (!ui->shown.empty())
            outcome = "message:" + ui->shown[0].text;
        else if (g_pptApp->GetPresentations().GetCount() != 1)
            outcome = "presentations:" + std::to_string(g_pptApp->GetPresentations().GetCount());
        else
            outcome = "slides:" + std::to_string(pres->GetSlides().GetCount());
        EXPECT_EQ(outcome.rfind(c.outcome, 0), 0u) << outcome;
        // The session must not stay marked as busy after a command, including one that was
        // cancelled.
        EXPECT_EQ(g_quizSession.m_busy, 0);
        // Runs what the command queued while this round's script and presentation still exist, so
        // it cannot fall into the next round.
        Pump();
    }
}

TEST_F(ToolBars, NewAddNameSaveCloseOpenDeleteSaveLeavesItOnDisk)
{
    ScriptedUi::Guard ui;
    const std::string file = (dir / "quiz.pptx").string();

    Click(editor, CExamEditorBar::IDC_NEW);
    auto pres = Active();
    ASSERT_NE(pres, nullptr);
    EXPECT_EQ(theApp.m_editPresentationOpen, 1);
    EXPECT_EQ(theApp.GetOpenPresentation(), pres->GetFullName());
    EXPECT_EQ(pres->GetSaved(), 0);
    // Kept because saving changes the name, and the save dialog is later expected to have proposed
    // this one.
    const std::string untitled = pres->GetName();
    ASSERT_NE(CSlideWindow::Get(), nullptr);
    EXPECT_EQ(CSlideWindow::Get()->GetPresentation(), pres);

    // Three question slides of the template's first layout.
    wxChoice* templates = editor->GetTemplateCombo();
    ASSERT_GT(templates->GetCount(), 1u);
    EXPECT_EQ(templates->GetString(0), "Single Answer 4 Options");
    // The combo's first entry is chosen from the start, so three clicks add the same layout three
    // times.
    for (int i = 0; i < 3; ++i)
        Click(editor, CExamEditorBar::IDC_ADD);
    EXPECT_TRUE(ui->shown.empty());
    ASSERT_EQ(pres->GetSlides().GetCount(), 3);
    EXPECT_EQ(pres->GetSlides().Item(3)->GetSlideIndex(), 3);
    // After each Add the slide window moves to the new slide, here the third.
    EXPECT_EQ(CSlideWindow::Get()->CurrentSlide(), pres->GetSlides().Item(3));

    // Name a shape of slide 3 through the template page's list.
    auto optionD = pres->GetSlides().Item(3)->GetShapes().Item("OptionD");
    // The list renames whatever shape is selected in the engine, so the selection has to come
    // first.
    optionD->Select();
    wxChoice* names = design->GetShapeNameCombo();
    ASSERT_EQ(names->GetCount(), 8u); // before the host model is known
    SendAppMessage(design, WM_HOST_CHANGED);
    ASSERT_EQ(names->GetCount(), 12u);
    names->SetSelection(8); // "OptionG"
    // Setting the selection from code sends no event in wxWidgets. The event is therefore built
    // and sent by hand, with the same index, so that the page's handler runs.
    wxCommandEvent choose(wxEVT_CHOICE, names->GetId());
    choose.SetInt(8);
    names->ProcessWindowEvent(choose);
    // Index 8 in the twelve names is OptionG: Undefined is 0, Qu_Title 1 and OptionA 2, which
    // makes OptionG 2 + 6.
    EXPECT_EQ(optionD->GetName(), "OptionG");

    // Save proposes the paper folder and the presentation's name.
    ui->fileAnswers = {file.substr(0, file.size() - 5)}; // typed without the extension
    Click(editor, CExamEditorBar::IDC_SAVE);
    ASSERT_EQ(ui->fileRequests.size(), 1u);
    EXPECT_EQ(ui->fileRequests[0].defaultDir, theApp.GetUserPaperDir());
    EXPECT_EQ(ui->fileRequests[0].defaultFile, untitled);
    EXPECT_EQ(pres->GetFullName(), file);
    EXPECT_EQ(theApp.GetOpenPresentation(), file);
    // The saved flag is 0 for a changed deck and -1 for one without changes, so the two checks in
    // this test frame the save.
    EXPECT_EQ(pres->GetSaved(), -1);

    // Closing the last presentation restarts the engine, and the template
    // page connects a sink to the new one.
    CMyPPTEventsHandler* sink = CMyPPTEventsHandler::Get();
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(sink->IsConnected());
    EXPECT_EQ(sink->m_shapeNameCombo, design->GetShapeNameCombo());
    // Holding the old engine keeps its object alive. A new engine therefore cannot get the same
    // address, and the comparison after the close really shows a replacement.
    const auto before = g_pptApp.Shared();
    Click(editor, CExamEditorBar::IDC_CLOSE);
    EXPECT_TRUE(ui->shown.empty()) << "a saved presentation closes without asking";
    EXPECT_TRUE(pres->IsClosed());
    EXPECT_NE(g_pptApp.Shared(), before);
    EXPECT_FALSE(before->IsRunning());
    // The sink loses its connection at once and gets the new one only when queued events run, so
    // the Pump between the two checks is needed.
    EXPECT_FALSE(sink->IsConnected());
    Pump();
    EXPECT_TRUE(sink->IsConnected());

    ui->fileAnswers = {file};
    Click(editor, CExamEditorBar::IDC_OPEN);
    // The old pointer refers to the closed presentation of the ended engine, so it has to be
    // fetched again after the file is opened.
    pres = Active();
    ASSERT_NE(pres, nullptr);
    EXPECT_EQ(pres->GetFullName(), file);
    EXPECT_EQ(theApp.GetOpenPresentation(), file);
    ASSERT_EQ(pres->GetSlides().GetCount(), 3);
    // The reconnected sink shows the selected shape's name in the list.
    pres->GetSlides().Item(3)->GetShapes().Item("OptionG")->Select();
    EXPECT_EQ(names->GetStringSelection(), "OptionG");

    pres->GetSlides().Item(1)->Select();
    ui->messageAnswers = {wxYES};
    Click(editor, CExamEditorBar::IDC_DELETE);
    ASSERT_EQ(pres->GetSlides().GetCount(), 2);
    ASSERT_NE(CSlideWindow::Get(), nullptr);
    // The star stands for unsaved changes and appears here because of the deleted slide.
    EXPECT_EQ(CSlideWindow::Get()->GetTitle(), "quiz.pptx * - Slide Editor");
    Click(editor, CExamEditorBar::IDC_SAVE); // into its own file, no dialog
    // The two requests are the first save and the open. A third would mean that saving a deck with
    // a file had asked for a name again.
    EXPECT_EQ(ui->fileRequests.size(), 2u);
    // The slide window no longer marks the slides as changed.
    EXPECT_EQ(CSlideWindow::Get()->GetTitle(), "quiz.pptx - Slide Editor");

    // Reads the file back from disk. Slide 1 was deleted, so the renamed shape of the former slide
    // 3 is now on slide 2, and slide 1 is the former slide 2 with its OptionD untouched.
    auto check = [&](const std::string& path)
    {
        auto saved = g_pptApp->GetPresentations().Open(path, -1, 0, 0);
        ASSERT_EQ(saved->GetSlides().GetCount(), 2);
        CPptShapes shapes = saved->GetSlides().Item(2)->GetShapes();
        EXPECT_TRUE(shapes.Find("OptionG"));
        EXPECT_FALSE(shapes.Find("OptionD"));
        EXPECT_TRUE(saved->GetSlides().Item(1)->GetShapes().Find("OptionD"));
        // Closed again so that the same check can run a second time on another file.
        saved->Close();
    };
    check(file);
    // The second check needs a LibreOffice installation. Without one the test ends here, with the
    // program's own reading of the file already checked.
    if (!testing_support::HasLibreOffice())
        return;
    // One file goes in, so the first entry of the result is its converted copy. Checking that copy
    // shows that another office program can read the file and keeps the shape names.
    std::filesystem::path again = testing_support::ConvertWithLibreOffice({file}, "pptx", dir)[0];
    ASSERT_FALSE(again.empty());
    check(again.string());
}

TEST_F(ToolBars, CloseKeepsThePresentationWhenTheSaveDidNotHappen)
{
    ScriptedUi::Guard ui;
    Click(editor, CExamEditorBar::IDC_NEW);
    auto pres = Active();
    ASSERT_NE(pres, nullptr);

    // Yes, then the save dialog cancelled: still open, nothing restarted.
    ui->messageAnswers = {wxYES};
    // No file answer is scripted, so the save dialog that follows the Yes ends as cancelled.
    Click(editor, CExamEditorBar::IDC_CLOSE);
    ASSERT_EQ(ui->shown.size(), 1u);
    // The question names the deck below its first line.
    EXPECT_EQ(ui->shown[0].text.substr(0, ui->shown[0].text.find("\n\n")),
              "Contents have been changed, do you want to save?");
    EXPECT_FALSE(pres->IsClosed());
    EXPECT_EQ(Active(), pres);

    // Leaving the program asks about the slides being edited; Cancel stays.
    ui->shown.clear();
    // The answers are used in the order of the questions: Yes to leaving the program, then Cancel
    // when asked about the changed slides.
    ui->messageAnswers = {wxYES, wxCANCEL};
    EXPECT_FALSE(main->Close());
    ASSERT_EQ(ui->shown.size(), 2u);
    // The question names the deck below its first line.
    EXPECT_EQ(ui->shown[1].text.substr(0, ui->shown[1].text.find("\n\n")),
              "Contents have been changed, do you want to save?");
    // A window that had agreed to close might go only when events run. Pumping first makes the two
    // checks below show that it really stayed.
    Pump();
    EXPECT_NE(CSlideWindow::Get(), nullptr);
    EXPECT_FALSE(pres->IsClosed());

    // No drops the changes and closes.
    ui->messageAnswers = {wxNO};
    Click(editor, CExamEditorBar::IDC_CLOSE);
    EXPECT_TRUE(pres->IsClosed());
    // The single request comes from the first Yes; neither Cancel nor No may open the save dialog.
    EXPECT_EQ(ui->fileRequests.size(), 1u);
}

TEST_F(ToolBars, TheOpenQuestionEditorKeepsThePresentationItEdits)
{
    ScriptedUi::Guard ui;
    ui->messageAnswers = {wxYES, wxYES};
    auto pres = FreshPresentation();
    const std::string file = (dir / "setting.pptx").string();
    // Gives the deck a file of its own, so it has a place to be saved to later without a dialog.
    pres->SaveAs(file, 11, -2);
    const auto engine = g_pptApp.Shared();
    int editors = 0;
    // The whole scene plays inside this callback, that is, while the editor's modal run is still
    // on the stack. Commands clicked here reach the pages as they would under an open editor.
    ui->onModal = [&](wxDialog& dialog)
    {
        auto* setting = dynamic_cast<CQuestionSettingDlg*>(&dialog);
        if (!setting)
            return wxID_CANCEL;
        ++editors;
        setting->Show(); // as its modal run shows it
        EXPECT_EQ(setting->m_loaded, 1);
        // A changed level gives the editor something to lose; an unchanged editor would not show
        // whether its settings are kept.
        setting->OnDifficulty(CQuestionSettingModel::kLevelHard);
        EXPECT_TRUE(setting->IsModified());

        // Closing, replacing or restructuring the slides under the editor
        // would lose its settings: the pages' commands bring the editor
        // forward, the add-in's wait.
        Click(editor, CExamEditorBar::IDC_CLOSE);
        Click(design, CTemplateDesignBar::IDC_CLOSE);
        Click(editor, CExamEditorBar::IDC_QUESTION_SETUP);
        main->OnPpaCommand(PPA_EDITOR_NEW);
        main->OnPpaCommand(PPA_TEMPLATE_DELETE);
        // Commands that were put off would run here, so the checks below cover delayed effects as
        // well as immediate ones.
        Pump();
        EXPECT_FALSE(pres->IsClosed());
        // The same engine object as before the editor opened, so none of the closing commands
        // restarted it.
        EXPECT_EQ(g_pptApp.Shared(), engine);
        EXPECT_EQ(pres->GetSlides().GetCount(), 2);
        EXPECT_EQ(g_pptApp->GetPresentations().GetCount(), 3); // with the editor's templates
        EXPECT_TRUE(ui->shown.empty());
        // Saving clears the modified state, so the editor can end without asking.
        setting->OnFileSave();
        EXPECT_EQ(setting->m_saveFailed, 0);
        EXPECT_FALSE(setting->IsModified());
        return wxID_CANCEL;
    };
    Click(editor, CExamEditorBar::IDC_QUESTION_SETUP);
    // One run in all: the Question Setup click made from inside the editor did not open a second
    // one.
    EXPECT_EQ(editors, 1);

    // With the editor gone the tool bars work again.
    Pump();
    // The same button that had no effect under the editor now closes the deck, which shows that
    // the block ends with the dialog.
    Click(editor, CExamEditorBar::IDC_CLOSE);
    EXPECT_TRUE(pres->IsClosed());
}

TEST_F(ToolBars, LeavingTheProgramAsksTheQuestionEditorFirst)
{
    ScriptedUi::Guard ui;
    auto pres = FreshPresentation();
    pres->SaveAs((dir / "leave.pptx").string(), 11, -2);
    // Set inside the callback and checked after it, so the test also fails if the editor never
    // opened.
    bool asked = false;
    ui->onModal = [&](wxDialog& dialog)
    {
        auto* setting = dynamic_cast<CQuestionSettingDlg*>(&dialog);
        if (!setting)
            return wxID_CANCEL;
        setting->OnDifficulty(CQuestionSettingModel::kLevelHard);
        // Exit, then the editor's own question: its settings go into the
        // slides before the slide window is asked about them.
        ui->messageAnswers = {wxYES, wxYES, wxNO};
        EXPECT_TRUE(main->Close());
        EXPECT_GE(ui->shown.size(), 2u);
        // The size is tested again because EXPECT_GE above does not stop the callback, and reading
        // shown[1] from a shorter list would be out of range.
        asked = ui->shown.size() >= 2 &&
                ui->shown[1].text == "You have made some changes, save and exit?";
        // The Yes stored the level, so the editor has no open changes left when the program goes.
        EXPECT_FALSE(setting->IsModified());
        return wxID_CANCEL;
    };
    Click(editor, CExamEditorBar::IDC_QUESTION_SETUP);
    EXPECT_TRUE(asked);
}

TEST_F(ToolBars, SaveRefusesAFileAnotherPresentationHolds)
{
    ScriptedUi::Guard ui;
    const std::string held = (dir / "held.pptx").string();
    // This presentation stays open for the whole test, and that is what makes its file a held one.
    auto other = g_pptApp->GetPresentations().Add(0);
    other->SaveAs(held);
    // Taken after the first save, to show later that the refused save did not write to the file.
    const auto stamp = std::filesystem::last_write_time(held);

    Click(editor, CExamEditorBar::IDC_NEW);
    auto pres = Active();
    // Even when the teacher agrees to replace the file.
    ui->fileAnswers = {held};
    ui->messageAnswers = {wxYES};
    Click(editor, CExamEditorBar::IDC_SAVE);
    // The first message is the question about replacing the file, answered Yes; the second is the
    // refusal.
    ASSERT_EQ(ui->shown.size(), 2u);
    EXPECT_EQ(ui->shown[1].text, held + " is in use, please close first or select another file!");
    // An empty path means that the deck is still unsaved, so the refusal left it as it was.
    EXPECT_TRUE(pres->GetPath().empty());
    EXPECT_EQ(std::filesystem::last_write_time(held), stamp);

    // A template never saved proposes its name with the template extension.
    const std::string untitled = pres->GetName();
    // Typed without an extension again; the template page must add ".potx" where the editor page
    // adds ".pptx".
    ui->fileAnswers = {(dir / "layouts").string()};
    Click(design, CTemplateDesignBar::IDC_SAVE);
    EXPECT_EQ(ui->fileRequests.back().defaultDir, theApp.GetUserModuleDir());
    EXPECT_EQ(ui->fileRequests.back().defaultFile, untitled + ".potx");
    EXPECT_EQ(pres->GetFullName(), (dir / "layouts.potx").string());
}

TEST_F(ToolBars, OpenTakesPresentationsAndQuestionBanks)
{
    ScriptedUi::Guard ui;
    const std::string quiz = (dir / "quiz.pptx").string();
    g_pptApp->GetPresentations().Add(0)->SaveAs(quiz);
    // The file is needed on disk but not open, so that the count of 0 below shows that both
    // attempts opened nothing.
    g_pptApp->GetPresentations().Item(1)->Close();

    // The presentation loaded as the quiz, and a file of another kind: nothing.
    theApp.SetQuizPresentation(quiz);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // button is pressed.
    std::ofstream(dir / "notes.txt") << "text";
    // One answer for each of the two clicks, used in this order.
    ui->fileAnswers = {quiz, (dir / "notes.txt").string()};
    Click(editor, CExamEditorBar::IDC_OPEN);
    Click(editor, CExamEditorBar::IDC_OPEN);
    EXPECT_EQ(g_pptApp->GetPresentations().GetCount(), 0);
    EXPECT_EQ(theApp.m_editPresentationOpen, 0);

    // With no quiz presentation set, the same file that was just refused can be opened for
    // editing.
    theApp.SetQuizPresentation("");
    ui->fileAnswers = {quiz};
    Click(editor, CExamEditorBar::IDC_OPEN);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetFullName(), quiz);
    EXPECT_EQ(theApp.m_editPresentationOpen, 1);
    EXPECT_EQ(CSlideWindow::Get()->GetPresentation(), Active());

    const std::string bank = (dir / "bank.xml").string();
    // Two questions with two choices each; the import is expected to make one slide for each
    // question.
    std::ofstream(bank) << bank_test::Bank(
        bank_test::QuestionXml({.text = "First", .choices = {"a", "b"}}) +
        bank_test::QuestionXml({.text = "Second", .choices = {"c", "d"}}));
    std::ofstream(dir / "broken.xml") << "<not a bank";
    // The broken bank comes first, which shows that a failed import leaves the page able to take a
    // good one next.
    ui->fileAnswers = {(dir / "broken.xml").string(), bank};
    Click(editor, CExamEditorBar::IDC_OPEN);
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text, "The xml file is either invalid or unsupported.");
    // A refused bank does not count as a loaded quiz; the flag changes with the successful import
    // below.
    EXPECT_EQ(theApp.m_quizLoaded, 0);
    Click(editor, CExamEditorBar::IDC_OPEN);
    ASSERT_EQ(ui->shown.size(), 2u);
    EXPECT_EQ(ui->shown[1].text, "Import finished.");
    EXPECT_EQ(theApp.m_quizLoaded, 1);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetSlides().GetCount(), 2);
    EXPECT_EQ(CSlideWindow::Get()->GetPresentation(), Active());
}

TEST_F(ToolBars, AddAppendsTheChosenTemplateSlide)
{
    ScriptedUi::Guard ui;
    // Nothing open: Add starts a presentation and inserts into it.
    Click(editor, CExamEditorBar::IDC_ADD);
    auto pres = Active();
    ASSERT_NE(pres, nullptr);
    EXPECT_EQ(SlideNames(pres), "Single Answer 4 Options");

    // Always after the last slide, whatever is selected.
    pres->GetSlides().Item(1)->Select();
    // Combo entries count from 0 and template slides from 1, so entry 1 stands for slide 2, as
    // GetTemplateSlide confirms.
    editor->GetTemplateCombo()->SetSelection(1);
    Click(editor, CExamEditorBar::IDC_ADD);
    EXPECT_EQ(SlideNames(pres), "Single Answer 4 Options|True or False");
    EXPECT_EQ(editor->GetTemplateSlide(), 2);

    // Load Template: cancelled, it still records the current template.
    theApp.SetTemplateFilePath("/elsewhere/gone.potx");
    Click(editor, CExamEditorBar::IDC_LOAD_TEMPLATE);
    EXPECT_EQ(ui->fileRequests.back().wildcard, "Template file(*.potx)|*.potx");
    EXPECT_EQ(ui->fileRequests.back().defaultDir, theApp.GetUserModuleDir());
    EXPECT_EQ(CAppConfig::ReadString("TemplateFilePath"), editor->GetTemplatePath());
    const std::string special = theApp.GetTemplateDir() + "special_model.potx";
    ui->fileAnswers = {special};
    Click(editor, CExamEditorBar::IDC_LOAD_TEMPLATE);
    EXPECT_EQ(theApp.GetTemplateFilePath(), special);
    ASSERT_EQ(editor->GetTemplateCombo()->GetCount(), 5u);
    // A newly loaded template starts at its first slide again; the earlier choice, entry 1,
    // belonged to the old list.
    EXPECT_EQ(editor->GetTemplateCombo()->GetSelection(), 0);
    EXPECT_EQ(editor->GetTemplateCombo()->GetString(0), "Yes or No");
    Click(editor, CExamEditorBar::IDC_ADD);
    // The open deck keeps its two slides from the old template and gets the new one's slide as its
    // third.
    EXPECT_EQ(pres->GetSlides().Item(3)->GetName(), "Yes or No");

    // A file that is no template is reported and the current one stays.
    std::ofstream(dir / "broken.potx") << "not a package";
    ui->fileAnswers = {(dir / "broken.potx").string()};
    ui->shown.clear();
    Click(editor, CExamEditorBar::IDC_LOAD_TEMPLATE);
    ASSERT_EQ(ui->shown.size(), 1u);
    // The path of the page, the path of the program and the list must agree after the failure, so
    // all three are checked against the last good template.
    EXPECT_EQ(editor->GetTemplatePath(), special);
    EXPECT_EQ(theApp.GetTemplateFilePath(), special);
    EXPECT_EQ(editor->GetTemplateCombo()->GetCount(), 5u);
}

// Add appends the template slide in the design of the slide it follows,
// as a slide inserted there in an office program takes it: a deck whose
// slides stand on two masters (as the office suite saved it) gets its new
// last slide on the last slide's master, not on the first slide's.
TEST_F(ToolBars, AddTakesTheDesignOfTheLastSlide)
{
    ScriptedUi::Guard ui;
    CPptPresentations open = g_pptApp->GetPresentations();
    while (open.GetCount() > 0)
        open.Item(1)->Close();
    const std::string file = (dir / "masters.pptx").string();
    std::filesystem::copy_file(
        std::string(BUNTO_TEST_DATA) + "/slides/office-suite/bg-path-gradient-theme.pptx", file);
    auto pres = open.Open(file, 0, 0, -1);
    // A first slide on the first master, before the deck's own slide.
    pres->GetSlides().Add(1, 12);
    ASSERT_EQ(pres->GetSlides().GetCount(), 2);
    COpcPackage& package = pres->Package();
    // Goes from a slide to its layout part and from there along the slide-master relationship to
    // the master's part name. Without such a relationship it gives an empty string.
    auto masterOf = [&](int n)
    {
        const auto masters = package.RelsOfType(pres->GetSlides().Item(n)->LayoutPart(),
                                                COfficeXml::kRelSlideMaster);
        return masters.empty() ? std::string() : masters.front().second;
    };
    const std::string last = masterOf(2);
    // If both slides shared a master, the comparison after Add would pass whichever slide the
    // design came from.
    ASSERT_NE(masterOf(1), last) << "the fixture needs two masters";
    // The selection rests on the slide with the other master, so a design taken from the selected
    // slide would show up as a wrong master.
    pres->GetSlides().Item(1)->Select();
    Click(editor, CExamEditorBar::IDC_ADD);
    EXPECT_TRUE(ui->shown.empty());
    ASSERT_EQ(pres->GetSlides().GetCount(), 3);
    EXPECT_EQ(pres->GetSlides().Item(3)->GetName(), "Single Answer 4 Options");
    EXPECT_EQ(masterOf(3), last);
    // Stricter than the master check: the new slide uses the very layout of the slide before it,
    // not merely one under the same master.
    EXPECT_EQ(pres->GetSlides().Item(3)->LayoutPart(), pres->GetSlides().Item(2)->LayoutPart());
    pres->Close();
}

TEST_F(ToolBars, MediaInfoAndDeleteOnTheCurrentSlide)
{
    ScriptedUi::Guard ui;
    std::vector<std::string> modals;
    ui->onModal = [&](wxDialog& dialog)
    {
        // A dialog that is not the load prompt is recorded as "info", so the list tells the two
        // expected dialogs apart.
        modals.push_back(dynamic_cast<CLoadPromptDlg*>(&dialog) ? "prompt" : "info");
        return wxID_OK;
    };
    // Nothing open: Media and Info ask for a file to be loaded.
    main->OnPpaCommand(PPA_EDITOR_MEDIA);
    main->OnPpaCommand(PPA_EDITOR_INFO);
    EXPECT_EQ(modals, (std::vector<std::string>{"prompt", "prompt"}));

    auto pres = FreshPresentation();
    // Slide 2 is made current so that the media can be seen to follow the selection; slide 1 must
    // stay without a "Video" shape.
    pres->GetSlides().Item(2)->Select();
    // One file for each of the two Media commands, to see what the second does with the first.
    ui->fileAnswers = {"/media/one.wmv", "/media/two.avi"};
    main->OnPpaCommand(PPA_EDITOR_MEDIA);
    main->OnPpaCommand(PPA_EDITOR_MEDIA);
    // The commands sent with nothing open asked for no file, so entry 0 belongs to the first Media
    // command after them.
    EXPECT_EQ(ui->fileRequests[0].defaultDir, theApp.GetUserMediaDir());
    CPptShapes shapes = pres->GetSlides().Item(2)->GetShapes();
    int videos = 0, pictures = 0;
    for (int i = 1; i <= shapes.GetCount(); ++i)
    {
        videos += shapes.Item(i)->GetName() == "Video";
        pictures += shapes.Item(i)->GetName() == "PicturesVideo";
    }
    // The second file takes the place of the first: one "Video" and one "PicturesVideo" remain,
    // and the text holds the second path.
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(shapes.Item("Video")->GetTextFrame().GetTextRange().GetText(), "/media/two.avi");
    // The shape that carries the path is hidden, like a note on the slide for the program to read.
    EXPECT_EQ(shapes.Item("Video")->GetVisible(), 0);
    EXPECT_FALSE(pres->GetSlides().Item(1)->GetShapes().Find("Video"));

    main->OnPpaCommand(PPA_EDITOR_INFO);
    EXPECT_EQ(modals.back(), "info");

    // Delete: No keeps the slide; an empty presentation has none to select.
    ui->messageAnswers = {wxNO};
    main->OnPpaCommand(PPA_EDITOR_DELETE);
    EXPECT_EQ(pres->GetSlides().GetCount(), 2);
    // Slide 2 becomes slide 1 after the first deletion, so deleting number 1 twice empties the
    // presentation.
    pres->GetSlides().Item(1)->Delete();
    pres->GetSlides().Item(1)->Delete();
    ui->shown.clear();
    main->OnPpaCommand(PPA_EDITOR_DELETE);
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text, "Please select a slide which you want to delete.");
}

TEST_F(ToolBars, TemplatePageNamesShapesAndSlides)
{
    ScriptedUi::Guard ui;
    auto pres = FreshPresentation();
    wxChoice* names = design->GetShapeNameCombo();
    // Chooses an entry as a user would: the selection is set and the event, which wxWidgets does
    // not send for a change from code, is sent after it.
    auto choose = [&](int item)
    {
        names->SetSelection(item);
        wxCommandEvent event(wxEVT_CHOICE, names->GetId());
        event.SetInt(item);
        names->ProcessWindowEvent(event);
    };

    // Six-option host: the list ends at OptionF.
    theApp.m_hostType = 1;
    SendAppMessage(design, WM_HOST_CHANGED);
    ASSERT_EQ(names->GetCount(), 8u);
    EXPECT_EQ(names->GetString(7), "OptionF");

    // A slide selected but no shape: string 12, the list back on Undefined.
    choose(3);
    // Choosing a name with no shape selected makes the engine throw; the page turns this into a
    // message and must not leave the refused entry showing.
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text, "Please create or choose a textframe first.");
    EXPECT_EQ(names->GetSelection(), 0);

    auto title = pres->GetSlides().Item(1)->GetShapes().Item("Qu_Title");
    // The title's place, counted from 1 in the shape order, is looked up instead of assumed, as
    // the expected name ends in it.
    int place = 0;
    CPptShapes shapes = pres->GetSlides().Item(1)->GetShapes();
    for (int i = 1; i <= shapes.GetCount(); ++i)
        if (shapes.Item(i) == title)
            place = i;
    title->Select();
    choose(0);
    EXPECT_EQ(title->GetName(), "undefined" + std::to_string(place));

    // The slide-name edit: Enter renames, a name in use is refused.
    wxTextCtrl* edit = design->GetSlideNameEdit();
    // Types a name and presses Enter. The key goes in as a char hook event, and the text has to be
    // set before it because the handler reads the edit.
    auto enter = [&](const std::string& text)
    {
        edit->SetValue(text);
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_RETURN;
        key.SetEventObject(edit);
        edit->ProcessWindowEvent(key);
    };
    // Makes slide 2 the one to rename, so the name of slide 1 is a name in use by another slide.
    pres->GetSlides().Item(2)->Select();
    const std::string first = pres->GetSlides().Item(1)->GetName();
    ui->shown.clear();
    enter(first);
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text,
              "the name: " + first + " has been used by another slide,please rename!");
    // The refused text stays in the edit, so the user can correct it instead of typing it again.
    EXPECT_EQ(edit->GetValue(), first);
    enter("");
    EXPECT_EQ(ui->shown.back().text, "Please enter model name.");
    enter("Vote slide");
    EXPECT_EQ(pres->GetSlides().Item(2)->GetName(), "Vote slide");
    EXPECT_EQ(design->GetSlideNameList()->GetString(0), "Vote slide");

    // Modify: the dialog shows the current name and renames on OK; an empty
    // name keeps it open.
    ui->onModal = [&](wxDialog& dialog)
    {
        auto* rename = dynamic_cast<CTemplateNameDlg*>(&dialog);
        EXPECT_EQ(rename->GetCurrentNameEdit()->GetValue(), "Vote slide");
        rename->GetNewNameEdit()->SetValue("   ");
        rename->OnOK();
        EXPECT_EQ(ui->shown.back().text, "Please enter model name.");
        rename->GetNewNameEdit()->SetValue("  Survey  ");
        rename->OnOK();
        return wxID_OK;
    };
    Click(design, CTemplateDesignBar::IDC_MODIFY);
    EXPECT_EQ(pres->GetSlides().Item(2)->GetName(), "Survey");
    EXPECT_EQ(design->GetSlideNameList()->GetString(0), "Survey");

    // Nothing open: Modify and a typed name ask for a file; an empty edit
    // does not.
    pres->SetSaved(-1);
    pres->Close();
    int prompts = 0;
    ui->onModal = [&](wxDialog& dialog)
    {
        prompts += dynamic_cast<CLoadPromptDlg*>(&dialog) != nullptr;
        return wxID_OK;
    };
    Click(design, CTemplateDesignBar::IDC_MODIFY);
    // Without a presentation the typed name has no slide to go to: the page asks for a file to be
    // loaded and clears the edit.
    enter("Name");
    EXPECT_EQ(edit->GetValue(), "");
    enter("");
    // One prompt from Modify and one from the typed name; Enter in an empty edit adds none.
    EXPECT_EQ(prompts, 2);
}

TEST_F(ToolBars, AddTemplateRemembersTheChoiceAndAppends)
{
    ScriptedUi::Guard ui;
    int runs = 0;
    int pick = -1; // -1 cancels
    // Captures pick by reference, so each click below can set a new choice without a new callback.
    ui->onModal = [&](wxDialog& dialog)
    {
        auto* add = dynamic_cast<CAddTemplateDlg*>(&dialog);
        ++runs;
        // The callback prepares the dialog itself, because the radio that matches m_startChoice
        // has to be set before it is looked at.
        add->OnInitDialog();
        EXPECT_TRUE(add->Radio(add->m_startChoice)->GetValue());
        // Counted in runs before this point, so cancelled runs are part of the total checked
        // below.
        if (pick < 0)
        {
            add->OnCancel();
            return wxID_CANCEL;
        }
        add->Radio(pick)->SetValue(true);
        add->OnOK();
        return wxID_OK;
    };
    // No presentation: nothing is asked.
    Click(design, CTemplateDesignBar::IDC_ADD);
    EXPECT_EQ(runs, 0);

    Click(design, CTemplateDesignBar::IDC_NEW);
    auto pres = Active();
    ASSERT_NE(pres, nullptr);
    EXPECT_EQ(theApp.m_editPresentationOpen, 0) << "a template is no quiz";

    // "Empty" on an empty presentation gives slide 1, blank.
    pick = 0;
    Click(design, CTemplateDesignBar::IDC_ADD);
    ASSERT_EQ(pres->GetSlides().GetCount(), 1);
    EXPECT_EQ(pres->GetSlides().Item(1)->GetShapes().GetCount(), 0);

    pick = 8; // "4   Selections 1 Column"
    Click(design, CTemplateDesignBar::IDC_ADD);
    EXPECT_EQ(design->GetLastTemplateChoice(), 8);
    ASSERT_EQ(pres->GetSlides().GetCount(), 2);
    // The slide carries the model's name with single spaces, while the caption in the dialog is
    // padded with more.
    EXPECT_EQ(pres->GetSlides().Item(2)->GetName(), "4 Selections 1 Column");
    EXPECT_EQ(CSlideWindow::Get()->CurrentSlide(), pres->GetSlides().Item(2));

    pick = -1;
    Click(design, CTemplateDesignBar::IDC_ADD);
    EXPECT_EQ(design->GetLastTemplateChoice(), 8) << "Cancel keeps the start choice";
    EXPECT_EQ(pres->GetSlides().GetCount(), 2);
    // Three runs: "Empty", layout 8 and the cancelled one. The first click, with no presentation,
    // added none.
    EXPECT_EQ(runs, 3);

    // Closing the last template restarts the engine and reconnects the sink,
    // without a message once the changes are dropped.
    ui->messageAnswers = {wxNO};
    const auto before = g_pptApp.Shared();
    Click(design, CTemplateDesignBar::IDC_CLOSE);
    // The one message is the save question answered with No; the restart itself must not report
    // anything.
    EXPECT_EQ(ui->shown.size(), 1u);
    EXPECT_NE(g_pptApp.Shared(), before);
    ASSERT_NE(CMyPPTEventsHandler::Get(), nullptr);
    // Checked without pumping first: when the template page's own Close returns, the sink is
    // already connected to the new engine.
    EXPECT_TRUE(CMyPPTEventsHandler::Get()->IsConnected());

    // A page going takes its controls back from the sink.
    CMyPPTEventsHandler* sink = CMyPPTEventsHandler::Get();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "other");
    auto* other = new CTemplateDesignBar(frame);
    // Setting up a second page hands its controls to the one shared sink, in place of those of the
    // first page.
    other->OnInitDialog();
    EXPECT_EQ(sink->m_shapeNameCombo, other->GetShapeNameCombo());
    // Destroying the page deletes its controls. The sink holds plain pointers to them, so they
    // must be null afterwards, or the next engine event would write to a deleted control.
    other->Destroy();
    EXPECT_EQ(sink->m_shapeNameCombo, nullptr);
    EXPECT_EQ(sink->m_slideNameList, nullptr);
    EXPECT_EQ(sink->m_slideNameEdit, nullptr);
}

TEST_F(ToolBars, AMissingModelFileStopsTheCommand)
{
    ScriptedUi::Guard ui;
    auto pres = FreshPresentation();
    int modals = 0;
    ui->onModal = [&](wxDialog&)
    {
        ++modals;
        return wxID_OK;
    };
    // An install folder without its module files.
    theApp.m_installDir = dir.Path().string() + "/";
    std::ofstream(dir / "bank.xml")
        << bank_test::Bank(bank_test::QuestionXml({.text = "First", .choices = {"a", "b"}}));
    struct Case
    {
        wxWindow* page;
        int button;
        // The first model file the command needs, which is the one its message must name.
        const char* missing;
    } cases[] = {
        {editor, CExamEditorBar::IDC_QUESTION_SETUP, "Morva_model2.potx"},
        {editor, CExamEditorBar::IDC_SHEET_SETUP, "Morva_model2.potx"},
        {editor, CExamEditorBar::IDC_OPEN, "Morva_model2.potx"}, // the XML bank's question template
        {design, CTemplateDesignBar::IDC_ADD, "special_model.potx"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        ui->shown.clear();
        // Read by the Open row alone; the other commands ask for no file. It is set anew each
        // round so that no answer is used up early.
        ui->fileAnswers = {(dir / "bank.xml").string()};
        Click(c.page, c.button);
        ASSERT_EQ(ui->shown.size(), 1u);
        // Compares the beginning: the full path of the file and ": ". What follows is the reason
        // and may differ between systems.
        EXPECT_EQ(ui->shown[0].text.rfind(theApp.GetTemplateDir() + c.missing + ": ", 0), 0u)
            << ui->shown[0].text;
        // Looks through all top-level windows, since an editor that was created and then given up
        // could remain without ever having run as a dialog.
        for (wxWindow* window : wxTopLevelWindows)
            EXPECT_EQ(dynamic_cast<CQuestionSettingDlg*>(window), nullptr);
    }
    // No dialog ran, the bank did not count as loaded, and the deck that was open before is still
    // the only one, with its two slides.
    EXPECT_EQ(modals, 0);
    EXPECT_EQ(theApp.m_quizLoaded, 0);
    EXPECT_EQ(g_pptApp->GetPresentations().GetCount(), 1);
    EXPECT_EQ(pres->GetSlides().GetCount(), 2);
}
