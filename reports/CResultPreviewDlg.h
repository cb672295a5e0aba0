#pragma once

#include "reports/CResultPreviewModel.h"
#include "ui/CIconDialog.h"

#include <memory>

class wxListCtrl;

// The preview of the Query dialog's checked tests: their rows in a list,
// "Export" to write them into a workbook, "Cancel" to close. The class and
// student previews differ in their rows and columns only.
class CResultPreviewDlg : public CIconDialog
{
public:
    enum
    {
        IDC_EXPORT = 1282,
        IDC_CANCEL = 1265,
    };
    struct Column
    {
        const char* title;
        int width;
    };

    CResultPreviewDlg(int templateId, int listId, wxWindow* parent,
                      std::unique_ptr<CResultPreviewModel> model,
                      const std::vector<Column>& columns);

    void FillList();
    void OnClickExport();

    wxListCtrl* m_list = nullptr;
    CResultPreviewModel& Model() { return *m_model; }

private:
    std::unique_ptr<CResultPreviewModel> m_model;
};
