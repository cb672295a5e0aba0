#pragma once

// The presentation add-in's command codes and what each one does: select a
// tab, show About, minimise or restore, press a page's button, or set one of
// the activity panel's lists. The gate in HandleCommand drops a command while
// a tool command or an activity is running. No window is involved: the main
// window carries the actions out through CAddinCommandTarget.

#include <functional>
#include <string>
#include <vector>

class CQuizSession;

enum PpaCommand
{
    PPA_SHOW_QUIZ_TAB = 0,
    PPA_SHOW_EDITOR_TAB = 1,
    PPA_SHOW_TEMPLATE_TAB = 2,
    PPA_SHOW_REPORTS_TAB = 3,
    PPA_SHOW_SETTINGS_TAB = 4,
    PPA_ABOUT = 5,
    PPA_TOGGLE_MINIMIZE = 6,
    PPA_QUIZ_CLASS = 11,
    PPA_QUIZ_LOAD = 12,
    PPA_QUIZ_START = 14,
    PPA_QUIZ_TITLE = 15,
    PPA_EDITOR_MEDIA = 20,
    PPA_EDITOR_OPEN = 21,
    PPA_EDITOR_NEW = 22,
    PPA_EDITOR_SAVE = 23,
    PPA_EDITOR_INFO = 24,
    PPA_EDITOR_ADD = 25,
    PPA_EDITOR_DELETE = 26,
    PPA_EDITOR_QUESTION_SETUP = 28,
    PPA_EDITOR_SHEET_SETUP = 29,
    PPA_TEMPLATE_OPEN = 31,
    PPA_TEMPLATE_NEW = 32,
    PPA_TEMPLATE_SAVE = 33,
    PPA_TEMPLATE_CLOSE = 34,
    PPA_TEMPLATE_ADD = 35,
    PPA_TEMPLATE_DELETE = 36,
    PPA_SETUP_AUDIO = 41,
    PPA_SETUP_CHANNEL = 42,
    PPA_SETUP_HARDWARE = 43,
    PPA_SETUP_DATABASE = 44,
    PPA_SETUP_SYSTEM_INFO = 45,
    PPA_SETUP_LOGIN = 46,
    PPA_REPORTS_WEIGHT = 51,
    PPA_REPORTS_MERGE = 52,
    PPA_REPORTS_GRADING = 53,
    PPA_REPORTS_XML_IMPORT = 54,
    PPA_REPORTS_OPEN = 55,
    PPA_INDIVIDUAL = 101,
    PPA_GROUP = 102,
    PPA_ACTIVITY_MODE_0 = 201,
    PPA_ACTIVITY_MODE_10 = 211,
};

// What the main window offers the add-in.
class CAddinCommandTarget
{
public:
    virtual ~CAddinCommandTarget() = default;
    virtual void ShowTab(int tab) = 0;
    virtual void ShowAbout() = 0;
    virtual void ToggleMinimize() = 0;
    // Runs the page button bound to `code`; false when its page offers none
    // (yet).
    virtual bool PressPageButton(int code) = 0;
    // Sets the activity panel's participation or activity-mode list to
    // `item`; false when the list is missing or has no such item.
    virtual bool SelectParticipation(int item) = 0;
    virtual bool SelectActivityMode(int item) = 0;
    virtual bool IsAdminLoggedIn() const = 0;
};

class CAddinCommandTable
{
public:
    enum Kind
    {
        KIND_SHOW_TAB,
        KIND_ABOUT,
        KIND_TOGGLE_MINIMIZE,
        KIND_PAGE_BUTTON,
        KIND_PARTICIPATION,
        KIND_ACTIVITY_MODE,
    };

    // Tab indexes of the pages.
    enum Tab
    {
        TAB_QUIZ = 0,
        TAB_EDITOR = 1,
        TAB_TEMPLATE = 2,
        TAB_REPORTS = 3,
        TAB_SETTINGS = 4,
    };

    struct Entry
    {
        int code;
        const char* name;
        Kind kind;
        int tab;             // the page concerned (-1 for none)
        int item;            // tab to show, or list item to select
        bool adminOnly;      // refused, without a login prompt, with no administrator
        const char* handler; // the page's handler the code stands for
    };

    // Every code, in ascending order.
    static const std::vector<Entry>& Entries();
    // The entry of `code`, or null for a code that does nothing.
    static const Entry* Find(int code);

    // Runs a command now, or puts it off until the handler that read it has
    // returned (the window it opens must not run inside that handler).
    using Runner = std::function<void(std::function<void()> command)>;

    // The gate: drops the command while `session` is busy or an activity
    // runs; otherwise marks the session busy and hands the command to `run`
    // (none: runs it now). The mark stays from here until the command has
    // run, so a command arriving while it waits for its turn or while its
    // window is open is dropped, never run after it. True when the command
    // was let through.
    static bool HandleCommand(int code, CQuizSession& session, CAddinCommandTarget& target,
                              const Runner& run = {});
    // Runs one command without the gate; false when nothing was done.
    static bool Execute(int code, CAddinCommandTarget& target);
};
