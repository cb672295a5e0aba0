/*
 * Builds and recolours a borderless board of participant cells, taking their positions from
 * CResponseBoardLayout. The setters and the public fields have to be filled first, because
 * OnInitDialog reads the host type, counts and texts once and creates the controls from them.
 * Afterwards callers name a participant from 1; DeviceIndex or a plain n - 1 turns that into an
 * index into the cell vectors, and a number without a cell is ignored. The vectors only point at
 * the cells, which are child windows that wxWidgets destroys with the frame.
 */
#include "activity/runner/CResponseBoardDlg.h"

#include "activity/runner/CRunScreen.h"
#include "app/CResponseApp.h"
#include "ui/CColorStatic.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
constexpr int kBarHeight = 35;

// Types 1, 5, 7 and 8 get paired cells. The cell accessors ask this too, so the index they compute
// matches the layout OnInitDialog built.
bool IsDeviceHost(int hostType)
{
    return hostType == 1 || hostType == 5 || hostType == 7 || hostType == 8;
}
} // namespace

CResponseBoardDlg::CResponseBoardDlg(wxWindow* parent)
    : wxFrame(parent, IDD, "Response Board", wxDefaultPosition, wxSize(400, 300),
              wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also keeps the system from erasing
    // the background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CResponseBoardDlg::OnPaint, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
        Bind(type, &CResponseBoardDlg::OnPress, this);
    // Esc and Enter close nothing here and reach nobody else.
    Bind(wxEVT_CHAR_HOOK,
         [](wxKeyEvent& e)
         {
             if (e.GetKeyCode() != WXK_RETURN && e.GetKeyCode() != WXK_ESCAPE &&
                 e.GetKeyCode() != WXK_NUMPAD_ENTER)
                 e.Skip();
         });
}

CResponseBoardDlg::~CResponseBoardDlg() = default;

void CResponseBoardDlg::SetDeviceNumbers(const std::vector<int>& devices)
{
    m_deviceNumbers = devices;
    // Both counts follow the list; a later SetVisibleCount can only lower the visible one.
    m_visibleCount = m_total = static_cast<int>(devices.size());
}

void CResponseBoardDlg::SetSeatTotal(int n)
{
    m_total = std::max(0, n);
}

void CResponseBoardDlg::SetVisibleCount(int n)
{
    // Capped by the total, so the total has to be set first: with 30 seats, 40 becomes 30, but
    // before any total is set it becomes 0. A negative count passes through and OnInitDialog then
    // creates no cells.
    m_visibleCount = std::min(m_total, n);
}

bool CResponseBoardDlg::IsDeviceLayout() const
{
    return IsDeviceHost(m_hostType);
}

// Meant to run once per board: a second run would create another set of controls and append to the
// cell vectors again.
void CResponseBoardDlg::OnInitDialog()
{
    wxRect screen = CRunScreen::Rect();
    // The window and the layout use the same reduced height, so the cells stay clear of the bar: a
    // 768 pixel screen leaves 733.
    const int width = screen.width, height = screen.height - kBarHeight;
    SetSize(screen.x, screen.y, width, height);
    wxFont header(wxFontInfo(-1).FaceName("Arial"));
    header.SetPixelSize(wxSize(0, 24));
    wxFont bold = header.Bold();
    auto label = [&](int id, const char* text, int x, int w)
    {
        auto* l = new CColorStatic(this, id, text, wxPoint(x, 20), wxSize(w, 36),
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        l->SetFont(bold);
        l->SetBkColor(START_COLOR);
        l->SetTextColor(0);
        l->SetCentreVertically(true);
        return l;
    };
    m_testIdLabel = label(IDC_TEST_ID_LABEL, "Test ID:", 10, 130);
    m_testIdEdit = new wxTextCtrl(this, IDC_TEST_ID, wxString::FromUTF8(m_testId), wxPoint(145, 20),
                                  wxSize(160, 36), wxTE_READONLY);
    m_testTitleLabel = label(IDC_TEST_TITLE_LABEL, "Test Title:", 320, 150);
    // Starts at 475 and ends 10 pixels before the right edge: 539 wide on a 1024 pixel screen, and
    // never under 200. Its bottom at 72 stays above the first cell row at
    // CResponseBoardLayout::TOP.
    m_testTitleEdit =
        new wxTextCtrl(this, IDC_TEST_TITLE, wxString::FromUTF8(m_testTitle), wxPoint(475, 20),
                       wxSize(std::max(200, width - 485), 52), wxTE_READONLY | wxTE_MULTILINE);
    m_testIdEdit->SetFont(header);
    m_testTitleEdit->SetFont(header);

    bool visibleAtStart =
        m_visibleCount >= 1 && m_visibleCount <= CResponseBoardLayout::MAX_START_CELLS;
    if (IsDeviceHost(m_hostType))
    {
        // The layout comes before the cells, since NewCell takes both rectangle and font size from
        // it. It is computed for the total, not the visible count, so cells added later fit the
        // same grid.
        m_layout.ComputeDeviceLayout(m_total, width, height);
        if (visibleAtStart)
            CreateDeviceCells();
    }
    else if (m_hostType == 2 || m_hostType == 6)
    {
        m_layout.ComputeSeatLayout(m_total, width, height);
        for (int i = 0; visibleAtStart && i < m_visibleCount; ++i)
            CreateSeatCell(i);
    }

    m_background = wxBitmap();
    wxImage image;
    // A missing or unreadable picture leaves m_background invalid, and OnPaint then shows the
    // plain background colour.
    std::string path = theApp.GetBackgroundPicture();
    if (!path.empty() && CResponseApp::FileExists(path) &&
        image.LoadFile(wxString::FromUTF8(path)) && image.IsOk())
        m_background = wxBitmap(image.Scale(width, height));
}

CColorStatic* CResponseBoardDlg::NewCell(const CResponseBoardLayout::Rect& r, int id,
                                         const wxString& text, COLORREF back)
{
    auto* cell = new CColorStatic(this, id, text, wxPoint(r.x, r.y), wxSize(r.width, r.height),
                                  wxBORDER_SIMPLE | wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    // The pixel height comes from the layout, so crowded boards get smaller digits.
    wxFont font(wxFontInfo(-1).FaceName("Arial").Bold());
    font.SetPixelSize(wxSize(0, m_layout.m_fontSize));
    cell->SetFont(font);
    cell->SetCentreVertically(true);
    cell->SetBkColor(back);
    cell->SetTextColor(0);
    // Mouse events do not travel from a child window to its parent, so without this a click on a
    // cell would not reach the board's own handler.
    cell->Bind(wxEVT_LEFT_DOWN, &CResponseBoardDlg::OnPress, this);
    return cell;
}

void CResponseBoardDlg::CreateSeatCell(int i)
{
    // The vector index must equal i, because AnswerCell finds seat n at n - 1; cells therefore
    // have to be created in order.
    m_answerCells.push_back(NewCell(m_layout.SeatCell(i), FIRST_CELL_ID + i,
                                    wxString::Format("%d", i + 1), START_COLOR));
}

void CResponseBoardDlg::AppendSeatCell()
{
    if (IsDeviceHost(m_hostType) || CellCount() >= m_total)
        return;
    // The present count is the next free index: with 4 cells this creates index 4, labelled 5.
    CreateSeatCell(CellCount());
}

void CResponseBoardDlg::CreateDeviceCells()
{
    int positions = m_layout.DevicePositionCount(m_visibleCount);
    int columns = m_layout.m_columns;
    // Header cells beyond the first row, used to shift the answer IDs: 30 participants in 21
    // columns give 29 / 20 = 1.
    int d = columns > 1 ? (m_total - 1) / (columns - 1) : 0;
    size_t next = 0;
    // Both vectors grow by one per position, headers included, so one index serves a pair. With 30
    // devices in 21 columns there are 32 positions: 0 and 21 are headers, 1 to 20 take the first
    // 20 numbers and 22 to 31 the rest.
    for (int i = 0; i < positions; ++i)
    {
        bool header = m_layout.IsHeaderPosition(i);
        // The list index moves on only at participant positions; if the list runs out, the cell
        // stays blank.
        wxString number = header ? wxString("ID")
                          : next < m_deviceNumbers.size()
                              ? wxString::Format("%d", m_deviceNumbers[next++])
                              : wxString();
        m_deviceCells.push_back(
            NewCell(m_layout.DeviceUpper(i), FIRST_CELL_ID + i, number, START_COLOR));
        m_answerCells.push_back(NewCell(m_layout.DeviceLower(i), 0x5291 + d + i,
                                        header ? "Qu." : "1", ANSWER_START_COLOR));
    }
}

int CResponseBoardDlg::DeviceIndex(int n) const
{
    // Without the check, participant 0 would land on position 0, which is a header cell.
    return n < 1 ? -1 : m_layout.DevicePosition(n);
}

CColorStatic* CResponseBoardDlg::AnswerCell(int n) const
{
    int i = IsDeviceHost(m_hostType) ? DeviceIndex(n) : n - 1;
    return i >= 0 && i < CellCount() ? m_answerCells[static_cast<size_t>(i)] : nullptr;
}

CColorStatic* CResponseBoardDlg::DeviceCell(int n) const
{
    if (!IsDeviceHost(m_hostType))
        return nullptr;
    int i = DeviceIndex(n);
    return i >= 0 && i < static_cast<int>(m_deviceCells.size())
               ? m_deviceCells[static_cast<size_t>(i)]
               : nullptr;
}

void CResponseBoardDlg::SetCellColor(int n, COLORREF color)
{
    if (CColorStatic* cell = AnswerCell(n))
    {
        cell->SetBkColor(color);
        cell->Update();
    }
}

COLORREF CResponseBoardDlg::GetCellColor(int n) const
{
    CColorStatic* cell = AnswerCell(n);
    return cell ? cell->GetBkColor() : 0;
}

void CResponseBoardDlg::SetAnswerText(int n, const std::string& text)
{
    // In the seat layout the answer cell carries the student's number, which a text would
    // overwrite.
    if (!IsDeviceHost(m_hostType))
        return;
    if (CColorStatic* cell = AnswerCell(n))
        cell->SetLabel(wxString::FromUTF8(text));
}

void CResponseBoardDlg::SetDeviceCellColor(int n, COLORREF color)
{
    if (CColorStatic* cell = DeviceCell(n))
    {
        // Update paints what is pending at once instead of waiting for the event loop.
        cell->SetBkColor(color);
        cell->Update();
    }
}

void CResponseBoardDlg::ResetCellColors()
{
    bool device = IsDeviceHost(m_hostType);
    // Back to the colours the cells were created with; the header cells are in the vectors too,
    // and texts stay as they are.
    for (CColorStatic* cell : m_answerCells)
        cell->SetBkColor(device ? ANSWER_START_COLOR : START_COLOR);
    for (CColorStatic* cell : m_deviceCells)
        cell->SetBkColor(START_COLOR);
}

void CResponseBoardDlg::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0);
}

void CResponseBoardDlg::OnPress(wxMouseEvent& event)
{
    if (m_closePopups)
        m_closePopups();
    // Skipping lets the normal mouse handling go on after the popups are closed.
    event.Skip();
}
