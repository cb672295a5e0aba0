/*
 * Drives database backup, restore and purge from a column of buttons. The handlers gather the
 * user's choice through CUiService, pass the work to CDataManagement and report the outcome in a
 * message box; errors of backup and restore also go to the log. Both purges share one sequence: an
 * offered backup, a confirmation, then the deletes. Restore and purge need the application's
 * database object, while a backup works from a path alone.
 */
#include "roster/CDataManagementDlg.h"

#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "roster/CDataManagement.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/sizer.h>
#include <wx/utils.h>

#include <ctime>
#include <filesystem>

namespace
{

constexpr unsigned IDS_BACKUP_OK = 120;
constexpr unsigned IDS_BACKUP_FAILED = 121;
constexpr unsigned IDS_RECOVER_OK = 122;
constexpr unsigned IDS_RECOVER_FAILED = 123;
constexpr unsigned IDS_ASK_BACKUP_ACTIVITY = 134;
constexpr unsigned IDS_ACTIVITY_PURGED = 135;
constexpr unsigned IDS_ASK_BACKUP_ALL = 136;
constexpr unsigned IDS_ALL_PURGED = 137;
constexpr unsigned IDS_CONFIRM_PURGE_ACTIVITY = 143;
constexpr unsigned IDS_CONFIRM_PURGE_ALL = 144;

constexpr const char* kBackupFilter = "Backup Files(*.bak)|*.bak";

// An empty path means that nothing was chosen and must stay empty, or the caller would try to
// restore a file named .bak. Monday becomes Monday.bak, while Monday.old is kept as it is.
std::string WithBackupExtension(std::string path)
{
    if (!path.empty() && std::filesystem::path(path).extension().empty())
        path += ".bak";
    return path;
}

} // namespace

CDataManagementDlg::CDataManagementDlg(wxWindow* parent) : CIconDialog(IDD, parent, kCaption)
{
    const int gap = Dlu(7, 0).x;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> buttons[] = {
        {IDC_BACKUP, "DB Backup"},
        {IDC_RECOVER, "DB Recover"},
        {IDC_PURGE_ACTIVITY, "Clear DB CurRecord"},
        {IDC_PURGE_ALL, "Remove DB Record"},
        {IDC_OK, "OK"},
    };
    // The dialog owns the buttons as their parent window. Only the last one, OK, takes a bottom
    // border, so the gaps between the rows are not doubled.
    for (const auto& [id, caption] : buttons)
        sizer->Add(new CFormsButton(this, id, caption, wxDefaultPosition, Dlu(90, 16)), 0,
                   wxLEFT | wxRIGHT | wxTOP | (id == IDC_OK ? wxBOTTOM : 0), gap);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickBackup(); }, IDC_BACKUP);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickRecover(); }, IDC_RECOVER);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickPurgeActivityRecords(); },
        IDC_PURGE_ACTIVITY);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickPurgeAllRecords(); }, IDC_PURGE_ALL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_OK); }, IDC_OK);
}

std::string CDataManagementDlg::DatabasePath() const
{
    const CAdoDatabase* db = theApp.GetDatabase();
    // The database object's own path comes first; the application's path serves when there is no
    // object or its path is empty.
    return db && !db->GetDatabasePath().empty() ? db->GetDatabasePath() : theApp.GetDatabasePath();
}

void CDataManagementDlg::OnClickBackup()
{
    const std::time_t now = std::time(nullptr);
    std::tm date{};
    localtime_r(&now, &date);
    CUiService::FileRequest request;
    request.save = true;
    request.defaultDir = CDataManagement::BackupFolder(theApp.GetInstallDir());
    request.defaultFile = CDataManagement::BackupFileName(date);
    request.wildcard = kBackupFilter;
    request.overwritePrompt = true;
    const std::string target = CUiService::ChooseFile(request, this);
    if (target.empty())
        return;
    std::string error;
    const bool ok = CDataManagement::Backup(DatabasePath(), target, error);
    if (!ok)
        theApp.WriteLog(1, "backup: " + error);
    CUiService::MessageId(ok ? IDS_BACKUP_OK : IDS_BACKUP_FAILED, wxOK | wxICON_INFORMATION, this);
}

void CDataManagementDlg::OnClickRecover()
{
    CUiService::FileRequest request;
    request.save = false;
    request.defaultDir = CDataManagement::BackupFolder(theApp.GetInstallDir());
    request.defaultFile = "*.bak";
    request.wildcard = kBackupFilter;
    const std::string source = WithBackupExtension(CUiService::ChooseFile(request, this));
    if (source.empty())
        return;
    std::string error;
    CAdoDatabase* db = theApp.GetDatabase();
    // Without a database object Restore is not called and the click ends in the failure message.
    const bool ok = db && CDataManagement::Restore(*db, source, error);
    if (!ok)
        theApp.WriteLog(1, "restore: " + error);
    CUiService::MessageId(ok ? IDS_RECOVER_OK : IDS_RECOVER_FAILED, wxOK | wxICON_INFORMATION,
                          this);
}

void CDataManagementDlg::RunPurge(unsigned backupQuestion, unsigned confirmQuestion,
                                  unsigned doneMessage, bool all)
{
    // The confirmation follows whatever came of the backup, even a cancelled one, so it is the
    // last chance to stop. No is its default button.
    if (CUiService::MessageId(backupQuestion, wxYES_NO | wxICON_QUESTION, this) == wxYES)
        OnClickBackup();
    if (CUiService::MessageId(confirmQuestion, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) !=
        wxYES)
        return;
    CAdoDatabase* db = theApp.GetDatabase();
    bool ok = false;
    {
        // Leaving this block ends the busy cursor, and the title is put back, before the closing
        // message appears. The pause holds up the event loop, so the dialog handles no clicks
        // meanwhile.
        wxBusyCursor wait;
        SetTitle(wxString(kCaption) + "(Process...)");
        wxMilliSleep(static_cast<unsigned long>(m_processPauseMs));
        ok = db && (all ? CDataManagement::PurgeAll(*db) : CDataManagement::PurgeActivity(*db));
        SetTitle(kCaption);
    }
    // A failed purge was rolled back and its statement's error already shown.
    if (ok)
        CUiService::MessageId(doneMessage, wxOK | wxICON_QUESTION, this);
}

void CDataManagementDlg::OnClickPurgeActivityRecords()
{
    // false limits the purge to the activity tables; classes, students, subjects and teachers
    // stay.
    RunPurge(IDS_ASK_BACKUP_ACTIVITY, IDS_CONFIRM_PURGE_ACTIVITY, IDS_ACTIVITY_PURGED, false);
}

void CDataManagementDlg::OnClickPurgeAllRecords()
{
    // true adds the roster deletes to the same transaction, so this purge does all that the other
    // one does and more.
    RunPurge(IDS_ASK_BACKUP_ALL, IDS_CONFIRM_PURGE_ALL, IDS_ALL_PURGED, true);
}
