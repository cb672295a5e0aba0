/*
 * Turns button clicks, menu commands and Enter presses into calls on the helpers that open, save,
 * name and extend presentations, and shows the outcome in a combo, an edit and a hidden list. The
 * constructor builds the controls; OnInitDialog then fills the shape names and lends the controls
 * to the shared event sink, which holds raw pointers to them until the destructor takes them back.
 * The page stores neither a presentation nor a slide: handlers look up the active one when they
 * need it. Naming a shape or adding a slide ends with a redraw of the slide window.
 */
#include "authoring/CTemplateDesignBar.h"

#include "activity/launcher/CLoadPromptDlg.h"
#include "app/CAddinCommandTable.h"
#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "authoring/CAddTemplateDlg.h"
#include "authoring/CMyPPTEventsHandler.h"
#include "authoring/COpenDeck.h"
#include "authoring/CPresentationCommands.h"
#include "authoring/CSlideWindow.h"
#include "authoring/CTemplateLayouts.h"
#include "authoring/CTemplateNameDlg.h"
#include "authoring/CTemplateNaming.h"
#include "host/HostConstants.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlide.h"
#include "res/StringTable.h"
#include "ui/CFormsButton.h"
#include "ui/CSystemSetupRules.h"
#include "ui/CUiService.h"
#include "ui/ColorRef.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <filesystem>

namespace
{

constexpr unsigned IDS_NO_CONNECTION_POINT = 10;
constexpr unsigned IDS_CHOOSE_TEXTFRAME = 12;

constexpr char kTemplateOpenFilter[] = "open files(*.potx)|*.potx";
constexpr char kTemplateSaveFilter[] = "save files(*.potx)|*.potx";

using BusyMark = CSystemSetupRules::BusyScope;

} // namespace

// The controls have to be built first, because SetTabOnEnter is handed their pointers and these
// are null until BuildControls has run.
CTemplateDesignBar::CTemplateDesignBar(wxWindow* parent) : CAuthoringPage(parent, IDD)
{
    BuildControls();
    SetTabOnEnter({m_shapeNameCombo, m_slideNameList});
    // The menu command runs the same handler that Commands() gives the Modify button, so both ways
    // in behave alike.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnClickModify(); }, IDC_SLIDE_NAME_MODIFY);
    Bind(wxEVT_APP_MESSAGE, &CTemplateDesignBar::OnAppMessage, this);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeShapeName(); }, IDC_SHAPE_NAME);
    Bind(
        wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnSlideNameEnter(); }, IDC_SLIDE_NAME);
}

// A pointer is cleared only while it still refers to this page's own control. If another page has
// registered its controls with the sink since, those stay connected.
CTemplateDesignBar::~CTemplateDesignBar()
{
    // The sink outlives the page when the activity panel goes last.
    if (CMyPPTEventsHandler* sink = CMyPPTEventsHandler::Get())
    {
        if (sink->m_shapeNameCombo == m_shapeNameCombo)
            sink->m_shapeNameCombo = nullptr;
        if (sink->m_slideNameList == m_slideNameList)
            sink->m_slideNameList = nullptr;
        if (sink->m_slideNameEdit == m_slideNameEdit)
            sink->m_slideNameEdit = nullptr;
    }
}

void CTemplateDesignBar::BuildControls()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Sizes are given in dialog units and converted, so the row scales with the dialog font
    // instead of being fixed in pixels.
    const int gap = ConvertDialogToPixels(wxSize(3, 0)).x;
    const wxSize buttonSize = ConvertDialogToPixels(wxSize(22, 16));
    struct Spec
    {
        int id;
        const char* caption;
        const char* toolTip;
    };
    // The ids here must also appear in Commands(), which supplies their handlers. Modify is built
    // separately further down because it sits beside the name edit.
    const Spec buttons[] = {{IDC_OPEN, "Open", "Open"}, {IDC_NEW, "New", "New"},
                            {IDC_SAVE, "Save", "Save"}, {IDC_CLOSE, "Close", "Close"},
                            {IDC_ADD, "Add", "Add"},    {IDC_DELETE, "Del", "Delete"}};
    for (const Spec& spec : buttons)
    {
        auto* button = new CFormsButton(this, spec.id, spec.caption, wxDefaultPosition, buttonSize);
        button->SetToolTip(spec.toolTip);
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    }
    // Each field under its label, so the page fits the main window's width.
    auto* shapeColumn = new wxBoxSizer(wxVERTICAL);
    shapeColumn->Add(new wxStaticText(this, wxID_ANY, "Option Name"));
    m_shapeNameCombo = new wxChoice(this, IDC_SHAPE_NAME, wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(60, 0)).x, -1));
    shapeColumn->Add(m_shapeNameCombo);
    row->Add(shapeColumn, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2 * gap);
    auto* nameColumn = new wxBoxSizer(wxVERTICAL);
    nameColumn->Add(new wxStaticText(this, wxID_ANY, "Template Name"));
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    m_slideNameEdit = new wxTextCtrl(this, IDC_SLIDE_NAME, wxEmptyString, wxDefaultPosition,
                                     wxSize(ConvertDialogToPixels(wxSize(80, 0)).x, -1));
    nameRow->Add(m_slideNameEdit, 0, wxALIGN_CENTER_VERTICAL);
    auto* modify = new CFormsButton(this, IDC_MODIFY, "Modify");
    modify->SetToolTip("Slide Name Modify");
    nameRow->Add(modify, 0, wxEXPAND | wxLEFT, 1);
    nameColumn->Add(nameRow);
    row->Add(nameColumn, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2 * gap);
    row->AddSpacer(gap);
    // Holds the current slide's name; never shown.
    m_slideNameList = new wxListBox(this, IDC_SLIDE_NAME_LIST);
    m_slideNameList->Hide();

    auto* outer = new wxBoxSizer(wxVERTICAL);
    // Equal stretch above and below the row keeps it vertically centred when the page is taller
    // than its controls.
    outer->AddStretchSpacer();
    outer->Add(row, 0, wxEXPAND);
    outer->AddStretchSpacer();
    SetSizerAndFit(outer);
}

void CTemplateDesignBar::OnInitDialog()
{
    m_moduleDir = theApp.GetUserModuleDir();
    // The six-option list until the host model is known.
    FillShapeNames(CTemplateNaming::ShapeNamesFor(HOST_MT310));
    m_isPowerPoint12 = EqualNoCase(g_pptApp->GetVersion(), "12.0");
    ConnectEventSink();
}

// Replaces the whole list and selects its first entry, so names must not be empty. Setting the
// selection from code sends no choice event, so refilling the list does not rename the selected
// shape.
void CTemplateDesignBar::FillShapeNames(const std::vector<std::string>& names)
{
    m_shapeNameCombo->Clear();
    for (const std::string& name : names)
        m_shapeNameCombo->Append(wxString::FromUTF8(name));
    m_shapeNameCombo->SetSelection(0);
}

void CTemplateDesignBar::ConnectEventSink()
{
    // Connect is tried only when there is no connection yet, which lets this run again for a
    // reconnect. On failure the user is told and the sink is left as it was.
    if (!g_pptApp.IsConnected() && !g_pptApp.Connect())
    {
        CUiService::MessageId(IDS_NO_CONNECTION_POINT, wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Without a sink the page works without the application's events.
    CMyPPTEventsHandler* sink = CMyPPTEventsHandler::Get();
    if (!sink)
        return;
    // The controls are handed over before the sink connects, so an event arriving right after that
    // already finds them.
    sink->m_shapeNameCombo = m_shapeNameCombo;
    sink->m_slideNameList = m_slideNameList;
    sink->m_slideNameEdit = m_slideNameEdit;
    sink->Connect();
}

long CTemplateDesignBar::OnReconnectEvents()
{
    // The application the sink was advised on has quit.
    ConnectEventSink();
    return 1;
}

long CTemplateDesignBar::OnRefreshShapeNames()
{
    m_moduleDir = theApp.GetUserModuleDir();
    const std::vector<std::string> names = CTemplateNaming::ShapeNamesFor(theApp.GetHostType());
    // An empty result keeps the names already listed, which also protects FillShapeNames from
    // selecting an entry that does not exist.
    if (!names.empty())
        FillShapeNames(names);
    return 0;
}

// Answers the two messages this page knows through the event's result, 0 for a host change and 1
// for a reconnect. Others are skipped so that further handlers can still receive them.
void CTemplateDesignBar::OnAppMessage(CAppMessageEvent& event)
{
    if (event.GetMessage() == WM_HOST_CHANGED)
        event.SetResult(OnRefreshShapeNames());
    else if (event.GetMessage() == WM_RECONNECT_POWERPOINT)
        event.SetResult(OnReconnectEvents());
    else
        event.Skip();
}

const std::vector<CTemplateDesignBar::Command>& CTemplateDesignBar::Commands()
{
    // Each row ties a button id to a PPA code and a handler; Modify has 0 in place of a code. The
    // table is built on the first call and shared afterwards, so the returned reference stays
    // valid.
    static const std::vector<Command> commands = {
        {IDC_OPEN, PPA_TEMPLATE_OPEN, &CTemplateDesignBar::OnClickOpen},
        {IDC_NEW, PPA_TEMPLATE_NEW, &CTemplateDesignBar::OnClickNew},
        {IDC_SAVE, PPA_TEMPLATE_SAVE, &CTemplateDesignBar::OnClickSave},
        {IDC_CLOSE, PPA_TEMPLATE_CLOSE, &CTemplateDesignBar::OnClickClose},
        {IDC_ADD, PPA_TEMPLATE_ADD, &CTemplateDesignBar::OnClickAdd},
        {IDC_DELETE, PPA_TEMPLATE_DELETE, &CTemplateDesignBar::OnClickDelete},
        {IDC_MODIFY, 0, &CTemplateDesignBar::OnClickModify},
    };
    return commands;
}

void CTemplateDesignBar::OnSelchangeShapeName()
{
    const int choice = m_shapeNameCombo->GetSelection();
    try
    {
        // The position in the list is passed on, not the text, so the order of the entries decides
        // which name the shape gets.
        CTemplateNaming::NameSelectedShape(g_pptApp.Get(), choice);
    }
    catch (const std::exception&)
    {
        CUiService::MessageId(IDS_CHOOSE_TEXTFRAME, wxOK | wxICON_INFORMATION, this);
        // Puts the combo back on its first entry without raising another choice event, so the
        // failed naming is not tried again. Returning here also skips the redraw.
        m_shapeNameCombo->SetSelection(0);
        return;
    }
    if (auto presentation = CPresentationCommands::ActivePresentation())
        CSlideWindow::PresentationChanged(presentation.get());
}

bool CTemplateDesignBar::OnEnterKey(wxWindow* focus)
{
    // Enter is claimed only while the slide-name edit has the focus; false leaves the key to the
    // caller.
    if (focus != m_slideNameEdit)
        return false;
    OnSlideNameEnter();
    return true;
}

void CTemplateDesignBar::OnSlideNameEnter()
{
    // The text is read before the slide is looked up because the failure path below depends on it:
    // with no current slide, a typed name brings up the load prompt, while an empty edit is just
    // cleared.
    m_slideName = m_slideNameEdit->GetValue().ToStdString(wxConvUTF8);
    std::shared_ptr<CPptSlide> slide;
    try
    {
        slide = CTemplateNaming::CurrentSlide(g_pptApp.Get());
    }
    catch (const CPptError&)
    {
        if (!m_slideName.empty())
            CPresentationCommands::RunLoadPrompt(this);
        m_slideNameEdit->Clear();
        return;
    }
    // Both refusals return with the edit untouched, so the user can correct the text. If "Q1" is
    // refused as used, the message names "Q1" and the edit still shows it.
    switch (CTemplateNaming::RenameSlide(*slide, m_slideName))
    {
    case CTemplateNaming::RenameEmpty:
        CUiService::MessageId(IDS_ENTER_MODEL_NAME, wxOK | wxICON_INFORMATION, this);
        return;
    case CTemplateNaming::RenameUsed:
        CUiService::Message(CTemplateNaming::NameUsedText(m_slideName), wxOK, this);
        return;
    case CTemplateNaming::RenameDone:
        break;
    }
    // The list is refilled from the slide itself rather than from the typed text, so it holds the
    // name the slide really carries.
    m_slideNameList->Clear();
    m_slideNameList->Append(wxString::FromUTF8(slide->GetName()));
    // With the whole text selected, the next typing replaces the name.
    m_slideNameEdit->SelectAll();
    m_slideNameEdit->ShowPosition(m_slideNameEdit->GetLastPosition());
}

void CTemplateDesignBar::OnClickModify()
{
    std::shared_ptr<CPptSlide> slide;
    try
    {
        slide = CTemplateNaming::CurrentSlide(g_pptApp.Get());
    }
    catch (const CPptError&)
    {
        m_slideNameList->Clear();
        CPresentationCommands::RunLoadPrompt(this);
        return;
    }
    // The dialog's result is not looked at. The list is rebuilt from the slide either way, so
    // after a cancel it simply shows the name the slide already had.
    CTemplateNameDlg dialog(this, slide);
    CUiService::RunModal(dialog);
    m_slideNameList->Clear();
    m_slideNameList->Append(wxString::FromUTF8(slide->GetName()));
}

void CTemplateDesignBar::OnClickOpen()
{
    const std::string path =
        CPresentationCommands::ChooseOpenFile(m_moduleDir, kTemplateOpenFilter, this);
    if (!path.empty())
        CPresentationCommands::OpenForEditing(path, this);
}

void CTemplateDesignBar::OnClickNew()
{
    CPresentationCommands::NewPresentation(this);
}

bool CTemplateDesignBar::SaveActive(const std::shared_ptr<CPptPresentation>& presentation)
{
    CUiService::FileRequest request;
    request.defaultDir = m_moduleDir;
    // Proposes the presentation's name with its last extension replaced: "Lesson.pptx" becomes
    // "Lesson.potx", and "Presentation1" becomes "Presentation1.potx".
    request.defaultFile = std::filesystem::path(presentation->GetName()).stem().string() + ".potx";
    request.wildcard = kTemplateSaveFilter;
    return COpenDeck::Save(presentation, request, false, this);
}

void CTemplateDesignBar::OnClickSave()
{
    // The mark lasts until the handler returns, so it also covers any dialog the save puts up.
    BusyMark busy(g_quizSession);
    if (std::shared_ptr<CPptPresentation> presentation =
            CPresentationCommands::ActivePresentation())
        SaveActive(presentation);
}

void CTemplateDesignBar::OnClickClose()
{
    BusyMark busy(g_quizSession);
    // CloseActive gets SaveActive as a callback, so saving on close proposes the same folder, name
    // and file type as the Save button. A true result means the event sink has to be connected
    // again.
    if (CPresentationCommands::CloseActive(
            [this](const auto& presentation) { return SaveActive(presentation); }, this))
        OnReconnectEvents();
}

void CTemplateDesignBar::OnClickDelete()
{
    CPresentationCommands::DeleteSelectedSlides(this);
}

void CTemplateDesignBar::OnClickAdd()
{
    // Every model file has to pass the check before the dialog appears; the first one that fails
    // ends the command with nothing changed.
    for (const std::string& file : CTemplateLayouts::ModelFiles())
        if (!theApp.CheckFileOpens(theApp.GetTemplateDir() + file))
            return;
    std::shared_ptr<CPptPresentation> presentation = CPresentationCommands::ActivePresentation();
    if (!presentation)
        return;
    CAddTemplateDlg dialog(this);
    dialog.m_startChoice = m_lastTemplateChoice;
    {
        // The inner braces end the busy mark as soon as the dialog closes, before the slide is
        // appended.
        BusyMark busy(g_quizSession);
        CUiService::RunModal(dialog);
    }
    // Stored before the cancel check, so the dialog starts from this choice next time even when
    // nothing was added.
    m_lastTemplateChoice = dialog.m_startChoice;
    if (dialog.m_choice < 0)
        return;
    try
    {
        // Append returns the index of the added slide, which is then selected. Should the
        // selection throw, the slide has already been added.
        const int slide =
            CTemplateLayouts::Append(*presentation, dialog.m_choice, theApp.GetTemplateDir());
        presentation->GetSlides().Item(slide)->Select();
    }
    catch (const std::exception& error)
    {
        CUiService::Message(error.what(), wxOK | wxICON_WARNING, this);
    }
    // Runs after a failure too, so the slide window shows whatever part of the change was made.
    CSlideWindow::PresentationChanged(presentation.get());
}
