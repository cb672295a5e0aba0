#include "ui/CDatePicker.h"

#include <wx/calctrl.h>
#include <wx/dateevt.h>
#include <wx/generic/calctrlg.h>

#include <algorithm>

namespace
{

// The drop-down calendar. It is the generic one: its clicks say which day
// they hit, so a click on a day chooses it and one on the month's arrows
// only turns the page.
class CalendarPopup : public wxGenericCalendarCtrl, public wxComboPopup
{
public:
    bool Create(wxWindow* parent) override
    {
        if (!wxGenericCalendarCtrl::Create(parent, wxID_ANY, wxDefaultDateTime, wxDefaultPosition,
                                           wxDefaultSize, wxCAL_SHOW_HOLIDAYS))
            return false;
        Bind(wxEVT_LEFT_DOWN, &CalendarPopup::OnLeftDown, this);
        // Return on a day, as a double click.
        Bind(wxEVT_CALENDAR_DOUBLECLICKED, [this](wxCalendarEvent&) { Choose(GetDate()); });
        Bind(wxEVT_KEY_DOWN,
             [this](wxKeyEvent& event)
             {
                 if (event.GetKeyCode() == WXK_ESCAPE)
                     Dismiss();
                 else
                     event.Skip();
             });
        return true;
    }
    wxWindow* GetControl() override { return this; }
    // Closing the calendar without a choice leaves the field as it was.
    wxString GetStringValue() const override { return CDatePicker::Format(Picker()->GetDate()); }
    void SetStringValue(const wxString&) override {}
    void OnPopup() override { SetDate(Picker()->GetDate()); }
    wxSize GetAdjustedSize(int minWidth, int, int) override
    {
        const wxSize best = GetBestSize();
        return {std::max(minWidth, best.x), best.y};
    }
    // The closed field: Up and Down step the date a day.
    void OnComboKeyEvent(wxKeyEvent& event) override
    {
        const int key = event.GetKeyCode();
        if (key == WXK_UP || key == WXK_DOWN)
            Picker()->ChooseDate(Picker()->GetDate() + wxDateSpan::Days(key == WXK_UP ? 1 : -1));
        else
            event.Skip();
    }

private:
    CDatePicker* Picker() const { return static_cast<CDatePicker*>(m_combo); }
    void Choose(const wxDateTime& date)
    {
        Dismiss();
        Picker()->ChooseDate(date);
    }
    void OnLeftDown(wxMouseEvent& event)
    {
        wxDateTime day;
        if (HitTest(event.GetPosition(), &day) == wxCAL_HITTEST_DAY && day.IsValid())
            Choose(day);
        else
            event.Skip();
    }
};

} // namespace

CDatePicker::CDatePicker(wxWindow* parent, wxWindowID id, const wxDateTime& date)
    : wxComboCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxCB_READONLY)
{
    SetPopupControl(new CalendarPopup);
    // Room for the widest date beside the button.
    SetMinSize(wxSize(GetTextExtent("00-00-0000").x + 48, -1));
    SetDate(date);
}

wxString CDatePicker::Format(const wxDateTime& date)
{
    return date.Format(kFormat);
}

void CDatePicker::SetDate(const wxDateTime& date)
{
    m_date = (date.IsValid() ? date : wxDateTime::Today()).GetDateOnly();
    SetText(Format(m_date));
}

void CDatePicker::ChooseDate(const wxDateTime& date)
{
    if (!date.IsValid() || date.GetDateOnly() == m_date)
        return;
    SetDate(date);
    wxDateEvent event(this, m_date, wxEVT_DATE_CHANGED);
    GetEventHandler()->ProcessEvent(event);
}
