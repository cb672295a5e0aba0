#include "ui/CUiService.h"

#include "ui/CSessionEnd.h"

#include "app/CQuizSession.h"
#include "ui/CSystemSetupRules.h"

#include "office/package/TextCase.h"
#include "res/StringTable.h"
#include "ui/FitTitle.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

// After msgdlg.h, which declares its base.
#include <wx/generic/msgdlgg.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

namespace
{

constexpr unsigned IDS_REPLACE_FILE = 57413;

// The button of a message box that the style names its default; the first
// one when it names none, as the desktop's own boxes do.
int DefaultButton(long style)
{
    if ((style & wxCANCEL_DEFAULT) && (style & wxCANCEL))
        return wxID_CANCEL;
    if ((style & wxNO_DEFAULT) && (style & wxYES_NO))
        return wxID_NO;
    if (style & wxOK)
        return wxID_OK;
    return (style & wxYES_NO) ? wxID_YES : wxID_CANCEL;
}

class RealHandler : public CUiService::Handler
{
public:
    int MessageBox(const std::string& text, const std::string& caption, long style,
                   wxWindow* parent) override
    {
        // Nobody answers while the session ends.
        if (CSessionEnd::IsEnding())
            return wxCANCEL;
        // Without a running toolkit (programs without a display) the toolkit
        // tells the text its own way.
        if (!wxTheApp)
            return wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), style,
                                parent);
        // The desktop's own message box shows no icon; ours shows the
        // information, question or warning icon each message asks for, and
        // is as wide as its caption.
        wxGenericMessageDialog dialog(parent, wxString::FromUTF8(text), wxString::FromUTF8(caption),
                                      style);
        // The named default takes Return and holds the focus when the box
        // opens: the toolkit's box honours only wxNO_DEFAULT, and leaves OK
        // focused where Cancel is the default of a destructive question.
        // Escape is no answer: on a question of only Yes and No the toolkit
        // would take it for Yes (save, drop, exit). It does nothing there;
        // the title bar's close box answers Cancel, which keeps things as
        // they are.
        if ((style & wxYES_NO) && !(style & wxCANCEL))
            dialog.SetEscapeId(wxID_NONE);
        const int defaultId = DefaultButton(style);
        dialog.Bind(wxEVT_INIT_DIALOG,
                    [&dialog, defaultId](wxInitDialogEvent& event)
                    {
                        // Above every window, whichever asked: a question
                        // under another window (the question-setting editor,
                        // the main window kept on top) can be neither seen
                        // nor answered. The box exists only from here on.
                        dialog.SetWindowStyleFlag(dialog.GetWindowStyleFlag() | wxSTAY_ON_TOP);
                        FitTitle(dialog);
                        event.Skip();
                        if (auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(defaultId)))
                        {
                            button->SetDefault();
                            button->SetFocus();
                        }
                    });
        switch (dialog.ShowModal())
        {
        case wxID_OK:
            return wxOK;
        case wxID_YES:
            return wxYES;
        case wxID_NO:
            return wxNO;
        default:
            return wxCANCEL;
        }
    }

    CUiService::FileChoice FileDialog(const CUiService::FileRequest& request,
                                      wxWindow* parent) override
    {
        // No overwrite prompt of the dialog's own: it would ask about the name
        // before it gets its extension. ChooseFile asks about the full name.
        const long style = request.save ? wxFD_SAVE : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        wxFileDialog dlg(parent, wxString::FromUTF8(request.title),
                         wxString::FromUTF8(request.defaultDir),
                         wxString::FromUTF8(request.defaultFile),
                         request.wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr)
                                                  : wxString::FromUTF8(request.wildcard),
                         style);
        // Above every window, as a message box is: a manager that keeps the
        // main window on top would otherwise leave the chooser under it.
        dlg.SetWindowStyleFlag(dlg.GetWindowStyleFlag() | wxSTAY_ON_TOP);
        if (CSessionEnd::IsEnding() || dlg.ShowModal() != wxID_OK)
            return {};
        return {std::string(dlg.GetPath().utf8_str()), dlg.GetFilterIndex()};
    }

    int ShowModal(wxDialog& dialog) override
    {
        return CSessionEnd::IsEnding() ? static_cast<int>(wxID_CANCEL) : dialog.ShowModal();
    }
};

// The patterns of filter `index` of a wx wildcard ("Text|*.a;*.b|...").
std::vector<std::string> FilterPatterns(const std::string& wildcard, int index)
{
    std::vector<std::string> parts;
    for (size_t start = 0;;)
    {
        const size_t bar = wildcard.find('|', start);
        parts.push_back(wildcard.substr(start, bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    // A wildcard of patterns alone has no descriptions.
    const size_t at = parts.size() == 1 ? 0 : 2 * static_cast<size_t>(std::max(index, 0)) + 1;
    std::vector<std::string> patterns;
    if (at >= parts.size())
        return patterns;
    std::istringstream list(parts[at]);
    for (std::string pattern; std::getline(list, pattern, ';');)
    {
        const auto first = pattern.find_first_not_of(' ');
        const auto last = pattern.find_last_not_of(' ');
        if (first != std::string::npos)
            patterns.push_back(pattern.substr(first, last - first + 1));
    }
    return patterns;
}

bool EndsWith(const std::string& name, const std::string& ext)
{
    return name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

// `path` with the extension of the chosen filter, unless its name already
// ends in one of the filter's extensions or the filter takes any name. A
// name typed with the older form of the filter's extension (".ppt" for
// ".pptx", ".xls" for ".xlsx") names the file in the newer format, which is
// the only one written.
std::string WithFilterExtension(const std::string& path, const std::string& wildcard, int filter)
{
    const std::string name = ToLowerAscii(std::filesystem::path(path).filename().string());
    std::string first, older;
    for (const std::string& pattern : FilterPatterns(wildcard, filter))
    {
        const std::string ext = ToLowerAscii(pattern.substr(std::min<size_t>(1, pattern.size())));
        if (pattern.rfind("*.", 0) != 0 || ext.find_first_of("*?") != std::string::npos)
            return path;
        if (EndsWith(name, ext))
            return path;
        if (first.empty())
            first = pattern.substr(1);
        if (older.empty() && ext.size() > 2 && ext.back() == 'x' &&
            EndsWith(name, ext.substr(0, ext.size() - 1)))
            older = ext;
    }
    if (!older.empty())
        return path.substr(0, path.size() - (older.size() - 1)) + older;
    return path + first;
}

// A proposed name that is only a pattern or an extension ("*.pptx", ".xlsx")
// names no file: the dialog would offer it as the name and add the filter's
// extension to it, so nothing is proposed and the filter says the type.
bool NamesNoFile(const std::string& name)
{
    return name.find_first_of("*?") != std::string::npos ||
           (!name.empty() && name[0] == '.' && name.find('.', 1) == std::string::npos);
}

std::unique_ptr<CUiService::Handler>& Current()
{
    static std::unique_ptr<CUiService::Handler> handler = std::make_unique<RealHandler>();
    return handler;
}

} // namespace

int CUiService::Message(const std::string& text, long style, wxWindow* parent)
{
    return MessageCaption(text, CStringTable::Load(IDS_APP_TITLE_CAPTION), style, parent);
}

int CUiService::MessageId(unsigned id, long style, wxWindow* parent)
{
    return Message(CStringTable::Load(id), style, parent);
}

int CUiService::MessageCaption(const std::string& text, const std::string& caption, long style,
                               wxWindow* parent)
{
    return GetHandler().MessageBox(text, caption, style, parent);
}

std::string CUiService::ChooseFile(const FileRequest& request, wxWindow* parent)
{
    // A file dialog is never left without a title.
    FileRequest titled = request;
    if (titled.title.empty())
        titled.title = request.save ? "Save As" : "Open";
    if (NamesNoFile(titled.defaultFile))
        titled.defaultFile.clear();
    const FileChoice choice = GetHandler().FileDialog(titled, parent);
    if (!request.save || choice.path.empty())
        return choice.path;
    // The name gets its extension before the question, so the question is
    // about the file that would really be replaced.
    std::string path = WithFilterExtension(choice.path, request.wildcard, choice.filter);
    if (request.overwritePrompt && !ConfirmReplace(path, parent))
        return {};
    return path;
}

bool CUiService::ConfirmReplace(const std::string& path, wxWindow* parent)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    std::string text = CStringTable::Load(IDS_REPLACE_FILE);
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, path);
    return Message(text, wxYES_NO | wxICON_QUESTION, parent) == wxYES;
}

int CUiService::RunModal(wxDialog& dialog)
{
    return GetHandler().ShowModal(dialog);
}

void CUiService::PopupMenu(wxWindow& window, wxMenu& menu, int x, int y)
{
    CSystemSetupRules::BusyScope busy(g_quizSession);
    window.PopupMenu(&menu, x, y);
}

std::unique_ptr<CUiService::Handler> CUiService::SetHandler(std::unique_ptr<Handler> handler)
{
    auto previous = std::move(Current());
    Current() = handler ? std::move(handler) : std::make_unique<RealHandler>();
    return previous;
}

CUiService::Handler& CUiService::GetHandler()
{
    return *Current();
}
