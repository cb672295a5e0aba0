#pragma once

// The program's only top-level window: a small strip, always on top, holding
// the five tool pages under gradient tabs. It finds the host at start-up,
// keeps its title in step with the host and the class, follows serial ports
// being plugged in and pulled out, switches the host model, and carries out
// the presentation add-in's commands.

#include "activity/runner/CPutOffOpener.h"
#include "app/CAddinChannel.h"
#include "app/CAddinCommandTable.h"
#include "ui/CIconDialog.h"

#include <wx/bitmap.h>
#include <wx/imaglist.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class CAppMessageEvent;
class CExamEditorBar;
class CGradientTabCtrl;
class CMenuButton;
class CPortWatch;
class CSystemSetupBar;
class CDataToolsBar;
class CTemplateDesignBar;
class wxPanel;

class CMainDlg : public CIconDialog, public CAddinCommandTarget
{
public:
    enum
    {
        IDD = 103,
        IDC_TABS = 1000,
        IDC_SYSTEM_MENU = 1001,
        // Window-menu commands.
        ID_ABOUT = 291,
        ID_TO_MT310 = 292,
        ID_TO_MT620 = 293,
        ID_TO_MI150 = 294,
        ID_HELP = 295,
        // Pages (their dialog numbers).
        IDD_ACTIVITY_PANEL = 132,
        IDD_EXAM_EDITOR = 131,
        IDD_TEMPLATE_DESIGN = 130,
        IDD_SYSTEM_SETUP = 198,
        IDD_DATA_TOOLS = 106,
        // Buttons of the pages the window colours or gates.
        IDC_CLASS_BUTTON = 1089,
        IDC_LOAD_BUTTON = 1090,
        IDC_SETUP_CHANNEL = 1346,
        IDC_SETUP_DATABASE = 1350,
        IDC_REPORTS_WEIGHT = 1194,
        IDC_REPORTS_MERGE = 1195,
        IDC_REPORTS_GRADING = 1196,
    };
    static constexpr int TAB_COUNT = 5;
    static constexpr int PORT_WATCH_MS = 500;

    // Which start-up steps run; tests leave out what needs a person.
    struct Startup
    {
        bool checkPresentationEngine = true;
        bool splash = true;
        bool searchHost = true;
        bool login = true;
        bool watchPorts = true;
    };

    explicit CMainDlg(wxWindow* parent = nullptr);
    CMainDlg(wxWindow* parent, const Startup& startup);
    ~CMainDlg() override;

    // Runs the start-up steps and builds the pages; ShowModal does it
    // through the dialog's init event.
    void OnInitDialog();

    void SelectPage(int index);
    void ShowPage(wxWindow* page, bool show);
    void UpdateClassTitle();
    int LoadTabImages();
    void UpdateSetupButtons(wxWindow* page);
    void UpdateDataToolButtons(wxWindow* page);
    // The add-in's command, through its gate. Read from the add-in's channel,
    // it runs once the channel's handler has returned, and its sender is
    // answered (`answer` released) when it has finished.
    void OnPpaCommand(int code, CAddinChannel::AnswerPtr answer = {});
    // Window-menu commands (About, Help, the model switch).
    void OnSysCommand(int id);
    // Serial port plugged in or pulled out.
    void OnDeviceArrival(int comPort);
    void OnDeviceRemoval(int comPort);
    // Sent by the pages.
    long OnLoadButtonState(long wParam);
    long OnTemplateRefresh();
    // Asks, and on Yes ends the host session and the window.
    void OnClose(wxCloseEvent& event);

    // Sets the title (the host part); the class part follows.
    void SetHostTitle(const std::string& title);

    // A page binds its button to an add-in code; a code without one does
    // nothing.
    void SetPageCommand(int code, std::function<void()> handler);
    // The activity panel's participation and activity-mode lists; each
    // returns false for an item the list does not have.
    void SetListSelectors(std::function<bool(int)> participation,
                          std::function<bool(int)> activityMode);

    // The system menu's items, as the menu button offers them.
    std::unique_ptr<wxMenu> BuildSystemMenu() const;

    CGradientTabCtrl* GetTabs() const { return m_tabs; }
    wxWindow* GetPage(int tab) const;
    bool IsMinimizedByAddIn() const { return m_minimizedByAddIn != 0; }
    // Polls the port watch once (the timer does this).
    void CheckPorts();

    // CAddinCommandTarget
    void ShowTab(int tab) override;
    void ShowAbout() override;
    void ToggleMinimize() override;
    bool PressPageButton(int code) override;
    bool SelectParticipation(int item) override;
    bool SelectActivityMode(int item) override;
    bool IsAdminLoggedIn() const override;

    // Pages, by the tab that shows them.
    wxPanel* m_activityPanel = nullptr;
    CExamEditorBar* m_examEditorBar = nullptr;
    CTemplateDesignBar* m_templateDesignBar = nullptr;
    CSystemSetupBar* m_systemSetupBar = nullptr;
    CDataToolsBar* m_dataToolsBar = nullptr;
    int m_setupPicturesSaved = 0;
    int m_dataToolPicturesSaved = 0;
    int m_minimizedByAddIn = 0;

private:
    void CheckPresentationEngine();
    void SearchHostAtStart();
    void CreatePages();
    void OnTabChanged(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnAppMessage(CAppMessageEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnPortTimer(wxTimerEvent& event);
    // Tells the main window and every page but the data tools.
    void PostHostChanged();
    void ShowQuizPresentation();
    void CloseSelectSystem();
    // Saves each gated button's own picture once, then shows it or the
    // padlock.
    void GateButtons(wxWindow* page, const int* ids, int count, wxBitmap* saved,
                     int& picturesSaved);

    Startup m_startup;
    bool m_initialised = false;
    wxImageList m_tabImages;
    CGradientTabCtrl* m_tabs = nullptr;
    CMenuButton* m_menuButton = nullptr;
    wxBitmap m_disabledPicture;
    wxBitmap m_setupPictures[2];
    wxBitmap m_dataToolPictures[3];
    std::map<int, std::function<void()>> m_pageCommands;
    std::function<bool(int)> m_selectParticipation;
    std::function<bool(int)> m_selectActivityMode;
    std::unique_ptr<CPortWatch> m_portWatch;
    wxTimer m_portTimer;
    bool m_inDeviceEvent = false;
    // The add-in's commands open their windows only after the channel's
    // handler (a timer, which also carries the session end) has returned.
    CPutOffOpener m_opener{*this};
};
