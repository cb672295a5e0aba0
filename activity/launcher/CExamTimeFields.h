#pragma once

class wxSizer;
class wxTextCtrl;
class wxWindow;

// The hours, minutes and seconds edits the two exam time dialogs share:
// two digits each, digits only, and an emptied edit shows "0" again.
class CExamTimeFields
{
public:
    enum
    {
        IDC_HOURS = 1223,
        IDC_MINUTES = 1224,
        IDC_SECONDS = 1133,
    };

    // Creates the edits on `parent` and returns the row holding them.
    wxSizer* Create(wxWindow* parent);

    void Set(int hours, int minutes, int seconds);
    // Values as typed (an edit left empty reads as 0).
    int Hours() const;
    int Minutes() const;
    int Seconds() const;
    wxTextCtrl* Edit(int id) const;

    // Checks the time as typed: a fault is shown over `parent` and gives
    // false; a valid time becomes the session's exam time.
    bool CommitExamTime(wxWindow* parent) const;

    // Lets only digits and editing keys into an edit (also for other edits
    // of the dialogs).
    static void FilterDigits(wxTextCtrl* edit);

private:
    wxTextCtrl* m_edits[3] = {};
};
