/*
 * Stands in for the user in tests: each box or dialog is recorded or handed to a callback and
 * answered at once from queues the test fills beforehand.
 */
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/dialog.h>

namespace testing_support
{

ScriptedUi::Guard::Guard()
{
    auto ui = std::make_unique<ScriptedUi>();
    // Taken before the move, since CUiService owns the script from then on.
    m_ui = ui.get();
    m_previous = CUiService::SetHandler(std::move(ui));
}

ScriptedUi::Guard::~Guard()
{
    // Guards that overlap must end in reverse order, or the wrong handler is put back.
    CUiService::SetHandler(std::move(m_previous));
}

std::vector<std::string> ScriptedUi::TakeTexts()
{
    std::vector<std::string> texts;
    for (const auto& s : shown)
        texts.push_back(s.text);
    shown.clear();
    return texts;
}

int ScriptedUi::MessageBox(const std::string& text, const std::string& caption, long style,
                           wxWindow*)
{
    shown.push_back({text, caption, style});
    // The toolkit stops on an assertion where a box is given two icons.
    const long icons = style & (wxICON_EXCLAMATION | wxICON_HAND | wxICON_QUESTION |
                                wxICON_INFORMATION | wxICON_AUTH_NEEDED);
    // Clearing the lowest set bit leaves something only if two or more are set: 6 & 5 is 4, but 4
    // & 3 is 0.
    if (icons & (icons - 1))
        ADD_FAILURE() << "a message box with more than one icon: " << text;
    if (!messageAnswers.empty())
    {
        int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    return (style & wxYES_NO) ? wxYES : wxOK;
}

CUiService::FileChoice ScriptedUi::FileDialog(const CUiService::FileRequest& request, wxWindow*)
{
    fileRequests.push_back(request);
    if (fileAnswers.empty())
        return {};
    // With files a and b and the single filter 2, a gets filter 2 and b gets 0.
    CUiService::FileChoice choice{fileAnswers.front(), 0};
    fileAnswers.pop_front();
    if (!filterAnswers.empty())
    {
        choice.filter = filterAnswers.front();
        filterAnswers.pop_front();
    }
    return choice;
}

int ScriptedUi::ShowModal(wxDialog& dialog)
{
    if (onModal)
        return onModal(dialog);
    return wxID_CANCEL;
}

} // namespace testing_support
