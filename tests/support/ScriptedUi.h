#pragma once

#include "ui/CUiService.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support
{

// Answers message boxes and file dialogs from a script and records what was
// asked. Installed for the object's lifetime.
class ScriptedUi : public CUiService::Handler
{
public:
    struct Shown
    {
        std::string text;
        std::string caption;
        long style;
    };

    // Installs a fresh script; the previous handler comes back when the
    // returned guard dies.
    class Guard
    {
    public:
        Guard();
        ~Guard();
        ScriptedUi& operator*() { return *m_ui; }
        ScriptedUi* operator->() { return m_ui; }

    private:
        ScriptedUi* m_ui;
        std::unique_ptr<CUiService::Handler> m_previous;
    };

    int MessageBox(const std::string& text, const std::string& caption, long style,
                   wxWindow* parent) override;
    CUiService::FileChoice FileDialog(const CUiService::FileRequest& request,
                                      wxWindow* parent) override;
    int ShowModal(wxDialog& dialog) override;

    // Answers, used in order; a message box with none left answers wxOK (or
    // wxYES for a Yes/No box), a file dialog with none left cancels.
    std::deque<int> messageAnswers;
    std::deque<std::string> fileAnswers;
    // The filter chosen with each file answer; the first one when none left.
    std::deque<int> filterAnswers;
    // Called for each nested modal dialog instead of running it; returns the
    // end code. Without one, the dialog is not shown and wxID_CANCEL returned.
    std::function<int(wxDialog&)> onModal;

    std::vector<Shown> shown;
    // The texts of the messages shown so far; they are forgotten.
    std::vector<std::string> TakeTexts();
    std::vector<CUiService::FileRequest> fileRequests;
};

} // namespace testing_support
