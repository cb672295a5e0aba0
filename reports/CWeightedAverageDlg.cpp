/*
 * Shows a class's tests in a grid, takes a weight for each and starts the export. The model holds
 * the tests and weights; ShowTests rebuilds the grid from it and OnCellChanged feeds edits back to
 * it. A weight still being typed is in the cell editor alone, so export and close first save the
 * editor, which sends the weight through OnCellChanged to the model.
 */
#include "reports/CWeightedAverageDlg.h"

#include "app/CResponseApp.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"
#include "ui/ColorRef.h"
#include "ui/DialogParts.h"
#include "ui/FillChoice.h"

#include <algorithm>
#include <wx/dc.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

namespace
{
// The header row, the number column and the even rows.
constexpr COLORREF kShadedColor = 0xE4A390;

// The weight editor: digits and a point, five characters at most.
class WeightEditor : public wxGridCellTextEditor
{
public:
    WeightEditor() : wxGridCellTextEditor(CWeightedAverageModel::kWeightChars)
    {
        wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
        validator.SetCharIncludes("0123456789.");
        SetValidator(validator);
    }
    // Returning this class keeps the length limit and the character filter in a copied editor.
    wxGridCellEditor* Clone() const override { return new WeightEditor; }
};

// A header cell filled with the shaded colour, under the usual lines.
template <class Renderer> class ShadedHeader : public Renderer
{
public:
    // Fills first and calls the renderer's own DrawBorder last, since that draws the lines over
    // the fill and shrinks rect to the area left for the label.
    void DrawBorder(const wxGrid& grid, wxDC& dc, wxRect& rect) const override
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        // COLORREF holds blue, green and red from the high byte down, so 0xE4A390 is red 0x90,
        // green 0xA3 and blue 0xE4, a light blue.
        dc.SetBrush(wxBrush(ColorFromRef(kShadedColor)));
        dc.DrawRectangle(rect);
        Renderer::DrawBorder(grid, dc, rect);
    }
};

// The header row, the "No" column and their corner are shaded cell by cell,
// so that below the last test and right of the last column the grid shows
// the dialog's colour, as around its cells.
class ShadedHeaders : public wxGridCellAttrProvider
{
public:
    const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int) override { return m_column; }
    const wxGridRowHeaderRenderer& GetRowHeaderRenderer(int) override { return m_row; }
    const wxGridCornerHeaderRenderer& GetCornerRenderer() override { return m_corner; }

private:
    ShadedHeader<wxGridColumnHeaderRendererDefault> m_column;
    ShadedHeader<wxGridRowHeaderRendererDefault> m_row;
    ShadedHeader<wxGridCornerHeaderRendererDefault> m_corner;
};
} // namespace

CWeightedAverageDlg::CWeightedAverageDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Weighted Average"), m_model(*theApp.GetDatabase())
{
    SetKeyFilter(FilterEsc);
    auto* classBox = new wxStaticBoxSizer(wxHORIZONTAL, this);
    classBox->Add(new wxStaticText(classBox->GetStaticBox(), wxID_ANY, "Class Name:"), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_classCombo = new wxChoice(classBox->GetStaticBox(), IDC_CLASS);
    classBox->Add(m_classCombo, 1);

    m_grid = new wxGrid(this, IDC_GRID);
    m_grid->CreateGrid(0, 3);
    // The table takes ownership of the provider. This has to come before SetColAttr below, because
    // column attributes are kept in the provider and would be lost with the one replaced.
    m_grid->GetTable()->SetAttrProvider(new ShadedHeaders);
    m_grid->SetRowLabelSize(40);
    m_grid->SetCornerLabelValue("No");
    m_grid->SetColLabelValue(0, "Activity Name");
    m_grid->SetColLabelValue(1, "Activity Date");
    // Wide enough for a whole time stamp and the largest weight header.
    const auto fits = [this](const wxFont& font, const char* text)
    {
        int width = 0, height = 0;
        m_grid->GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
        return width + 16;
    };
    m_grid->SetColSize(0, 190);
    m_grid->SetColSize(1, std::max(130, fits(m_grid->GetDefaultCellFont(), "0000-00-00 00:00:00")));
    m_grid->SetColSize(2, std::max(100, fits(m_grid->GetLabelFont().Bold(), "Weight(100.0%)")));
    // Leaves room for the row labels and the three columns with 24 pixels to spare: at the
    // smallest widths 40 + 190 + 130 + 100 + 24 = 484.
    m_grid->SetMinSize(wxSize(m_grid->GetRowLabelSize() + m_grid->GetColSize(0) +
                                  m_grid->GetColSize(1) + m_grid->GetColSize(2) + 24,
                              300));
    m_grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_TOP);
    m_grid->SetDefaultCellBackgroundColour(ColorFromRef(kDialogBackColor));
    m_grid->SetLabelBackgroundColour(ColorFromRef(kDialogBackColor));
    m_grid->DisableDragRowSize();
    auto* weights = new wxGridCellAttr;
    weights->SetEditor(new WeightEditor);
    // The grid takes over this reference to the attribute, and the attribute its editor, so
    // neither is released here.
    m_grid->SetColAttr(kWeightColumn, weights);

    m_export =
        new CFormsButton(this, IDC_EXPORT, "Export to Excel", wxDefaultPosition, wxSize(120, 26));
    wxSizer* buttons = ActionCancelRow(this, m_export, IDC_CANCEL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(classBox, 0, wxEXPAND | wxALL, 8);
    sizer->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);

    m_classCombo->Bind(wxEVT_CHOICE,
                       [this](wxCommandEvent& e) { OnSelchangeClass(e.GetSelection()); });
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, &CWeightedAverageDlg::OnCellChanged, this);
    // Button events travel up from the buttons to the dialog, so one handler serves both and tells
    // them apart by id.
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent& e)
         {
             if (e.GetId() == IDC_EXPORT)
                 OnClickExport();
             else if (e.GetId() == IDC_CANCEL)
                 OnClose();
         });
    // The event is not skipped, so the window's close box ends the dialog just when OnClose does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClose(); });

    m_model.OnInitDialog();
    FillChoice(m_classCombo, m_model.m_classes, m_model.m_classSel);
    ShowTests();
    FinishLayout(sizer);
}

void CWeightedAverageDlg::ShowTests()
{
    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    const auto& tests = m_model.m_tests;
    m_grid->AppendRows(int(tests.size()));
    for (int r = 0; r < int(tests.size()); ++r)
    {
        m_grid->SetRowLabelValue(r, std::to_string(r + 1));
        m_grid->SetCellValue(r, 0, wxString::FromUTF8(tests[r].name));
        m_grid->SetCellValue(r, 1, wxString::FromUTF8(tests[r].date));
        m_grid->SetCellValue(r, kWeightColumn, wxString::FromUTF8(tests[r].weight));
        // Name and date are fixed; the weight column stays editable.
        m_grid->SetReadOnly(r, 0);
        m_grid->SetReadOnly(r, 1);
        // Even rows shaded, as the numbers' column is.
        if ((r + 1) % 2 == 0)
            for (int c = 0; c < 3; ++c)
                m_grid->SetCellBackgroundColour(r, c, ColorFromRef(kShadedColor));
    }
    m_export->Enable(m_model.CanExport());
    ShowHeader();
}

void CWeightedAverageDlg::ShowHeader()
{
    m_grid->SetColLabelValue(kWeightColumn, wxString::FromUTF8(m_model.WeightHeader()));
}

void CWeightedAverageDlg::OnSelchangeClass(int selection)
{
    m_model.OnSelchangeClass(selection);
    ShowTests();
}

void CWeightedAverageDlg::OnCellChanged(wxGridEvent& event)
{
    const int row = event.GetRow();
    if (event.GetCol() != kWeightColumn)
        return;
    // The model may change the text: 150 comes back as 100 and an empty cell as 0, so the cell is
    // rewritten from the model. SetCellValue raises no change event, so this handler does not call
    // itself again.
    m_model.CommitWeight(row, m_grid->GetCellValue(row, kWeightColumn).ToStdString());
    if (row >= 0 && row < int(m_model.m_tests.size()))
        m_grid->SetCellValue(row, kWeightColumn, wxString::FromUTF8(m_model.m_tests[row].weight));
    ShowHeader();
}

void CWeightedAverageDlg::OnClickExport()
{
    // Saving raises the cell-changed event, which commits the weight to the model before the sum
    // is checked; otherwise the export would use the old value.
    if (m_grid->IsCellEditControlEnabled())
        m_grid->SaveEditControlValue();
    m_model.OnClickExport(theApp.GetPaperDir(), theApp.GetReportsDir());
}

bool CWeightedAverageDlg::OnClose()
{
    if (m_grid->IsCellEditControlEnabled())
        m_grid->SaveEditControlValue();
    ShowHeader();
    if (m_model.AsksOnClose() &&
        CUiService::Message("Are you sure to exit Weight without exporting result?",
                            wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
    {
        // An answer other than Yes exports and leaves the dialog open, even when the export
        // succeeds. m_needsExport is then false, so the next close goes through without asking
        // unless a later edit sets it again.
        OnClickExport();
        return false;
    }
    EndDialog(wxID_CANCEL);
    return true;
}
