/*
 * Shows the model's rows in a report-style list and passes an export request to the model together
 * with the application's paper and reports folders. The constructor creates the list, its columns
 * and the buttons, and then fills the list once. The rows are read through the model at each fill,
 * so the dialog holds them nowhere but in the list control.
 */
#include "reports/CResultPreviewDlg.h"

#include "app/CResponseApp.h"
#include "ui/CFormsButton.h"
#include "ui/DialogParts.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

CResultPreviewDlg::CResultPreviewDlg(int templateId, int listId, wxWindow* parent,
                                     std::unique_ptr<CResultPreviewModel> model,
                                     const std::vector<Column>& columns)
    : CIconDialog(templateId, parent, "Preview", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(std::move(model))
{
    m_list = new wxListCtrl(this, listId, wxDefaultPosition, wxSize(700, 360),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    for (size_t i = 0; i < columns.size(); ++i)
    {
        m_list->InsertColumn(long(i), columns[i].title);
        m_list->SetColumnWidth(long(i), columns[i].width);
    }
    wxSizer* buttons = ActionCancelRow(
        this, new CFormsButton(this, IDC_EXPORT, "Export", wxDefaultPosition, wxSize(90, 26)),
        IDC_CANCEL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 8);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent& e)
         {
             if (e.GetId() == IDC_EXPORT)
                 OnClickExport();
             else if (e.GetId() == IDC_CANCEL)
                 EndDialog(wxID_CANCEL);
         });
    FillList();
    FinishLayout(sizer);
}

void CResultPreviewDlg::FillList()
{
    // Clearing first lets a repeated call replace the rows; the columns stay.
    m_list->DeleteAllItems();
    for (const auto& row : m_model->FillList())
    {
        // Cell 0, the running number the model puts in front, creates the item; the remaining
        // cells are set on that item.
        const long item = m_list->InsertItem(m_list->GetItemCount(), wxString::FromUTF8(row[0]));
        for (size_t c = 1; c < row.size(); ++c)
            m_list->SetItem(item, long(c), wxString::FromUTF8(row[c]));
    }
}

void CResultPreviewDlg::OnClickExport()
{
    m_model->Export(theApp.GetPaperDir(), theApp.GetReportsDir());
}
