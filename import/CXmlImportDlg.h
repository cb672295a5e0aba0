#pragma once

#include "ui/CIconDialog.h"

#include <string>

class wxTextCtrl;

// "Test File Import": the teacher picks an XML question bank and imports it
// into a new quiz presentation, saved beside the bank.
class CXmlImportDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 279,
        IDC_XML_PATH = 1406,
        IDC_EXPORT_PATH = 1407,
        IDC_BROWSE = 1404,
        IDC_IMPORT = 1232,
        IDC_CLOSE = 1265,
    };

    explicit CXmlImportDlg(wxWindow* parent);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    void OnClickBrowse();
    void OnClickImport();

    std::string m_exportPath;
    std::string m_xmlPath;

private:
    void OnCharHook(wxKeyEvent& event);
    void SaveBesideBank();

    wxTextCtrl* m_xmlEdit = nullptr;
    wxTextCtrl* m_exportEdit = nullptr;
};
