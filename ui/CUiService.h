#pragma once

// Every message box, file dialog and nested modal run of the program goes
// through this service, so tests can script the answers. This header needs no
// window header: logic below the window may report through it.

#include <functional>
#include <memory>
#include <string>

class wxWindow;
class wxDialog;
class wxMenu;

class CUiService
{
public:
    struct FileRequest
    {
        bool save = false;       // a Save As dialog, else an Open dialog
        std::string title;       // dialog caption
        std::string defaultDir;  // folder shown first
        std::string defaultFile; // file name proposed
        std::string wildcard;    // wx form: "Workbooks (*.xlsx)|*.xlsx"
        bool overwritePrompt = true;
    };

    // What the user picked in a file dialog.
    struct FileChoice
    {
        std::string path; // "" when the user cancels
        int filter = 0;   // index of the chosen filter of the wildcard
    };

    // What answers the requests: the real dialogs, or a script in tests.
    class Handler
    {
    public:
        virtual ~Handler() = default;
        // style: wx flags (wxOK, wxYES_NO, wxCANCEL, wxICON_*); returns wxOK,
        // wxYES, wxNO or wxCANCEL.
        virtual int MessageBox(const std::string& text, const std::string& caption, long style,
                               wxWindow* parent) = 0;
        // The path as the user typed or picked it; ChooseFile completes it.
        virtual FileChoice FileDialog(const FileRequest& request, wxWindow* parent) = 0;
        // Runs `dialog` modally and returns its end code.
        virtual int ShowModal(wxDialog& dialog) = 0;
    };

    // Message box with the program's caption (string 58).
    static int Message(const std::string& text, long style, wxWindow* parent = nullptr);
    // Message box with string `id` as its text.
    static int MessageId(unsigned id, long style, wxWindow* parent = nullptr);
    // Message box with an explicit caption.
    static int MessageCaption(const std::string& text, const std::string& caption, long style,
                              wxWindow* parent = nullptr);
    // The chosen path, or "" when the user cancels. A saved file's path
    // carries the extension of the chosen filter, and an existing file of
    // that full name is replaced only when the user agrees (overwritePrompt).
    static std::string ChooseFile(const FileRequest& request, wxWindow* parent = nullptr);
    // True when `path` does not exist or the user agrees to replace it.
    static bool ConfirmReplace(const std::string& path, wxWindow* parent = nullptr);
    static int RunModal(wxDialog& dialog);
    // Pops `menu` up in `window` at (x, y) of its client area (-1, -1: at the
    // pointer). The menu runs a loop of its own as a modal run does, and
    // marks the session busy the same way until it closes.
    static void PopupMenu(wxWindow& window, wxMenu& menu, int x = -1, int y = -1);
    // The toolkit takes menu item ids below 0x7FFF only: an item carries its
    // window's command number less this.
    static constexpr int kMenuIdOffset = 30000;

    // Installs a handler (tests); returns the previous one. A null handler
    // restores the real dialogs.
    static std::unique_ptr<Handler> SetHandler(std::unique_ptr<Handler> handler);
    static Handler& GetHandler();
};
