#include "app/CResponseApp.h"

#include "app/CAppConfig.h"
#include "app/CQuizSession.h"
#include "app/CRegistryKey.h"
#include "app/CommonUtils.h"
#include "app/db/CAdoDatabase.h"
#include "app/db/CDatabaseCheck.h"
#include "app/db/CXlsxTableSource.h"
#include "authoring/COpenDeck.h"
#include "authoring/CPresentationCommands.h"
#include "host/CSerialPort.h"
#include "office/package/COfficeLog.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "res/StringTable.h"
#include "ui/CUiService.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/defs.h>
#include <wx/log.h>
#include <wx/snglinst.h>

CResponseApp theApp;

namespace
{

constexpr unsigned IDS_INSTANCE_NAME = 57344;
constexpr const char* kOfficeVersion = "12.0"; // what our office engines report
constexpr std::size_t kMaxErrorText = 255;

std::string ExecutableDir()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec).string() + "/";
    return exe.parent_path().string() + "/";
}

} // namespace

CResponseApp::CResponseApp()
{
    // What the office formats leave out of a file goes to the program's log.
    COfficeLog::SetSink([this](const std::string& line) { WriteLog(3, line); });
    // A second start asks over the add-in channel for our main window.
    m_addinChannel.SetRaiseHandler(
        [this]
        {
            if (m_raiseMainWindow)
                m_raiseMainWindow();
        });
}

CResponseApp::~CResponseApp()
{
    COfficeLog::SetSink(nullptr);
}

bool CResponseApp::InitInstance()
{
    // However the start ends, the add-in's socket and the instance lock go
    // here, while the toolkit still runs: the application object itself is
    // destroyed at exit, after the toolkit, and the lock cannot be let go of
    // then.
    struct ReleaseAtEnd
    {
        CResponseApp& app;
        ~ReleaseAtEnd()
        {
            app.m_addinChannel.Stop();
            app.m_instanceChecker.reset();
        }
    } releaseAtEnd{*this};

    // One program per user: a second start hands over to the first and ends
    // without a word.
    if (HandOverToRunningInstance())
        return false;

    // The add-in's channel; without it the program still runs, only the
    // add-in cannot reach it.
    m_addinChannel.Listen();

    ReadInstallDir();
    if (!CheckFileOpens(GetDatabasePath()) || !CheckDatabase(GetDatabasePath()))
        return false;

    delete m_pHostPort;
    m_pHostPort = new CSerialPort();
    delete m_pDatabase;
    m_pDatabase = new CAdoDatabase();
    m_pDatabase->SetDatabasePath(GetDatabasePath());
    // Short-lived database objects start on the same file, and workbooks open
    // as tables through the workbook engine.
    CAdoDatabase::SetDefaultPath(GetDatabasePath());
    CXlsxTableSource::Register();

    if (m_runMainDialog)
        m_runMainDialog();
    m_pMainWnd = nullptr;

    delete m_pHostPort;
    delete m_pDatabase;
    m_pHostPort = nullptr;
    m_pDatabase = nullptr;
    return false;
}

// The process id a lock file names, or 0 while it names none.
static long LockOwner(const std::filesystem::path& lock)
{
    std::ifstream in(lock);
    long pid = 0;
    return in >> pid ? pid : 0;
}

std::string CResponseApp::InstanceLockName()
{
    return CStringTable::Load(IDS_INSTANCE_NAME) + "-" + std::to_string(::getuid()) + ".lock";
}

bool CResponseApp::HandOverToRunningInstance()
{
    const std::string dir = CAddinChannel::RuntimeDir();
    const std::filesystem::path lock = std::filesystem::path(dir) / InstanceLockName();
    // A first start writes its process id into the lock a moment after it
    // made the file. A second start in that moment finds no owner and would
    // run beside it, so it asks again until the lock names an owner: another
    // program, or this one.
    const auto ownerDue = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;)
    {
        m_instanceChecker = std::make_unique<wxSingleInstanceChecker>();
        bool created;
        {
            wxLogNull quiet; // a lock still being written is no error to show
            created = m_instanceChecker->Create(wxString::FromUTF8(InstanceLockName()),
                                                wxString::FromUTF8(dir));
        }
        if (!created)
        {
            m_instanceChecker.reset();
            return false;
        }
        if (m_instanceChecker->IsAnotherRunning())
            break;
        if (LockOwner(lock) == ::getpid() || std::chrono::steady_clock::now() >= ownerDue)
            return false;
        m_instanceChecker.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The first instance may be busy in a dialog (a short wait is enough for
    // its timer to take the request), or still starting: it holds the lock
    // before its channel listens, so a refused connection is tried again.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (
        !CAddinChannel::Send(CAddinChannel::RAISE_WINDOW_CODE, m_addinChannel.SocketPath(), 3000) &&
        std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_instanceChecker.reset();
    return true;
}

bool CResponseApp::ReadInstallDir()
{
    CRegistryKey key;
    const std::string def = ExecutableDir();
    std::string dir = key.GetString("ProgramDir", def);
    if (dir.empty())
        dir = def;
    // A value without a trailing separator names the folder above the
    // install folder.
    if (dir.back() != '/')
        dir += "/Ravona/";
    m_installDir = dir;
    key.Close();
    return true;
}

std::string CResponseApp::GetTemplateDir() const
{
    return m_installDir + "Systems/module/";
}

std::string CResponseApp::GetMusicDir() const
{
    return m_installDir + "Systems/music/";
}

std::string CResponseApp::GetPaperDir() const
{
    return m_installDir + "Systems/paper_base/";
}

std::string CResponseApp::GetDatabasePath() const
{
    return m_installDir + "Systems/Database/data470.db";
}

std::string CResponseApp::GetPicturesDir() const
{
    return m_installDir + "Systems/Pictures/";
}

std::string CResponseApp::GetBackgroundPicture() const
{
    return GetPicturesDir() + "background_standard_exam.bmp";
}

std::string CResponseApp::GetReportsDir() const
{
    return m_installDir + "User/Reports/";
}

std::string CResponseApp::HostFolderName(int hostType)
{
    switch (hostType)
    {
    case 1: // MT310
    case 5: // MT310 without host
        return "MT310";
    case 7: // MI150
    case 8: // MI150 without host
        return "MI150";
    default: // MT620, and every code before a model is fixed
        return "MT620";
    }
}

std::string CResponseApp::UserDir(const std::string& model, const char* sub) const
{
    return m_installDir + "User/" + model + "/" + sub + "/";
}

std::string CResponseApp::GetUserModuleDir() const
{
    return UserDir(HostFolderName(m_hostType), "module");
}

std::string CResponseApp::GetUserPaperDir() const
{
    return UserDir(HostFolderName(m_hostType), "paper_base");
}

std::string CResponseApp::GetUserMediaDir() const
{
    return UserDir(HostFolderName(m_hostType), "Media");
}

std::string CResponseApp::GetUserModuleDirMT310() const
{
    return UserDir("MT310", "module");
}

std::string CResponseApp::GetUserModuleDirMT620() const
{
    return UserDir("MT620", "module");
}

std::string CResponseApp::GetUserPaperDirMT310() const
{
    return UserDir("MT310", "paper_base");
}

std::string CResponseApp::GetUserPaperDirMT620() const
{
    return UserDir("MT620", "paper_base");
}

std::string CResponseApp::GetUserMediaDirMT310() const
{
    return UserDir("MT310", "Media");
}

std::string CResponseApp::GetUserMediaDirMT620() const
{
    return UserDir("MT620", "Media");
}

std::string CResponseApp::GetTempDir()
{
    std::error_code ec;
    std::string dir = std::filesystem::temp_directory_path(ec).string();
    if (ec || dir.empty())
        dir = "/tmp";
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

std::string CResponseApp::GetTemplateFilePath() const
{
    const std::string def = GetTemplateDir() + "System_Template.potx";
    CRegistryKey key;
    std::string path = key.GetString("TemplateFilePath", def);
    return FileExists(path) ? path : def;
}

void CResponseApp::SetTemplateFilePath(const std::string& path)
{
    CRegistryKey key;
    key.SetString("TemplateFilePath", path);
}

bool CResponseApp::CheckFileOpens(const std::string& path) const
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    struct stat info
    {
    };
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        error = EISDIR; // a folder is no file to read
    if (fd >= 0)
        ::close(fd);
    if (error == 0)
        return true;
    const std::string text = CutUtf8(path + ": " + std::strerror(error), kMaxErrorText);
    CUiService::Message(text, wxOK | wxICON_ERROR, m_pMainWnd);
    return false;
}

bool CResponseApp::CheckDatabase(const std::string& path) const
{
    const std::string problem = CDatabaseCheck::Problem(path);
    if (problem.empty())
        return true;
    CUiService::Message(CDatabaseCheck::RefusalText(path, problem), wxOK | wxICON_ERROR,
                        m_pMainWnd);
    return false;
}

std::string CResponseApp::FileInUseText(const std::string& path)
{
    return path + " " + "is in use, please close first or select another file" + "!";
}

bool CResponseApp::IsFileInUse(const std::string& path) const
{
    // Whether the file could be written, found without changing it: an
    // existing file is opened for writing without truncation; for a new
    // file the folder must take it. Nothing is created.
    bool writable = false;
    std::error_code ec;
    const std::filesystem::path file(path);
    if (std::filesystem::exists(file, ec))
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0)
        {
            struct stat info
            {
            };
            writable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
            ::close(fd);
        }
        // An office suite that has the file open leaves its lock file beside it.
        const auto lock = file.parent_path() / (".~lock." + file.filename().string() + "#");
        if (std::filesystem::exists(lock, ec))
            writable = false;
        // A presentation open in our own engine holds its file as the office
        // program held it: it must not be replaced under the open copy.
        if (auto ppt = CPptApplication::Running(); ppt && ppt->IsFileHeld(file))
            writable = false;
    }
    else if (!path.empty())
    {
        auto folder = file.parent_path();
        if (folder.empty())
            folder = ".";
        writable =
            std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
    }
    if (writable)
        return false;
    CUiService::Message(FileInUseText(path), wxOK | wxICON_INFORMATION, m_pMainWnd);
    return true;
}

bool CResponseApp::FileExists(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) == 0)
        return true;
    // Only a missing file counts as absent; a file we may not read exists.
    return errno != ENOENT && errno != ENOTDIR && !path.empty();
}

void CResponseApp::WriteLog(int level, const std::string& text) const
{
    if (level <= m_logLevel)
        return;
    std::ofstream log(m_logFile, std::ios::app);
    if (log)
        log << text << '\n';
}

std::string CResponseApp::GetHelpPagePath() const
{
    const bool mt620 = m_hostType == 2 || m_hostType == 6;
    return m_installDir + (mt620 ? "MT620.html" : "MT310.html");
}

bool CResponseApp::WinHelp()
{
    return LaunchDocument(GetHelpPagePath());
}

std::string CResponseApp::OfficeVersionName(const std::string& version)
{
    if (version == "8.0")
        return "Microsoft Office 97";
    if (version == "9.0")
        return "Microsoft Office 2000";
    if (version == "10.0")
        return "Microsoft Office XP";
    if (version == "11.0")
        return "Microsoft Office 2003";
    if (version == "12.0")
        return "Microsoft Office 2007";
    return "Unknown Microsoft Office";
}

std::string CResponseApp::GetOfficeVersionName() const
{
    return OfficeVersionName(kOfficeVersion);
}

bool CResponseApp::IsOffice2007() const
{
    return EqualNoCase(GetOfficeVersionName(), "Microsoft Office 2007");
}

bool CResponseApp::SaveChangedPresentation(const std::shared_ptr<CPptPresentation>& presentation,
                                           const std::string& question, long buttons)
{
    return COpenDeck::Leave(presentation, question, buttons, m_pMainWnd);
}

bool CResponseApp::OpenPresentation(const std::string& path)
{
    CPptApplication& ppt = g_pptApp.Get();
    ppt.SetVisible(-1);
    bool alreadyOpen = false;
    // Closing one moves the next to the front, so look at the first one
    // each time; the file itself stays and is stepped over.
    const int count = ppt.GetPresentations().GetCount();
    int kept = 0;
    for (int n = 0; n < count && ppt.GetPresentations().GetCount() > kept; ++n)
    {
        std::shared_ptr<CPptPresentation> presentation = ppt.GetPresentations().Item(kept + 1);
        if (EqualNoCase(presentation->GetFullName(), path))
        {
            ppt.SetWindowState(2);
            ppt.SetWindowState(3);
            alreadyOpen = true;
            ++kept;
            continue;
        }
        if (IsKeptOpen(presentation))
        {
            ++kept;
            continue;
        }
        // Kept, not stashed: a deck the teacher would not save or drop stops
        // the open.
        if (!presentation->GetSaved() &&
            !SaveChangedPresentation(presentation, kChangedBeforeOpening, wxYES_NO | wxCANCEL))
            throw CPptError(path + " was not opened: " + presentation->GetFullName() +
                            " keeps its unsaved changes.");
        g_quizSession.m_closingByProgram = 1;
        presentation->Close();
    }
    if (alreadyOpen)
        return true;
    ppt.GetPresentations().Open(path, 0, 0, -1);
    SetOpenPresentation(path);
    ppt.SetWindowState(2);
    ppt.SetWindowState(3);
    return false;
}

void CResponseApp::KeepOpen(const std::shared_ptr<CPptPresentation>& presentation, bool keep)
{
    std::erase_if(m_keptOpen, [&](const std::weak_ptr<CPptPresentation>& kept)
                  { return kept.expired() || kept.lock() == presentation; });
    if (keep && presentation)
        m_keptOpen.push_back(presentation);
}

bool CResponseApp::IsKeptOpen(const std::shared_ptr<CPptPresentation>& presentation) const
{
    return std::any_of(m_keptOpen.begin(), m_keptOpen.end(),
                       [&](const std::weak_ptr<CPptPresentation>& kept)
                       { return kept.lock() == presentation; });
}

bool CResponseApp::ClosePresentation(const std::string& fullName)
{
    CPptPresentations presentations = g_pptApp.Get().GetPresentations();
    for (int n = 1; n <= presentations.GetCount(); ++n)
    {
        std::shared_ptr<CPptPresentation> presentation = presentations.Item(n);
        if (!EqualNoCase(presentation->GetFullName(), fullName))
            continue;
        g_quizSession.m_closingByProgram = 1;
        presentation->Close();
        const std::string& mode = g_quizSession.m_activityMode;
        if (EqualNoCase(mode, "Testing ---> Homework") ||
            EqualNoCase(mode, "Testing ---> Paper Quiz"))
        {
            if (m_secondPresentation && !m_secondPresentation->IsClosed())
                m_secondPresentation->Close();
            ReleaseSecondPresentation();
        }
        return true;
    }
    return false;
}
