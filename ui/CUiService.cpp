#include "ui/CUiService.h"

#include "res/StringTable.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace
{

class RealHandler : public CUiService::Handler
{
public:
    int MessageBox(const std::string& text, const std::string& caption, long style,
                   wxWindow* parent) override
    {
        return wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), style, parent);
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
    return GetHandler().FileDialog(request, parent);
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
