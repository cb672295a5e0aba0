/*
 * Holds the fixed tables and decisions behind the settings buttons, with no window code. A host
 * type goes through LabelForHost to a label whose hostCode the page keeps and later hands to
 * ToolFor, so the two switches must agree on codes 1, 2 and 7. PassAdminGate works through
 * callbacks and uses BusyScope to hold the session busy during the login.
 */
#include "ui/CSystemSetupRules.h"

#include "app/CAddinCommandTable.h"
#include "app/CQuizSession.h"

#include <algorithm>

namespace
{

// Both remote ID labels read the same but keep separate host codes, 1 and 7.
const CSystemSetupRules::HostLabel kRemoteIdMT310{"Remote ID", "Remote ID setup", 1};
const CSystemSetupRules::HostLabel kChannelMT620{"Channel", "Channel Setup", 2};
const CSystemSetupRules::HostLabel kRemoteIdMI150{"Remote ID", "Remote ID setup", 7};

} // namespace

const std::vector<CSystemSetupRules::Button>& CSystemSetupRules::Buttons()
{
    // Built once, on the first call, and never changed, so the pointers the two finders return
    // stay valid.
    static const std::vector<Button> buttons{
        {IDC_SETUP_AUDIO, "Audio", "Audio Setup", false, PPA_SETUP_AUDIO},
        {IDC_SETUP_CHANNEL, "Channel", nullptr, true, PPA_SETUP_CHANNEL},
        {IDC_SETUP_HARDWARE, "Hardware", "Hardware Test", false, PPA_SETUP_HARDWARE},
        {IDC_SETUP_DATABASE, "Database", "Data Management", true, PPA_SETUP_DATABASE},
        {IDC_SETUP_LOGIN_SET, "Login Set", "Login Setup", false, PPA_SETUP_LOGIN},
        {IDC_SETUP_SYSTEM_INFO, "System Info", "System Information", false, PPA_SETUP_SYSTEM_INFO},
    };
    return buttons;
}

const CSystemSetupRules::Button* CSystemSetupRules::FindButton(int id)
{
    const auto& buttons = Buttons();
    auto it = std::find_if(buttons.begin(), buttons.end(),
                           [id](const Button& button) { return button.id == id; });
    return it == buttons.end() ? nullptr : &*it;
}

const CSystemSetupRules::Button* CSystemSetupRules::FindByAddinCode(int code)
{
    const auto& buttons = Buttons();
    auto it = std::find_if(buttons.begin(), buttons.end(),
                           [code](const Button& button) { return button.addinCode == code; });
    return it == buttons.end() ? nullptr : &*it;
}

// Folds six host types into three codes: 5 is treated as 1, 6 as 2 and 8 as 7. The result points
// to a constant, so callers need not copy or free it.
const CSystemSetupRules::HostLabel* CSystemSetupRules::LabelForHost(int hostType)
{
    switch (hostType)
    {
    case 1:
    case 5:
        return &kRemoteIdMT310;
    case 2:
    case 6:
        return &kChannelMT620;
    case 7:
    case 8:
        return &kRemoteIdMI150;
    default:
        return nullptr;
    }
}

// Expects the code from a HostLabel, not a raw host type: 5 would give None for the channel
// button, although its label carries 1.
SetupTool CSystemSetupRules::ToolFor(int id, int hostCode)
{
    switch (id)
    {
    case IDC_SETUP_AUDIO:
        return SetupTool::AudioSettings;
    case IDC_SETUP_CHANNEL:
        // The 28800-baud hosts set remote IDs; the MT620 sets its channel.
        if (hostCode == 1 || hostCode == 7)
            return SetupTool::SetRemoteId;
        if (hostCode == 2)
            return SetupTool::SetChannel;
        return SetupTool::None;
    case IDC_SETUP_HARDWARE:
        return SetupTool::HardwareTest;
    case IDC_SETUP_DATABASE:
        return SetupTool::DataManagement;
    case IDC_SETUP_LOGIN_SET:
        return SetupTool::ChangePassword;
    case IDC_SETUP_SYSTEM_INFO:
        return SetupTool::SystemInfo;
    default:
        return SetupTool::None;
    }
}

bool CSystemSetupRules::PassAdminGate(const std::function<bool()>& isAdminLoggedIn,
                                      const std::function<void()>& showLogin,
                                      const std::function<void()>& restorePictures,
                                      CQuizSession& session)
{
    if (isAdminLoggedIn())
        return true;
    {
        BusyScope busy(session);
        showLogin();
    }
    // The login reports no result, so its success is judged by asking again. The inner block has
    // ended by now, and the session has its earlier busy value back before the pictures change.
    if (!isAdminLoggedIn())
        return false;
    restorePictures();
    return true;
}

// Scopes may nest but must end in reverse order. If the add-in gate already set 1, the inner scope
// saves 1 and puts 1 back, so the session stays busy until the outer one ends.
CSystemSetupRules::BusyScope::BusyScope(CQuizSession& session)
    : m_session(session), m_previous(session.m_busy)
{
    m_session.m_busy = 1;
}

// Runs on early returns and exceptions too. The session must outlive the scope.
CSystemSetupRules::BusyScope::~BusyScope()
{
    m_session.m_busy = m_previous;
}
