#pragma once

// The rules of the Settings page, below its window: which buttons it has,
// what the host-settings button reads and opens for each host model, and the
// administrator gate in front of the host settings and the data management.
// No window is involved, so the rules are tested without a display.

#include <functional>
#include <vector>

class CQuizSession;

// Control ids of the Settings page's buttons.
inline constexpr int IDC_SETUP_CHANNEL = 1346;
inline constexpr int IDC_SETUP_AUDIO = 1349;
inline constexpr int IDC_SETUP_DATABASE = 1350;
inline constexpr int IDC_SETUP_HARDWARE = 1352;
inline constexpr int IDC_SETUP_SYSTEM_INFO = 1354;
inline constexpr int IDC_SETUP_LOGIN_SET = 1410;

// The tool dialogs the page opens.
enum class SetupTool
{
    None,
    AudioSettings,  // dialog 268
    SetRemoteId,    // dialog 342
    SetChannel,     // dialog 266
    HardwareTest,   // dialog 277, ordinary opening mode
    DataManagement, // dialog 270
    ChangePassword, // dialog 303
    SystemInfo,     // dialog 273
};

class CSystemSetupRules
{
public:
    struct Button
    {
        int id;
        const char* caption; // as the page first shows it
        const char* toolTip; // null: set by the host model
        bool adminOnly;      // behind the administrator gate
        int addinCode;       // the add-in command that presses it
    };

    // What the host-settings button reads for a host model, and the host
    // code that decides what it opens.
    struct HostLabel
    {
        const char* caption;
        const char* toolTip;
        int hostCode;
    };

    // The host code the page starts with (MT620).
    static constexpr int kInitialHostCode = 2;

    // The six buttons in the order the bar shows them.
    static const std::vector<Button>& Buttons();
    static const Button* FindButton(int id);
    // The button an add-in command presses, or null.
    static const Button* FindByAddinCode(int code);

    // The host-settings button for `hostType`; null when the model (no host
    // yet, several found) leaves the button as it is.
    static const HostLabel* LabelForHost(int hostType);

    // What button `id` opens while the page holds `hostCode`.
    static SetupTool ToolFor(int id, int hostCode);

    // The administrator gate. With nobody logged in, `showLogin` runs with
    // the session marked busy (the add-in's commands are refused meanwhile)
    // and, if it logged somebody in, `restorePictures` gives the gated
    // buttons their own pictures back. True when the button may act.
    static bool PassAdminGate(const std::function<bool()>& isAdminLoggedIn,
                              const std::function<void()>& showLogin,
                              const std::function<void()>& restorePictures, CQuizSession& session);

    // Marks the session busy for its lifetime, so the add-in's commands are
    // refused while a modal dialog of the page is open; the earlier value
    // comes back afterwards, since the add-in gate itself may have set it.
    class BusyScope
    {
    public:
        explicit BusyScope(CQuizSession& session);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CQuizSession& m_session;
        int m_previous;
    };
};
