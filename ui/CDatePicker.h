#pragma once

// A date field that shows its date in one fixed form, month-day-year with
// dashes ("12-01-2026"), whatever the desktop's language, with a calendar
// that drops down from its button. The toolkit's own date picker takes its
// form from the locale and offers no other.
//
// A day chosen in the calendar, or the date stepped with the arrow keys,
// is told to the parent by wxEVT_DATE_CHANGED, as the toolkit's picker
// tells it; a date set by the program is not.

#include <wx/combo.h>
#include <wx/datetime.h>

class CDatePicker : public wxComboCtrl
{
public:
    static constexpr const char* kFormat = "%m-%d-%Y";

    CDatePicker(wxWindow* parent, wxWindowID id, const wxDateTime& date = wxDateTime::Today());

    // The date shown; an invalid one shows today.
    void SetDate(const wxDateTime& date);
    wxDateTime GetDate() const { return m_date; }
    static wxString Format(const wxDateTime& date);

    // The teacher's choice: shown, and told to the parent when it is
    // another date than the one shown.
    void ChooseDate(const wxDateTime& date);

private:
    wxDateTime m_date;
};
