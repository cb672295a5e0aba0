/*
 * Builds a page around one name box and one command, for derived pages that supply the command
 * itself. Typing runs OnChangeName, which enables the button, and the button or Enter calls the
 * virtual OnCommand. An override takes the cleaned text from TakeName and passes the outcome of
 * its work to Report, which tells it whether to go on.
 */
#include "roster/CNameEntryPage.h"

#include "app/CommonUtils.h"
#include "roster/CRosterDb.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace RosterUi;

CNameEntryPage::CNameEntryPage(wxWindow* parent, const Layout& layout)
    : wxPanel(parent, layout.pageId)
{
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    // Without a label m_list stays null, so only a page that passes one may use GetList.
    if (layout.listLabel)
    {
        m_list = AddNameList(this, grid, layout.listLabel, layout.listId);
        EnterAsTab(m_list);
    }
    // Without wxTE_PROCESS_ENTER the box would not send the wxEVT_TEXT_ENTER handled below.
    m_name = AddEdit(this, grid, layout.nameLabel, layout.nameId, 32, wxTE_PROCESS_ENTER);
    FilterChars(m_name, FilterNoQuote);
    m_command = FinishPage(this, grid, layout.commandId, layout.command, layout.cancelId, true);

    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeName(); });
    // Enter never closes the dialog.
    m_name->Bind(wxEVT_TEXT_ENTER,
                 [this](wxCommandEvent&)
                 {
                     if (m_command->IsEnabled())
                         OnCommand();
                 });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCommand(); }, layout.commandId);
}

void CNameEntryPage::OnChangeName()
{
    m_command->Enable(HasText(m_name));
}

std::string CNameEntryPage::TakeName()
{
    const std::string name = CRosterDb::CleanName(Text(m_name));
    SetText(m_name, name);
    return name;
}

bool CNameEntryPage::Report(unsigned message, unsigned nameMessage, const std::string& name)
{
    if (message == 0)
        return true;
    if (message == nameMessage)
    {
        TellWith(message, name, this);
        FocusAll(m_name);
    }
    else
        Tell(message, this);
    return false;
}
