/*
 * Free helpers for the rest of the program: key filters, a shuffle, file and folder helpers,
 * launching documents, closing windows by title and cutting UTF-8 text. The filters return the
 * character itself to accept it or 0 to reject it. Closing by title first asks CDesktopWindows,
 * then queues close events for this program's own windows, so a window may still be open when the
 * call returns.
 */
#include "app/CommonUtils.h"

#include "app/CAppConfig.h"
#include "app/CDesktopWindows.h"
#include "app/CRandom.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <numeric>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <wx/toplevel.h>

extern char** environ;

namespace
{

// Backspace (8) and carriage return (13) pass, so the filters built on this do not swallow them.
bool IsControlPass(int ch)
{
    return ch == 8 || ch == 13;
}

// Plain range tests do not depend on the locale and accept any int, including negative codes.
bool IsAsciiAlnum(int ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

} // namespace

int FilterNoQuote(int ch)
{
    return ch == '\'' ? 0 : ch;
}

int FilterAlnumChar(int ch)
{
    return IsControlPass(ch) || IsAsciiAlnum(ch) ? ch : 0;
}

int FilterAlnumSpaceChar(int ch)
{
    return IsControlPass(ch) || IsAsciiAlnum(ch) || ch == ' ' ? ch : 0;
}

int FilterNameChar(int ch)
{
    return IsControlPass(ch) || IsAsciiAlnum(ch) || ch == ' ' || ch == '(' || ch == ')' || ch == '-'
               ? ch
               : 0;
}

int FilterDecimalChar(int ch)
{
    return IsControlPass(ch) || (ch >= '0' && ch <= '9') || ch == '.' ? ch : 0;
}

int FilterDigitChar(int ch)
{
    return IsControlPass(ch) || (ch >= '0' && ch <= '9') ? ch : 0;
}

void RandomPermutation(int* values, int count)
{
    if (!values || count <= 0)
        return;
    // Values start at 1, so a count of 3 yields some order of 1, 2, 3.
    std::iota(values, values + count, 1);
    // An unbiased shuffle: the classic swap-with-rand()%n form favours some
    // orders.
    std::shuffle(values, values + count, CRandom::Engine());
}

// Compares as unsigned bytes, so 0xE9 against 'a' gives 233 - 97 = 136, not a negative number.
// Neither pointer may be null.
int CompareFirstChar(const char* a, const char* b)
{
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

bool MakeDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    // Saved at once, because the later file system call may overwrite errno.
    const int error = errno;
    std::error_code ec;
    return error == EEXIST && std::filesystem::is_directory(path, ec);
}

// Only the last extension goes: "a/b.tar.gz" gives "b.tar".
std::string GetFileTitleOnly(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

// True means the opener was started, not that it managed to show the document.
bool LaunchDocument(const std::string& path)
{
    if (path.empty())
        return false;
    const std::string opener = CAppConfig::ReadString("DocumentOpener", "xdg-open");
    char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reap the child when it ends so it leaves no zombie behind.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool OpenInExcel(const std::string& path)
{
    return LaunchDocument(path);
}

bool CloseWindowByTitleProc(wxWindow* window, const std::string& text)
{
    if (!window || !window->IsTopLevel())
        return true;
    // Only windows of this program are in wxTopLevelWindows; anything else
    // handed in is left alone.
    if (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), window) ==
        wxTopLevelWindows.end())
        return true;
    const std::string title(window->GetLabel().utf8_str());
    if (title.find(text) != std::string::npos)
    {
        // QueueEvent takes ownership and delivers the event later, so it must be on the heap.
        auto* event = new wxCloseEvent(wxEVT_CLOSE_WINDOW, window->GetId());
        event->SetEventObject(window);
        event->SetCanVeto(true);
        window->GetEventHandler()->QueueEvent(event);
    }
    return true;
}

int CloseWindowsByTitle(const std::string& text)
{
    int asked = CDesktopWindows::CloseOthersByTitle(text);
    // Copy first: a close handler may change the list.
    std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : windows)
    {
        const std::string title(window->GetLabel().utf8_str());
        if (title.find(text) != std::string::npos)
            ++asked;
        CloseWindowByTitleProc(window, text);
    }
    return asked;
}

std::string CutUtf8(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // With "aé" (61 C3 A9) and a limit of 2, byte 2 is a continuation byte, so end drops to 1 and
    // "a" remains.
    std::size_t end = maxBytes;
    // Back off over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}
