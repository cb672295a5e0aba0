/*
 * Turns an add-in command code into one call on the main window. A fixed list, built on first use
 * and kept in code order, says for each code what kind of action it is and which item goes with
 * it. A command enters through the gate, which refuses it while the session is busy or an activity
 * runs, then marks the session busy and either runs it at once or hands it to the runner. When it
 * runs, its entry is looked up, the target is called, and the mark is cleared on the way out.
 */
#include "app/CAddinCommandTable.h"

#include "app/CQuizSession.h"

#include <algorithm>

namespace
{

using Entry = CAddinCommandTable::Entry;

// Rows must stay in ascending code order, because Find does a binary search over them and a row
// out of place could be missed.
std::vector<Entry> BuildEntries()
{
    using T = CAddinCommandTable;
    std::vector<Entry> entries = {
        {PPA_SHOW_QUIZ_TAB, "PPA_SHOW_QUIZ_TAB", T::KIND_SHOW_TAB, T::TAB_QUIZ, 0, false, ""},
        {PPA_SHOW_EDITOR_TAB, "PPA_SHOW_EDITOR_TAB", T::KIND_SHOW_TAB, T::TAB_EDITOR, 1, false, ""},
        {PPA_SHOW_TEMPLATE_TAB, "PPA_SHOW_TEMPLATE_TAB", T::KIND_SHOW_TAB, T::TAB_TEMPLATE, 2,
         false, ""},
        {PPA_SHOW_REPORTS_TAB, "PPA_SHOW_REPORTS_TAB", T::KIND_SHOW_TAB, T::TAB_REPORTS, 3, false,
         ""},
        {PPA_SHOW_SETTINGS_TAB, "PPA_SHOW_SETTINGS_TAB", T::KIND_SHOW_TAB, T::TAB_SETTINGS, 4,
         false, ""},
        {PPA_ABOUT, "PPA_ABOUT", T::KIND_ABOUT, -1, 0, false, ""},
        {PPA_TOGGLE_MINIMIZE, "PPA_TOGGLE_MINIMIZE", T::KIND_TOGGLE_MINIMIZE, -1, 0, false, ""},
        {PPA_QUIZ_CLASS, "PPA_QUIZ_CLASS", T::KIND_PAGE_BUTTON, T::TAB_QUIZ, 0, false,
         "CActivityPanelDlg::OnClickClass"},
        {PPA_QUIZ_LOAD, "PPA_QUIZ_LOAD", T::KIND_PAGE_BUTTON, T::TAB_QUIZ, 0, false,
         "CActivityPanelDlg::OnClickLoad"},
        {PPA_QUIZ_START, "PPA_QUIZ_START", T::KIND_PAGE_BUTTON, T::TAB_QUIZ, 0, false,
         "CActivityPanelDlg::OnClickStart"},
        {PPA_QUIZ_TITLE, "PPA_QUIZ_TITLE", T::KIND_PAGE_BUTTON, T::TAB_QUIZ, 0, false,
         "CActivityPanelDlg::OnClickTitle"},
        {PPA_EDITOR_MEDIA, "PPA_EDITOR_MEDIA", T::KIND_PAGE_BUTTON, T::TAB_EDITOR, 0, false,
         "CExamEditorBar::OnAddMedia"},
        {PPA_EDITOR_OPEN, "PPA_EDITOR_OPEN", T::KIND_PAGE_BUTTON, T::TAB_EDITOR, 0, false,
         "CExamEditorBar::OnClickOpen"},
        {PPA_EDITOR_NEW, "PPA_EDITOR_NEW", T::KIND_PAGE_BUTTON, T::TAB_EDITOR, 0, false,
         "CExamEditorBar::OnClickNew"},
        {PPA_EDITOR_SAVE, "PPA_EDITOR_SAVE", T::KIND_PAGE_BUTTON, T::TAB_EDITOR, 0, false,
         "CExamEditorBar::OnClickSave"},
        {PPA_EDITOR_INFO, "PPA_EDITOR_INFO", T::KIND_PAGE_BUTTON, T::TAB_EDITOR, 0, false,
         "CExamEditorBar::OnClickInfo"},
        {PPA_EDITOR_ADD, "PPA_EDITOR_ADD", T::KIND_PAGE_BUTTON, T::TAB_EDITOR, 0, false,
         "CExamEditorBar::OnClickAdd"},
        {PPA_EDITOR_DELETE, "PPA_EDITOR_DELETE", T::KIND_PAGE_BUTTON, T::TAB_EDITOR, 0, false,
         "CExamEditorBar::OnClickDelete"},
        {PPA_EDITOR_QUESTION_SETUP, "PPA_EDITOR_QUESTION_SETUP", T::KIND_PAGE_BUTTON, T::TAB_EDITOR,
         0, false, "CExamEditorBar::OnClickPowerPointSetup"},
        {PPA_EDITOR_SHEET_SETUP, "PPA_EDITOR_SHEET_SETUP", T::KIND_PAGE_BUTTON, T::TAB_EDITOR, 0,
         false, "CExamEditorBar::OnClickAnswerSheetSetup"},
        {PPA_TEMPLATE_OPEN, "PPA_TEMPLATE_OPEN", T::KIND_PAGE_BUTTON, T::TAB_TEMPLATE, 0, false,
         "CTemplateDesignBar::OnClickOpen"},
        {PPA_TEMPLATE_NEW, "PPA_TEMPLATE_NEW", T::KIND_PAGE_BUTTON, T::TAB_TEMPLATE, 0, false,
         "CTemplateDesignBar::OnClickNew"},
        {PPA_TEMPLATE_SAVE, "PPA_TEMPLATE_SAVE", T::KIND_PAGE_BUTTON, T::TAB_TEMPLATE, 0, false,
         "CTemplateDesignBar::OnClickSave"},
        {PPA_TEMPLATE_CLOSE, "PPA_TEMPLATE_CLOSE", T::KIND_PAGE_BUTTON, T::TAB_TEMPLATE, 0, false,
         "CTemplateDesignBar::OnClickClose"},
        {PPA_TEMPLATE_ADD, "PPA_TEMPLATE_ADD", T::KIND_PAGE_BUTTON, T::TAB_TEMPLATE, 0, false,
         "CTemplateDesignBar::OnClickAdd"},
        {PPA_TEMPLATE_DELETE, "PPA_TEMPLATE_DELETE", T::KIND_PAGE_BUTTON, T::TAB_TEMPLATE, 0, false,
         "CTemplateDesignBar::OnClickDelete"},
        {PPA_SETUP_AUDIO, "PPA_SETUP_AUDIO", T::KIND_PAGE_BUTTON, T::TAB_SETTINGS, 0, false,
         "CSystemSetupBar::OnClickAudio"},
        {PPA_SETUP_CHANNEL, "PPA_SETUP_CHANNEL", T::KIND_PAGE_BUTTON, T::TAB_SETTINGS, 0, true,
         "CSystemSetupBar::OnClickChannel"},
        {PPA_SETUP_HARDWARE, "PPA_SETUP_HARDWARE", T::KIND_PAGE_BUTTON, T::TAB_SETTINGS, 0, false,
         "CSystemSetupBar::OnClickHardware"},
        {PPA_SETUP_DATABASE, "PPA_SETUP_DATABASE", T::KIND_PAGE_BUTTON, T::TAB_SETTINGS, 0, true,
         "CSystemSetupBar::OnClickDatabase"},
        {PPA_SETUP_SYSTEM_INFO, "PPA_SETUP_SYSTEM_INFO", T::KIND_PAGE_BUTTON, T::TAB_SETTINGS, 0,
         false, "CSystemSetupBar::OnClickSystemInfo"},
        {PPA_SETUP_LOGIN, "PPA_SETUP_LOGIN", T::KIND_PAGE_BUTTON, T::TAB_SETTINGS, 0, false,
         "CSystemSetupBar::OnClickLoginSet"},
        {PPA_REPORTS_WEIGHT, "PPA_REPORTS_WEIGHT", T::KIND_PAGE_BUTTON, T::TAB_REPORTS, 0, true,
         "CDataToolsBar::OnClickAssignWeight"},
        {PPA_REPORTS_MERGE, "PPA_REPORTS_MERGE", T::KIND_PAGE_BUTTON, T::TAB_REPORTS, 0, true,
         "CDataToolsBar::OnClickMerge"},
        {PPA_REPORTS_GRADING, "PPA_REPORTS_GRADING", T::KIND_PAGE_BUTTON, T::TAB_REPORTS, 0, true,
         "CDataToolsBar::OnClickGrading"},
        {PPA_REPORTS_XML_IMPORT, "PPA_REPORTS_XML_IMPORT", T::KIND_PAGE_BUTTON, T::TAB_REPORTS, 0,
         false, "CDataToolsBar::OnClickXmlImport"},
        {PPA_REPORTS_OPEN, "PPA_REPORTS_OPEN", T::KIND_PAGE_BUTTON, T::TAB_REPORTS, 0, false,
         "CDataToolsBar::OnClickReports"},
        {PPA_INDIVIDUAL, "PPA_INDIVIDUAL", T::KIND_PARTICIPATION, T::TAB_QUIZ, 0, false,
         "CActivityPanelDlg::OnSelchangeParticipation"},
        {PPA_GROUP, "PPA_GROUP", T::KIND_PARTICIPATION, T::TAB_QUIZ, 1, false,
         "CActivityPanelDlg::OnSelchangeParticipation"},
    };
    // One name for each code from PPA_ACTIVITY_MODE_0 to PPA_ACTIVITY_MODE_10, so the two ends of
    // the range and this list must change together.
    static const char* const modeNames[] = {
        "PPA_ACTIVITY_MODE_0", "PPA_ACTIVITY_MODE_1", "PPA_ACTIVITY_MODE_2", "PPA_ACTIVITY_MODE_3",
        "PPA_ACTIVITY_MODE_4", "PPA_ACTIVITY_MODE_5", "PPA_ACTIVITY_MODE_6", "PPA_ACTIVITY_MODE_7",
        "PPA_ACTIVITY_MODE_8", "PPA_ACTIVITY_MODE_9", "PPA_ACTIVITY_MODE_10"};
    // These codes are higher than those above, so appending them keeps the order. The offset from
    // the first code serves as both name index and list item: 205 - 201 = 4 gives
    // "PPA_ACTIVITY_MODE_4" and item 4.
    for (int code = PPA_ACTIVITY_MODE_0; code <= PPA_ACTIVITY_MODE_10; ++code)
        entries.push_back({code, modeNames[code - PPA_ACTIVITY_MODE_0], T::KIND_ACTIVITY_MODE,
                           T::TAB_QUIZ, code - PPA_ACTIVITY_MODE_0, false, ""});
    return entries;
}

// Clears the busy mark however the command ends.
class BusyEnd
{
public:
    explicit BusyEnd(CQuizSession& session) : m_session(session) {}
    // Runs on a normal return and when an exception unwinds the command, so a failed command does
    // not leave the gate shut.
    ~BusyEnd() { m_session.m_busy = 0; }
    // A copy would clear the mark when it was destroyed, while the command was still running.
    BusyEnd(const BusyEnd&) = delete;
    BusyEnd& operator=(const BusyEnd&) = delete;

private:
    CQuizSession& m_session;
};

} // namespace

const std::vector<Entry>& CAddinCommandTable::Entries()
{
    // Built once and never changed afterwards, so the pointers Find gives out stay valid until the
    // program ends.
    static const std::vector<Entry> entries = BuildEntries();
    return entries;
}

const Entry* CAddinCommandTable::Find(int code)
{
    const auto& entries = Entries();
    // Gives the first entry whose code is not below the one sought, which need not be a match: 13
    // lands on PPA_QUIZ_START (14), and 212 lands on the end. Hence both tests below.
    auto it = std::lower_bound(entries.begin(), entries.end(), code,
                               [](const Entry& entry, int value) { return entry.code < value; });
    return it != entries.end() && it->code == code ? &*it : nullptr;
}

bool CAddinCommandTable::HandleCommand(int code, CQuizSession& session, CAddinCommandTarget& target,
                                       const Runner& run)
{
    // A command arriving while a tool's dialog is open, or while a command
    // before it waits or runs, is dropped without a word.
    if (session.m_busy || session.m_activityRunning)
        return false;
    // Set before the command is handed over, so that a second command read while this one waits,
    // or from inside a dialog it opens, already finds the session busy.
    session.m_busy = 1;
    // The session and target are held by reference, so both must outlive a command that the runner
    // puts off.
    auto command = [code, &session, &target]
    {
        // Created inside the command, not in HandleCommand, so a postponed command keeps the mark
        // after HandleCommand has returned. A runner must therefore call the command it is given,
        // or the session stays busy.
        BusyEnd end(session);
        Execute(code, target);
    };
    if (run)
        run(command);
    else
        command();
    // Tells only that the gate was passed. What Execute returns is not reported, so a code without
    // an entry, such as 13, also gives true here.
    return true;
}

bool CAddinCommandTable::Execute(int code, CAddinCommandTarget& target)
{
    const bool admin = target.IsAdminLoggedIn();
    const Entry* entry = Find(code);
    if (!entry)
        return false;
    switch (entry->kind)
    {
    case KIND_SHOW_TAB:
        target.ShowTab(entry->item);
        return true;
    case KIND_ABOUT:
        target.ShowAbout();
        return true;
    case KIND_TOGGLE_MINIMIZE:
        target.ToggleMinimize();
        return true;
    case KIND_PAGE_BUTTON:
        // The button itself would ask for a login; the add-in's command does
        // not.
        if (entry->adminOnly && !admin)
            return false;
        // The target gets the code itself, since the entry's item is 0 for every page button and
        // could not tell them apart.
        return target.PressPageButton(code);
    case KIND_PARTICIPATION:
        // The item is the list position: 0 for PPA_INDIVIDUAL, 1 for PPA_GROUP.
        return target.SelectParticipation(entry->item);
    case KIND_ACTIVITY_MODE:
        return target.SelectActivityMode(entry->item);
    }
    return false;
}
