#pragma once

#include "app/CAddinChannel.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CSerialPort;
class CAdoDatabase;
class CPptPresentation;
class wxWindow;
class wxSingleInstanceChecker;

// The application object: starts the program, owns the host port and the
// shared database object for the whole run, runs the main window, and keeps
// the few values every subsystem shares (host model, loaded quiz, install
// folder, administrator login). A plain class, so libraries and tests can
// use theApp without the main window; app/main.cpp drives it.
class CResponseApp
{
public:
    // Where a host model was last found.
    struct HostPort
    {
        int port = 0;
        int baud = 0;
    };

    CResponseApp();
    virtual ~CResponseApp();
    CResponseApp(const CResponseApp&) = delete;
    CResponseApp& operator=(const CResponseApp&) = delete;

    // Starts the program and runs the main window; returns false in every
    // case, so the program ends when it returns.
    virtual bool InitInstance();

    // Accessors
    int GetHostType() const { return m_hostType; }
    CSerialPort* GetHostPort() const { return m_pHostPort; }
    CAdoDatabase* GetDatabase() const { return m_pDatabase; }
    bool IsAdminLoggedIn() const { return m_bAdminLoggedIn != 0; }
    void SetAdminLoggedIn(bool loggedIn) { m_bAdminLoggedIn = loggedIn ? 1 : 0; }
    void SetQuizPresentation(const std::string& path) { m_quizPresentation = path; }
    std::string GetQuizPresentation() const { return m_quizPresentation; }
    void SetOpenPresentation(const std::string& path) { m_openPresentation = path; }
    std::string GetOpenPresentation() const { return m_openPresentation; }
    // The presentation engine keeps one presentation open for the teacher:
    // opening closes every other one first (asking to save a changed one).
    // True when the file was already open.
    bool OpenPresentation(const std::string& path);
    // Presentations an open editor still works on: OpenPresentation steps
    // over them, as closing them would strand the teacher's unsaved work.
    // The editor closes them itself.
    void KeepOpen(const std::shared_ptr<CPptPresentation>& presentation, bool keep);
    bool IsKeptOpen(const std::shared_ptr<CPptPresentation>& presentation) const;
    // Asks whether to save a changed presentation before the program closes
    // it, naming it: Yes saves it (asking where for one never saved), No
    // drops the changes. False when the teacher cancelled or the save did
    // not happen; the presentation keeps its changes then.
    bool SaveChangedPresentation(const std::shared_ptr<CPptPresentation>& presentation,
                                 const std::string& question, long buttons);
    static constexpr char kChangedBeforeOpening[] =
        "The file you opened has been changed, save before openning?";
    // Closes the open presentation of that full name; true when there was one.
    bool ClosePresentation(const std::string& fullName);
    // The second presentation of Homework and Paper Quiz: a new reference,
    // null when none is set.
    std::shared_ptr<CPptPresentation> GetSecondPresentation() const { return m_secondPresentation; }
    // Lets go of the held presentation and keeps `next` in its place.
    void ReleaseSecondPresentation(std::shared_ptr<CPptPresentation> next = nullptr)
    {
        m_secondPresentation = std::move(next);
    }
    void SetCaptureDir(const std::string& dir) { m_captureDir = dir; }
    std::string GetCaptureDir() const { return m_captureDir; }
    void SetMediaFile(const std::string& path) { m_mediaFile = path; }
    std::string GetMediaFile() const { return m_mediaFile; }

    // Install folder and the fixed layout below it; every folder ends in "/".
    bool ReadInstallDir();
    std::string GetInstallDir() const { return m_installDir; }
    std::string GetTemplateDir() const;
    std::string GetMusicDir() const;
    std::string GetPaperDir() const;
    std::string GetDatabasePath() const;
    std::string GetPicturesDir() const;
    std::string GetBackgroundPicture() const;
    std::string GetReportsDir() const;
    std::string GetUserModuleDir() const;
    std::string GetUserPaperDir() const;
    std::string GetUserMediaDir() const;
    std::string GetUserModuleDirMT310() const;
    std::string GetUserModuleDirMT620() const;
    std::string GetUserPaperDirMT310() const;
    std::string GetUserPaperDirMT620() const;
    std::string GetUserMediaDirMT310() const;
    std::string GetUserMediaDirMT620() const;
    static std::string GetTempDir();
    // "MT310", "MT620" or "MI150": the folder set of a host model code.
    static std::string HostFolderName(int hostType);

    std::string GetTemplateFilePath() const;
    void SetTemplateFilePath(const std::string& path);

    // File checks; the failures are reported to the user here.
    bool CheckFileOpens(const std::string& path) const;
    // False (after a message naming the file) when the database file is
    // damaged or lacks tables; the file is only read.
    bool CheckDatabase(const std::string& path) const;
    bool IsFileInUse(const std::string& path) const;
    // The message shown for a file that cannot be written because it is held.
    static std::string FileInUseText(const std::string& path);
    static bool FileExists(const std::string& path);

    void WriteLog(int level, const std::string& text) const;
    // Opens the help page of the current host model in the browser.
    bool WinHelp();
    std::string GetHelpPagePath() const;

    std::string GetOfficeVersionName() const;
    bool IsOffice2007() const;
    // The name of an office version number ("12.0" gives "Microsoft Office 2007").
    static std::string OfficeVersionName(const std::string& version);

    CAddinChannel& GetAddinChannel() { return m_addinChannel; }

    // Members other code reads and writes directly.
    int m_hostType = 0;
    int m_foundHosts = 0; // bits: 1 MT310, 2 MT620, 4 MI150
    HostPort m_mt310Port;
    HostPort m_mt620Port;
    HostPort m_mi150Port;
    int m_captureCount = 0;
    int m_loginForSetup = 0;
    int m_quizLoaded = 0;
    std::string m_quizPresentation;
    int m_editPresentationOpen = 0;
    std::string m_openPresentation;
    int m_quizKind = 1; // 1 a presentation, 2 an answer-sheet file
    std::string m_captureDir;
    std::string m_quizFilePath;
    std::string m_quizFileName;
    std::string m_logFile = "buntolog.txt";
    int m_logLevel = 2;
    CSerialPort* m_pHostPort = nullptr;
    CAdoDatabase* m_pDatabase = nullptr;
    std::string m_mediaFile;
    std::string m_installDir;
    int m_bAdminLoggedIn = 0;
    int m_closingPresentations = 0;
    std::shared_ptr<CPptPresentation> m_secondPresentation;
    std::vector<std::weak_ptr<CPptPresentation>> m_keptOpen;

    // The main window while it runs; owner of message boxes.
    wxWindow* m_pMainWnd = nullptr;

    // Set by the program's entry: runs the main window modally and returns
    // when it has closed.
    std::function<void()> m_runMainDialog;
    // Set by the program's entry: brings the main window to the front.
    std::function<void()> m_raiseMainWindow;

    // The lock file, in the runtime folder, that the running instance holds.
    static std::string InstanceLockName();

private:
    std::string UserDir(const std::string& model, const char* sub) const;
    // True when another instance runs (it has been asked to come forward).
    bool HandOverToRunningInstance();

    CAddinChannel m_addinChannel;
    std::unique_ptr<wxSingleInstanceChecker> m_instanceChecker;
};

extern CResponseApp theApp;
