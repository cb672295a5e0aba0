/*
 * Tests CResponseApp from path lookup and small file helpers up to whole program starts. A start
 * reads the install folder from the settings, checks the database, opens the add-in channel and
 * runs m_runMainDialog, which the tests replace with a callback so that no real window is needed.
 * InitInstance returns false on success as well as on failure, so the tests judge by the callback,
 * the recorded messages, the channel and the lock file. The two-instance tests fork a child as the
 * first program and read its exit code.
 */
#include "app/CAppConfig.h"
#include "app/CResponseApp.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>
#include <wx/defs.h>
#include <wx/snglinst.h>

using testing_support::ScriptedUi;
using testing_support::TempDir;

namespace
{

// Reads in binary so that contents can be compared byte for byte. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ExecutableDir()
{
    // Linux keeps a link to the running program at this path. The slash is added because install
    // folders are compared with their closing slash.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

// Points BUNTO_CONFIG at a fresh file for one test, so a value can be
// missing; the run's own file comes back afterwards.
class FreshConfig
{
public:
    // BUNTO_CONFIG must already be set when this is built, since a std::string cannot be made from
    // a null pointer.
    FreshConfig() : m_previous(std::getenv("BUNTO_CONFIG"))
    {
        setenv("BUNTO_CONFIG", (m_dir / "bunto.ini").c_str(), 1);
    }
    // This body runs before the members are destroyed, so the variable points back at the earlier
    // file before m_dir goes away.
    ~FreshConfig() { setenv("BUNTO_CONFIG", m_previous.c_str(), 1); }

private:
    TempDir m_dir;
    std::string m_previous;
};

// An install folder with a database file in place.
struct InstallFolder
{
    TempDir dir;
    InstallFolder(bool withDatabase = true)
    {
        // The folders are made in either case, so an install without a database lacks just the
        // file.
        std::filesystem::create_directories(dir / "Systems/Database");
        if (withDatabase)
            std::filesystem::copy_file(testing_support::BinDir() / "Systems/Database/data470.db",
                                       dir / "Systems/Database/data470.db");
        // The closing slash is needed: a ProgramDir without one is read as the parent folder and
        // gets "Ravona/" appended. The value goes into the shared settings and this type does not
        // put the old one back.
        CAppConfig::WriteString("ProgramDir", dir.Path().string() + "/");
    }
};

// Whether the instance lock is held on the file system now.
bool InstanceLockPresent()
{
    // Looks only for the file in the runtime folder; it does not try to take the lock.
    return std::filesystem::exists(std::filesystem::path(CAddinChannel::RuntimeDir()) /
                                   CResponseApp::InstanceLockName());
}

} // namespace

TEST(CResponseApp, InstallFolderComesFromTheSettingsElseBesideTheProgram)
{
    struct Case
    {
        const char* value; // nullptr: the value is missing
        std::string expected;
    } cases[] = {
        {"/opt/apps/", "/opt/apps/"},       // used as it is
        {"/opt/apps", "/opt/apps/Ravona/"}, // names the folder above
        {"", ExecutableDir()},              // empty: the default
        {nullptr, ExecutableDir()},         // missing: the default
    };
    for (const Case& c : cases)
    {
        // A new file for each case, so the value written by one case cannot hide the missing value
        // of another.
        FreshConfig config;
        // Only nullptr skips the write. The empty string is stored, which makes "present but
        // empty" a case of its own.
        if (c.value)
            CAppConfig::WriteString("ProgramDir", c.value);
        CResponseApp app;
        EXPECT_TRUE(app.ReadInstallDir());
        EXPECT_EQ(app.GetInstallDir(), c.expected) << (c.value ? c.value : "(missing)");
    }
}

TEST(CResponseApp, PathGettersFollowTheLayoutAndTheHostModel)
{
    CResponseApp app;
    // Set directly, so the getters are tested without settings or an existing folder. They join
    // strings onto this value, which therefore needs its closing slash.
    app.m_installDir = "/i/";
    EXPECT_EQ(app.GetTemplateDir(), "/i/Systems/module/");
    EXPECT_EQ(app.GetMusicDir(), "/i/Systems/music/");
    EXPECT_EQ(app.GetPaperDir(), "/i/Systems/paper_base/");
    EXPECT_EQ(app.GetDatabasePath(), "/i/Systems/Database/data470.db");
    EXPECT_EQ(app.GetPicturesDir(), "/i/Systems/Pictures/");
    EXPECT_EQ(app.GetBackgroundPicture(), "/i/Systems/Pictures/background_standard_exam.bmp");
    EXPECT_EQ(app.GetReportsDir(), "/i/User/Reports/");
    EXPECT_EQ(app.GetUserModuleDirMT310(), "/i/User/MT310/module/");
    EXPECT_EQ(app.GetUserModuleDirMT620(), "/i/User/MT620/module/");
    EXPECT_EQ(app.GetUserPaperDirMT310(), "/i/User/MT310/paper_base/");
    EXPECT_EQ(app.GetUserPaperDirMT620(), "/i/User/MT620/paper_base/");
    EXPECT_EQ(app.GetUserMediaDirMT310(), "/i/User/MT310/Media/");
    EXPECT_EQ(app.GetUserMediaDirMT620(), "/i/User/MT620/Media/");
    EXPECT_EQ(app.GetTempDir().back(), '/');

    // Host code -> model folder; codes before a model is fixed use MT620.
    const char* models[] = {"MT620", "MT310", "MT620", "MT620", "MT620",
                            "MT310", "MT620", "MI150", "MI150"};
    for (int code = 0; code <= 8; ++code)
    {
        // The model is looked up again at each call, so changing the code on the same object is
        // enough. Code 7, for example, must give "/i/User/MI150/module/".
        app.m_hostType = code;
        const std::string user = std::string("/i/User/") + models[code];
        EXPECT_EQ(app.GetUserModuleDir(), user + "/module/") << code;
        EXPECT_EQ(app.GetUserPaperDir(), user + "/paper_base/") << code;
        EXPECT_EQ(app.GetUserMediaDir(), user + "/Media/") << code;
        // The help page does not follow the folder table: codes 0, 3 and 4 use the MT620 folders
        // but open MT310.html.
        const bool mt620 = code == 2 || code == 6;
        EXPECT_EQ(app.GetHelpPagePath(), mt620 ? "/i/MT620.html" : "/i/MT310.html") << code;
    }
}

TEST(CResponseApp, TemplatePathFallsBackToTheSystemTemplate)
{
    TempDir dir;
    CResponseApp app;
    app.m_installDir = dir.Path().string() + "/";
    const std::string def = app.GetTemplateDir() + "System_Template.potx";
    {
        // Starts with empty settings, as a TemplateFilePath stored by another test would spoil the
        // missing-value check.
        FreshConfig config;
        EXPECT_EQ(app.GetTemplateFilePath(), def); // missing value
        // Storing a path to a missing file is allowed. The fallback happens when the path is read,
        // so the file's existence is judged at that time.
        app.SetTemplateFilePath((dir / "gone.potx").string());
        EXPECT_EQ(app.GetTemplateFilePath(), def); // names a missing file
        std::ofstream(dir / "mine.potx") << "t";
        app.SetTemplateFilePath((dir / "mine.potx").string());
        EXPECT_EQ(app.GetTemplateFilePath(), (dir / "mine.potx").string());
    }
}

TEST(CResponseApp, IsFileInUseNeverAltersTheFile)
{
    TempDir dir;
    CResponseApp app;
    // Must be in place before the first call that can show a message; it collects them in shown
    // for the checks below.
    ScriptedUi::Guard ui;

    const auto existing = dir / "report.xlsx";
    std::ofstream(existing) << "precious content";
    EXPECT_FALSE(app.IsFileInUse(existing.string()));
    EXPECT_EQ(ReadAll(existing), "precious content");

    const auto fresh = dir / "new.xlsx";
    // A file that does not exist yet counts as free, and the check must not leave an empty one
    // behind.
    EXPECT_FALSE(app.IsFileInUse(fresh.string()));
    EXPECT_FALSE(std::filesystem::exists(fresh)) << "checking creates nothing";
    EXPECT_TRUE(ui->shown.empty());

    // An office suite holding the file leaves its lock file beside it.
    std::ofstream(dir / ".~lock.report.xlsx#") << "lock";
    // The lock file's name is the document's name between ".~lock." and "#". Its presence alone
    // makes the document count as in use.
    EXPECT_TRUE(app.IsFileInUse(existing.string()));
    EXPECT_EQ(ReadAll(existing), "precious content");

    const std::string nowhere = (dir / "no-folder" / "out.xlsx").string();
    // A target whose folder is missing is also reported as in use, with the same message.
    EXPECT_TRUE(app.IsFileInUse(nowhere));
    // One message came from the lock file and one from the missing folder, so index 1 belongs to
    // the path in nowhere.
    ASSERT_EQ(ui->shown.size(), 2u);
    EXPECT_EQ(ui->shown[1].text,
              nowhere + " is in use, please close first or select another file!");
    EXPECT_EQ(ui->shown[1].caption, "Ravona Bunto");
    EXPECT_TRUE(ui->shown[1].style & wxICON_INFORMATION);
}

TEST(CResponseApp, CheckFileOpensAndFileExists)
{
    TempDir dir;
    std::ofstream(dir / "data.db") << "x";
    CResponseApp app;
    ScriptedUi::Guard ui;

    EXPECT_TRUE(app.CheckFileOpens((dir / "data.db").string()));
    EXPECT_TRUE(ui->shown.empty());
    EXPECT_FALSE(app.CheckFileOpens((dir / "missing.db").string()));
    EXPECT_FALSE(app.CheckFileOpens(dir.Path().string())) << "a folder is no file";
    // The missing file and the folder each produced one message; the successful check produced
    // none.
    ASSERT_EQ(ui->shown.size(), 2u);
    EXPECT_NE(ui->shown[0].text.find("missing.db"), std::string::npos);
    EXPECT_EQ(ui->shown[0].caption, "Ravona Bunto");
    EXPECT_TRUE(ui->shown[0].style & wxICON_ERROR);

    // FileExists accepts a folder, unlike CheckFileOpens above. A path that runs through a plain
    // file must give false just as a missing folder does.
    struct Case
    {
        std::filesystem::path path;
        bool exists;
    } cases[] = {
        {dir / "data.db", true},
        {dir / "missing.db", false},
        {dir / "missing" / "deeper.db", false},
        {dir / "data.db" / "below-a-file", false},
        {dir.Path(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CResponseApp::FileExists(c.path.string()), c.exists) << c.path;
}

TEST(CResponseApp, WriteLogWritesOnlyAboveTheThreshold)
{
    TempDir dir;
    CResponseApp app;
    EXPECT_EQ(app.m_logLevel, 2);
    EXPECT_EQ(app.m_logFile, "buntolog.txt");
    app.m_logFile = (dir / "buntolog.txt").string();

    // The threshold is 2 and a level must be greater to be written, so levels 1 and 2 do not even
    // create the file.
    app.WriteLog(1, "SELECT * FROM QRY470_STUDENTANDCLASS");
    app.WriteLog(2, "level two");
    EXPECT_FALSE(std::filesystem::exists(app.m_logFile));
    app.WriteLog(3, "first");
    app.WriteLog(7, "second");
    // Lines are appended in call order, each with a newline and without a level or time in front.
    EXPECT_EQ(ReadAll(app.m_logFile), "first\nsecond\n");

    app.m_logFile = (dir / "no-folder" / "log.txt").string();
    // There is nothing to compare here: the call passes if it returns normally although the log
    // cannot be opened.
    app.WriteLog(3, "lost quietly");
}

TEST(CResponseApp, OfficeVersionIsTheNewerFormats)
{
    struct Case
    {
        const char* version;
        const char* name;
    } cases[] = {
        {"8.0", "Microsoft Office 97"},    {"9.0", "Microsoft Office 2000"},
        {"10.0", "Microsoft Office XP"},   {"11.0", "Microsoft Office 2003"},
        {"12.0", "Microsoft Office 2007"}, {"16.0", "Unknown Microsoft Office"},
        {"", "Unknown Microsoft Office"},
    };
    // Versions must match a known entry, so "16.0" and the empty string both get the unknown name.
    for (const Case& c : cases)
        EXPECT_EQ(CResponseApp::OfficeVersionName(c.version), c.name) << c.version;
    CResponseApp app;
    EXPECT_EQ(app.GetOfficeVersionName(), "Microsoft Office 2007");
    EXPECT_TRUE(app.IsOffice2007());
}

TEST(CResponseApp, MissingDatabaseShowsTheFileErrorAndEnds)
{
    InstallFolder install(false);
    ScriptedUi::Guard ui;
    CResponseApp app;
    bool mainWindowShown = false;
    app.m_runMainDialog = [&] { mainWindowShown = true; };

    // False is also the result of a normal run, so mainWindowShown is what proves that the start
    // stopped early.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_FALSE(mainWindowShown);
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_NE(ui->shown[0].text.find("data470.db"), std::string::npos);
    EXPECT_TRUE(ui->shown[0].style & wxICON_ERROR);
    EXPECT_FALSE(app.GetAddinChannel().IsListening());
    // Let go of before the application object ends, which is after the
    // toolkit at exit.
    EXPECT_FALSE(InstanceLockPresent());
}

TEST(CResponseApp, DamagedDatabaseIsRefusedNamingItAndLeftAsItWas)
{
    const std::string sound = ReadAll(testing_support::BinDir() / "Systems/Database/data470.db");
    std::string page2Zeroed = sound;
    // Blanks bytes 4096 to 8191 and leaves the first 4096 alone, so looking at the start of the
    // file would not reveal the damage. The shipped database must be at least 8192 bytes long for
    // this fill.
    std::fill_n(page2Zeroed.begin() + 4096, 4096, '\0');
    for (const std::string& bytes : {std::string(), page2Zeroed})
    {
        InstallFolder install(false);
        const auto file = install.dir / "Systems/Database/data470.db";
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before InitInstance looks at it.
        std::ofstream(file, std::ios::binary) << bytes;
        ScriptedUi::Guard ui;
        CResponseApp app;
        bool mainWindowShown = false;
        app.m_runMainDialog = [&] { mainWindowShown = true; };

        EXPECT_FALSE(app.InitInstance());
        EXPECT_FALSE(mainWindowShown);
        ASSERT_EQ(ui->shown.size(), 1u);
        // A search backwards from position 0 can match only at the start, so 0 means that the
        // message begins with the file's path and this wording.
        EXPECT_EQ(ui->shown[0].text.rfind(file.string() + ": the database is damaged (", 0), 0u)
            << ui->shown[0].text;
        EXPECT_TRUE(ui->shown[0].style & wxICON_ERROR);
        EXPECT_EQ(ReadAll(file), bytes) << "the file is left as it was";
        EXPECT_FALSE(app.GetAddinChannel().IsListening());
        EXPECT_FALSE(InstanceLockPresent());
    }
}

TEST(CResponseApp, StartRunsTheMainWindowThenReleasesEverything)
{
    InstallFolder install;
    ScriptedUi::Guard ui;
    CResponseApp app;
    int runs = 0;
    bool listening = false;
    app.m_runMainDialog = [&]
    {
        ++runs;
        // Sampled inside the callback because the channel listens only while the main window runs;
        // after InitInstance returns it is already stopped.
        listening = app.GetAddinChannel().IsListening();
    };

    EXPECT_FALSE(app.InitInstance()) << "the program ends when it returns";
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(listening);
    EXPECT_EQ(app.GetInstallDir(), install.dir.Path().string() + "/");
    EXPECT_TRUE(ui->shown.empty());
    // The app object is still alive here, so these checks show that InitInstance itself releases
    // everything rather than leaving it to the destructor.
    EXPECT_EQ(app.GetHostPort(), nullptr);
    EXPECT_EQ(app.GetDatabase(), nullptr);
    EXPECT_FALSE(app.GetAddinChannel().IsListening());
    EXPECT_FALSE(std::filesystem::exists(app.GetAddinChannel().SocketPath()));
    EXPECT_FALSE(InstanceLockPresent());
}

TEST(CResponseApp, SecondInstanceHandsOverToTheFirstAndEnds)
{
    // Created before the fork so that both processes use the same settings and install folder.
    InstallFolder install;
    const std::string socket = CAddinChannel::DefaultSocketPath();

    pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0)
    {
        // The first instance: its main window waits to be raised.
        CResponseApp app;
        bool raised = false;
        // Only the main window's raise is set, as the program's entry does.
        app.m_raiseMainWindow = [&] { raised = true; };
        app.m_runMainDialog = [&]
        {
            // The deadline lets the child end with code 1 if it is never raised, so the parent's
            // waitpid cannot hang on this loop.
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!raised && std::chrono::steady_clock::now() < until)
                app.GetAddinChannel().ProcessPending(50);
        };
        // Returns when the callback above ends. The child then leaves through _exit, which skips
        // destructors and exit handlers, so it does not tear down the test objects it inherited
        // from the parent.
        app.InitInstance();
        ::_exit(raised ? 0 : 1);
    }

    // Waits up to about 5 seconds (200 times 25 ms) for the child's socket. Starting earlier could
    // make the second app the first instance.
    for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(std::filesystem::exists(socket));

    ScriptedUi::Guard ui;
    CResponseApp second;
    bool secondWindow = false;
    second.m_runMainDialog = [&] { secondWindow = true; };
    EXPECT_FALSE(second.InitInstance());
    EXPECT_FALSE(secondWindow) << "the second start shows nothing";
    EXPECT_TRUE(ui->shown.empty());

    int status = -1;
    // Collects the child and its exit code, which is 0 only if its raise callback ran.
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first instance was asked to come forward";
}

TEST(CResponseApp, SecondStartWaitsForAFirstInstanceThatIsStillStarting)
{
    // The first instance holds its lock a moment before its channel listens;
    // a second start in that moment must still reach it.
    InstallFolder install;
    const std::string dir = CAddinChannel::RuntimeDir();
    const std::filesystem::path lock =
        std::filesystem::path(dir) / CResponseApp::InstanceLockName();

    pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0)
    {
        // Takes the same lock in the same folder as the program does, but by hand, so the gap
        // before listening can be stretched. Exit codes 2 and 3 tell a failed lock from a failed
        // Listen.
        wxSingleInstanceChecker checker;
        if (!checker.Create(CResponseApp::InstanceLockName(), dir))
            ::_exit(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        CAddinChannel channel(CAddinChannel::DefaultSocketPath());
        bool raised = false;
        // Set before Listen so that the handler is already there for the first request.
        channel.SetRaiseHandler([&] { raised = true; });
        if (!channel.Listen())
            ::_exit(3);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!raised && std::chrono::steady_clock::now() < until)
            channel.ProcessPending(50);
        ::_exit(raised ? 0 : 1);
    }

    // Waits for the lock and not for the socket, so the second start falls within the 800 ms in
    // which nobody listens. The limit is about 10 seconds.
    for (int i = 0; i < 400 && !std::filesystem::exists(lock); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(std::filesystem::exists(lock));

    ScriptedUi::Guard ui;
    CResponseApp second;
    bool secondWindow = false;
    second.m_runMainDialog = [&] { secondWindow = true; };
    // A single attempt to reach the channel would fail here; the start has to keep trying until
    // the child listens.
    EXPECT_FALSE(second.InitInstance());
    EXPECT_FALSE(secondWindow);

    int status = -1;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first instance was asked to come forward";
}
