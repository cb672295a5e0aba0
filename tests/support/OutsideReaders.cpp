#include "tests/support/OutsideReaders.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace testing_support
{

int RunProgram(const std::vector<std::string>& args, std::string& out)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeFds[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(pipeFds[0]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasLibreOffice()
{
    return access("/usr/bin/libreoffice", X_OK) == 0;
}

bool HasOpenpyxl()
{
    std::string out;
    return access("/usr/bin/python3", X_OK) == 0 &&
           RunProgram({"/usr/bin/python3", "-c", "import openpyxl"}, out) == 0;
}

std::vector<std::filesystem::path>
ConvertWithLibreOffice(const std::vector<std::filesystem::path>& files, const std::string& format,
                       const TempDir& dir)
{
    const std::filesystem::path outDir = dir / ("lo-" + format);
    std::filesystem::create_directories(outDir);
    std::vector<std::string> args = {"/usr/bin/libreoffice",
                                     "-env:UserInstallation=file://" + (dir / "profile").string(),
                                     "--headless",
                                     "--convert-to",
                                     format,
                                     "--outdir",
                                     outDir.string()};
    for (const auto& file : files)
        args.push_back(file.string());
    std::string out;
    RunProgram(args, out);
    std::vector<std::filesystem::path> results;
    for (const auto& file : files)
    {
        const std::filesystem::path result = outDir / (file.stem().string() + "." + format);
        results.push_back(std::filesystem::exists(result) ? result : std::filesystem::path());
    }
    return results;
}

size_t PdfPageCount(const std::filesystem::path& pdf)
{
    std::ifstream in(pdf, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t pages = 0;
    for (size_t at = bytes.find("/Type/Page"); at != std::string::npos;
         at = bytes.find("/Type/Page", at + 1))
        pages += bytes.compare(at, 11, "/Type/Pages") != 0;
    return pages;
}

} // namespace testing_support
