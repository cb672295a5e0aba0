#pragma once

// Base of the two authoring tab pages: the program's back colour, Esc
// swallowed, Enter in a list moving the focus on instead of pressing a
// button, and each button's click run from the page's command table.

#include <wx/panel.h>

#include <vector>

class wxKeyEvent;

class CAuthoringPage : public wxPanel
{
public:
    // A button of a page and the add-in code that presses it (0: none).
    template <class Page> struct Command
    {
        int id;
        int addinCode;
        void (Page::*handler)();
    };

    // Runs a command of a page, from its button or the add-in. While the
    // question editor is open it works on the presentations these commands
    // would close, replace or restructure: it comes to the front instead.
    template <class Page> static void Run(Page& page, void (Page::*handler)())
    {
        if (!RaiseQuestionEditor())
            (page.*handler)();
    }
    static bool RaiseQuestionEditor();

protected:
    CAuthoringPage(wxWindow* parent, int id);

    // Controls in which Enter moves the focus on.
    void SetTabOnEnter(std::vector<wxWindow*> controls) { m_tabOnEnter = std::move(controls); }
    // Enter pressed in `focus`; true when the page took it. The main
    // window swallows Enter, so a page must see it here.
    virtual bool OnEnterKey(wxWindow* /*focus*/) { return false; }
    // Runs the handler of button `id`; false when the page has none.
    virtual bool RunButton(int id) = 0;

    template <class Page> static bool RunCommand(Page& page, int id)
    {
        for (const auto& command : Page::Commands())
            if (command.id == id)
            {
                Run(page, command.handler);
                return true;
            }
        return false;
    }

private:
    void OnCharHook(wxKeyEvent& event);
    void OnButton(wxCommandEvent& event);

    std::vector<wxWindow*> m_tabOnEnter;
};
