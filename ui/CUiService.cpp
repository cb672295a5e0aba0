#include "ui/CUiService.h"

#include "res/StringTable.h"
#include "ui/FitTitle.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

// After msgdlg.h, which declares its base.
#include <wx/generic/msgdlgg.h>

namespace
{

class RealHandler : public CUiService::Handler
{
public:
    int MessageBox(const std::string& text, const std::string& caption, long style,
                   wxWindow* parent) override
    {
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
        dialog.Bind(wxEVT_INIT_DIALOG,
                    [&dialog](wxInitDialogEvent& event)
                    {
                        FitTitle(dialog);
                        event.Skip();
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

    std::string FileDialog(const CUiService::FileRequest& request, wxWindow* parent) override
    {
        long style = request.save ? wxFD_SAVE : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (request.save && request.overwritePrompt)
            style |= wxFD_OVERWRITE_PROMPT;
        wxFileDialog dlg(parent, wxString::FromUTF8(request.title),
                         wxString::FromUTF8(request.defaultDir),
                         wxString::FromUTF8(request.defaultFile),
                         request.wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr)
                                                  : wxString::FromUTF8(request.wildcard),
                         style);
        if (dlg.ShowModal() != wxID_OK)
            return {};
        return std::string(dlg.GetPath().utf8_str());
    }

    int ShowModal(wxDialog& dialog) override { return dialog.ShowModal(); }
};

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
    return GetHandler().FileDialog(titled, parent);
}

int CUiService::RunModal(wxDialog& dialog)
{
    return GetHandler().ShowModal(dialog);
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
