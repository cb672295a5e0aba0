/*
 * Lists survey objects with their average points and can reorder the rows by average. The caller
 * fills the public names, point sums and respondent count before the dialog opens, and the init
 * event makes one row per name in the order given. AverageText computes the averages both for the
 * cells and for sorting, so the two agree as long as those fields stay unchanged.
 */
#include "activity/runner/CSurveyReportDlg.h"

#include "roster/RosterDialogEnd.h"
#include "ui/DialogParts.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>

CSurveyReportDlg::CSurveyReportDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Report", wxCAPTION | wxSTAY_ON_TOP)
{
    SetKeyFilter(FilterEnterAndEsc);
    auto* heading = new wxStaticText(this, IDC_TITLE, "Survey Report");
    heading->SetFont(wxFont(wxFontInfo(16).Bold().FaceName("Times New Roman")));
    m_list = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, wxSize(700, 300),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    AddColumns(m_list, {{"Place", 70}, {"Object Name", 488}, {"Average Point", 130}});
    for (int c = 0; c < 3; ++c)
    {
        wxListItem item;
        item.SetAlign(wxLIST_FORMAT_CENTRE);
        // Sets the alignment alone, leaving the heading texts and widths from AddColumns
        // untouched.
        item.SetMask(wxLIST_MASK_FORMAT);
        m_list->SetColumn(c, item);
    }
    auto* ok = new CFormsButton(this, IDC_OK, "\"F2\" OK", wxDefaultPosition, wxSize(110, 28));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(heading, 0, wxALIGN_CENTRE | wxALL, 10);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(ok, 0, wxALIGN_RIGHT | wxALL, 10);
    ClickOnKey(WXK_F2, IDC_OK);
    FinishLayout(sizer);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_OK); }, IDC_OK);
    m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { OnColumnClick(e.GetColumn()); });
}

// A sum of 17 over 4 respondents gives "4.25". No respondents gives "0" without dividing, and an
// object without a point sum counts as 0 and gives "0.00".
std::string CSurveyReportDlg::AverageText(int i) const
{
    if (m_respondents == 0)
        return "0";
    float sum = i >= 0 && i < static_cast<int>(m_pointSums.size())
                    ? m_pointSums[static_cast<size_t>(i)]
                    : 0.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(sum) / m_respondents);
    return text;
}

void CSurveyReportDlg::OnInitDialog()
{
    CentreOnScreen();
    m_list->DeleteAllItems();
    for (size_t i = 0; i < m_objectNames.size(); ++i)
    {
        long row = m_list->InsertItem(static_cast<long>(i), wxString::Format("%d", int(i) + 1));
        // SortItems hands the comparison each row's item data, not its position. Storing the
        // object's index here keeps the row tied to its sum after the rows have moved.
        m_list->SetItemData(row, static_cast<long>(i));
        m_list->SetItem(row, 1, wxString::FromUTF8(m_objectNames[i]));
        m_list->SetItem(row, 2, wxString::FromUTF8(AverageText(static_cast<int>(i))));
    }
}

namespace
{
// Orders ascending. The item data are object indexes and `data` is the dialog, whose AverageText
// is evaluated again for each comparison.
int wxCALLBACK CompareWholeAverages(wxIntPtr a, wxIntPtr b, wxIntPtr data)
{
    const auto* dialog = reinterpret_cast<const CSurveyReportDlg*>(data);
    // Reading stops at the decimal point, so "3.10" and "3.90" compare equal. The comparison is
    // numeric, which puts "10.00" after "9.50".
    long x = std::atol(dialog->AverageText(static_cast<int>(a)).c_str());
    long y = std::atol(dialog->AverageText(static_cast<int>(b)).c_str());
    return x < y ? -1 : x > y ? 1 : 0;
}
} // namespace

void CSurveyReportDlg::OnColumnClick(int column)
{
    // The places stay with their rows.
    if (column == COLUMN_AVERAGE)
        m_list->SortItems(CompareWholeAverages, reinterpret_cast<wxIntPtr>(this));
}
