#pragma once

#include <wx/panel.h>

#include <string>

class CFormsButton;
class wxComboBox;
class wxTextCtrl;

// A tool page that takes one name: an optional list of the existing names,
// the name box (32 characters, no apostrophes, Enter presses the command
// while it is enabled), the command button, enabled while the box holds
// more than blanks, and Cancel, which closes the tool dialog.
class CNameEntryPage : public wxPanel
{
public:
    struct Layout
    {
        int pageId;
        const char* listLabel; // null: no list
        int listId;
        const char* nameLabel;
        int nameId;
        const char* command;
        int commandId;
        int cancelId;
    };
    CNameEntryPage(wxWindow* parent, const Layout& layout);

    // The command button's click.
    virtual void OnCommand() = 0;
    void OnChangeName();

    wxComboBox* GetList() const { return m_list; }
    wxTextCtrl* GetNameEdit() const { return m_name; }
    CFormsButton* GetCommandButton() const { return m_command; }

protected:
    // The typed name made clean and shown back.
    std::string TakeName();
    // Shows the outcome of the command: `nameMessage` with the name filled
    // in and the name selected, any other non-zero string as it is. true
    // when the outcome was success (0).
    bool Report(unsigned message, unsigned nameMessage, const std::string& name);

private:
    wxComboBox* m_list = nullptr;
    wxTextCtrl* m_name;
    CFormsButton* m_command;
};
