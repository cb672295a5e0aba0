/*
 * Runs the main window, a row of tabs whose pages share one host port and one session state.
 * OnInitDialog takes the start in a fixed order, from the presentation check and port timer
 * through splash, host search and login to the pages. Tab clicks and add-in commands meet in
 * SelectPage, and ShowPage sets the program state for the chosen tab. Menu commands and port
 * changes go through a short-lived CHostSwitch, whose outcome is posted on as WM_HOST_CHANGED.
 * Closing first asks the windows that may hold unsaved work, then ends the host session.
 */
#include "app/CMainDlg.h"

#include "activity/launcher/CActivityPanelDlg.h"
#include "activity/runner/ActivityRunHandOff.h"
#include "authoring/CExamEditorBar.h"
#include "authoring/COpenDeck.h"
#include "authoring/CPresentationCommands.h"
#include "authoring/CQuestionSettingDlg.h"
#include "authoring/CSlideWindow.h"
#include "authoring/CTemplateDesignBar.h"
#include "roster/CLoginDlg.h"

#include "app/CAppMessageEvent.h"
#include "app/CHostSwitch.h"
#include "app/CMainTitle.h"
#include "app/CPortWatch.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CHostPort.h"
#include "host/CSelectSystemDlg.h"
#include "host/CSerialPort.h"
#include "host/HostConstants.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "reports/CDataToolsBar.h"
#include "res/StringTable.h"
#include "ui/CAboutDlg.h"
#include "ui/CFormsButton.h"
#include "ui/CGradientTabCtrl.h"
#include "ui/CMenuButton.h"
#include "ui/CResBitmaps.h"
#include "ui/CSplashDlg.h"
#include "ui/CSystemSetupBar.h"
#include "ui/CUiService.h"
#include "ui/ColorRef.h"

#include <algorithm>
#include <cstdlib>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace
{

constexpr unsigned IDS_EXIT_QUESTION = 59;
constexpr unsigned IDS_ABOUT_ITEM = 81;
constexpr unsigned IDS_TO_MT310 = 171;
constexpr unsigned IDS_TO_MT620 = 172;
constexpr unsigned IDS_TO_MI150 = 57347;
constexpr unsigned IDS_HOST_TYPES = 57348;
constexpr unsigned IDS_HELP = 57349;

constexpr int kMinTabWidth = 85;
const wxSize kTabPadding(12, 4);
constexpr int kTabStyleFlags = 0x0E;

// Tab captions and images, by tab.
struct TabInfo
{
    const char* caption;
    unsigned image;
};
// The position in this table is the tab number, so its order has to match GetPage and the image
// order in LoadTabImages.
const TabInfo kTabs[CMainDlg::TAB_COUNT] = {
    {"Quiz Tandry", IDB_TAB_QUIZ},         {"Exam Editor", IDB_TAB_EXAM_EDITOR},
    {"Template Design", IDB_TAB_TEMPLATE}, {"Reports", IDB_TAB_REPORTS},
    {"Settings", IDB_TAB_SETTINGS},
};

// Buttons that show a padlock until an administrator logs in. The lengths of these two lists are
// repeated as 2 and 3 in UpdateSetupButtons and UpdateDataToolButtons and must change with them.
const int kSetupGated[] = {CMainDlg::IDC_SETUP_CHANNEL, CMainDlg::IDC_SETUP_DATABASE};
const int kDataToolGated[] = {CMainDlg::IDC_REPORTS_WEIGHT, CMainDlg::IDC_REPORTS_MERGE,
                              CMainDlg::IDC_REPORTS_GRADING};

wxString Text(unsigned id)
{
    return wxString::FromUTF8(CStringTable::Load(id));
}

// Null when there is no page, no such window, or the window is not a CFormsButton; callers test
// the result.
CFormsButton* FindButton(wxWindow* page, int id)
{
    return page ? dynamic_cast<CFormsButton*>(page->FindWindow(id)) : nullptr;
}

// Compared as wxString, so letters outside ASCII in a path are folded by character and not by
// UTF-8 byte.
bool SameNoCase(const std::string& a, const std::string& b)
{
    return wxString::FromUTF8(a).IsSameAs(wxString::FromUTF8(b), false);
}

} // namespace

CMainDlg::CMainDlg(wxWindow* parent) : CMainDlg(parent, Startup()) {}

CMainDlg::CMainDlg(wxWindow* parent, const Startup& startup)
    : CIconDialog(IDD, parent, wxString::FromUTF8(CMainTitle::SEARCHING),
                  wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxSTAY_ON_TOP),
      m_startup(startup), m_tabImages(16, 16, true, TAB_COUNT), m_portTimer(this)
{
    g_quizSession.m_busy = 0;
    // Enter and Esc typed in any page never close the program.
    SetKeyFilter(FilterEnterAndEsc);

    m_tabs = new CGradientTabCtrl(this, IDC_TABS, CGradientTabCtrl::DrawSystem);
    // The window manager's menu cannot take our items, so they live in a
    // menu button at the end of the tab row.
    m_menuButton = new CMenuButton(this, IDC_SYSTEM_MENU, "");
    m_menuButton->SetMenu([this] { return BuildSystemMenu(); });
    m_menuButton->Bind(wxEVT_BUTTON,
                       [this](wxCommandEvent&)
                       {
                           // The menu is a temporary that lives to the end of the PopupMenu
                           // statement, so it is freed when that call returns. The position is the
                           // button's own, in this window's coordinates.
                           const wxPoint at = m_menuButton->GetPosition();
                           CUiService::PopupMenu(*this, *BuildSystemMenu(), at.x, at.y);
                       });

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_tabs, 1, wxEXPAND);
    row->Add(m_menuButton, 0, wxALIGN_TOP | wxLEFT, 2);
    SetSizer(row);
    SetClientSize(ConvertDialogToPixels(wxSize(357, 54)));

    // Skip lets the default dialog initialisation run after ours.
    Bind(wxEVT_INIT_DIALOG,
         [this](wxInitDialogEvent& event)
         {
             OnInitDialog();
             event.Skip();
         });
    Bind(wxEVT_TAB_SELCHANGE, &CMainDlg::OnTabChanged, this, IDC_TABS);
    // One binding covers a whole range of ids. A new menu item reaches OnMenu only if its id lies
    // between ID_ABOUT and ID_HELP.
    Bind(wxEVT_MENU, &CMainDlg::OnMenu, this, ID_ABOUT, ID_HELP);
    Bind(wxEVT_APP_MESSAGE, &CMainDlg::OnAppMessage, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainDlg::OnClose, this);
    Bind(wxEVT_ICONIZE, &CMainDlg::OnIconize, this);
    Bind(wxEVT_TIMER, &CMainDlg::OnPortTimer, this, m_portTimer.GetId());

    // The handler captures `this`, which is why the destructor takes it out again. The
    // HandlerScope lasts as long as OnPpaCommand runs, so m_opener knows when a command is still
    // being handled.
    theApp.GetAddinChannel().SetCommandHandler(
        [this](int code, CAddinChannel::AnswerPtr answer)
        {
            CPutOffOpener::HandlerScope handler(m_opener);
            OnPpaCommand(code, std::move(answer));
        });
}

CMainDlg::~CMainDlg()
{
    // Timer and command handler both call into this object, so they are cut off before its members
    // go.
    m_portTimer.Stop();
    theApp.GetAddinChannel().SetCommandHandler(nullptr);
    if (theApp.m_pMainWnd == this)
        theApp.m_pMainWnd = nullptr;
}

// The order matters. The modal splash, system choice and login run their own event loops, in which
// the port timer already fires, and the tabs are filled only after the last of them has closed.
void CMainDlg::OnInitDialog()
{
    // A second init event would otherwise create the pages and tabs again.
    if (m_initialised)
        return;
    m_initialised = true;
    theApp.m_pMainWnd = this;

    if (m_startup.checkPresentationEngine)
        CheckPresentationEngine();
    Raise();

    // Ports are followed from here on: a receiver plugged in while the
    // splash, "Select A System" or the login is up is taken at once, and
    // "Select A System" closes.
    if (m_startup.watchPorts)
    {
        m_portWatch = std::make_unique<CPortWatch>();
        m_portTimer.Start(PORT_WATCH_MS);
    }

    if (m_startup.splash)
    {
        CSplashDlg splash(this, g_quizSession.m_programState);
        CUiService::RunModal(splash);
    }
    if (m_startup.searchHost)
        SearchHostAtStart();
    if (m_startup.login)
        CLoginDlg::RunStartupLogin(this);

    CreatePages();
    // The images are used only if all of them loaded, because tabs refer to them by number. If the
    // Exam Editor image were missing, Template Design's would move to place 1 and show on the
    // wrong tab.
    if (LoadTabImages() == TAB_COUNT)
        m_tabs->SetImageList(&m_tabImages);
    m_tabs->SetTabColor(kDialogBackColor);
    m_tabs->SetDrawMode(CGradientTabCtrl::DrawTabs);
    CGradientTabCtrl::SetTabStyleFlags(1, kTabStyleFlags);
    for (int tab = 0; tab < TAB_COUNT; ++tab)
    {
        // The same number serves as item, image and page index, which keeps the three in step.
        m_tabs->InsertItem(tab, kTabs[tab].caption, tab);
        m_tabs->AttachPage(tab, GetPage(tab));
    }
    m_tabs->SetMinTabWidth(kMinTabWidth);
    m_tabs->SetPadding(kTabPadding);
    m_tabs->SetCurSel(0);
    m_tabs->Refresh();
    Layout();

    m_disabledPicture = CResBitmaps::Load(IDB_PADLOCK);
    // Despite the name, 1 means the buttons' own pictures are still to be fetched. GateButtons
    // fetches them on first use and sets 0. Both flags and the padlock must be ready before a
    // gated page is shown.
    m_setupPicturesSaved = 1;
    m_dataToolPicturesSaved = 1;
    // Called directly so that the first page is shown and the program state becomes STATE_IDLE
    // without a tab click.
    SelectPage(0);
}

void CMainDlg::CheckPresentationEngine()
{
    // The engine runs in our own process; this only makes sure it starts.
    if (g_pptApp.Connect())
        return;
    CUiService::MessageId(IDS_PPT_CANNOT_START, wxOK | wxICON_INFORMATION, nullptr);
    // std::exit does not unwind the stack, so destructors of local objects in the callers do not
    // run.
    std::exit(1);
}

// A single host found needs no question and only sets the title. Several hosts, or none, bring up
// the system choice.
void CMainDlg::SearchHostAtStart()
{
    CHostPort* port = theApp.GetHostPort();
    if (!port)
        return;
    const int result = port->SearchHost();
    switch (result)
    {
    case HOST_MT310:
    case HOST_MT620:
    case HOST_MI150:
        // No class is chosen yet: the title is the model's alone.
        SetTitle(wxString::FromUTF8(CMainTitle::ForHost(result)));
        return;
    case HOST_SEARCH_MULTIPLE:
        // The search result and the host type are separate codes: HOST_SEARCH_MULTIPLE is what the
        // search returns, HOST_MULTIPLE what the rest of the program sees.
        theApp.m_hostType = HOST_MULTIPLE;
        break;
    default:
        break;
    }
    CSelectSystemDlg select(this);
    CUiService::RunModal(select);
}

void CMainDlg::CreatePages()
{
    // Created in the order 132, 131, 130, 198, 106.
    auto* activityPanel = new CActivityPanelDlg(m_tabs);
    activityPanel->Hide();
    m_activityPanel = activityPanel;
    m_examEditorBar = new CExamEditorBar(m_tabs);
    m_examEditorBar->Hide();
    m_templateDesignBar = new CTemplateDesignBar(m_tabs);
    m_templateDesignBar->Hide();
    m_systemSetupBar = new CSystemSetupBar(m_tabs);
    m_systemSetupBar->Hide();
    m_dataToolsBar = new CDataToolsBar(m_tabs);
    m_dataToolsBar->Hide();
    // `code` is captured by value, so each handler keeps its own number. The loop relies on the
    // codes from PPA_REPORTS_WEIGHT to PPA_REPORTS_OPEN being consecutive.
    for (int code = PPA_REPORTS_WEIGHT; code <= PPA_REPORTS_OPEN; ++code)
        SetPageCommand(code, [this, code] { m_dataToolsBar->PressAddinButton(code); });

    for (int code = PPA_SETUP_AUDIO; code <= PPA_SETUP_LOGIN; ++code)
        SetPageCommand(code, [this, code] { m_systemSetupBar->PressAddinButton(code); });

    SetPageCommand(PPA_QUIZ_CLASS, [activityPanel] { activityPanel->OnClickClass(); });
    SetPageCommand(PPA_QUIZ_LOAD, [activityPanel] { activityPanel->OnClickLoad(); });
    SetPageCommand(PPA_QUIZ_START, [activityPanel] { activityPanel->OnClickStart(); });
    SetPageCommand(PPA_QUIZ_TITLE, [activityPanel] { activityPanel->OnClickTitle(); });
    SetListSelectors([activityPanel](int item) { return activityPanel->SelectParticipation(item); },
                     [activityPanel](int item) { return activityPanel->SelectActivityMode(item); });
    activityPanel->OnInitDialog();
    RegisterActivityRunner(activityPanel);

    CExamEditorBar* editor = m_examEditorBar;
    // Commands with add-in code 0 can be reached only from the bar itself and get no entry. The
    // others run through CAuthoringPage::Run with the bar as their object.
    for (const CExamEditorBar::Command& command : CExamEditorBar::Commands())
        if (command.addinCode)
            SetPageCommand(command.addinCode, [editor, handler = command.handler]
                           { CAuthoringPage::Run(*editor, handler); });
    editor->OnInitDialog();
    // After the runner's registration, which makes the event sink this page
    // connects.
    CTemplateDesignBar* design = m_templateDesignBar;
    for (const CTemplateDesignBar::Command& command : CTemplateDesignBar::Commands())
        if (command.addinCode)
            SetPageCommand(command.addinCode, [design, handler = command.handler]
                           { CAuthoringPage::Run(*design, handler); });
    design->OnInitDialog();
}

int CMainDlg::LoadTabImages()
{
    // Emptied first, so that a repeated call starts at image 0 again and the numbers still match
    // the tabs.
    m_tabImages.RemoveAll();
    int added = 0;
    // Pixels in the dialog's background colour become transparent.
    const wxColour mask = ColorFromRef(kDialogBackColor);
    for (const unsigned id :
         {IDB_TAB_QUIZ, IDB_TAB_EXAM_EDITOR, IDB_TAB_TEMPLATE, IDB_TAB_REPORTS, IDB_TAB_SETTINGS})
    {
        wxBitmap bitmap = CResBitmaps::Load(id);
        // An image that failed to load or to be added is not counted, which is how the caller
        // notices a gap.
        if (bitmap.IsOk() && m_tabImages.Add(bitmap, mask) >= 0)
            ++added;
    }
    return added;
}

wxWindow* CMainDlg::GetPage(int tab) const
{
    switch (tab)
    {
    case 0:
        return m_activityPanel;
    case 1:
        return m_examEditorBar;
    case 2:
        return m_templateDesignBar;
    case 3:
        return m_dataToolsBar;
    case 4:
        return m_systemSetupBar;
    default:
        return nullptr;
    }
}

void CMainDlg::SelectPage(int index)
{
    // An index outside the tabs is pulled to the nearest one: -1 gives the first page, 7 the last.
    index = std::clamp(index, 0, TAB_COUNT - 1);
    // Every page passes through ShowPage; the ones not chosen are just hidden, and only the chosen
    // one changes the program state.
    for (int tab : {0, 1, 2, 4, 3})
        ShowPage(GetPage(tab), tab == index);
}

// Once the page is shown, what else happens depends on the tab control's current selection and not
// on `page`. Code that switches pages itself must therefore call SetCurSel before SelectPage, as
// ShowTab does.
void CMainDlg::ShowPage(wxWindow* page, bool show)
{
    if (!page)
        return;
    if (!show)
    {
        page->Hide();
        return;
    }
    page->Show();
    CHostPort* port = theApp.GetHostPort();
    const int tab = m_tabs->GetCurSel();
    // Does nothing when the program has no host port, so the callers need not test for it.
    auto write = [port](const std::vector<uint8_t>& bytes)
    {
        if (port)
            port->Write(bytes.data(), static_cast<int>(bytes.size()));
    };
    if (tab >= 1 && tab <= 4)
    {
        // MI150 is told when the quiz page is left and, further down, when it is shown. In both
        // frames the third byte is the exclusive-or of the first two: 0x5A ^ 0x81 = 0xDB and 0x5A
        // ^ 0x82 = 0xD8.
        if (theApp.m_hostType == HOST_MI150)
            write({0x5A, 0x81, 0xDB});
        g_quizSession.m_programState = CQuizSession::STATE_OTHER_PAGE;
        if (tab == 1)
            PostAppMessage(m_examEditorBar, WM_HOST_CHANGED);
        else if (tab == 2)
            PostAppMessage(m_templateDesignBar, WM_HOST_CHANGED);
        else if (tab == 4)
        {
            // Done at each showing, so a login or logout since the last visit is reflected in the
            // pictures.
            UpdateSetupButtons(m_systemSetupBar);
            PostAppMessage(m_systemSetupBar, WM_HOST_CHANGED);
        }
        else
            UpdateDataToolButtons(m_dataToolsBar);
        return;
    }
    // Reached only for the quiz tab, or when no tab is selected.
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;
    if (theApp.m_hostType == HOST_MI150)
        write({0x5A, 0x82, 0xD8});
    if (theApp.m_editPresentationOpen)
        ShowQuizPresentation();
}

// Makes the deck open for editing the one the quiz uses. An unsaved deck is taken only after the
// user agrees and the save succeeds; otherwise the quiz keeps the presentation it had.
void CMainDlg::ShowQuizPresentation()
{
    auto app = CPptApplication::Running();
    if (!app)
        return;
    try
    {
        const std::string wanted = theApp.GetOpenPresentation();
        auto presentations = app->GetPresentations();
        const int count = presentations.GetCount();
        std::shared_ptr<CPptPresentation> found;
        // The collection counts from 1, as PowerPoint's does. The loop ends at the first match.
        for (int i = 1; i <= count && !found; ++i)
        {
            auto presentation = presentations.Item(i);
            if (SameNoCase(presentation->GetFullName(), wanted))
                found = presentation;
        }
        auto useIt = [this](const std::string& path)
        {
            // The path is stored before the message is posted, so the activity panel finds it when
            // it handles the message.
            theApp.SetQuizPresentation(path);
            PostAppMessage(m_activityPanel, WM_SHOW_ACTIVITY_BAR);
        };
        // Text still being typed is part of what is asked about and saved.
        if (found)
            COpenDeck::TakeInTyping(found.get());
        // With no presentation open there is nothing to save, and the path is used as it stands.
        // The same holds for a deck that is open without changes.
        if (count == 0 || (found && found->GetSaved()))
        {
            useIt(wanted);
            return;
        }
        // Other decks are open but not the wanted one, so the quiz presentation is left alone.
        if (!found)
            return;
        // Anything but Yes keeps the work as it stands, unsaved and open.
        if (COpenDeck::Ask(COpenDeck::Naming(CStringTable::Load(IDS_SAVE_CHANGES), found), wxYES_NO,
                           this) != COpenDeck::Answer::Save)
            return;
        // Saved as the exam editor saves, so the slide window's title
        // follows.
        if (!COpenDeck::Save(found, {}, true, this))
            return;
        // The name is read again after the save instead of using `wanted`, so the quiz gets the
        // path the deck has now.
        useIt(found->GetFullName());
    }
    catch (const CPptError& error)
    {
        CUiService::Message(error.what(), wxOK | wxICON_WARNING, this);
    }
}

void CMainDlg::SetHostTitle(const std::string& title)
{
    // The plain title has to be set first, because UpdateClassTitle reads it back and works the
    // class part into it.
    SetTitle(wxString::FromUTF8(title));
    UpdateClassTitle();
}

void CMainDlg::UpdateClassTitle()
{
    const auto update =
        CMainTitle::ForClass(GetTitle().utf8_string(), g_quizSession.m_activeStudents,
                             g_quizSession.m_className, g_quizSession.m_programState);
    // When there is nothing to apply, both the title and the class button's colour stay as they
    // are.
    if (!update.apply)
        return;
    if (CFormsButton* button = FindButton(m_activityPanel, IDC_CLASS_BUTTON))
        button->SetBackColor(update.buttonColor);
    SetTitle(wxString::FromUTF8(update.title));
}

// Works in two steps: on the first call it keeps each button's own picture, then on every call it
// sets either that picture or the padlock. `saved` needs room for `count` pictures and is matched
// to `ids` by position.
void CMainDlg::GateButtons(wxWindow* page, const int* ids, int count, wxBitmap* saved,
                           int& picturesSaved)
{
    // Fetched once only. On a later call a button may already show the padlock, and saving that
    // would lose its real picture for good.
    if (picturesSaved)
    {
        for (int i = 0; i < count; ++i)
            if (CFormsButton* button = FindButton(page, ids[i]))
                saved[i] = button->GetPicture();
        picturesSaved = 0;
    }
    // The buttons stay enabled: their own handlers ask for the login.
    const bool admin = theApp.IsAdminLoggedIn();
    for (int i = 0; i < count; ++i)
        if (CFormsButton* button = FindButton(page, ids[i]))
            button->SetPicture(admin ? saved[i] : m_disabledPicture);
}

void CMainDlg::UpdateSetupButtons(wxWindow* page)
{
    GateButtons(page, kSetupGated, 2, m_setupPictures, m_setupPicturesSaved);
}

void CMainDlg::UpdateDataToolButtons(wxWindow* page)
{
    GateButtons(page, kDataToolGated, 3, m_dataToolPictures, m_dataToolPicturesSaved);
}

void CMainDlg::OnTabChanged(wxCommandEvent& event)
{
    SelectPage(event.GetInt());
}

std::unique_ptr<wxMenu> CMainDlg::BuildSystemMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    // AppendSubMenu hands this menu to its parent, so it is not deleted here.
    auto* hosts = new wxMenu;
    hosts->Append(ID_TO_MT620, Text(IDS_TO_MT620));
    hosts->Append(ID_TO_MT310, Text(IDS_TO_MT310));
    hosts->Append(ID_TO_MI150, Text(IDS_TO_MI150));
    menu->AppendSubMenu(hosts, Text(IDS_HOST_TYPES));
    menu->AppendSeparator();
    menu->Append(ID_HELP, Text(IDS_HELP));
    menu->AppendSeparator();
    menu->Append(ID_ABOUT, Text(IDS_ABOUT_ITEM));
    return menu;
}

void CMainDlg::OnMenu(wxCommandEvent& event)
{
    OnSysCommand(event.GetId());
}

void CMainDlg::OnSysCommand(int id)
{
    switch (id)
    {
    case ID_ABOUT:
        ShowAbout();
        break;
    case ID_HELP:
        theApp.WinHelp();
        break;
    case ID_TO_MT310:
    case ID_TO_MT620:
    case ID_TO_MI150:
    {
        CHostPort* port = theApp.GetHostPort();
        // Without a host port a model switch is silently ignored.
        if (!port)
            break;
        // The object lives just for this command; the title callback is used only while SwitchTo
        // runs, so capturing `this` is enough.
        CHostSwitch hostSwitch(*port, [this](const std::string& title) { SetHostTitle(title); });
        // False when the model was already shown as absent and still is; then no page is told
        // anything.
        if (hostSwitch.SwitchTo(id).postHostChanged)
            PostHostChanged();
        break;
    }
    default:
        break;
    }
}

void CMainDlg::PostHostChanged()
{
    // The data tools page has nothing that depends on the host.
    for (wxEvtHandler* target :
         {static_cast<wxEvtHandler*>(this), static_cast<wxEvtHandler*>(m_systemSetupBar),
          static_cast<wxEvtHandler*>(m_activityPanel),
          static_cast<wxEvtHandler*>(m_templateDesignBar),
          static_cast<wxEvtHandler*>(m_examEditorBar)})
        PostAppMessage(target, WM_HOST_CHANGED);
}

void CMainDlg::OnPortTimer(wxTimerEvent&)
{
    CheckPorts();
}

void CMainDlg::CheckPorts()
{
    // A message box during a device event runs a loop of its own, in which
    // this timer fires again.
    if (!m_portWatch || m_inDeviceEvent)
        return;
    // Set before Poll and cleared after the last change, so ticks in between return without
    // polling and one device event cannot start inside another.
    m_inDeviceEvent = true;
    for (const CPortWatch::Change& change : m_portWatch->Poll())
    {
        if (change.arrived)
            OnDeviceArrival(change.port);
        else
            OnDeviceRemoval(change.port);
    }
    m_inDeviceEvent = false;
}

void CMainDlg::OnDeviceArrival(int comPort)
{
    CHostPort* port = theApp.GetHostPort();
    if (!port)
        return;
    CHostSwitch hostSwitch(*port, [this](const std::string& title) { SetHostTitle(title); });
    // An arrival can also end the system choice that SearchHostAtStart has open, which is why this
    // outcome has a second flag. The pages are told before that dialog is closed.
    const CHostSwitch::Outcome outcome = hostSwitch.DeviceArrived(comPort);
    if (outcome.postHostChanged)
        PostHostChanged();
    if (outcome.closeSelectSystem)
        CloseSelectSystem();
}

void CMainDlg::OnDeviceRemoval(int comPort)
{
    CHostPort* port = theApp.GetHostPort();
    if (!port)
        return;
    CHostSwitch hostSwitch(*port, [this](const std::string& title) { SetHostTitle(title); });
    if (hostSwitch.DeviceRemoved(comPort).postHostChanged)
        PostHostChanged();
}

void CMainDlg::CloseSelectSystem()
{
    // Searched for by type, because the dialog is a local object in the function that runs it and
    // no pointer to it is kept.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* select = dynamic_cast<CSelectSystemDlg*>(window))
            select->Close();
}

void CMainDlg::OnAppMessage(CAppMessageEvent& event)
{
    switch (event.GetMessage())
    {
    case WM_LOAD_BUTTON_STATE:
        event.SetResult(OnLoadButtonState(event.GetWParam()));
        break;
    case WM_TEMPLATE_REFRESH:
        event.SetResult(OnTemplateRefresh());
        break;
    default: // WM_HOST_CHANGED among them: nothing to do here
        break;
    }
}

// Handles 1 as loaded and 0 as unloaded. The button loses its colour only when the last
// presentation is gone: with two open, closing one sends 0 but leaves the count at 1, and the
// colour stays.
long CMainDlg::OnLoadButtonState(long wParam)
{
    CFormsButton* load = FindButton(m_activityPanel, IDC_LOAD_BUTTON);
    if (wParam == 1)
    {
        if (load)
            load->SetBackColor(kStateOnColor);
        return 1;
    }
    if (wParam == 0)
    {
        auto app = CPptApplication::Running();
        // No running application counts as nothing open.
        const bool anyOpen = app && app->GetPresentations().GetCount() > 0;
        if (load && !anyOpen)
            load->SetBackColor(kDialogBackColor);
    }
    return 0;
}

long CMainDlg::OnTemplateRefresh()
{
    // Posted and not sent, so the page reconnects after this message has been answered.
    PostAppMessage(m_templateDesignBar, WM_RECONNECT_POWERPOINT);
    return 1;
}

void CMainDlg::OnIconize(wxIconizeEvent& event)
{
    event.Skip();
    // The event also comes when the window is restored; only minimising needs the step below.
    if (!event.IsIconized())
        return;
    // The report window, when one is open, stays in view.
    for (wxWindow* window : wxTopLevelWindows)
        if (window != this && window->GetName() == "RavonaClass_GenerateReports")
        {
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(window))
                top->Iconize(false);
            window->Show();
        }
}

// Each question can stop the close, and nothing is shut down until all have been passed. If the
// event cannot be vetoed, as when the system forces the end, the questions are skipped and the
// shutdown starts at once.
void CMainDlg::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() &&
        CUiService::MessageId(IDS_EXIT_QUESTION, wxYES_NO | wxICON_QUESTION, this) != wxYES)
    {
        event.Veto();
        return;
    }
    // The question editor's settings go into the slides first; a save that
    // did not happen keeps it, and the program, open.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* setting = dynamic_cast<CQuestionSettingDlg*>(window);
            setting && event.CanVeto() && !setting->IsBeingDeleted() && !setting->Close())
        {
            event.Veto();
            return;
        }
    // The slides being edited live in this process: the slide window asks
    // about unsaved changes before they go with it.
    if (CSlideWindow* slides = CSlideWindow::Get(); slides && event.CanVeto() && !slides->Close())
    {
        event.Veto();
        return;
    }
    // Stopped before the port is closed, so no port change can start a new search or probe during
    // the shutdown.
    m_portTimer.Stop();
    if (CHostPort* port = theApp.GetHostPort())
        CHostSwitch::CloseSession(*port, theApp.m_hostType);
    // A modal dialog must leave its loop through EndModal and is then destroyed by whoever opened
    // it; a modeless one has to destroy itself.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Destroy();
}

void CMainDlg::OnPpaCommand(int code, CAddinChannel::AnswerPtr answer)
{
    // A dropped command's sender is answered as this returns; one let
    // through keeps its answer until it has run.
    CAddinCommandTable::HandleCommand(
        code, g_quizSession, *this,
        [this, answer](std::function<void()> command)
        { m_opener.Run([command = std::move(command), answer] { command(); }); });
}

void CMainDlg::ShowTab(int tab)
{
    // A window the add-in minimised stays minimised; the tab still changes behind it.
    if (!m_minimizedByAddIn)
    {
        Iconize(false);
        Show();
    }
    // The selection must be set first, since ShowPage reads it back to decide what to do.
    m_tabs->SetCurSel(tab);
    SelectPage(tab);
}

void CMainDlg::ShowAbout()
{
    CAboutDlg about(this);
    CUiService::RunModal(about);
}

// The flag decides the direction, not the window's actual state. The first call minimises and sets
// it, the second restores and clears it; ShowTab reads the same flag.
void CMainDlg::ToggleMinimize()
{
    if (!m_minimizedByAddIn)
    {
        Iconize(true);
        m_minimizedByAddIn = 1;
    }
    else
    {
        Iconize(false);
        Show();
        m_minimizedByAddIn = 0;
    }
}

// A code has one handler: a second call replaces the first, and an empty function removes the
// entry. Empty handlers therefore never get into the map, where calling one would throw.
void CMainDlg::SetPageCommand(int code, std::function<void()> handler)
{
    if (handler)
        m_pageCommands[code] = std::move(handler);
    else
        m_pageCommands.erase(code);
}

void CMainDlg::SetListSelectors(std::function<bool(int)> participation,
                                std::function<bool(int)> activityMode)
{
    m_selectParticipation = std::move(participation);
    m_selectActivityMode = std::move(activityMode);
}

// The result says whether a handler was registered and run, not whether its work succeeded. Using
// find avoids adding an empty entry for an unknown code.
bool CMainDlg::PressPageButton(int code)
{
    auto it = m_pageCommands.find(code);
    if (it == m_pageCommands.end())
        return false;
    it->second();
    return true;
}

bool CMainDlg::SelectParticipation(int item)
{
    // Until SetListSelectors has been called the function is empty, and the answer is false
    // without a call.
    return m_selectParticipation && m_selectParticipation(item);
}

bool CMainDlg::SelectActivityMode(int item)
{
    return m_selectActivityMode && m_selectActivityMode(item);
}

bool CMainDlg::IsAdminLoggedIn() const
{
    return theApp.IsAdminLoggedIn();
}
