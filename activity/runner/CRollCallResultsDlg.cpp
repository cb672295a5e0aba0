/*
 * Shows a finished attendance in a window that opens cut off below its counts and can grow to
 * reveal the absentee list. The constructor lays out all the controls at full size; OnInitDialog
 * then fills them, remembers that size and shrinks the window to the separator. The F1 button and
 * the application message both lead to OnClickBrowseAbsentees, which restores the remembered size.
 * The value boxes are not kept as members but found by their IDs.
 */
#include "activity/runner/CRollCallResultsDlg.h"

#include "app/CAppMessageEvent.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"
#include "ui/ColorRef.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
} // namespace

CRollCallResultsDlg::CRollCallResultsDlg(wxWindow* parent, const CRollCall::Attendance& attendance)
    : CIconDialog(IDD, parent, "Roll Call Results", wxCAPTION | wxSTAY_ON_TOP),
      m_attendance(attendance)
{
    SetKeyFilter(FilterEnterAndEsc);
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                   "Microsoft Sans Serif"));
    auto* browse = new CFormsButton(this, IDC_BROWSE, "'F1' Browse Absentee List",
                                    wxDefaultPosition, Dlu(128, 16));
    auto* ok = new CFormsButton(this, IDC_OK, "'F2'OK", wxDefaultPosition, Dlu(128, 16));
    struct Row
    {
        int label;
        const char* text;
        int value;
    };
    // Each row ties a caption to the ID of its value box; OnInitDialog and ValueText find the box
    // by that ID, so the order here affects only the display.
    static const Row rows[] = {
        {1108, "Total Number of Participants:", IDC_TOTAL},
        {1109, "Number of Attendants:", IDC_PRESENT},
        {1111, "Percentage of Attendants:", IDC_PRESENT_PERCENT},
        {1110, "Number of Absentees:", IDC_ABSENT},
        {1112, "Percentage of Absentees:", IDC_ABSENT_PERCENT},
    };
    const int gap = Dlu(6, 0).x;
    auto* counts = new wxFlexGridSizer(2, gap / 2, gap);
    for (const Row& r : rows)
    {
        counts->Add(new wxStaticText(this, r.label, r.text), 0, wxALIGN_CENTRE_VERTICAL);
        counts->Add(new wxTextCtrl(this, r.value, wxEmptyString, wxDefaultPosition, Dlu(40, 12),
                                   wxTE_READONLY | wxTE_CENTRE),
                    0, wxALIGN_CENTRE_VERTICAL);
    }
    // The separator marks the fold: whatever the sizer places after it is hidden at first, so both
    // buttons have to come before it.
    m_separator = new wxStaticLine(this, IDC_SEPARATOR);
    auto* listLabel = new wxStaticText(this, IDC_ABSENTEES_LABEL, "Names of Absentees");
    m_grid = new wxGrid(this, IDC_GRID, wxDefaultPosition, Dlu(128, 134));
    // Starts without rows, as their number depends on the absentees; OnInitDialog adds them.
    m_grid->CreateGrid(0, 2);
    m_grid->EnableEditing(false);
    m_grid->SetRowLabelSize(0);
    m_grid->SetColLabelSize(0); // row 0 is the heading, as in the other result grids
    m_grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->SetDefaultCellBackgroundColour(ColorFromRef(kDialogBackColor));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(browse, 0, wxALIGN_CENTRE_HORIZONTAL | wxTOP | wxLEFT | wxRIGHT, gap);
    sizer->Add(counts, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, gap);
    sizer->Add(ok, 0, wxALIGN_CENTRE_HORIZONTAL | wxLEFT | wxRIGHT, gap);
    sizer->Add(m_separator, 0, wxEXPAND | wxTOP, gap);
    sizer->Add(listLabel, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, gap);
    sizer->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    FinishLayout(sizer);

    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickBrowseAbsentees(); }, IDC_BROWSE);
    // IDC_OK is not the standard wxID_OK, so the dialog would not close by itself; this handler
    // ends it with that result.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_OK); }, IDC_OK);
    Bind(wxEVT_APP_MESSAGE, &CRollCallResultsDlg::OnAppMessage, this, CRollCall::WM_SHOW_ABSENTEES);
}

void CRollCallResultsDlg::OnInitDialog()
{
    const CRollCall::Attendance& a = m_attendance;
    auto set = [this](int id, const std::string& text)
    {
        // An ID without a text box is passed over, and ChangeValue sets the text without sending a
        // change event.
        if (auto* box = dynamic_cast<wxTextCtrl*>(FindWindow(id)))
            box->ChangeValue(wxString::FromUTF8(text));
    };
    set(IDC_TOTAL, std::to_string(a.classSize));
    set(IDC_PRESENT, std::to_string(a.present));
    set(IDC_ABSENT, std::to_string(a.absent));
    set(IDC_PRESENT_PERCENT, a.PresentPercent());
    set(IDC_ABSENT_PERCENT, a.AbsentPercent());

    // Old rows go first, so running this again does not list the absentees twice.
    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    // One row more for the heading: 3 absentees make 4 rows, and a full class leaves the heading
    // alone.
    m_grid->AppendRows(static_cast<int>(a.absentees.size()) + 1);
    const wxColour shaded = ColorFromRef(kShadedCellColor);
    m_grid->SetCellValue(0, 0, "ID");
    m_grid->SetCellValue(0, 1, "Student Name");
    for (int c = 0; c < 2; ++c)
        m_grid->SetCellBackgroundColour(0, c, shaded);
    for (size_t i = 0; i < a.absentees.size(); ++i)
    {
        int row = static_cast<int>(i) + 1;
        m_grid->SetCellValue(row, 0, wxString::FromUTF8(a.absentees[i].id));
        m_grid->SetCellValue(row, 1, wxString::FromUTF8(a.absentees[i].name));
        // Shades every second row, starting with the second absentee in grid row 2.
        if (row % 2 == 0)
            for (int c = 0; c < 2; ++c)
                m_grid->SetCellBackgroundColour(row, c, shaded);
    }
    int width = m_grid->GetClientSize().x;
    // The second column takes what the first leaves, so rounding opens no gap: 300 pixels split
    // into 128 and 172.
    m_grid->SetColSize(0, width * 3 / 7);
    m_grid->SetColSize(1, width - width * 3 / 7);

    // Only the counts show at first: the window is cut below the fold.
    if (m_fullSize == wxSize())
        m_fullSize = GetSize();
    // The lower edge of the separator in client coordinates, which is why the client size is set
    // below: a line at 150 that is 2 high gives a height of 152.
    int fold = m_separator->GetPosition().y + m_separator->GetSize().y;
    // Lifts any minimum size first, as it would stop the window from shrinking to the fold.
    SetMinSize(wxDefaultSize);
    SetClientSize(GetClientSize().x, fold);
    m_showingAll = false;
    CentreOnScreen();
}

void CRollCallResultsDlg::OnClickBrowseAbsentees()
{
    // Before OnInitDialog has stored a size there is nothing to restore. Repeated calls just set
    // the same size again.
    if (m_fullSize != wxSize())
        SetSize(m_fullSize);
    // Centred after the resize, since the taller window would otherwise hang too low.
    CentreOnScreen();
    m_showingAll = true;
}

wxString CRollCallResultsDlg::ValueText(int id) const
{
    auto* box = dynamic_cast<wxTextCtrl*>(FindWindow(id));
    // Gives an empty string for an ID that is no text box, such as a caption or the grid.
    return box ? box->GetValue() : wxString();
}

void CRollCallResultsDlg::OnAppMessage(CAppMessageEvent& event)
{
    OnClickBrowseAbsentees();
    // Gives the sender 1 as the answer, once the list is showing.
    event.SetResult(1);
}
