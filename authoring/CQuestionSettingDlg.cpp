/*
 * Edits the questions of a deck, one per slide, or of an answer sheet, in one dialog; m_setupMode
 * is 1 for slides and 2 for the sheet. Values travel from m_model into the controls when a
 * question is shown, and typed text is committed back before another question is shown or a save
 * runs. A deck is edited either in place or as a temporary working copy, which a save copies over
 * the real file. Saves report through m_saveCancelled and m_saveFailed, which callers read before
 * they let work go. FinishEditor ends the run once, giving up the registration with COpenDeck
 * before the decks are released.
 */
#include "authoring/CQuestionSettingDlg.h"

#include "app/CResponseApp.h"
#include "authoring/CAnswerSheetFile.h"
#include "authoring/COpenDeck.h"
#include "authoring/CSlideWindow.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlide.h"
#include "office/xlsx/CXlsxError.h"
#include "reports/AnswerSheetChecks.h"
#include "res/StringTable.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using M = CQuestionSettingModel;

namespace
{

const char kModelFile[] = "Morva_model2.potx";
const char kBlankFile[] = "blank_file.pptx";
const char kPresentationFilter[] = "MS PowerPoint Files(*.pptx)|*.pptx";
const char kSheetFilter[] = "Answer sheet file(*.sep)|*.sep";
const char kExcelFilter[] = "MS Excel Files(*.xlsx)|*.xlsx";
// Entry k belongs to the radio button kLevelOther + k, so the order must match the buttons. Entry
// 0 also serves as the fallback for a level text that matches none of them.
const char* const kLevels[] = {"Uncertain", "Easy", "Normal", "Hard"};

// Gives two decimals, so 1.5 becomes "1.50". snprintf keeps within the buffer and cuts a longer
// text at 31 characters.
std::string Format2(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0.2f", value);
    return text;
}

} // namespace

// Mode and callback must be set before OnInitDialog, which reads the mode to choose between slides
// and sheet. The dialog is not shown here: RunEditor runs it modally, OpenEditor shows it and
// returns.
CQuestionSettingDlg* CQuestionSettingDlg::StartEditor(wxWindow* parent, int setupMode,
                                                      std::function<void(int)> onFinish)
{
    auto* dialog = new CQuestionSettingDlg(parent);
    dialog->m_setupMode = setupMode;
    dialog->m_onFinish = std::move(onFinish);
    dialog->OnInitDialog();
    if (setupMode == 1 && dialog->m_presentation)
    {
        // The slide window beside the main window, the editor bottom right:
        // both stay in view.
        CSlideWindow* slides = CSlideWindow::Open(parent, dialog->m_presentation);
        wxRect screen = wxGetClientDisplayRect();
        wxSize size = dialog->GetSize();
        // Bottom right corner, but never left of or above the display. On a 1920 by 1040 display
        // at 0,0 GetRight is 1919, so an editor 900 wide and 600 high goes to 1019,439; one wider
        // than the display starts at its left edge.
        const wxRect placed(std::max(screen.x, screen.GetRight() - size.x),
                            std::max(screen.y, screen.GetBottom() - size.y), size.x, size.y);
        dialog->Move(placed.GetPosition());
        // The editor is kept above the slide window: its title bar, close box
        // and first slide rows must not lie under the editor, or the teacher
        // can neither close it nor see what the question asks about.
        const wxRect frame = slides->GetScreenRect();
        const int title = slides->GetScreenPosition().y - frame.y + 2 * slides->GetCharHeight();
        // Only the strip along the top of the slide window has to stay clear. When the editor
        // covers part of it, the slide window goes to the top of the display and keeps its
        // horizontal place.
        if (placed.Intersects(wxRect(frame.x, frame.y, frame.width, title)))
            slides->Move(frame.x, screen.y);
    }
    return dialog;
}

// Runs the editor modally and returns its code, so no finish callback is passed. The dialog is
// destroyed before this returns.
int CQuestionSettingDlg::RunEditor(wxWindow* parent, int setupMode)
{
    CQuestionSettingDlg* dialog = StartEditor(parent, setupMode, nullptr);
    // The main window waits for the editor; the slide window beside it
    // stays open to the teacher's typing.
    std::vector<wxWindow*> locked;
    if (parent)
        locked.push_back(wxGetTopLevelParent(parent));
    dialog->LockOnlyDuringModal(locked);
    // Kept on top, the main window can come to lie over the editor once the
    // slide window beside it has been brought to the front (its window
    // manager raises the main window with it); the main window takes no
    // input meanwhile, and its place is under the editor.
    wxWeakRef<wxWindow> main(locked.empty() ? nullptr : locked.front());
    const bool mainOnTop = main && main->HasFlag(wxSTAY_ON_TOP);
    if (mainOnTop)
        main->SetWindowStyleFlag(main->GetWindowStyleFlag() & ~wxSTAY_ON_TOP);
    // Either window may be destroyed while the modal loop runs. A weak reference then turns null,
    // so each is tested again before it is used after the loop.
    wxWeakRef<CQuestionSettingDlg> alive(dialog);
    const int code = CUiService::RunModal(*dialog);
    if (mainOnTop && main)
        main->SetWindowStyleFlag(main->GetWindowStyleFlag() | wxSTAY_ON_TOP);
    if (alive && !alive->IsBeingDeleted())
    {
        // A run ended from outside (not by Exit) still lets the slides go.
        if (!alive->m_finished)
            alive->FinishEditor(code);
        // Outside the modal loop FinishEditor destroys the dialog itself, so the state is tested
        // again; without that Destroy would be called a second time.
        if (alive && !alive->IsBeingDeleted())
            alive->Destroy();
    }
    return code;
}

// The modeless way: this returns at once and `onFinish` receives the code later. FinishEditor
// destroys the dialog after the callback, so the returned pointer must not be used beyond that
// point.
CQuestionSettingDlg* CQuestionSettingDlg::OpenEditor(wxWindow* parent, int setupMode,
                                                     std::function<void(int)> onFinish)
{
    CQuestionSettingDlg* dialog = StartEditor(parent, setupMode, std::move(onFinish));
    dialog->Show();
    return dialog;
}

CQuestionSettingDlg::CQuestionSettingDlg(wxWindow* parent)
    : CIconDialog(143, parent, "Question Setting")
{
    SetKeyFilter(FilterEnterAndEsc);
    // Handlers dereference m_model without a test, so one exists from the start. OnInitDialog
    // replaces it with a model for the host type of the running program and the chosen mode.
    m_model = std::make_unique<CQuestionSettingModel>(0, 1);
    BuildControls();
    // Bound after BuildControls, so events raised while the controls are being made do not reach
    // these handlers.
    Bind(wxEVT_BUTTON, &CQuestionSettingDlg::OnButton, this);
    Bind(wxEVT_MENU, &CQuestionSettingDlg::OnMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &CQuestionSettingDlg::OnCloseWindow, this);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(wxEVT_CHOICE,
         [this](wxCommandEvent& event)
         {
             if (event.GetId() == M::kQuestionNo)
                 OnSelchangeQuestionNo();
             else if (event.GetId() == M::kQuestionMode)
                 OnSelchangeQuestionMode();
             else if (event.GetId() == M::kActivityMode)
                 OnSelchangeActivityMode();
         });
    Bind(wxEVT_RADIOBUTTON,
         [this](wxCommandEvent& event)
         {
             int id = event.GetId();
             // Both radio groups are recognised by id range, so their ids must stay consecutive.
             // kNoCorrectRadio itself means no correct answer, and the ten ids after it stand for
             // A to J.
             if (id >= M::kLevelOther && id <= M::kLevelHard)
                 OnDifficulty(id);
             else if (id >= M::kNoCorrectRadio && id <= M::kNoCorrectRadio + 10)
                 OnCorrectAnswer(id);
         });
    Bind(wxEVT_CHECKBOX,
         [this](wxCommandEvent& event)
         {
             int id = event.GetId();
             if (id == M::kSamePointTime)
                 OnAllSameSettings();
             else if (id == M::kSameLevel)
                 OnSameLevelSettings();
             else if (id == M::kSameRush)
                 OnSameRushSettings();
             else
                 OnAnswerLetter(id);
         });
    Bind(wxEVT_TEXT, &CQuestionSettingDlg::OnText, this);
}

// Covers a dialog destroyed without FinishEditor. The registered holder has lambdas that capture
// this dialog, so it must go with it; an editor that never started leaves a registration made by
// someone else alone.
CQuestionSettingDlg::~CQuestionSettingDlg()
{
    if (m_started && !m_finished)
        COpenDeck::Unregister();
    if (!m_finished)
        KeepPresentationsOpen(false);
}

// Places are in dialog units. The controls of both modes and of all answer kinds are created
// together, several on the same spot; OnInitDialog, InitControls and UpdateLayout decide which of
// them are seen.
void CQuestionSettingDlg::BuildControls()
{
    auto label = [this](int id, const wxString& text, int x, int y, int w = -1) {
        return new wxStaticText(this, id, text, DluPoint(x, y), w < 0 ? wxDefaultSize : Dlu(w, 10));
    };
    auto edit = [this](int id, int x, int y, int w, int h = 12, long style = 0)
    {
        auto* text = new wxTextCtrl(this, id, "", DluPoint(x, y), Dlu(w, h), style);
        // Key events do not travel up to the parent window, so OnChar has to be bound to each edit
        // and not once to the dialog.
        text->Bind(wxEVT_CHAR, &CQuestionSettingDlg::OnChar, this);
        return text;
    };
    auto choice = [this](int id, int x, int y, int w)
    { return new wxChoice(this, id, DluPoint(x, y), Dlu(w, 12)); };
    auto button = [this](int id, const wxString& text, int x, int y, int w, int h = 14)
    { return new CFormsButton(this, id, text, DluPoint(x, y), Dlu(w, h)); };
    auto check = [this](int id, const wxString& text, int x, int y, int w)
    { return new wxCheckBox(this, id, text, DluPoint(x, y), Dlu(w, 10)); };
    // wxRB_GROUP on the first button starts a new group, so difficulty and correct answer each
    // keep a choice of their own.
    auto radio = [this](int id, const wxString& text, int x, int y, int w, bool first = false) {
        return new wxRadioButton(this, id, text, DluPoint(x, y), Dlu(w, 10),
                                 first ? wxRB_GROUP : 0);
    };

    // Left: question, type, activity and the numbers.
    button(ID_FILE_MENU, "&File", 4, 3, 30, 12);
    label(wxID_ANY, "Question#:", 7, 22);
    choice(M::kQuestionNo, 50, 20, 40);
    button(M::kAddQuestion, "Add A Question", 95, 19, 64);
    button(M::kDeleteQuestion, "Delete A Question", 162, 19, 72);
    label(M::kTemplateLabel, "Template:", 95, 22);
    choice(M::kTemplateList, 130, 20, 76);
    button(M::kAddSlide, "Add", 208, 19, 22);
    button(M::kDeleteSlide, "Del", 232, 19, 22);
    label(wxID_ANY, "Question Mode:", 7, 42);
    choice(M::kQuestionMode, 70, 40, 110);
    label(wxID_ANY, "Activity Mode:", 7, 60);
    choice(M::kActivityMode, 70, 58, 110);
    label(wxID_ANY, "Point:", 7, 80);
    edit(M::kPoint, 40, 78, 30);
    label(wxID_ANY, "(1-250)", 73, 80);
    label(wxID_ANY, "Time Limit:", 110, 80);
    edit(M::kTimeLimit, 152, 78, 30);
    label(wxID_ANY, "Sec(1-900)", 185, 80);
    check(M::kSamePointTime, "All Questions In Same Settings", 7, 96, 200);
    new wxStaticBox(this, wxID_ANY, "Difficulty Level", DluPoint(4, 110), Dlu(250, 42));
    radio(M::kLevelOther, "Other", 12, 124, 45, true);
    radio(M::kLevelEasy, "Easy", 62, 124, 45);
    radio(M::kLevelNormal, "Normal", 112, 124, 50);
    radio(M::kLevelHard, "Hard", 172, 124, 45);
    check(M::kSameLevel, "All Questions In Same Settings", 12, 138, 200);
    new wxStaticBox(this, M::kRushGroup, "Rush Quiz Set(For Rush Quiz Mode)", DluPoint(4, 156),
                    Dlu(250, 70));
    label(wxID_ANY, "Points Deducted For Incorrect Response:", 12, 172);
    edit(M::kDeduction, 160, 170, 30);
    label(wxID_ANY, "(0-250)", 193, 172);
    label(wxID_ANY, "Time Limit In Rush Quiz Mode:", 12, 190);
    edit(M::kRushTime, 160, 188, 30);
    label(wxID_ANY, "Sec(1-240)", 193, 190);
    check(M::kSameRush, "All Questions In Same Settings", 12, 208, 200);
    label(M::kQuizIdLabel, "Quiz ID:", 7, 240);
    edit(M::kQuizId, 45, 238, 40);
    label(M::kQuizTitleLabel, "Quiz Title:", 92, 240);
    edit(M::kQuizTitle, 135, 238, 118);

    // Right: title, options and the answer.
    new wxStaticBox(this, M::kTitleGroup, "Question Title", DluPoint(260, 4), Dlu(225, 62));
    edit(M::kTitle, 266, 16, 213, 44, wxTE_MULTILINE);
    label(M::kInstructions, "", 266, 16, 213)->SetSize(Dlu(213, 44));
    new wxStaticBox(this, M::kOptionGroup, "Answer Option Setting", DluPoint(260, 70),
                    Dlu(225, 116));
    for (int k = 0; k < 10; ++k)
    {
        // Two columns of five: A to E at x 266, F to J at x 373. H has k = 7, which gives x 373
        // and y 82 + 2 * 15 = 112.
        int x = k < 5 ? 266 : 373, y = 82 + (k % 5) * 15;
        label(wxID_ANY, wxString::Format("%c:", 'A' + k), x, y + 2);
        edit(M::kOptionEdits[k], x + 10, y, 95);
    }
    label(wxID_ANY, "Option Operation", 266, 160);
    choice(M::kOptionLetters, 266, 170, 30);
    button(M::kDeleteOption, "Delete Option", 302, 169, 60);
    button(M::kAddOption, "Add One Option", 366, 169, 66);
    new wxStaticBox(this, M::kAnswerGroup, "Correct Answer Selection", DluPoint(260, 190),
                    Dlu(225, 104));
    radio(M::kNoCorrectRadio, "No Correct Answer", 268, 202, 100, true);
    check(M::kNoCorrectCheck, "No Correct Answer", 268, 202, 100);
    for (int k = 0; k < 10; ++k)
    {
        // Each letter gets a radio button for one answer and a check box for several on the same
        // spot, with the weight edit of a survey close by. G has k = 6: button and box at 310,230,
        // the weight label at 311,224.
        int x = 268 + (k % 5) * 42, y = 216 + (k / 5) * 14;
        wxString letter = wxString::Format("%c", 'A' + k);
        radio(M::kNoCorrectRadio + 1 + k, letter, x, y, 36);
        check(M::kLetterChecks[k], letter, x, y, 36);
        int wx = 268 + (k % 5) * 43, wy = 204 + (k / 5) * 18;
        label(M::kWeightLabels[k], letter + ":", wx, wy + 2);
        edit(M::kWeightEdits[k], wx + 9, wy, 30);
    }
    edit(M::kAnswerText, 268, 216, 210, 70, wxTE_MULTILINE);

    button(M::kPrev, "Prev Question", 7, 302, 70, 16);
    button(M::kNext, "Next Question", 82, 302, 70, 16);
    button(M::kSave, "Save Setting", 330, 302, 70, 16);
    button(M::kExit, "Exit", 410, 302, 70, 16);
    // The dialog starts in the look of a single answer question: the radio buttons stay visible,
    // while weights, check boxes and the answer text are hidden until a layout shows them.
    for (int k = 0; k < 10; ++k)
    {
        ShowDlgItem(M::kWeightEdits[k], false);
        ShowDlgItem(M::kWeightLabels[k], false);
        ShowDlgItem(M::kLetterChecks[k], false);
    }
    ShowDlgItem(M::kNoCorrectCheck, false);
    ShowDlgItem(M::kAnswerText, false);
    SetClientSize(Dlu(489, 323));
    CentreOnParent();
}

// Controls ------------------------------------------------------------------

wxTextCtrl* CQuestionSettingDlg::Edit(int id) const
{
    // This and the finders below give null when no control has the id or when it is of another
    // class. Callers that use the result untested rely on BuildControls having made that control
    // with that type.
    return dynamic_cast<wxTextCtrl*>(FindWindow(id));
}

wxChoice* CQuestionSettingDlg::Choice(int id) const
{
    return dynamic_cast<wxChoice*>(FindWindow(id));
}

wxCheckBox* CQuestionSettingDlg::Check(int id) const
{
    return dynamic_cast<wxCheckBox*>(FindWindow(id));
}

wxRadioButton* CQuestionSettingDlg::Radio(int id) const
{
    return dynamic_cast<wxRadioButton*>(FindWindow(id));
}

CFormsButton* CQuestionSettingDlg::Button(int id) const
{
    return dynamic_cast<CFormsButton*>(FindWindow(id));
}

void CQuestionSettingDlg::EnableDlgItem(int id, bool enable)
{
    // An id without a control is passed over, so lists of ids can be applied without checking each
    // one first.
    if (wxWindow* item = FindWindow(id))
        item->Enable(enable);
}

void CQuestionSettingDlg::ShowDlgItem(int id, bool show)
{
    if (wxWindow* item = FindWindow(id))
        item->Show(show);
}

void CQuestionSettingDlg::SetDlgItemTextOf(int id, const std::string& text)
{
    wxWindow* item = FindWindow(id);
    // ChangeValue sends no text event and leaves the edit unmodified. Filling a control therefore
    // neither reaches OnText nor makes TakeEdit carry the shown text back into the model.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(item))
        edit->ChangeValue(wxString::FromUTF8(text));
    else if (item)
        item->SetLabel(wxString::FromUTF8(text));
}

std::string CQuestionSettingDlg::TextOf(int id) const
{
    wxTextCtrl* edit = Edit(id);
    return edit ? edit->GetValue().utf8_string() : std::string();
}

// Keeps the Save button in step with the flag. The saved state of the presentation is separate:
// where a failed save must also leave the deck unsaved, the caller sets that itself.
void CQuestionSettingDlg::SetModified(bool modified)
{
    m_model->m_modified = modified;
    EnableDlgItem(M::kSave, modified);
}

// Start ---------------------------------------------------------------------

bool CQuestionSettingDlg::OnInitDialog()
{
    // StartEditor calls this directly, and the init event of the dialog can call it again when it
    // is shown. The second pass must not open the templates or read the questions anew.
    if (m_started)
        return true;
    m_started = true;
    m_initializing = 1;
    EnableEditControls(1);
    const int hostType = theApp.GetHostType();
    m_model = std::make_unique<CQuestionSettingModel>(hostType, m_setupMode);
    m_hostFamily = m_model->HostFamily();
    m_maxOptions = m_model->MaxOptions();
    m_pptApp = CPptApplication::Connect();
    m_isPowerPoint12 = m_pptApp->GetVersion() == "12.0" ? 1 : 0;
    m_userPaperDir = theApp.GetUserPaperDir();

    if (m_setupMode == 1)
    {
        // With slides, the template list and its Add and Del buttons take the place of these two,
        // and lead to the same handlers.
        ShowDlgItem(M::kAddQuestion, false);
        ShowDlgItem(M::kDeleteQuestion, false);
        EnableDlgItem(M::kAddQuestion, false);
        EnableDlgItem(M::kDeleteQuestion, false);
        try
        {
            // Fetched before the templates are opened, so that opening them cannot change which
            // deck is edited. With no active presentation this throws, and the catch below starts
            // a new file.
            std::shared_ptr<CPptPresentation> active = m_pptApp->GetActivePresentation();
            m_templateFilePath = theApp.GetTemplateFilePath();
            m_templatePresentation =
                m_pptApp->GetPresentations().Open(m_templateFilePath, -1, 0, 0);
            m_modelPresentation =
                m_pptApp->GetPresentations().Open(theApp.GetTemplateDir() + kModelFile, -1, 0, 0);
            m_presentation = active;
            m_startPresentation = active;
            // An empty GetPath marks a deck that was never saved, although GetFullName still gives
            // a name for the title. m_presentationPath then stays empty, and the first save asks
            // for a file.
            m_presentationPath = active->GetPath().empty() ? "" : active->GetFullName();
            UpdateTitle(active->GetFullName());
            m_notLoaded = 0;
            // The model gets both presentations before it reads the questions, and property boxes
            // are repaired after that reading. ReadQuestions keeps the same order.
            m_model->m_questions.m_presentation = m_presentation;
            m_model->m_questions.m_modelPresentation = m_modelPresentation;
            KeepPresentationsOpen(true);
            m_model->m_questions.BuildQuestionModel();
            m_model->m_questions.RepairPropertyBoxes();
            // Slides count from 1. With 0 no slide is selected: the current question is then no
            // valid one, and no question is shown.
            int selected = 0;
            if (auto window = active->GetWindow(); window && !window->SelectedSlides().empty())
                selected = window->SelectedSlides().front()->GetSlideIndex();
            m_model->m_currentQuestion = selected;
            InitControls();
            EnableEditControls(2);
            UpdateLayout();
            if (selected != 0)
                SelectQuestion(selected);
            if (QuestionCount() == 0)
                ShowNoQuestion(0);
            // Comes last because showing a question can set the flag: ShowAnswer does so when it
            // had to normalise the stored answer.
            SetModified(false);
            // Marks the deck as edited in place. Together with an empty m_workingCopyPath it sends
            // OnFileSave to the deck itself and not to a copy.
            m_loaded = 1;
        }
        catch (const CPptError&)
        {
            // Nothing to edit in place (no presentation open, or a template
            // missing): start a new question file instead.
            m_presentation.reset();
            m_startPresentation.reset();
            m_loaded = 0;
            NewQuestionFile();
            // NewQuestionFile marks its file as changed. At the start this is taken back, so
            // leaving at once raises no question about a file nobody touched.
            SetModified(false);
        }
    }
    else
    {
        ShowDlgItem(M::kTemplateList, false);
        ShowDlgItem(M::kTitle, false);
        ShowDlgItem(M::kTemplateLabel, false);
        ShowDlgItem(M::kAddSlide, false);
        ShowDlgItem(M::kDeleteSlide, false);
        NewAnswerSheet();
        SetModified(false);
    }
    m_initializing = 0;
    return true;
}

void CQuestionSettingDlg::InitControls()
{
    // The lists are filled here without choosing a question; SelectQuestion must follow, since it
    // makes the choices that fit one.
    RefillQuestionList();
    wxChoice* modes = Choice(M::kQuestionMode);
    modes->Clear();
    for (const std::string& mode : M::QuestionModeList(m_hostFamily, m_setupMode))
        modes->Append(mode);
    // Three digits are enough for the largest values the labels allow, 250 points and 900 seconds.
    // Whether a value lies in its range is checked in OnNumberChanged.
    for (int id : {M::kPoint, M::kTimeLimit, M::kDeduction, M::kRushTime})
        Edit(id)->SetMaxLength(3);
    wxChoice* activities = Choice(M::kActivityMode);
    activities->Clear();
    for (const std::string& name : M::ShortActivityNames())
        if (m_setupMode == 1 || name != "Vote")
            activities->Append(name);
    if (m_setupMode == 1)
    {
        ShowTestIdControls(false);
        wxChoice* templates = Choice(M::kTemplateList);
        templates->Clear();
        if (m_templatePresentation && !m_templatePresentation->IsClosed())
        {
            // The list keeps the order of the slides: entry k is slide k + 1 of the template file.
            // InsertTemplateSlide counts on that, so no slide may be left out or sorted here.
            CPptSlides slides = m_templatePresentation->GetSlides();
            for (int n = 1; n <= slides.GetCount(); ++n)
                templates->Append(wxString::FromUTF8(slides.Item(n)->GetName()));
        }
        if (templates->GetCount() > 0)
            templates->SetSelection(0);
        ShowDlgItem(M::kInstructions, false);
    }
    else
    {
        EnableDlgItem(M::kTitle, false);
        ShowDlgItem(M::kTitle, false);
        SetDlgItemTextOf(M::kTitleGroup, "Description");
        SetDlgItemTextOf(M::kInstructions,
                         "\tDo not need to set up the question titles and the options for the "
                         "test,just only to set the correct\r\nanswers, points and something "
                         "else. Then you will make your test run up.\r\n");
        if (auto* text = dynamic_cast<wxStaticText*>(Item(M::kInstructions)))
            text->Wrap(Dlu(213, 0).x);
        ShowDlgItem(M::kInstructions, true);
        Edit(M::kQuizId)->SetMaxLength(4);
        Edit(M::kQuizTitle)->SetMaxLength(50);
        ShowTestIdControls(true);
    }
    activities->SetSelection(0);
}

void CQuestionSettingDlg::ShowTestIdControls(bool show)
{
    for (int id : {M::kQuizIdLabel, M::kQuizTitleLabel, M::kQuizId, M::kQuizTitle})
        ShowDlgItem(id, show);
}

// State 1 switches the edit controls off and any other value switches them on; the calls with 2
// and 3 have the same effect.
void CQuestionSettingDlg::EnableEditControls(int state)
{
    for (int id : M::EditControls())
        EnableDlgItem(id, state != 1);
}

// Entry k is question k + 1. Clearing also drops the selection, which ShowQuestionFields sets
// again.
void CQuestionSettingDlg::RefillQuestionList()
{
    wxChoice* list = Choice(M::kQuestionNo);
    list->Clear();
    for (int n = 1; n <= QuestionCount(); ++n)
        list->Append(wxString::Format("%d", n));
}

// Does more than set the caption: in slide mode it registers the deck again, as the holder carries
// the file name. m_presentationPath must therefore hold its new value before this is called.
void CQuestionSettingDlg::UpdateTitle(const std::string& name)
{
    SetTitle(wxString::FromUTF8(name + " - " +
                                (m_setupMode == 2 ? "Answer Sheet Setting" : "Question Setting")));
    if (m_setupMode == 1 && m_presentation)
        RegisterDeck();
}

void CQuestionSettingDlg::RegisterDeck()
{
    // The callbacks capture this dialog, so the registration must be taken off before the dialog
    // goes. A deck edited in place gets no save callbacks and an empty file name, and is saved by
    // COpenDeck as its own file.
    COpenDeck::Holder holder;
    // A working copy goes by the file it stands for and is saved by the
    // editor's commands, which write that file.
    if (!m_workingCopyPath.empty())
    {
        holder.file = m_presentationPath.empty() ? "Untitled" : m_presentationPath;
        const auto saved = [this] { return !m_saveCancelled && !m_saveFailed; };
        holder.save = [this, saved]
        {
            // OnFileSave clears m_saveFailed but not m_saveCancelled. Without this line an earlier
            // cancel would make a good save look as if it had not happened.
            m_saveCancelled = 0;
            OnFileSave();
            return saved();
        };
        holder.saveAs = [this, saved]
        {
            m_saveCancelled = 0;
            m_saveFailed = 0;
            OnFileSaveAs();
            return saved();
        };
    }
    holder.dropped = [this] { OnSlidesDropped(m_presentation); };
    holder.typed = [this](const std::shared_ptr<CPptSlide>& slide) { OnSlideText(slide); };
    COpenDeck::Register(m_presentation, std::move(holder));
}

// Showing a question --------------------------------------------------------

void CQuestionSettingDlg::UpdateLayout()
{
    // The model works out the layout as data and the loop applies it. Caption, enabled and shown
    // are optional, and one that is not given leaves the control as it was.
    M::Layout layout = M::ComputeLayout(m_model->LayoutFor(CurrentQuestion()));
    for (const auto& [id, state] : layout.controls)
    {
        if (state.caption)
            SetDlgItemTextOf(id, *state.caption);
        if (state.enabled)
            EnableDlgItem(id, *state.enabled);
        if (state.shown)
            ShowDlgItem(id, *state.shown);
    }
    if (layout.clearLetterList)
        Choice(M::kOptionLetters)->Clear();
    // The sixth letter's note needs the room of the hidden letters beside it.
    if (wxWindow* f = Item(M::kNoCorrectRadio + 6))
        f->SetSize(Dlu(m_hostFamily == 1 ? 200 : 36, 10));
    // In the answer sheet the title is replaced by the instructions.
    if (m_setupMode == 2)
        ShowDlgItem(M::kTitle, false);
}

void CQuestionSettingDlg::SelectQuestion(int question)
{
    // The commits write into CurrentQuestion(), not into `question`. Right after the model was
    // replaced the edits still hold text of the old file, which must not get into the new one, so
    // they are skipped then.
    if (!m_modelReplacedByNew && !m_modelReplacedByOpen)
    {
        CommitOptions();
        CommitTitle();
        CommitNumbers();
        CommitAnswerText();
    }
    ShowQuestionFields(question);
    ShowOptions(question);
    ShowAnswer(question);
    // Comes after the other parts because the weights also set the activity list to Survey, over
    // the choice ShowQuestionFields made.
    if (m_model->IsValid(CurrentQuestion()) &&
        m_model->m_questions.m_shapeFlags[CurrentQuestion() - 1].m_isSurvey)
        ShowSurveyWeights(question);
}

void CQuestionSettingDlg::ShowQuestionFields(int question)
{
    if (!m_model->IsValid(question))
        return;
    const CQuestionProperties& props = m_model->m_questions.m_properties[question - 1];
    Choice(M::kQuestionNo)->SetSelection(question - 1);
    wxChoice* modes = Choice(M::kQuestionMode);
    // The list depends on host and mode and may be shorter than the modes the model knows. An
    // entry beyond its end leaves the selection as it is.
    int entry = m_model->QuestionModeEntry(question);
    if (entry < static_cast<int>(modes->GetCount()))
        modes->SetSelection(entry);
    SetDlgItemTextOf(M::kTitle, m_model->m_questions.m_questionTitles[question - 1]);
    SetDlgItemTextOf(M::kPoint, props.m_mark);
    SetDlgItemTextOf(M::kTimeLimit, props.m_time);
    // "Hard" matches kLevels[3] and sets the radio button kLevelOther + 3. A text that matches
    // nothing stays at 0, the button Other, and the model keeps its text.
    int level = 0;
    for (int k = 0; k < 4; ++k)
        if (EqualNoCase(props.m_level, kLevels[k]))
            level = k;
    Radio(M::kLevelOther + level)->SetValue(true);
    SetDlgItemTextOf(M::kDeduction, props.m_deduceMark);
    SetDlgItemTextOf(M::kRushTime, props.m_rushTime);
    ShowActivityMode(question);
}

void CQuestionSettingDlg::ShowActivityMode(int question)
{
    if (!m_model->IsValid(question))
        return;
    std::string name =
        M::ShortActivityName(m_model->m_questions.m_properties[question - 1].m_activityMode);
    wxChoice* list = Choice(M::kActivityMode);
    // A name that is not in the list shows the first entry, but the model keeps its own value
    // until the user picks one. The count is tested because an empty list has no entry to select.
    int found = name.empty() ? wxNOT_FOUND : list->FindString(name, true);
    if (list->GetCount() > 0)
        list->SetSelection(found == wxNOT_FOUND ? 0 : found);
}

void CQuestionSettingDlg::ShowOptions(int question)
{
    if (!m_model->IsValid(question))
        return;
    const int type = m_model->m_questions.m_questionTypes[question - 1];
    // Types above 1 have no options, so their ten edits are emptied. With four options A to D are
    // filled, E to J are emptied and the letter list ends at D.
    const int n = type <= 1 ? m_model->ShownOptions(question) : 0;
    for (int k = 0; k < 10; ++k)
        SetDlgItemTextOf(M::kOptionEdits[k],
                         k < n ? m_model->m_questions.m_optionTexts[question - 1][k] : "");
    if (type > 1)
        return;
    wxChoice* letters = Choice(M::kOptionLetters);
    letters->Clear();
    for (int k = 0; k < n; ++k)
        letters->Append(wxString::Format("%c", 'A' + k));
    // The last letter is preselected, so Delete Option takes the last option unless another letter
    // is chosen.
    if (n > 0)
        letters->SetSelection(n - 1);
}

void CQuestionSettingDlg::ShowAnswer(int question)
{
    if (!m_model->IsValid(question))
        return;
    std::vector<int> checked;
    // Fills `checked` with numbers in which 0 means no correct answer and k means letter k: {1, 3}
    // ticks A and C. For type 0 the front element is used untested, so the list must not be empty.
    bool changed = m_model->NormalizeAnswer(question, checked);
    const int type = m_model->m_questions.m_questionTypes[question - 1];
    const std::string& answer = m_model->m_questions.m_properties[question - 1].m_answer;
    if (type == 0)
        Radio(M::kNoCorrectRadio + checked.front())->SetValue(true);
    else if (type == 1)
    {
        // The boxes are all cleared first, because those of the question shown before would
        // otherwise stay ticked.
        Check(M::kNoCorrectCheck)->SetValue(false);
        for (int k = 0; k < m_maxOptions; ++k)
            Check(M::kLetterChecks[k])->SetValue(false);
        for (int c : checked)
            Check(c == 0 ? M::kNoCorrectCheck : M::kLetterChecks[c - 1])->SetValue(true);
    }
    else if (type == 2 || type == 3)
        SetDlgItemTextOf(M::kAnswerText,
                         EqualNoCase(answer, "nocorrect") ? "NoCorrectAnswer" : answer);
    // A normalised answer differs from what the file holds, so it counts as a change even though
    // the user typed nothing.
    if (changed)
        SetModified(true);
}

void CQuestionSettingDlg::ShowSurveyWeights(int question)
{
    if (!m_model->IsValid(question))
        return;
    for (int k = 0; k < 10; ++k)
        SetDlgItemTextOf(M::kWeightEdits[k],
                         Format2(m_model->m_questions.m_surveyWeights[question - 1][k]));
    wxChoice* list = Choice(M::kActivityMode);
    // Looks for the fixed name Survey and not for the stored activity; if the list lacks it, the
    // first entry is selected.
    int found = list->FindString("Survey", true);
    if (list->GetCount() > 0)
        list->SetSelection(found == wxNOT_FOUND ? 0 : found);
}

void CQuestionSettingDlg::RefillActivityModeCombo()
{
    if (!m_model->IsValid(CurrentQuestion()))
        return;
    // Which activities are on offer depends on the question mode, so the list is rebuilt whenever
    // question or mode changes, and the stored activity is then selected in it again.
    wxChoice* list = Choice(M::kActivityMode);
    list->Clear();
    for (const std::string& name : M::ActivityList(
             m_model->m_questions.m_properties[CurrentQuestion() - 1].m_mode, m_setupMode))
        list->Append(name);
    ShowActivityMode(CurrentQuestion());
}

// Controls into the model ---------------------------------------------------

bool CQuestionSettingDlg::TakeEdit(int id, std::string& text)
{
    wxTextCtrl* edit = Edit(id);
    // Only text the user changed is taken. Otherwise `text` stays untouched, so a commit cannot
    // replace a stored value by the form in which it was merely shown.
    if (!edit->IsModified())
        return false;
    SetModified(true);
    text = edit->GetValue().utf8_string();
    // Each change is taken once. With the mark left on, the next commit could write this text into
    // another question that has become current meanwhile.
    edit->DiscardEdits();
    return true;
}

void CQuestionSettingDlg::CommitOptions()
{
    const int q = CurrentQuestion();
    if (!m_model->IsValid(q))
        return;
    // Stops at the options the question has and at the ten edits there are, so neither texts nor
    // controls are read past their end.
    for (int k = 0; k < m_model->m_questions.m_optionCounts[q - 1] && k < 10; ++k)
        TakeEdit(M::kOptionEdits[k], m_model->m_questions.m_optionTexts[q - 1][k]);
}

void CQuestionSettingDlg::CommitTitle()
{
    const int q = CurrentQuestion();
    if (m_model->IsValid(q))
        TakeEdit(M::kTitle, m_model->m_questions.m_questionTitles[q - 1]);
}

void CQuestionSettingDlg::CommitNumbers()
{
    const int q = CurrentQuestion();
    if (!m_model->IsValid(q))
        return;
    CQuestionProperties& props = m_model->m_questions.m_properties[q - 1];
    TakeEdit(M::kPoint, props.m_mark);
    TakeEdit(M::kTimeLimit, props.m_time);
    TakeEdit(M::kDeduction, props.m_deduceMark);
    TakeEdit(M::kRushTime, props.m_rushTime);
}

void CQuestionSettingDlg::CommitAnswerText()
{
    const int q = CurrentQuestion();
    if (!m_model->IsValid(q))
        return;
    const int type = m_model->m_questions.m_questionTypes[q - 1];
    std::string& answer = m_model->m_questions.m_properties[q - 1].m_answer;
    // The type is tested first, so for choice questions TakeEdit does not run and the answer set
    // by radio buttons or boxes stays. Any upper or lower case spelling of nocorrect is stored in
    // lower case.
    if ((type == 2 || type == 3) && TakeEdit(M::kAnswerText, answer) &&
        EqualNoCase(answer, "nocorrect"))
        answer = "nocorrect";
}

void CQuestionSettingDlg::CommitSurveyWeights()
{
    const int q = CurrentQuestion();
    if (!m_model->IsValid(q))
        return;
    // Weights are stored as numbers, so the text goes through a local string. atof gives 0 for
    // text that is no number, and an edit the user left alone keeps the exact stored value.
    for (int k = 0; k < m_model->m_questions.m_optionCounts[q - 1] && k < 10; ++k)
        if (std::string text; TakeEdit(M::kWeightEdits[k], text))
            m_model->m_questions.m_surveyWeights[q - 1][k] = std::atof(text.c_str());
}

void CQuestionSettingDlg::CommitAll()
{
    // Everything goes into the current question, so this must run before m_currentQuestion
    // changes.
    CommitAnswerText();
    CommitNumbers();
    CommitTitle();
    CommitOptions();
    CommitSurveyWeights();
}

bool CQuestionSettingDlg::ValidateRequiredFields()
{
    // Without a question the edits hold nothing to check, and the first
    // question of an empty file must still be addable.
    if (!m_model->IsValid(CurrentQuestion()))
        return false;
    const std::pair<int, unsigned> required[] = {
        {M::kPoint, 15}, {M::kTimeLimit, 17}, {M::kDeduction, 16}, {M::kRushTime, 18}};
    // True means that something is missing, and callers stop on it. The edits are checked in the
    // order of the table, and the first empty one gets the message and the focus.
    for (const auto& [id, message] : required)
        if (TextOf(id).empty())
        {
            CUiService::MessageId(message, wxOK | wxICON_INFORMATION, this);
            Edit(id)->ChangeValue("");
            Edit(id)->SetFocus();
            return true;
        }
    return false;
}

// Editing -------------------------------------------------------------------

void CQuestionSettingDlg::MoveTo(int question)
{
    // Typed text goes to the old question before the number changes. After that the activity list
    // is rebuilt before SelectQuestion picks an entry in it, and the flag keeps text events from
    // counting as edits meanwhile.
    m_navigating = 1;
    CommitAll();
    Choice(M::kQuestionNo)->SetSelection(question - 1);
    m_model->m_currentQuestion = question;
    SelectSlideOf(question);
    RefillActivityModeCombo();
    UpdateLayout();
    SelectQuestion(question);
    m_navigating = 0;
}

void CQuestionSettingDlg::SelectSlideOf(int question)
{
    if (m_setupMode != 1 || !m_presentation || m_presentation->IsClosed() ||
        !m_presentation->HasWindow())
        return;
    // Question n is slide n. A number without a slide is passed over, so the model may briefly
    // hold more questions than the deck has slides.
    if (question >= 1 && question <= m_presentation->GetSlides().GetCount())
        m_presentation->GetSlides().Item(question)->Select();
}

void CQuestionSettingDlg::OnClickPrevQuestion()
{
    // The check of the fields stands last because it shows a message: at the first question the
    // button does nothing and says nothing. m_notLoaded matters for slides only.
    if ((m_setupMode == 1 && m_notLoaded) || CurrentQuestion() <= 1 || ValidateRequiredFields())
        return;
    MoveTo(CurrentQuestion() - 1);
}

void CQuestionSettingDlg::OnClickNextQuestion()
{
    if ((m_setupMode == 1 && m_notLoaded) || CurrentQuestion() >= QuestionCount() ||
        ValidateRequiredFields())
        return;
    MoveTo(CurrentQuestion() + 1);
}

void CQuestionSettingDlg::OnSelchangeQuestionNo()
{
    // Entry 2 is question 3. With nothing selected the index is -1 and gives 0, which is no valid
    // question. When the move is refused, the list goes back to the question still shown.
    int chosen = Choice(M::kQuestionNo)->GetSelection() + 1;
    if (ValidateRequiredFields() || !m_model->IsValid(chosen))
    {
        if (m_model->IsValid(CurrentQuestion()))
            Choice(M::kQuestionNo)->SetSelection(CurrentQuestion() - 1);
        return;
    }
    MoveTo(chosen);
}

void CQuestionSettingDlg::OnSelchangeQuestionMode()
{
    const int q = CurrentQuestion();
    if (!m_model->IsValid(q))
        return;
    // The mode is set first because the activity list is built from it. Typed options and answer
    // are committed before ShowOptions and ShowAnswer overwrite the edits.
    m_model->SetQuestionMode(q, Choice(M::kQuestionMode)->GetSelection());
    RefillActivityModeCombo();
    SetModified(true);
    CommitOptions();
    CommitAnswerText();
    UpdateLayout();
    ShowOptions(q);
    ShowAnswer(q);
}

void CQuestionSettingDlg::OnSelchangeActivityMode()
{
    const int q = CurrentQuestion();
    if (!m_model->IsValid(q))
        return;
    std::string name = Choice(M::kActivityMode)->GetStringSelection().utf8_string();
    m_model->SetActivityMode(q, name);
    SetModified(true);
    UpdateLayout();
    // The weight edits become visible through the new layout, and their values have to be filled
    // in here.
    if (name == "Survey")
        ShowSurveyWeights(q);
}

void CQuestionSettingDlg::OnDifficulty(int id)
{
    const int q = CurrentQuestion();
    if (!m_model->IsValid(q))
        return;
    // The button id gives the index: kLevelHard picks kLevels[3]. The box for same settings is
    // unticked, as this question may now differ from the others.
    m_model->m_questions.m_properties[q - 1].m_level = kLevels[id - M::kLevelOther];
    SetModified(true);
    Check(M::kSameLevel)->SetValue(false);
}

void CQuestionSettingDlg::OnCorrectAnswer(int id)
{
    const int q = CurrentQuestion();
    if (!m_model->IsValid(q))
        return;
    // A letter is worked out from the control id: an id of 1420 would give 1420 - 1355 = 65, the
    // character 'A'. The ids of the letter buttons are thus tied to this number and cannot be
    // moved alone.
    m_model->m_questions.m_properties[q - 1].m_answer =
        id == M::kNoCorrectRadio ? std::string("nocorrect")
                                 : std::string(1, static_cast<char>(id - 1355));
    SetModified(true);
}

void CQuestionSettingDlg::OnAnswerLetter(int id)
{
    const int q = CurrentQuestion();
    if (!m_model->IsValid(q))
        return;
    SetModified(true);
    // Check boxes other than the three for same settings end up here. For a type without several
    // answers the click counts as a change but leaves the answer alone.
    if (m_model->m_questions.m_questionTypes[q - 1] != 1)
        return;
    std::string& answer = m_model->m_questions.m_properties[q - 1].m_answer;
    if (id == M::kNoCorrectCheck)
    {
        // Ticking it replaces the letters. Unticking changes nothing in the model, and ShowAnswer
        // below sets the boxes from the model again.
        if (Check(id)->GetValue())
            answer = "nocorrect";
    }
    else
        for (int k = 0; k < m_maxOptions; ++k)
            if (M::kLetterChecks[k] == id)
                answer = M::ToggleAnswerLetter(answer, k, Check(id)->GetValue());
    UpdateLayout();
    // Shows the answer as the model now has it, so that boxes which no longer fit, such as the one
    // for no correct answer after a letter was ticked, follow it.
    ShowAnswer(q);
}

void CQuestionSettingDlg::OnText(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == M::kPoint || id == M::kTimeLimit || id == M::kDeduction || id == M::kRushTime)
        OnNumberChanged(id);
    // A multi-line edit takes no length limit of its own on every desktop.
    if (wxTextCtrl* title = Edit(M::kTitle); id == M::kTitle && title->GetValue().length() > 230)
    {
        // ChangeValue sends no event, so this handler does not call itself, but it also clears the
        // modified mark. MarkDirty sets that again; without it TakeEdit would pass over a title
        // that was cut, such as one of 231 characters.
        title->ChangeValue(title->GetValue().Left(230));
        title->MarkDirty();
        title->SetInsertionPointEnd();
    }
    // Text events during start, loading or a move between questions come from the program and not
    // from typing, so they do not count as changes.
    if (!m_initializing && !m_navigating && QuestionCount() >= 1)
        SetModified(true);
}

void CQuestionSettingDlg::OnNumberChanged(int id)
{
    // Runs at each change of a number. The values may now differ from those of the other
    // questions, so the box of that pair is unticked: point and time share one, deduction and rush
    // time the other.
    Check(id == M::kPoint || id == M::kTimeLimit ? M::kSamePointTime : M::kSameRush)
        ->SetValue(false);
    // RangeMessage gives 0 for an accepted value, else the id of the message. A refused value is
    // emptied, and ValidateRequiredFields then stops saving and moving on until a number is typed.
    if (unsigned message = M::RangeMessage(id, TextOf(id)))
    {
        CUiService::MessageId(message, wxOK | wxICON_INFORMATION, this);
        Edit(id)->ChangeValue("");
    }
}

void CQuestionSettingDlg::OnChar(wxKeyEvent& event)
{
    const int id = event.GetId();
    const int key = event.GetKeyCode();
    const bool number =
        id == M::kPoint || id == M::kTimeLimit || id == M::kDeduction || id == M::kRushTime;
    if (number)
    {
        // Digits, backspace and the keys that move the caret; nothing else.
        if ((key >= '0' && key <= '9') || key == WXK_BACK || key == WXK_RETURN || key == WXK_TAB ||
            key >= WXK_START || event.ControlDown())
            event.Skip();
        // Returning without Skip swallows the key, which is how other characters are kept out of
        // the number edits.
        return;
    }
    // An answer sheet has no option texts, so typing into those edits is swallowed there.
    if (m_setupMode == 2)
        for (int option : M::kOptionEdits)
            if (option == id)
                return;
    event.Skip();
}

bool CQuestionSettingDlg::ConfirmSameSettings(int boxId, unsigned question)
{
    wxCheckBox* box = Check(boxId);
    // Unticking the box does nothing more. Ticking asks first, and every answer but Yes takes the
    // tick off again, so the box does not claim settings that were not applied.
    if (!box->GetValue())
        return false;
    if (CUiService::MessageId(question, wxYES_NO | wxICON_QUESTION, this) != wxYES)
    {
        box->SetValue(false);
        return false;
    }
    return true;
}

// An empty value must not be spread over all questions: the first empty edit gets the message and
// the focus, the box is unticked, and false stops the caller.
bool CQuestionSettingDlg::SameSettingsFilled(int boxId,
                                             std::initializer_list<std::pair<int, unsigned>> edits)
{
    for (auto [id, message] : edits)
        if (TextOf(id).empty())
        {
            CUiService::MessageId(message, wxOK | wxICON_INFORMATION, this);
            Edit(id)->SetFocus();
            Check(boxId)->SetValue(false);
            return false;
        }
    return true;
}

void CQuestionSettingDlg::OnAllSameSettings()
{
    const int q = CurrentQuestion();
    if (!m_model->IsValid(q))
        return;
    // A survey or vote question has no points: only its time applies.
    const bool timeOnly = m_model->IsSurvey(q) || m_model->IsVote(q);
    if (!ConfirmSameSettings(M::kSamePointTime, timeOnly ? 57351 : 57350))
        return;
    if (!timeOnly && !SameSettingsFilled(M::kSamePointTime, {{M::kPoint, 15}}))
        return;
    if (!SameSettingsFilled(M::kSamePointTime, {{M::kTimeLimit, 17}}))
        return;
    // The texts come from the controls and not from the model, so a number typed but not yet
    // committed is the one applied.
    m_model->ApplyPointTime(TextOf(M::kPoint), TextOf(M::kTimeLimit), timeOnly);
    SetModified(true);
}

void CQuestionSettingDlg::OnSameLevelSettings()
{
    if (!ConfirmSameSettings(M::kSameLevel, 57351))
        return;
    // The level is read from the radio buttons; with none set it falls back to the first entry.
    std::string level = kLevels[0];
    for (int k = 0; k < 4; ++k)
        if (Radio(M::kLevelOther + k)->GetValue())
            level = kLevels[k];
    m_model->ApplyLevel(level);
    SetModified(true);
}

void CQuestionSettingDlg::OnSameRushSettings()
{
    // The question comes before the check for empty edits. Either one can end the command, and
    // both then leave the box unticked.
    if (!ConfirmSameSettings(M::kSameRush, 57350) ||
        !SameSettingsFilled(M::kSameRush, {{M::kDeduction, 16}, {M::kRushTime, 18}}))
        return;
    m_model->ApplyRush(TextOf(M::kDeduction), TextOf(M::kRushTime));
    SetModified(true);
}

void CQuestionSettingDlg::OnClickAddOption()
{
    const int q = CurrentQuestion();
    // Typed options are committed first, since ShowOptions below fills the edits from the model
    // and would lose them. A refused option ends the command before anything is drawn again.
    CommitOptions();
    if (!m_model->AddOption(q))
        return;
    SetModified(true);
    UpdateLayout();
    if (m_model->m_questions.m_shapeFlags[q - 1].m_isSurvey)
        ShowSurveyWeights(q);
    ShowOptions(q);
    ShowAnswer(q);
}

void CQuestionSettingDlg::OnClickDeleteOption()
{
    const int q = CurrentQuestion();
    CommitOptions();
    // The list index is the number of the option, 0 for A. Typed texts were committed above under
    // their old letters, before the deletion can change which option a letter means.
    int letter = Choice(M::kOptionLetters)->GetSelection();
    if (letter == wxNOT_FOUND || !m_model->DeleteOption(q, letter))
        return;
    SetModified(true);
    UpdateLayout();
    if (m_model->m_questions.m_shapeFlags[q - 1].m_isSurvey)
        ShowSurveyWeights(q);
    ShowOptions(q);
    ShowAnswer(q);
}

bool CQuestionSettingDlg::InsertTemplateSlide()
{
    // Both files are tested before the deck is touched, so a missing one leaves the deck
    // unchanged.
    for (const char* name : {"special_model.potx", "standard_model.potx"})
        if (!theApp.CheckFileOpens(theApp.GetTemplateDir() + name))
            return false;
    CPptSlides slides = m_presentation->GetSlides();
    // An empty presentation takes the slide first.
    int after = std::min(CurrentQuestion(), slides.GetCount());
    // With question 3 current and entry 1 chosen, slide 2 of the template file goes in after slide
    // 3 and becomes slide 4. With no entry chosen an empty slide is added at the same place.
    int entry = Choice(M::kTemplateList)->GetSelection();
    if (entry != wxNOT_FOUND)
        slides.InsertFromFile(m_templateFilePath, after, entry + 1, entry + 1);
    else
        slides.Add(after + 1, 12);
    // The new question wears the deck's design where it stands.
    if (after >= 1)
        slides.Item(after + 1)->FollowDesignOf(*slides.Item(after));
    return true;
}

void CQuestionSettingDlg::OnClickAddQuestion()
{
    // The missing fields are checked and typed text is committed while the old question is still
    // current; once the model has grown, the edits would be taken for another question.
    if (ValidateRequiredFields())
        return;
    CommitOptions();
    CommitTitle();
    CommitNumbers();
    CommitAnswerText();
    if (m_setupMode == 1)
    {
        if (!m_presentation || m_notLoaded)
            return;
        try
        {
            if (!InsertTemplateSlide())
                return;
        }
        catch (const CPptError& error)
        {
            CUiService::Message(error.what(), wxOK | wxICON_WARNING, this);
            return;
        }
    }
    // The model grows only after the slide is in place. A refused or failed insertion has returned
    // by now, so questions and slides stay paired by number.
    m_model->AddQuestion();
    const int q = CurrentQuestion();
    if (m_setupMode == 1)
    {
        // The new slide is scanned for its shapes and given its property boxes, so that the model
        // can show it like the questions already read.
        m_model->m_questions.ScanSlideShapes(q, 0);
        m_model->m_questions.RepairSlidePropertyBoxes(q);
    }
    RefillQuestionList();
    RefillActivityModeCombo();
    UpdateLayout();
    SelectQuestion(q);
    SelectSlideOf(q);
    // Switches on again what ShowNoQuestion had switched off, which is needed when this is the
    // first question of an empty file.
    for (int id : {M::kAnswerText, M::kQuestionMode, M::kTitle, M::kActivityMode, M::kLevelOther,
                   M::kLevelEasy, M::kLevelNormal, M::kLevelHard, M::kPoint, M::kTimeLimit,
                   M::kDeduction, M::kRushTime, M::kDeleteQuestion, M::kDeleteSlide})
        EnableDlgItem(id, true);
    SetModified(true);
    if (m_presentation)
        CSlideWindow::PresentationChanged(m_presentation.get());
}

void CQuestionSettingDlg::ShowNoQuestion(int type)
{
    // Without a question nothing can be edited, but adding one must stay possible, so Add A
    // Question is switched on below. `type` tells which kind of answer controls was in use and has
    // to be switched off.
    for (int id : {M::kDeleteSlide, M::kQuestionNo, M::kQuestionMode, M::kOptionLetters,
                   M::kAddOption, M::kDeleteOption, M::kActivityMode, M::kTitle, M::kLevelOther,
                   M::kLevelEasy, M::kLevelNormal, M::kLevelHard, M::kPoint, M::kTimeLimit,
                   M::kDeduction, M::kRushTime, M::kSamePointTime, M::kSameLevel, M::kSameRush})
        EnableDlgItem(id, false);
    for (int id : M::kOptionEdits)
        EnableDlgItem(id, false);
    if (type == 0)
        for (int id = M::kNoCorrectRadio; id < M::kNoCorrectRadio + 10; ++id)
            EnableDlgItem(id, false);
    else if (type == 1)
    {
        EnableDlgItem(M::kNoCorrectCheck, false);
        for (int id : M::kLetterChecks)
            EnableDlgItem(id, false);
    }
    else if (type == 2 || type == 3)
        EnableDlgItem(M::kAnswerText, false);
    EnableDlgItem(M::kAddQuestion, true);
    EnableDlgItem(M::kDeleteQuestion, false);
}

void CQuestionSettingDlg::OnClickDeleteQuestion()
{
    const int q = CurrentQuestion();
    if (!m_model->IsValid(q) ||
        CUiService::MessageId(57346, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    // Read before the deletion: when the last question goes, ShowNoQuestion needs its type, and
    // the model no longer has it.
    const int type = m_model->m_questions.m_questionTypes[q - 1];
    m_model->DeleteQuestion();
    if (m_setupMode == 1 && m_presentation && q <= m_presentation->GetSlides().GetCount())
    {
        // The slide with the same number goes too, which keeps question n on slide n. The slide
        // window is told, as its deck changed without it.
        m_presentation->GetSlides().Item(q)->Delete();
        CSlideWindow::PresentationChanged(m_presentation.get());
    }
    RefillQuestionList();
    if (QuestionCount() == 0)
    {
        ShowNoQuestion(type);
        return;
    }
    const int now = CurrentQuestion();
    // The controls still hold the deleted question: nothing of them is kept.
    for (int id :
         {M::kTitle, M::kPoint, M::kTimeLimit, M::kDeduction, M::kRushTime, M::kAnswerText})
        Edit(id)->DiscardEdits();
    for (int id : M::kOptionEdits)
        Edit(id)->DiscardEdits();
    UpdateLayout();
    SelectQuestion(now);
    if (m_model->m_questions.m_shapeFlags[now - 1].m_isSurvey)
        ShowSurveyWeights(now);
    // The list was refilled above and has lost its selection, so the question that is now current
    // is selected again, and so is its slide.
    Choice(M::kQuestionNo)->SetSelection(now - 1);
    SelectSlideOf(now);
    SetModified(true);
}

// Saving and leaving ----------------------------------------------------------

bool CQuestionSettingDlg::SaveSettingsToSlides()
{
    if (ValidateRequiredFields())
        return false;
    CommitAll();
    // Puts the committed settings into the slides. OnFileSave copies a working copy over its
    // target only after this step, so the copy carries the latest settings.
    m_model->m_questions.WriteSlideProperties();
    SetModified(false);
    CSlideWindow::PresentationChanged(m_presentation.get());
    return true;
}

bool CQuestionSettingDlg::SaveSettingsToSheet()
{
    if (ValidateRequiredFields())
        return false;
    CommitAll();
    if (!SaveAnswerSheet())
    {
        // Only a sheet that could not be written counts as failed; a missing number returns
        // earlier with its own message.
        m_saveFailed = 1;
        return false;
    }
    SetModified(false);
    UpdateTitle(m_answerSheetPath);
    return true;
}

bool CQuestionSettingDlg::SaveAnswerSheet()
{
    if (theApp.IsFileInUse(m_answerSheetPath))
        return false;
    // Quiz ID and title are not part of the questions and have no commit step; they are read from
    // their edits here, at each save.
    m_testId = TextOf(M::kQuizId);
    m_testTitle = TextOf(M::kQuizTitle);
    if (!CAnswerSheetFile::Save(m_answerSheetPath, CAnswerSheetFile::TemplatePath(m_hostFamily),
                                m_model->m_questions, m_testId, m_testTitle))
    {
        CUiService::Message(CResponseApp::FileInUseText(m_answerSheetPath),
                            wxOK | wxICON_INFORMATION, this);
        return false;
    }
    SetModified(false);
    return true;
}

void CQuestionSettingDlg::OnClickSaveSetting()
{
    OnFileSave();
}

void CQuestionSettingDlg::OnClickExit()
{
    // Words still being typed into a slide are taken in first, since they can turn an unchanged
    // deck into a changed one and so decide whether the question is asked.
    CommitSlideTyping();
    if (IsModified())
    {
        switch (COpenDeck::Ask("You have made some changes, save and exit?",
                               wxYES_NO | wxICON_WARNING, this))
        {
        case COpenDeck::Answer::Save:
            m_saveCancelled = 0;
            OnFileSave();
            // A save that was cancelled or did not write keeps the editor open.
            if (m_saveCancelled || m_saveFailed)
                return;
            FinishEditor(wxID_OK);
            return;
        case COpenDeck::Answer::Drop:
            // Remembered for FinishEditor, which may have to close the deck itself and must not
            // ask a second time about changes declined here.
            m_declinedOnExit = true;
            break;
        case COpenDeck::Answer::Keep:
            return;
        }
    }
    FinishEditor(wxID_CANCEL);
}

void CQuestionSettingDlg::OnCloseWindow(wxCloseEvent& event)
{
    // The close box takes the same way as Exit. When the editor stays open, the event is vetoed;
    // when it ends, FinishEditor has already dealt with the dialog, so the event is not passed on.
    OnClickExit();
    if (!m_finished && event.CanVeto())
        event.Veto();
}

void CQuestionSettingDlg::KeepPresentationsOpen(bool keep)
{
    // The mark covers the two templates and the edited deck alike. It is set once all three are in
    // place and must be taken off before they are closed.
    for (const auto* held : {&m_modelPresentation, &m_templatePresentation, &m_presentation})
        theApp.KeepOpen(*held, keep);
}

void CQuestionSettingDlg::ReleasePresentations(bool keepStart)
{
    KeepPresentationsOpen(false);
    theApp.m_closingPresentations = 1;
    for (auto* presentation : {&m_modelPresentation, &m_templatePresentation, &m_presentation})
    {
        std::shared_ptr<CPptPresentation>& held = *presentation;
        // With `keepStart` the deck the editor was opened on is not closed. The editor lets go of
        // m_presentation all the same, while m_startPresentation still refers to that deck.
        if (held && !held->IsClosed() && !(keepStart && held == m_startPresentation))
            held->Close();
        held.reset();
    }
    theApp.m_closingPresentations = 0;
    // The model holds references of its own; left in place they would keep closed decks alive and
    // let the model work on them.
    m_model->m_questions.m_presentation.reset();
    m_model->m_questions.m_modelPresentation.reset();
}

void CQuestionSettingDlg::FinishEditor(int code)
{
    // Exit, the close box and RunEditor can each get here, so a second call ends at once. The flag
    // is set before anything else because the steps below can show questions and run other events.
    if (m_finished)
        return;
    m_finished = true;
    COpenDeck::Unregister();
    // Working copies and the templates close with the editor; the
    // presentation that was active at start stays open, unless its window
    // was closed while the editor still used it (it was saved or its changes
    // dropped then).
    ReleasePresentations(true);
    const CSlideWindow* slides = CSlideWindow::Get();
    if (m_startPresentation && !m_startPresentation->IsClosed() &&
        !(slides && slides->GetPresentation() == m_startPresentation))
    {
        // No window shows it any more: changes declined on Exit go with it,
        // others are asked about now; one kept unsaved is shown again.
        if (m_declinedOnExit)
            m_startPresentation->SetSaved(-1);
        // A deck whose changes were declined was marked saved above, and Leave asks only about a
        // changed deck, so it passes without a question.
        if (COpenDeck::Leave(m_startPresentation, CStringTable::Load(IDS_SAVE_CHANGES), wxYES_NO,
                             this))
            m_startPresentation->Close();
        else
            CSlideWindow::Open(GetParent(), m_startPresentation);
    }
    m_pptApp.reset();
    // The callback runs while the dialog still exists, but after the registration, the decks and
    // the engine connection have been given up.
    if (m_onFinish)
        m_onFinish(code);
    // A modal dialog only ends its loop here, and RunEditor destroys it; a modeless one has no one
    // waiting and destroys itself.
    if (IsModal())
        EndModal(code);
    else
        Destroy();
}

bool CQuestionSettingDlg::LeaveStartPresentation(bool declined)
{
    // True means the editor may go on to another file. A deck that is not edited in place, or is
    // closed already, has nothing to settle.
    if (!m_loaded || !m_startPresentation || m_startPresentation->IsClosed())
        return true;
    // The editor leaves the deck: dropped, it goes back to its file without
    // the editor reading it again.
    COpenDeck::Unregister();
    // Edited in place, the deck is what the editor's own question was about:
    // a No there is not asked again.
    if (declined)
        COpenDeck::Drop(m_startPresentation);
    else if (!COpenDeck::Leave(m_startPresentation, CStringTable::Load(IDS_SAVE_CHANGES),
                               wxYES_NO | wxCANCEL, this))
    {
        // The user stays on this deck, so the registration taken off above is put back; without it
        // slide typing and dropped changes would no longer reach the editor.
        RegisterDeck();
        return false;
    }
    // A deck that has a file may stay open after the editor moves on, as its changes are saved or
    // dropped by now.
    if (m_startPresentation->IsClosed() || !m_startPresentation->GetPath().empty())
        return true;
    // Dropped, one never saved has nothing to go back to and goes.
    theApp.KeepOpen(m_startPresentation, false);
    theApp.m_closingPresentations = 1;
    m_startPresentation->Close();
    theApp.m_closingPresentations = 0;
    // Cleared so that FinishEditor does not take the closed deck for one it still has to settle.
    m_startPresentation.reset();
    return true;
}

void CQuestionSettingDlg::OnSlidesDropped(const std::shared_ptr<CPptPresentation>& dropped)
{
    // The call can come for a deck the editor has left meanwhile; only the one being edited is
    // read again.
    if (m_setupMode != 1 || !dropped || dropped != m_presentation)
        return;
    try
    {
        dropped->Revert();
    }
    catch (const CPptError&)
    {
        // Never saved: there is no file to go back to; it stays as it is and
        // is asked about again when the editor ends.
        dropped->SetSaved(0);
        return;
    }
    // The controls are filled from the reverted slides, and the flag keeps text events of that
    // filling from marking the deck as changed.
    m_initializing = 1;
    ReadQuestions();
    m_initializing = 0;
}

void CQuestionSettingDlg::ReadQuestions()
{
    m_model->m_questions.BuildQuestionModel();
    m_model->m_questions.RepairPropertyBoxes();
    // Reading starts over at question 1, whichever was shown before. In a deck without slides that
    // number is not valid, so no question is shown and ShowNoQuestion switches the controls off.
    m_model->m_currentQuestion = 1;
    InitControls();
    EnableEditControls(2);
    UpdateLayout();
    SelectQuestion(1);
    SelectSlideOf(1);
    if (QuestionCount() == 0)
        ShowNoQuestion(0);
    SetModified(false);
}

void CQuestionSettingDlg::OnSlideText(const std::shared_ptr<CPptSlide>& slide)
{
    if (m_setupMode != 1 || m_notLoaded || !m_presentation || slide->GetParent() != m_presentation)
        return;
    // The slide index is the question number. Text typed into a slide without a question in the
    // model is left out.
    const int q = slide->GetSlideIndex();
    if (!m_model->IsValid(q))
        return;
    m_model->m_questions.ReadSlideTexts(q);
    // The model follows each slide, the controls only the question shown: typing on slide 5 while
    // question 2 is shown changes the texts of question 5 and leaves the edits as they are.
    if (q == CurrentQuestion())
    {
        SetDlgItemTextOf(M::kTitle, m_model->m_questions.m_questionTitles[q - 1]);
        ShowOptions(q);
    }
    SetModified(true);
}

// File commands ---------------------------------------------------------------

void CQuestionSettingDlg::CommitSlideTyping()
{
    // Words still in the slide window's text box belong to the deck the
    // editor saves or leaves.
    if (m_presentation)
        COpenDeck::TakeInTyping(m_presentation.get());
}

bool CQuestionSettingDlg::AskSaveFirst(bool* declined)
{
    // Slide typing is taken in before the flag is read, as it may be the only change there is.
    // True lets the caller replace the file.
    CommitSlideTyping();
    if (!IsModified())
        return true;
    switch (COpenDeck::Ask(CStringTable::Load(57355), wxYES_NO | wxCANCEL, this))
    {
    case COpenDeck::Answer::Save:
        m_saveCancelled = 0;
        OnFileSave();
        // Work that was not written is not left behind.
        return !m_saveCancelled && !m_saveFailed;
    case COpenDeck::Answer::Drop:
        // Tells the caller of a No, so that LeaveStartPresentation can drop the changes without
        // asking about the same deck again.
        if (declined)
            *declined = true;
        return true;
    case COpenDeck::Answer::Keep:
        break;
    }
    return false;
}

bool CQuestionSettingDlg::MakeWorkingCopy(const std::string& path)
{
    // Errors come back in this code and not as exceptions, so a file that is missing or cannot be
    // copied simply gives false.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return false;
    std::string temp = CResponseApp::GetTempDir();
    if (temp.empty())
        return false;
    // The counter rises with each copy, so opening the same file again does not have to reuse the
    // name of a copy that is still open.
    std::filesystem::path copy = M::WorkingCopyPath(path, temp, m_copyCounter++);
    if (!std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing,
                                    error))
        return false;
    // Set only once the copy exists. After a failure the path of the copy now being edited stays
    // valid.
    m_workingCopyPath = copy.string();
    return true;
}

void CQuestionSettingDlg::LoadQuestionFile(const std::string& path,
                                           std::shared_ptr<CPptPresentation> open)
{
    // Tested before anything is released, so a file that does not open leaves the current deck in
    // the editor.
    if (!theApp.CheckFileOpens(path))
        return;
    m_initializing = 1;
    // The holder goes first, then the old decks are closed, then the engine is connected again.
    // `open` hands over a deck that is already open and is used in place of opening `path`.
    COpenDeck::Unregister();
    ReleasePresentations(true);
    m_pptApp = CPptApplication::Connect();
    try
    {
        m_notLoaded = 0;
        m_templateFilePath = theApp.GetTemplateFilePath();
        m_templatePresentation = m_pptApp->GetPresentations().Open(m_templateFilePath, -1, 0, 0);
        m_modelPresentation =
            m_pptApp->GetPresentations().Open(theApp.GetTemplateDir() + kModelFile, -1, 0, 0);
        // With a window, so the slide window shows it and the teacher can
        // type the questions into it.
        m_presentation = open ? open : m_pptApp->GetPresentations().Open(path, 0, 0, -1);
    }
    catch (const CPptError& error)
    {
        CUiService::Message(error.what(), wxOK | wxICON_INFORMATION, this);
        // With this flag on, Prev, Next, adding a question and slide typing do nothing, as there
        // is no deck behind the controls.
        m_notLoaded = 1;
        m_initializing = 0;
        return;
    }
    m_model->m_questions.m_presentation = m_presentation;
    m_model->m_questions.m_modelPresentation = m_modelPresentation;
    KeepPresentationsOpen(true);
    ReadQuestions();
    // Callers set m_presentationPath afterwards and call UpdateTitle, which registers the deck
    // again under its final name.
    RegisterDeck();
    m_initializing = 0;
}

bool CQuestionSettingDlg::NewQuestionFile()
{
    std::string blank = theApp.GetTemplateDir() + kBlankFile;
    if (!theApp.CheckFileOpens(blank))
    {
        CUiService::Message("File Missing", wxOK | wxICON_WARNING, this);
        return false;
    }
    // The blank file is only copied and the editor works on the copy, so saving does not change
    // the blank file itself.
    if (!MakeWorkingCopy(blank))
        return false;
    // While this is on, SelectQuestion does not commit the edits, which still hold text of the
    // file shown before.
    m_modelReplacedByNew = 1;
    LoadQuestionFile(m_workingCopyPath);
    m_modelReplacedByNew = 0;
    // An empty path makes the first save ask for a file. It is cleared before UpdateTitle, whose
    // registration names the deck Untitled because of it.
    m_presentationPath.clear();
    UpdateTitle("Untitled");
    m_setupMode = 1;
    SetModified(true);
    return true;
}

void CQuestionSettingDlg::OnFileNew()
{
    bool declined = false;
    if (!AskSaveFirst(&declined) || !LeaveStartPresentation(declined))
        return;
    // NewQuestionFile sets the mode to 1, so the caller's mode is kept and put back. The new file
    // is a working copy and not edited in place, hence m_loaded is 0 afterwards.
    int mode = m_setupMode;
    NewQuestionFile();
    m_setupMode = mode;
    m_loaded = 0;
}

void CQuestionSettingDlg::OnFileOpen()
{
    CUiService::FileRequest request;
    request.title = "Open";
    request.defaultFile = "*.pptx";
    request.defaultDir = m_userPaperDir;
    request.wildcard = kPresentationFilter;
    request.overwritePrompt = false;
    // The file is chosen before the question about changes, so cancelling the dialog leaves
    // everything as it was and asks nothing.
    std::string path = CUiService::ChooseFile(request, this);
    if (path.empty())
        return;
    bool discarded = false;
    if (!AskSaveFirst(&discarded) || !LeaveStartPresentation(discarded))
        return;
    if (m_startPresentation && !m_startPresentation->IsClosed() &&
        EqualNoCase(m_startPresentation->GetFullName(), path))
    {
        // The deck the editor was opened on is edited in place again: a
        // working copy of it would find its file held at every save.
        m_workingCopyPath.clear();
        m_modelReplacedByOpen = discarded ? 1 : 0;
        LoadQuestionFile(path, m_startPresentation);
        m_modelReplacedByOpen = 0;
        m_loaded = 1;
        m_presentationPath = path;
        UpdateTitle(path);
        SetModified(false);
        if (CSlideWindow* slides = CSlideWindow::Get();
            slides && slides->GetPresentation() != m_presentation)
            slides->ShowPresentation(m_presentation);
        return;
    }
    if (!MakeWorkingCopy(path))
    {
        // LeaveStartPresentation may have taken the registration off; as the old deck stays in the
        // editor, it is registered again.
        if (m_presentation && !m_presentation->IsClosed())
            RegisterDeck();
        return;
    }
    // Remembers the time of the real file. OnFileSave hands it to MayWriteOver, which asks when
    // another program has written the file since.
    m_fileSeen = COpenDeck::TimeOf(path);
    m_modelReplacedByOpen = discarded ? 1 : 0;
    LoadQuestionFile(m_workingCopyPath);
    m_modelReplacedByOpen = 0;
    m_loaded = 0;
    // The path is the file the user chose, while the editing goes on in the copy; each save copies
    // the result back to this path.
    m_presentationPath = path;
    UpdateTitle(path);
    m_setupMode = 1;
    SetModified(false);
}

std::string CQuestionSettingDlg::AskSavePath(const std::string& extension, const char* title)
{
    CUiService::FileRequest request;
    request.save = true;
    request.title = title;
    request.defaultDir = m_userPaperDir;
    request.defaultFile = "*" + extension;
    // The extension selects the filter; anything other than .sep and .pptx gets the Excel one. A
    // cancelled dialog gives an empty path, which callers take as a stop.
    request.wildcard = extension == ".sep"    ? kSheetFilter
                       : extension == ".pptx" ? kPresentationFilter
                                              : kExcelFilter;
    return CUiService::ChooseFile(request, this);
}

bool CQuestionSettingDlg::EnsurePresentationPath()
{
    if (ValidateRequiredFields())
        return false;
    if (!m_presentationPath.empty())
        return true;
    const std::string path = AskSavePath(".pptx");
    if (path.empty())
        return false;
    // A file that another open deck holds is refused before the path is stored, so the deck stays
    // without a name and the next save asks again.
    if (COpenDeck::HeldElsewhere(path, m_presentation.get(), this))
        return false;
    m_presentationPath = path;
    m_presentation->SaveAs(path);
    UpdateTitle(path);
    // SaveAs wrote the slides, but the settings in the controls are not in them yet; the deck
    // counts as changed until SaveSettingsToSlides has run.
    SetModified(true);
    return true;
}

void CQuestionSettingDlg::OnFileSave()
{
    // Only this flag is cleared here. m_saveCancelled belongs to the callers, which clear it
    // before the call if they want to read it after.
    m_saveFailed = 0;
    CommitSlideTyping();
    if (m_setupMode == 2)
    {
        if (ValidateRequiredFields())
        {
            m_saveCancelled = 1;
            return;
        }
        // A sheet without a file asks for one at its first save, and later saves reuse it.
        // SaveSheetAs sets the path beforehand and so gets no dialog here.
        if (m_answerSheetPath.empty())
        {
            std::string path = AskSavePath(".sep");
            if (path.empty())
            {
                m_saveCancelled = 1;
                return;
            }
            m_answerSheetPath = path;
        }
        SaveSettingsToSheet();
        UpdateTitle(m_answerSheetPath);
        EnableDlgItem(M::kSave, IsModified());
        return;
    }
    try
    {
        // The deck edited in place: it needs a file of its own, and a write by another program
        // since then must be agreed to. Either refusal counts as cancelled.
        if (m_loaded && m_workingCopyPath.empty() && m_presentation)
        {
            if (!EnsurePresentationPath() || !COpenDeck::MayWriteOwnFile(m_presentation, this))
            {
                m_saveCancelled = 1;
                return;
            }
            if (!SaveSettingsToSlides())
            {
                m_saveFailed = 1;
                return;
            }
            theApp.m_editPresentationOpen = 1;
            theApp.SetOpenPresentation(m_presentationPath);
            return;
        }
        if (m_workingCopyPath.empty() || !m_presentation)
            return;
        if (ValidateRequiredFields())
        {
            m_saveCancelled = 1;
            return;
        }
        // From here on a working copy is saved. An empty path means a file made by New, which gets
        // its target from the dialog; an opened file goes back to where it came from.
        std::string target = m_presentationPath;
        bool isNew = target.empty();
        if (isNew)
        {
            std::string path = AskSavePath(".pptx");
            if (path.empty())
            {
                m_saveCancelled = 1;
                return;
            }
            target = path;
            if (COpenDeck::HeldElsewhere(target, m_presentation.get(), this))
            {
                m_saveFailed = 1;
                return;
            }
        }
        // Another program's save of the file since it was opened here is
        // not written over unasked.
        else if (!COpenDeck::MayWriteOver(target, m_fileSeen, this))
        {
            m_saveCancelled = 1;
            return;
        }
        // The settings must be in the working copy before it is copied, or the target would get
        // the slides without the latest settings.
        SaveSettingsToSlides();
        if (!COpenDeck::CopyOver(m_presentation.get(), m_workingCopyPath, target, this))
        {
            // The file was not written: the work still counts as unsaved.
            SetModified(true);
            m_presentation->SetSaved(0);
            CSlideWindow::PresentationChanged(m_presentation.get());
            m_saveFailed = 1;
            return;
        }
        // The copy has changed the time of the target. Without taking the new time, the next save
        // would see this own write as one by another program.
        m_fileSeen = COpenDeck::TimeOf(target);
        SetModified(false);
        if (isNew)
        {
            m_presentationPath = target;
            UpdateTitle(target);
        }
        // The deck recorded as open for editing is the target file and not the temporary copy.
        theApp.m_editPresentationOpen = 1;
        theApp.SetOpenPresentation(target);
    }
    catch (const CPptError& error)
    {
        CUiService::Message(error.what(), wxOK | wxICON_WARNING, this);
        // An engine error anywhere above ends here and counts as a failed save, so the callers
        // keep the editor and its work open.
        m_saveFailed = 1;
    }
}

void CQuestionSettingDlg::OnFileSaveAs()
{
    CommitSlideTyping();
    if (m_setupMode == 2)
    {
        std::string path = AskSavePath(".sep");
        if (!path.empty())
            SaveSheetAs(path);
        return;
    }
    if (!m_workingCopyPath.empty() && m_presentation)
    {
        std::string path = AskSavePath(".pptx");
        if (path.empty())
            return;
        if (!COpenDeck::CopyOver(m_presentation.get(), m_workingCopyPath, path, this))
        {
            // SaveAs did not reach the file, so both the editor and the deck count as changed, and
            // the slide window is told to follow.
            SetModified(true);
            m_presentation->SetSaved(0);
            CSlideWindow::PresentationChanged(m_presentation.get());
            m_saveFailed = 1;
            return;
        }
        // The file just written gets its time noted and its path stored, so the save below goes to
        // it without asking about an outside change. That second write brings in the settings
        // still in the controls.
        m_fileSeen = COpenDeck::TimeOf(path);
        m_presentationPath = path;
        OnFileSave();
        UpdateTitle(path);
        if (!m_saveCancelled && !m_saveFailed)
            SetModified(false);
        return;
    }
    if (!m_loaded || !m_presentation)
        return;
    std::string path = AskSavePath(".pptx");
    if (path.empty())
        return;
    try
    {
        // Under a new name the deck moves to that file first. Under its own name, compared without
        // regard to case, only the settings are written.
        if (!EqualNoCase(path, m_presentation->GetFullName()))
        {
            if (COpenDeck::HeldElsewhere(path, m_presentation.get(), this))
                return;
            m_presentation->SaveAs(path);
            m_presentationPath = path;
            UpdateTitle(path);
        }
        // Runs after SaveAs, so the settings are written while the deck already stands for the new
        // file.
        CommitAll();
        m_model->m_questions.WriteSlideProperties();
        SetModified(false);
        CSlideWindow::PresentationChanged(m_presentation.get());
    }
    catch (const CPptError& error)
    {
        CUiService::Message(error.what(), wxOK | wxICON_WARNING, this);
    }
}

void CQuestionSettingDlg::NewAnswerSheet()
{
    if (!AskSaveFirst())
        return;
    // A new sheet starts with one question of four options. The arrays are resized before entry 0
    // is written, and the lists are filled before question 1 is selected in them.
    m_model->m_questions.ResizeQuestions(1);
    m_model->m_questions.m_questionCount = 1;
    m_model->m_currentQuestion = 1;
    m_model->m_questions.m_optionCounts[0] = 4;
    EnableEditControls(3);
    InitControls();
    UpdateLayout();
    // Set before SelectQuestion, which would otherwise commit text left in the edits from the old
    // sheet into the new first question.
    m_modelReplacedByNew = 1;
    SelectQuestion(1);
    m_answerSheetPath.clear();
    m_testId.clear();
    m_testTitle.clear();
    SetDlgItemTextOf(M::kQuizId, "");
    SetDlgItemTextOf(M::kQuizTitle, "");
    UpdateTitle("Untitled");
}

int CQuestionSettingDlg::LoadAnswerSheet(const std::string& path)
{
    bool rowsRead = false;
    int result = CAnswerSheetFile::Load(path, m_isPowerPoint12, m_model->m_questions, m_testId,
                                        m_testTitle, rowsRead);
    // Only a rejected row is reported, as 1. When no rows were read, the current question stays as
    // it is.
    if (result == CAnswerSheetFile::kRowRejected)
        return 1;
    if (rowsRead)
        m_model->m_currentQuestion = 1;
    return 0;
}

void CQuestionSettingDlg::OnFileOpenSheet()
{
    OpenAnswerSheet(1);
}

void CQuestionSettingDlg::OnFileImport()
{
    OpenAnswerSheet(2);
}

// Kind 1 opens a .sep file and kind 2 imports an .xlsx file. They differ in the dialog only: both
// are checked and read the same way.
void CQuestionSettingDlg::OpenAnswerSheet(int kind)
{
    CUiService::FileRequest request;
    request.title = kind == 1 ? "Open" : "Import";
    request.defaultDir = m_userPaperDir;
    request.defaultFile = kind == 1 ? "*.sep" : "*.xlsx";
    request.wildcard = kind == 1 ? kSheetFilter : kExcelFilter;
    request.overwritePrompt = false;
    std::string path = CUiService::ChooseFile(request, this);
    if (path.empty() || !AskSaveFirst())
        return;
    // Starts at 1, so that an exception from the check leaves it refused and leads to the same
    // message as a wrong header.
    int check = 1;
    try
    {
        check = CheckAnswerSheetWorkbook(path);
    }
    catch (const CXlsxError&)
    {
        // Not a workbook at all: the same answer as a wrong header.
    }
    if (check != 0)
    {
        CUiService::MessageId(57357, wxOK | wxICON_WARNING, this);
        return;
    }
    m_initializing = 1;
    if (LoadAnswerSheet(path) == 1)
        CUiService::MessageId(57357, wxOK | wxICON_WARNING, this);
    else
    {
        InitControls();
        m_model->m_currentQuestion = 1;
        UpdateLayout();
        SelectQuestion(1);
        SetDlgItemTextOf(M::kQuizId, m_testId);
        SetDlgItemTextOf(M::kQuizTitle, m_testTitle);
        // An imported workbook becomes the file of the sheet as well, so a later Save writes to it
        // and asks for no name.
        m_answerSheetPath = path;
        UpdateTitle(path);
        SetModified(false);
    }
    m_initializing = 0;
}

void CQuestionSettingDlg::OnFileExport()
{
    std::string path = AskSavePath(".xlsx", "Export");
    // An export is a save under a new name: after it has succeeded, the exported file is the one
    // the sheet goes by.
    if (!path.empty())
        SaveSheetAs(path);
}

void CQuestionSettingDlg::SaveSheetAs(const std::string& path)
{
    std::string kept = m_answerSheetPath;
    // With the path set, OnFileSave writes straight to it and asks for nothing. The old path is
    // kept, so that a save that did not happen can put it back.
    m_answerSheetPath = path;
    m_saveCancelled = 0;
    OnFileSave();
    if (m_saveCancelled || m_saveFailed)
    {
        // Nothing was written: the sheet keeps its name and stays changed.
        m_answerSheetPath = kept;
        UpdateTitle(kept.empty() ? "Untitled" : kept);
        return;
    }
    SetModified(false);
}

// Events ----------------------------------------------------------------------

void CQuestionSettingDlg::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_FILE_MENU:
    {
        wxMenu menu;
        // Menu ids are the command ids less kMenuIdOffset, and OnMenu adds it again. Both sides
        // must use the same offset, or no command would be found.
        const auto item = [&menu](int command, const char* caption)
        { menu.Append(command - CUiService::kMenuIdOffset, caption); };
        if (m_setupMode == 1)
        {
            item(ID_FILE_NEW, "&New");
            item(ID_FILE_OPEN, "&Open");
        }
        else
        {
            item(ID_FILE_NEW_SHEET, "&New");
            item(ID_FILE_OPEN_SHEET, "&Open");
            menu.AppendSeparator();
            item(ID_FILE_IMPORT, "&Import");
            item(ID_FILE_EXPORT, "&Export");
        }
        menu.AppendSeparator();
        item(ID_FILE_SAVE, "&Save");
        item(ID_FILE_SAVE_AS, "Save &As");
        menu.AppendSeparator();
        item(ID_FILE_EXIT, "E&xit");
        wxWindow* button = Item(ID_FILE_MENU);
        // The menu opens right below the button: for a button at 8,6 with a height of 24 that is
        // 8,30.
        const wxPoint at = button->GetPosition() + wxPoint(0, button->GetSize().y);
        CUiService::PopupMenu(*this, menu, at.x, at.y);
        break;
    }
    case M::kPrev:
        OnClickPrevQuestion();
        break;
    case M::kNext:
        OnClickNextQuestion();
        break;
    case M::kSave:
        OnClickSaveSetting();
        break;
    case M::kExit:
    // A cancel takes the way of Exit, so the question about unsaved changes is asked there too.
    case wxID_CANCEL:
        OnClickExit();
        break;
    case M::kAddOption:
        OnClickAddOption();
        break;
    case M::kDeleteOption:
        OnClickDeleteOption();
        break;
    case M::kAddQuestion:
    case M::kAddSlide:
        OnClickAddQuestion();
        break;
    case M::kDeleteQuestion:
    case M::kDeleteSlide:
        OnClickDeleteQuestion();
        break;
    default:
        // Buttons not handled here are passed on, so that other handlers can still get them.
        event.Skip();
    }
}

void CQuestionSettingDlg::OnMenu(wxCommandEvent& event)
{
    // Adding the offset turns the menu id back into the command id OnButton started from; a
    // command not listed is passed on.
    switch (event.GetId() + CUiService::kMenuIdOffset)
    {
    case ID_FILE_NEW:
        OnFileNew();
        break;
    case ID_FILE_OPEN:
    case ID_FILE_OPEN_OLD:
        OnFileOpen();
        break;
    case ID_FILE_ADD:
        OnClickAddQuestion();
        break;
    case ID_FILE_NEW_SHEET:
        NewAnswerSheet();
        break;
    case ID_FILE_OPEN_SHEET:
        OnFileOpenSheet();
        break;
    case ID_FILE_IMPORT:
        OnFileImport();
        break;
    case ID_FILE_EXPORT:
        OnFileExport();
        break;
    case ID_FILE_SAVE:
        OnFileSave();
        break;
    case ID_FILE_SAVE_AS:
        OnFileSaveAs();
        break;
    case ID_FILE_EXIT:
        OnClickExit();
        break;
    default:
        event.Skip();
    }
}
