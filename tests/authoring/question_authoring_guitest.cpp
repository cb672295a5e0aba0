// Making a quiz as a teacher does: the slide window and the question-setting
// editor side by side, driven through their real controls and bindings.
#include "activity/launcher/CQuestionReader.h"
#include "app/CAppConfig.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CXlsxTableSource.h"
#include "authoring/CQuestionSettingDlg.h"
#include "authoring/CQuestionSlideModel.h"
#include "authoring/CSlideCanvas.h"
#include "authoring/CSlideThumbnails.h"
#include "authoring/CSlideWindow.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptEventSink.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideShowSettings.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"
#include "ui/CFormsButton.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <fstream>
#include <functional>

using M = CQuestionSettingModel;
using testing_support::ScriptedUi;
using testing_support::TempDir;

namespace
{

class Authoring : public testing::Test
{
protected:
    void SetUp() override
    {
        // Working copies go to the temporary folder: a private one per test.
        setenv("TMPDIR", dir.Path().c_str(), 1);
        theApp.m_installDir = testing_support::BinDir().string() + "/";
        theApp.m_hostType = 2;
        theApp.SetTemplateFilePath(theApp.GetTemplateDir() + "Morva_model2.potx");
        CXlsxTableSource::Register();
        if (auto running = CPptApplication::Running())
            running->Quit();
        app = CPptApplication::Connect();
    }
    void TearDown() override
    {
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        wxTheApp->ProcessIdle();
        app->Quit();
        unsetenv("TMPDIR");
    }

    static void Send(wxWindow* control, wxEventType type)
    {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        if (auto* check = dynamic_cast<wxCheckBox*>(control))
            event.SetInt(check->GetValue());
        if (auto* choice = dynamic_cast<wxChoice*>(control))
            event.SetInt(choice->GetSelection());
        control->ProcessWindowEvent(event);
    }
    // A click on a radio button or check box of the editor.
    static void Click(CQuestionSettingDlg* dlg, int id)
    {
        if (auto* radio = dlg->Radio(id))
        {
            radio->SetValue(true);
            Send(radio, wxEVT_RADIOBUTTON);
        }
        else
        {
            wxCheckBox* check = dlg->Check(id);
            check->SetValue(!check->GetValue());
            Send(check, wxEVT_CHECKBOX);
        }
    }
    static void Choose(CQuestionSettingDlg* dlg, int id, const std::string& text)
    {
        wxChoice* choice = dlg->Choice(id);
        ASSERT_TRUE(choice->SetStringSelection(text)) << text;
        Send(choice, wxEVT_CHOICE);
    }
    // Typing into an edit: the text arrives and the edit counts as changed.
    static void Type(wxTextCtrl* edit, const std::string& text)
    {
        edit->SetValue(wxString::FromUTF8(text));
        edit->MarkDirty();
    }
    static void Mouse(wxWindow* window, wxEventType type, const wxPoint& at)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
    }
    // Double-clicks a text box of the slide, types, and clicks beside it.
    static void TypeIntoSlide(CSlideWindow* window, const std::string& shapeName,
                              const std::string& text)
    {
        CSlideCanvas* canvas = window->GetCanvas();
        auto shape = window->CurrentSlide()->GetShapes().Item(shapeName);
        wxRect box = canvas->ShapeRect(shape);
        Mouse(canvas, wxEVT_LEFT_DCLICK, box.GetPosition() + wxPoint(4, 4));
        ASSERT_TRUE(canvas->IsEditingText()) << shapeName;
        canvas->GetTextEditor()->SetValue(wxString::FromUTF8(text));
        Mouse(canvas, wxEVT_LEFT_DOWN, wxPoint(2, 2));
        Mouse(canvas, wxEVT_LEFT_UP, wxPoint(2, 2));
        EXPECT_FALSE(canvas->IsEditingText());
    }
    // For looking at the windows: set BUNTO_SHOT_DIR to keep a picture of
    // the screen at this point.
    static void Screenshot(const std::string& name)
    {
        const char* folder = std::getenv("BUNTO_SHOT_DIR");
        if (!folder)
            return;
        for (int i = 0; i < 10; ++i)
        {
            wxTheApp->ProcessIdle();
            wxYield();
            wxMilliSleep(20);
        }
        std::string out;
        testing_support::RunProgram(
            {"/usr/bin/import", "-window", "root", std::string(folder) + "/" + name + ".png"}, out);
    }

    TempDir dir;
    ScriptedUi::Guard ui;
    std::shared_ptr<CPptApplication> app;
};

struct SelectionEvents : CPptEventSink
{
    int slides = 0, selections = 0;
    void SlideSelectionChanged(const CPptSlideRange&) override { ++slides; }
    void WindowSelectionChange(const CPptSelection&) override { ++selections; }
};

} // namespace

TEST_F(Authoring, NewQuizFromTheOptionLayoutsIsTypedSetAndSaved)
{
    // No presentation is open: the editor starts a new question file and
    // the slide window shows it.
    CQuestionSettingDlg* dlg = CQuestionSettingDlg::OpenEditor(nullptr, 1);
    ASSERT_TRUE(dlg->m_presentation);
    EXPECT_EQ(dlg->GetTitle(), "Untitled - Question Setting");
    EXPECT_EQ(dlg->QuestionCount(), 0);
    EXPECT_FALSE(dlg->Edit(M::kPoint)->IsEnabled()) << "nothing to set before a question";
    EXPECT_TRUE(dlg->Button(M::kAddSlide)->IsEnabled());
    CSlideWindow* slides = CSlideWindow::Get();
    ASSERT_NE(slides, nullptr);
    EXPECT_EQ(slides->GetPresentation(), dlg->m_presentation);

    struct Question
    {
        const char* layout;
        const char* title;
        std::vector<std::string> options;
        int mode; // entry of the question-mode list
        std::vector<int> answer;
        const char* point;
    };
    const Question quiz[] = {
        {"Layout 4",
         "Which planet is largest?",
         {"Mars", "Venus", "Jupiter", "Earth"},
         0,
         {3},
         "20"},
        {"Layout 2", "Water boils at 100 degrees at sea level.", {"True", "False"}, 0, {1}, "5"},
        {"Layout 4", "Which are prime numbers?", {"2", "4", "5", "9"}, 1, {1, 3}, "15"},
    };
    int n = 0;
    for (const Question& q : quiz)
    {
        ++n;
        Choose(dlg, M::kTemplateList, q.layout);
        dlg->Button(M::kAddSlide)->Click();
        ASSERT_EQ(dlg->QuestionCount(), n);
        ASSERT_EQ(dlg->CurrentQuestion(), n);
        EXPECT_TRUE(dlg->Edit(M::kPoint)->IsEnabled());
        ASSERT_EQ(slides->CurrentSlide()->GetSlideIndex(), n) << "the new slide is selected";
        TypeIntoSlide(slides, "Qu_Title", q.title);
        for (size_t k = 0; k < q.options.size(); ++k)
            TypeIntoSlide(slides, std::string("Option") + char('A' + k), q.options[k]);
        EXPECT_EQ(dlg->Edit(M::kTitle)->GetValue().utf8_string(), q.title)
            << "the editor shows what was typed on the slide";
        if (q.mode != 0)
        {
            dlg->Choice(M::kQuestionMode)->SetSelection(q.mode);
            Send(dlg->Choice(M::kQuestionMode), wxEVT_CHOICE);
        }
        for (int letter : q.answer)
            Click(dlg, q.mode == 0 ? M::kNoCorrectRadio + letter : M::kLetterChecks[letter - 1]);
        Type(dlg->Edit(M::kPoint), q.point);
    }
    Screenshot("authoring-new-quiz");

    // The slide window shows the working copy as the new file, and its
    // Save is the editor's: it asks for the file name.
    EXPECT_EQ(slides->GetTitle(), "Untitled * - Slide Editor");
    std::string saved = (dir / "planets.pptx").string();
    ui->fileAnswers.push_back(saved);
    EXPECT_TRUE(slides->Save());
    EXPECT_FALSE(dlg->IsModified());
    EXPECT_EQ(dlg->GetTitle(), saved + " - Question Setting");
    EXPECT_EQ(slides->GetTitle(), "planets.pptx - Slide Editor");
    ASSERT_TRUE(std::filesystem::exists(saved));
    dlg->Button(M::kExit)->Click();
    wxTheApp->ProcessIdle();

    // The saved file read back as the slide format reads a quiz.
    auto reopened = app->GetPresentations().Open(saved, -1, 0, 0);
    CQuestionSlideModel read(2);
    read.m_presentation = reopened;
    read.BuildQuestionModel();
    ASSERT_EQ(read.m_questionCount, 3);
    const char* answers[] = {"C", "A", "AC"};
    const char* modes[] = {"Single Answer", "Single Answer", "Multiple Answer"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.m_questionTitles[i], quiz[i].title);
        ASSERT_EQ(read.m_optionCounts[i], static_cast<int>(quiz[i].options.size()));
        for (size_t k = 0; k < quiz[i].options.size(); ++k)
            EXPECT_EQ(read.m_optionTexts[i][k], quiz[i].options[k]);
        EXPECT_EQ(read.m_properties[i].m_answer, answers[i]);
        EXPECT_EQ(read.m_properties[i].m_mark, quiz[i].point);
        EXPECT_EQ(read.m_properties[i].m_mode, modes[i]);
    }

    // The activity panel loads the same questions, answers and points.
    CQuizSession session;
    session.Reset(2);
    session.m_activityMode = "Testing ---> Normal Quiz";
    CQuestionReader::Result result = CQuestionReader::ReadQuestions(*reopened, session);
    ASSERT_EQ(result.questionCounter, 3);
    for (int q = 1; q <= 3; ++q)
    {
        SCOPED_TRACE(q);
        const Question& asked = quiz[q - 1];
        EXPECT_EQ(session.m_questionTitles[q], std::string(asked.title) + "\n");
        EXPECT_EQ(session.m_optionCount[q], static_cast<int>(asked.options.size()));
        for (size_t k = 0; k < asked.options.size(); ++k)
            EXPECT_EQ(session.m_optionTexts[q][k],
                      std::string(1, char('A' + k)) + "." + asked.options[k] + "\n");
        EXPECT_EQ(session.m_correctAnswers[q], answers[q - 1]);
        EXPECT_EQ(session.m_questionPoints[q], std::atoi(asked.point));
        EXPECT_EQ(session.m_questionTypes[q], q == 3 ? 1 : 0);
    }
    reopened->Close();

    // LibreOffice reads the file: its own export keeps the texts and names.
    if (!testing_support::HasLibreOffice())
        return;
    std::filesystem::path again = testing_support::ConvertWithLibreOffice({saved}, "pptx", dir)[0];
    ASSERT_FALSE(again.empty());
    CQuestionSlideModel outside(2);
    outside.m_presentation = app->GetPresentations().Open(again.string(), -1, 0, 0);
    outside.BuildQuestionModel();
    ASSERT_EQ(outside.m_questionCount, 3);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(outside.m_questionTitles[i], quiz[i].title);
        EXPECT_EQ(outside.m_optionTexts[i][1], quiz[i].options[1]);
        EXPECT_EQ(outside.m_properties[i].m_answer, answers[i]);
        EXPECT_EQ(outside.m_properties[i].m_mark, quiz[i].point);
        EXPECT_EQ(outside.m_shapeFlags[i].m_hasMark, 1);
    }
}

TEST_F(Authoring, EditingThePresentationOpenAtStart)
{
    auto pres = app->GetPresentations().Add(-1);
    pres->GetSlides().InsertFromFile(theApp.GetTemplateDir() + "System_Template.potx", 0, 1, 2);
    pres->GetSlides().Item(2)->Select();
    CQuestionSettingDlg* dlg = CQuestionSettingDlg::OpenEditor(nullptr, 1);
    EXPECT_EQ(dlg->m_loaded, 1);
    ASSERT_EQ(dlg->QuestionCount(), 2);
    EXPECT_EQ(dlg->CurrentQuestion(), 2) << "the slide selected at start";
    EXPECT_EQ(dlg->Edit(M::kTitle)->GetValue(), "Statement");
    EXPECT_FALSE(dlg->IsModified());

    // No template chosen: a blank slide right after the current one.
    dlg->Choice(M::kTemplateList)->SetSelection(wxNOT_FOUND);
    dlg->Button(M::kAddSlide)->Click();
    ASSERT_EQ(pres->GetSlides().GetCount(), 3);
    EXPECT_EQ(dlg->CurrentQuestion(), 3);
    EXPECT_EQ(pres->GetSlides().Item(3)->GetShapes().Find("OptionA"), nullptr);

    // Saving it as a file another open presentation holds writes nothing.
    auto other = app->GetPresentations().Add(0);
    std::string held = (dir / "held.pptx").string();
    other->SaveAs(held);
    ui->fileAnswers.push_back(held);
    dlg->m_saveCancelled = 0;
    dlg->OnFileSave();
    EXPECT_EQ(dlg->m_saveCancelled, 1);
    EXPECT_EQ(ui->shown.back().text, CResponseApp::FileInUseText(held));
    EXPECT_TRUE(dlg->IsModified());

    std::string mine = (dir / "mine.pptx").string();
    ui->fileAnswers.push_back(mine);
    dlg->OnFileSave();
    EXPECT_FALSE(dlg->IsModified());
    EXPECT_EQ(pres->GetFullName(), mine) << "the start presentation is saved in place";
    EXPECT_EQ(theApp.GetOpenPresentation(), mine);

    // Files the editor opens are worked on as numbered copies.
    std::filesystem::copy_file(mine, dir / "unit1.pptx");
    for (int n : {1, 2})
    {
        ui->fileAnswers.push_back((dir / "unit1.pptx").string());
        dlg->OnFileOpen();
        EXPECT_EQ(dlg->m_workingCopyPath, (std::filesystem::path(CResponseApp::GetTempDir()) /
                                           ("unit1" + std::to_string(n) + ".pptx"))
                                              .string());
        EXPECT_EQ(dlg->m_presentationPath, (dir / "unit1.pptx").string());
        EXPECT_EQ(dlg->QuestionCount(), 3);
    }
    EXPECT_FALSE(pres->IsClosed()) << "the presentation open at start stays open";

    // A change, then Exit and No: closed, nothing written.
    auto before = std::filesystem::last_write_time(dir / "unit1.pptx");
    Type(dlg->Edit(M::kPoint), "99");
    ui->messageAnswers = {wxNO};
    dlg->Button(M::kExit)->Click();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(std::filesystem::last_write_time(dir / "unit1.pptx"), before);
    EXPECT_EQ(app->GetPresentations().GetCount(), 2) << "working copy and templates closed";
}

// A deck saved elsewhere, its title box not yet named as the editor names
// it: opening the editor reads and repairs it, and nothing counts as changed.
TEST_F(Authoring, OpeningTheEditorOnASavedDeckLeavesItSaved)
{
    auto pres = app->GetPresentations().Add(-1);
    auto title = pres->GetSlides().Add(1, 12)->GetShapes().AddTextbox(1, 72, 84, 500, 60);
    title->GetTextFrame().GetTextRange().SetText("Unnamed title?");
    const std::string file = (dir / "fresh.pptx").string();
    pres->SaveAs(file);
    CQuestionSettingDlg* dlg = CQuestionSettingDlg::OpenEditor(nullptr, 1);
    ASSERT_EQ(dlg->QuestionCount(), 1);
    EXPECT_EQ(dlg->Edit(M::kTitle)->GetValue(), "Unnamed title?");
    EXPECT_EQ(title->GetName(), "Qu_Title") << "the title was not recognised";
    EXPECT_NE(pres->GetSaved(), 0);
    EXPECT_FALSE(dlg->IsModified());
    ASSERT_NE(CSlideWindow::Get(), nullptr);
    EXPECT_EQ(CSlideWindow::Get()->GetTitle().utf8_string(), "fresh.pptx - Slide Editor");
    auto before = std::filesystem::last_write_time(file);
    dlg->Button(M::kExit)->Click();
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(ui->TakeTexts().empty()) << "closing asked to save an unchanged deck";
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

// A question added to a deck of its own design stands in the design of the
// slide it follows, as a slide inserted there in an office program does: a
// content slide's layout, and after a title slide the content layout.
TEST_F(Authoring, AddedQuestionsTakeTheDesignOfTheSlideBefore)
{
    auto pres = app->GetPresentations().Add(-1);
    pres->GetSlides().Add(1, 1)->GetShapes().AddTextbox(1, 72, 84, 500, 60);
    pres->GetSlides().Add(2, 2);
    const std::string title = pres->GetSlides().Item(1)->LayoutPart();
    const std::string content = pres->GetSlides().Item(2)->LayoutPart();
    ASSERT_NE(title, content);
    pres->GetSlides().Item(2)->Select();
    CQuestionSettingDlg* dlg = CQuestionSettingDlg::OpenEditor(nullptr, 1);
    ASSERT_EQ(dlg->QuestionCount(), 2);
    struct Case
    {
        int after;
        const char* templ; // the editor's template, none for a blank slide
    };
    for (const Case& c : {Case{2, "Layout 4"}, Case{1, "Layout 2"}, Case{1, nullptr}})
    {
        SCOPED_TRACE(std::to_string(c.after) + (c.templ ? c.templ : " blank"));
        Choose(dlg, M::kQuestionNo, std::to_string(c.after));
        ASSERT_EQ(dlg->CurrentQuestion(), c.after);
        if (c.templ)
            Choose(dlg, M::kTemplateList, c.templ);
        else
            dlg->Choice(M::kTemplateList)->SetSelection(wxNOT_FOUND);
        const int before = pres->GetSlides().GetCount();
        dlg->Button(M::kAddSlide)->Click();
        ASSERT_EQ(pres->GetSlides().GetCount(), before + 1);
        ASSERT_EQ(dlg->CurrentQuestion(), c.after + 1);
        EXPECT_EQ(pres->GetSlides().Item(c.after + 1)->LayoutPart(), content);
    }
    // One more option on the four-option slide (now the fifth): the options
    // are rebuilt on the slide's design.
    Choose(dlg, M::kQuestionNo, "5");
    dlg->Button(M::kAddOption)->Click();
    ui->fileAnswers.push_back((dir / "designed.pptx").string());
    dlg->Button(M::kSave)->Click();
    EXPECT_TRUE(pres->GetSlides().Item(5)->GetShapes().Find("OptionE"));
    EXPECT_EQ(pres->GetSlides().Item(5)->LayoutPart(), content) << "the rebuild kept the design";
    Screenshot("authoring-designed-deck-rebuilt-options");
    // Saved and read again, the slides keep their layouts.
    const std::string file = (dir / "designed.pptx").string();
    ASSERT_EQ(pres->GetFullName(), file);
    auto again = app->GetPresentations().Open(file, -1, 0, 0);
    EXPECT_EQ(again->GetSlides().Item(2)->LayoutPart(), content);
    again->Close();
}

TEST_F(Authoring, EditorRulesOnTheRealControls)
{
    int finished = -1;
    CQuestionSettingDlg* dlg =
        CQuestionSettingDlg::OpenEditor(nullptr, 2, [&](int code) { finished = code; });
    EXPECT_EQ(dlg->GetTitle(), "Untitled - Answer Sheet Setting");
    ASSERT_EQ(dlg->QuestionCount(), 1);
    // One question: no way to move.
    EXPECT_FALSE(dlg->Button(M::kPrev)->IsEnabled());
    EXPECT_FALSE(dlg->Button(M::kNext)->IsEnabled());
    EXPECT_FALSE(dlg->Button(M::kSave)->IsEnabled());

    // 251 points: string 22 and an empty edit; 0 deducted is fine.
    Type(dlg->Edit(M::kPoint), "251");
    ASSERT_FALSE(ui->shown.empty());
    EXPECT_EQ(ui->shown.back().text, "The mark should be an integer between 1 and 250.");
    EXPECT_EQ(dlg->Edit(M::kPoint)->GetValue(), "");
    size_t messages = ui->shown.size();
    Type(dlg->Edit(M::kDeduction), "0");
    EXPECT_EQ(ui->shown.size(), messages);
    EXPECT_TRUE(dlg->Button(M::kSave)->IsEnabled());

    // Letters typed into the time edit are dropped, digits go through.
    for (auto [key, passes] : {std::pair<int, bool>{'a', false}, {'7', true}})
    {
        wxKeyEvent typed(wxEVT_CHAR);
        typed.m_keyCode = key;
        typed.SetId(M::kTimeLimit);
        typed.SetEventObject(dlg->Edit(M::kTimeLimit));
        dlg->Edit(M::kTimeLimit)->ProcessWindowEvent(typed);
        EXPECT_EQ(typed.GetSkipped(), passes) << char(key);
    }

    // An empty point blocks adding a question and says why.
    dlg->Button(M::kAddQuestion)->Click();
    EXPECT_EQ(dlg->QuestionCount(), 1);
    EXPECT_EQ(ui->shown.back().text, "Point can not be empty.");
    Type(dlg->Edit(M::kPoint), "30");
    dlg->Button(M::kAddQuestion)->Click();
    ASSERT_EQ(dlg->QuestionCount(), 2);
    EXPECT_TRUE(dlg->Button(M::kPrev)->IsEnabled());
    EXPECT_FALSE(dlg->Button(M::kNext)->IsEnabled());
    EXPECT_EQ(dlg->m_model->m_questions.m_properties[0].m_mark, "30");
    EXPECT_EQ(dlg->m_model->m_questions.m_properties[0].m_deduceMark, "0");

    // A survey question with a fourth option: weights shown and reset.
    Choose(dlg, M::kActivityMode, "Survey");
    EXPECT_FALSE(dlg->Edit(M::kPoint)->IsEnabled());
    EXPECT_TRUE(dlg->Edit(M::kWeightEdits[3])->IsShown());
    EXPECT_EQ(dlg->Edit(M::kWeightEdits[1])->GetValue(), "6.67");

    // Multiple answer, C then A.
    Choose(dlg, M::kActivityMode, "Normal Quiz");
    Choose(dlg, M::kQuestionMode, "Multiple Answer");
    Click(dlg, M::kLetterChecks[2]);
    Click(dlg, M::kLetterChecks[0]);
    EXPECT_EQ(dlg->m_model->m_questions.m_properties[1].m_answer, "AC");
    EXPECT_TRUE(dlg->Check(M::kLetterChecks[0])->GetValue());
    Screenshot("authoring-answer-sheet");

    // Exit with Yes and a cancelled save keeps the editor open.
    ui->messageAnswers = {wxYES};
    dlg->Button(M::kExit)->Click();
    wxTheApp->ProcessIdle();
    ASSERT_EQ(CSlideWindow::Get(), nullptr);
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_TRUE(dlg->IsModified());

    // Saved for real, then read back into a new editor.
    std::string sheet = (dir / "sheet.sep").string();
    Type(dlg->Edit(M::kQuizId), "12");
    Type(dlg->Edit(M::kQuizTitle), "Week one");
    ui->fileAnswers.push_back(sheet);
    dlg->Button(M::kSave)->Click();
    EXPECT_FALSE(dlg->IsModified());
    EXPECT_EQ(dlg->GetTitle(), sheet + " - Answer Sheet Setting");

    // An export that cannot be written keeps the sheet's name and changes.
    Type(dlg->Edit(M::kRushTime), "45");
    ui->fileAnswers.push_back((dir / "no such folder" / "out.xlsx").string());
    dlg->OnFileExport();
    EXPECT_TRUE(dlg->IsModified());
    EXPECT_EQ(dlg->m_answerSheetPath, sheet);
    EXPECT_EQ(dlg->GetTitle(), sheet + " - Answer Sheet Setting");
    ui->fileAnswers.push_back((dir / "out.xlsx").string());
    dlg->OnFileExport();
    EXPECT_FALSE(dlg->IsModified());
    EXPECT_EQ(dlg->m_answerSheetPath, (dir / "out.xlsx").string()) << "the name is the last file";

    ui->fileAnswers.push_back(sheet);
    dlg->NewAnswerSheet();
    EXPECT_EQ(dlg->QuestionCount(), 1);
    dlg->OnFileOpenSheet();
    ASSERT_EQ(dlg->QuestionCount(), 2);
    EXPECT_EQ(dlg->Edit(M::kQuizTitle)->GetValue(), "Week one");
    EXPECT_EQ(dlg->Edit(M::kPoint)->GetValue(), "30");
    EXPECT_EQ(dlg->GetTitle(), sheet + " - Answer Sheet Setting");

    // A file that is no answer sheet: "Incorrect format!", nothing changes.
    std::string bad = (dir / "bad.sep").string();
    std::ofstream(bad) << "not a workbook";
    ui->fileAnswers.push_back(bad);
    dlg->OnFileOpenSheet();
    EXPECT_EQ(ui->shown.back().text, "Incorrect format!");
    EXPECT_EQ(dlg->QuestionCount(), 2);
    EXPECT_EQ(dlg->GetTitle(), sheet + " - Answer Sheet Setting");

    // Nothing changed: Exit closes without a question.
    messages = ui->shown.size();
    EXPECT_EQ(finished, -1);
    dlg->Button(M::kExit)->Click();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(ui->shown.size(), messages);
    EXPECT_EQ(finished, wxID_CANCEL);
}

// The main window stays on top: the slide window opens where it does not
// cover any of the slide window, wholly inside the work area.
TEST_F(Authoring, SlideWindowOpensBesideTheMainWindow)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    auto* main = new wxFrame(nullptr, wxID_ANY, "Main", area.GetPosition(), wxSize(540, 95),
                             wxCAPTION | wxSTAY_ON_TOP);
    main->Show();
    theApp.m_pMainWnd = main;
    CSlideWindow* window = CSlideWindow::Open(nullptr, app->GetPresentations().Add(-1));
    wxTheApp->ProcessIdle();
    theApp.m_pMainWnd = nullptr;
    EXPECT_TRUE(area.Contains(window->GetScreenRect()));
    EXPECT_FALSE(window->GetScreenRect().Intersects(main->GetScreenRect()));
}

TEST_F(Authoring, SlideWindowEditsSlidesAndDrivesTheSelection)
{
    auto pres = app->GetPresentations().Add(-1);
    pres->GetSlides().Add(1, 12);
    SelectionEvents events;
    int cookie = app->Advise(&events);
    CSlideWindow* window = CSlideWindow::Open(nullptr, pres);
    wxTheApp->ProcessIdle();

    window->NewSlide();
    window->NewSlide();
    ASSERT_EQ(pres->GetSlides().GetCount(), 3);
    EXPECT_EQ(window->CurrentSlide()->GetSlideIndex(), 3);
    EXPECT_EQ(window->GetThumbnails()->GetItemCount(), 3u);
    EXPECT_GT(events.slides, 0);

    // A text box typed in place, dragged and resized.
    auto box = window->AddTextBox();
    ASSERT_TRUE(window->GetCanvas()->IsEditingText());
    // The desktop resizing the canvas as the edit opens leaves it open.
    wxSizeEvent resized(window->GetCanvas()->GetSize());
    window->GetCanvas()->ProcessWindowEvent(resized);
    ASSERT_TRUE(window->GetCanvas()->IsEditingText());
    window->GetCanvas()->GetTextEditor()->SetValue("Line one\nLine two");
    window->GetCanvas()->CommitTextEdit();
    EXPECT_EQ(box->GetTextFrame().GetTextRange().GetText(), "Line one\rLine two");
    double left = box->GetLeft(), width = box->GetWidth();
    CSlideCanvas* canvas = window->GetCanvas();
    wxRect rect = canvas->ShapeRect(box);
    int before = events.selections;
    Mouse(canvas, wxEVT_LEFT_DOWN, rect.GetPosition() + wxPoint(5, 5));
    EXPECT_GT(events.selections, before) << "the click selected the shape in the engine";
    Mouse(canvas, wxEVT_MOTION, rect.GetPosition() + wxPoint(45, 5));
    Mouse(canvas, wxEVT_LEFT_UP, rect.GetPosition() + wxPoint(45, 5));
    EXPECT_GT(box->GetLeft(), left + 10);
    rect = canvas->ShapeRect(box);
    Mouse(canvas, wxEVT_LEFT_DOWN, rect.GetBottomRight());
    Mouse(canvas, wxEVT_MOTION, rect.GetBottomRight() + wxPoint(30, 0));
    Mouse(canvas, wxEVT_LEFT_UP, rect.GetBottomRight() + wxPoint(30, 0));
    EXPECT_GT(box->GetWidth(), width + 10);

    // Reorder: the slide with the box moves to the front.
    window->MoveSlide(-1);
    window->MoveSlide(-1);
    EXPECT_EQ(window->CurrentSlide()->GetSlideIndex(), 1);
    EXPECT_EQ(pres->GetSlides().Item(1)->GetShapes().GetCount(), 1);

    // A picture larger than the slide is scaled down into it.
    wxImage big(2000, 1000);
    big.SetRGB(wxRect(0, 0, 2000, 1000), 0x20, 0x80, 0xC0);
    std::string picturePath = (dir / "big.png").string();
    ASSERT_TRUE(big.SaveFile(picturePath, wxBITMAP_TYPE_PNG));
    auto picture = window->AddPicture(picturePath);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetType(), CPptShape::kPicture);
    EXPECT_LE(picture->GetWidth(), pres->GetSlideWidth());
    EXPECT_NEAR(picture->GetWidth() / picture->GetHeight(), 2.0, 0.01);
    EXPECT_EQ(window->AddPicture((dir / "missing.png").string()), nullptr);
    EXPECT_FALSE(ui->shown.empty()) << "a picture that cannot be read is reported";
    picture->Delete();

    // Delete removes the selected shape.
    box->Select(-1);
    wxKeyEvent del(wxEVT_KEY_DOWN);
    del.m_keyCode = WXK_DELETE;
    canvas->ProcessWindowEvent(del);
    EXPECT_EQ(pres->GetSlides().Item(1)->GetShapes().GetCount(), 0);
    window->DeleteSlide();
    EXPECT_EQ(pres->GetSlides().GetCount(), 2);

    // Save As, then the office program changes the file: it is reloaded.
    std::string path = (dir / "deck.pptx").string();
    ASSERT_TRUE(window->SaveAs(path));
    EXPECT_EQ(pres->GetFullName(), path);
    {
        auto other = app->GetPresentations().Open(path, 0, -1, 0);
        other->GetSlides().Add(1, 12)->SetName("From outside");
        other->SaveAs((dir / "outside.pptx").string());
        other->Close();
        std::filesystem::copy_file(dir / "outside.pptx", path,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                                   std::chrono::seconds(5));
    }
    ASSERT_TRUE(window->CheckExternalChange());
    ASSERT_NE(window->GetPresentation(), pres);
    EXPECT_EQ(window->GetPresentation()->GetSlides().Item(1)->GetName(), "From outside");
    EXPECT_FALSE(window->CheckExternalChange()) << "nothing changed since";
    Screenshot("authoring-slide-window");
    app->Unadvise(cookie);
}

TEST_F(Authoring, OpeningAQuizElsewhereLeavesTheEditorsWorkOpen)
{
    CQuestionSettingDlg* dlg = CQuestionSettingDlg::OpenEditor(nullptr, 1);
    CSlideWindow* slides = CSlideWindow::Get();
    Choose(dlg, M::kTemplateList, "Layout 2");
    dlg->Button(M::kAddSlide)->Click();
    TypeIntoSlide(slides, "Qu_Title", "Kept across the load");
    Type(dlg->Edit(M::kPoint), "7");

    // The main window loads another quiz to run while the editor is open.
    auto other = app->GetPresentations().Add(0);
    std::string quiz = (dir / "quiz.pptx").string();
    other->SaveAs(quiz);
    other->Close();
    g_pptApp.Release();
    theApp.OpenPresentation(quiz);
    EXPECT_TRUE(ui->shown.empty()) << "nothing of the editor is asked about";
    ASSERT_FALSE(dlg->m_presentation->IsClosed());
    EXPECT_FALSE(dlg->m_modelPresentation->IsClosed());

    std::string saved = (dir / "kept.pptx").string();
    ui->fileAnswers.push_back(saved);
    dlg->OnFileSave();
    EXPECT_FALSE(dlg->IsModified());
    auto reopened = app->GetPresentations().Open(saved, -1, 0, 0);
    CQuestionSlideModel read(2);
    read.m_presentation = reopened;
    read.BuildQuestionModel();
    ASSERT_EQ(read.m_questionCount, 1);
    EXPECT_EQ(read.m_questionTitles[0], "Kept across the load");
    EXPECT_EQ(read.m_properties[0].m_mark, "7");
    reopened->Close();

    // Once the editor closes, its copies are closed as before.
    dlg->Button(M::kExit)->Click();
    wxTheApp->ProcessIdle();
    ASSERT_EQ(app->GetPresentations().GetCount(), 1);
    EXPECT_EQ(app->GetPresentations().Item(1)->GetFullName(), quiz);
}

TEST_F(Authoring, ReloadAfterAnOutsideSaveAsksWhileTextIsBeingTyped)
{
    auto pres = app->GetPresentations().Add(-1);
    pres->GetSlides().Add(1, 12)->GetShapes().AddTextbox(1, 50, 50, 300, 80)->SetName("Box");
    std::string path = (dir / "typed.pptx").string();
    pres->SaveAs(path);
    CSlideWindow* window = CSlideWindow::Open(nullptr, pres);
    wxTheApp->ProcessIdle();
    CSlideCanvas* canvas = window->GetCanvas();
    auto box = window->CurrentSlide()->GetShapes().Item("Box");
    Mouse(canvas, wxEVT_LEFT_DCLICK, canvas->ShapeRect(box).GetPosition() + wxPoint(4, 4));
    ASSERT_TRUE(canvas->IsEditingText());
    canvas->GetTextEditor()->SetValue("Typed, not yet left");

    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(5));
    ui->messageAnswers = {wxNO};
    EXPECT_FALSE(window->CheckExternalChange());
    ASSERT_EQ(ui->shown.size(), 1u) << "the typed text counts as a change made here";
    EXPECT_EQ(window->GetPresentation(), pres);
    EXPECT_EQ(box->GetTextFrame().GetTextRange().GetText(), "Typed, not yet left");
}

// The slide window closed while something else still works on its slides:
// the question-setting editor, or a running show. It asks about the changes
// as always, but the presentation stays open under that other user; the
// editor lets it go when it ends, so the file opened again is read afresh.
TEST_F(Authoring, SlideWindowClosedWhileItsSlidesAreInUseLeavesThemOpen)
{
    for (bool show : {false, true})
    {
        SCOPED_TRACE(show ? "a running show" : "the question-setting editor");
        const std::string file = (dir / (show ? "show.pptx" : "editor.pptx")).string();
        auto pres = app->GetPresentations().Add(-1);
        pres->GetSlides().InsertFromFile(theApp.GetTemplateDir() + "System_Template.potx", 0, 1, 1);
        pres->SaveAs(file);
        const auto written = std::filesystem::last_write_time(file);
        CSlideWindow* window = CSlideWindow::Open(nullptr, pres);
        // Typed before the editor opens, so the editor itself has no change.
        TypeIntoSlide(window, "Qu_Title", "Typed, then dropped");
        CQuestionSettingDlg* dlg = nullptr;
        if (show)
            pres->GetSlideShowSettings()->Run();
        else
            dlg = CQuestionSettingDlg::OpenEditor(nullptr, 1);
        ASSERT_FALSE(pres->GetSaved());

        ui->messageAnswers = {wxNO};
        window->Close();
        wxTheApp->ProcessIdle();
        EXPECT_EQ(ui->TakeTexts().size(), 1u);
        EXPECT_EQ(CSlideWindow::Get(), nullptr);
        EXPECT_FALSE(pres->IsClosed()) << "closed under its user";
        if (dlg)
        {
            dlg->Button(M::kExit)->Click();
            wxTheApp->ProcessIdle();
            EXPECT_TRUE(ui->TakeTexts().empty());
            EXPECT_TRUE(pres->IsClosed()) << "kept after the editor let it go";
        }
        else
            pres->Close();
        EXPECT_EQ(std::filesystem::last_write_time(file), written);
    }
}

// The slide window asks about unsaved work; meanwhile it is asked to close
// again, then closed by force (its presentation closed elsewhere, as the
// template page's Close does): one question only, and the window stays
// until it has been answered, then goes.
TEST_F(Authoring, SlideWindowClosedWhileItAsksGoesOnceAnswered)
{
    // Questions run a loop of their own, as the real ones do.
    class AskedInALoop : public CUiService::Handler
    {
    public:
        explicit AskedInALoop(std::function<void()> inside) : m_inside(std::move(inside)) {}
        int MessageBox(const std::string& text, const std::string&, long, wxWindow* parent) override
        {
            ++asked;
            wxDialog question(parent, wxID_ANY, wxString::FromUTF8(text));
            question.CallAfter(
                [this, &question]
                {
                    if (asked == 1)
                        m_inside();
                    if (question.IsModal())
                        question.EndModal(wxID_NO);
                });
            question.ShowModal();
            return wxNO;
        }
        CUiService::FileChoice FileDialog(const CUiService::FileRequest&, wxWindow*) override
        {
            return {};
        }
        int ShowModal(wxDialog&) override { return wxID_CANCEL; }
        int asked = 0;

    private:
        std::function<void()> m_inside;
    };

    auto pres = app->GetPresentations().Add(-1);
    pres->GetSlides().Add(1, 12);
    wxWeakRef<CSlideWindow> window(CSlideWindow::Open(nullptr, pres));
    wxTheApp->ProcessIdle();
    window->NewSlide();
    ASSERT_FALSE(pres->GetSaved());

    bool closedAgain = true, aliveInside = false;
    auto handler = std::make_unique<AskedInALoop>(
        [&]
        {
            closedAgain = window->Close();
            window->Close(true);
            wxTheApp->ProcessIdle();
            aliveInside = window;
        });
    AskedInALoop& questions = *handler;
    auto previous = CUiService::SetHandler(std::move(handler));
    window->Close();
    const bool aliveAfter = window;
    for (int i = 0; i < 100 && window; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
    EXPECT_EQ(questions.asked, 1);
    CUiService::SetHandler(std::move(previous));
    EXPECT_FALSE(closedAgain);
    EXPECT_TRUE(aliveInside) << "destroyed under its own question";
    EXPECT_TRUE(aliveAfter);
    EXPECT_FALSE(window) << "still open after No";
    EXPECT_EQ(CSlideWindow::Get(), nullptr);
}
