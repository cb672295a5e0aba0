/*
 * Shows one class's students in a list next to one student's profile in a form, and leaves the
 * decisions to a CStudentProfiles model. A command first copies the controls into the model where
 * their contents matter, then calls the model, then copies the model's form back and sets the
 * buttons, enabled states and focus from it. The list is refilled through a callback from the
 * model, so a command may change the rows while its handler is still running. Rows are therefore
 * found again by student ID and not by position.
 */
#include "roster/CStudentProfilesDlg.h"

#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "app/db/CAdoDatabase.h"
#include "host/HostConstants.h"
#include "roster/CGenderChoice.h"
#include "roster/CRosterSelection.h"
#include "roster/RosterDialogEnd.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"
#include "ui/CListRowRecord.h"

#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace RosterUi;

namespace
{

// Empty text, or text that is not a whole number from end to end, counts as 0. The result of
// ToLong is tested because the variable alone does not tell whether the conversion worked: "12"
// gives 12, "12a" gives 0.
int ToInt(const wxTextCtrl* edit)
{
    long value = 0;
    return edit->GetValue().ToLong(&value) ? static_cast<int>(value) : 0;
}

} // namespace

// Builds the controls first, then the event handlers, then the model, and shows the model's state
// last. ModelToForm and ShowState reach into m_edits, m_buttons, m_gender and m_birth without
// checks, so these must all be filled before the first call.
CStudentProfilesDlg::CStudentProfilesDlg(wxWindow* parent, const std::string& presetStudentId)
    : CIconDialog(IDD, parent, "Student Profiles")
{
    const int hostType = theApp.GetHostType();
    // Decided once from the host type and kept for the life of the dialog, because the list's
    // columns and the cells made by FillList must agree on it.
    m_showDevices = ShowsDeviceNumbers(hostType);

    auto* commands = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, caption] : {std::pair<int, const char*>{IDC_ADD, "Add"},
                                      {IDC_MODIFY, "Modify"},
                                      {IDC_DELETE, "Delete"},
                                      {IDC_CANCEL, "Cancel"},
                                      {IDC_SAVE, "Save"},
                                      {IDC_CLOSE, "Close"}})
    {
        m_buttons[id] = MakeButton(this, id, caption);
        commands->Add(m_buttons[id], 0, wxRIGHT, 5);
    }

    auto* info = new wxStaticBoxSizer(wxVERTICAL, this, "Student Information");
    auto* grid = new wxFlexGridSizer(2, 4, 5);
    const struct
    {
        int id;
        const char* label;
        int length;
        int (*filter)(int);
    } first[] = {{IDC_ID, "Student ID:", 9, FilterAlnumSpaceChar},
                 {IDC_NAME, "Student Name:", 32, FilterNoQuote}};
    for (const auto& f : first)
    {
        m_edits[f.id] = AddEdit(this, grid, f.label, f.id, f.length);
        FilterChars(m_edits[f.id], f.filter);
    }
    m_deviceLabel = new wxStaticText(this, IDC_DEVICE_LABEL, "Device No.:");
    grid->Add(m_deviceLabel, 0, wxALIGN_CENTER_VERTICAL);
    // The box is made and entered in m_edits on hosts without device numbers too, where it is only
    // hidden further down. FormToModel and ModelToForm can so use it without asking.
    m_edits[IDC_DEVICE] = new wxTextCtrl(this, IDC_DEVICE, wxString(), wxDefaultPosition,
                                         ConvertDialogToPixels(wxSize(110, 12)));
    // Imported device and group numbers may be longer than the boxes take.
    LimitTyping(m_edits[IDC_DEVICE], hostType == HOST_MI150 || hostType == HOST_MI150_NONE ? 2 : 3);
    FilterChars(m_edits[IDC_DEVICE], FilterDigitChar);
    grid->Add(m_edits[IDC_DEVICE]);
    grid->Add(new wxStaticText(this, wxID_ANY, "Date of Birth:"), 0, wxALIGN_CENTER_VERTICAL);
    m_birth = new wxDatePickerCtrl(this, IDC_BIRTH, wxDefaultDateTime, wxDefaultPosition,
                                   wxDefaultSize, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    grid->Add(m_birth);
    const struct
    {
        int id;
        const char* label;
        int length;
        int (*filter)(int);
    } rest[] = {{IDC_GROUP, "Group No.:", 2, FilterDigitChar},
                {IDC_REMARKS, "Remarks:", 20, FilterNoQuote},
                {IDC_DUTY, "Responsibility:", 20, FilterNoQuote}};
    for (const auto& f : rest)
    {
        // The group box alone gets its limit from LimitTyping, with 0 passed to AddEdit as the
        // length; the other boxes hand their length to AddEdit.
        const bool number = f.id == IDC_GROUP;
        m_edits[f.id] = AddEdit(this, grid, f.label, f.id, number ? 0 : f.length);
        if (number)
            LimitTyping(m_edits[f.id], f.length);
        FilterChars(m_edits[f.id], f.filter);
    }
    grid->Add(new wxStaticText(this, wxID_ANY, "Gender:"));
    auto* genders = new wxBoxSizer(wxHORIZONTAL);
    m_gender = std::make_unique<CGenderChoice>(this, genders, IDC_MALE, IDC_FEMALE);
    grid->Add(genders);
    info->Add(grid, 0, wxALL, 4);

    auto* contact = new wxStaticBoxSizer(wxVERTICAL, this, "Contact Information");
    auto* grid2 = new wxFlexGridSizer(2, 4, 5);
    m_edits[IDC_ADDRESS] = AddEdit(this, grid2, "Address:", IDC_ADDRESS, 120, wxTE_MULTILINE);
    FilterChars(m_edits[IDC_ADDRESS], FilterNoQuote);
    m_edits[IDC_PHONE] = AddEdit(this, grid2, "Phone:", IDC_PHONE, 20);
    FilterChars(m_edits[IDC_PHONE], FilterNameChar);
    m_edits[IDC_EMAIL] = AddEdit(this, grid2, "E-Mail:", IDC_EMAIL, 50);
    contact->Add(grid2, 0, wxALL, 4);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* classRow = new wxBoxSizer(wxHORIZONTAL);
    classRow->Add(new wxStaticText(this, wxID_ANY, "Class Name:"), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_classes = new wxComboBox(this, IDC_CLASS, wxString(), wxDefaultPosition, Dlu(110, 12), 0,
                               nullptr, wxCB_READONLY);
    classRow->Add(m_classes);
    m_list = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, Dlu(180, 200),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_list->InsertColumn(0, "Student ID", wxLIST_FORMAT_LEFT, 123);
    m_list->InsertColumn(1, "Student Name", wxLIST_FORMAT_LEFT, 150);
    // FillList adds a third cell under the same condition, so both places have to change together.
    if (m_showDevices)
        m_list->InsertColumn(2, "Device No", wxLIST_FORMAT_LEFT, 50);
    right->Add(classRow, 0, wxBOTTOM, 4);
    right->Add(m_list, 1, wxEXPAND);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(info, 0, wxEXPAND | wxBOTTOM, 4);
    left->Add(contact, 0, wxEXPAND);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(left, 0, wxRIGHT, 8);
    body->Add(right, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(commands, 0, wxALL, 8);
    sizer->Add(body, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    m_deviceLabel->Show(m_showDevices);
    m_edits[IDC_DEVICE]->Show(m_showDevices);
    FinishLayout(sizer);

    // Enter moves on like Tab, except in the address, device number, list
    // and class boxes.
    for (int id : {IDC_ID, IDC_NAME, IDC_GROUP, IDC_REMARKS, IDC_DUTY, IDC_PHONE, IDC_EMAIL})
        EnterAsTab(m_edits[id]);
    // Pairs each command with its member function, so a new button needs an entry here as well as
    // a caption above. The lambda copies the handler pointer, as this array is gone once the
    // constructor returns.
    const std::pair<int, void (CStudentProfilesDlg::*)()> clicks[] = {
        {IDC_ADD, &CStudentProfilesDlg::OnClickAdd},
        {IDC_MODIFY, &CStudentProfilesDlg::OnClickModify},
        {IDC_DELETE, &CStudentProfilesDlg::OnClickDelete},
        {IDC_CANCEL, &CStudentProfilesDlg::OnClickCancel},
        {IDC_SAVE, &CStudentProfilesDlg::OnClickSave},
        {IDC_CLOSE, &CStudentProfilesDlg::OnClickClose},
    };
    for (const auto& [id, handler] : clicks)
        Bind(
            wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); }, id);
    m_classes->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeClass(); });
    // Fires on typing and on SetValue but not on ChangeValue, which is why ModelToForm and
    // OnChangeGroupNo itself write this box with ChangeValue.
    m_edits[IDC_GROUP]->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeGroupNo(); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED,
                 [this](wxListEvent& e)
                 {
                     // The list sends this event for rows selected by code too. Without the flag,
                     // SelectRow would start OnClickList, which calls SelectRow again.
                     if (!m_selecting)
                         OnClickList(e.GetIndex());
                 });
    m_list->Bind(wxEVT_LIST_COL_CLICK,
                 [this](wxListEvent& e) { SortByColumn(m_list, m_descending, e.GetColumn()); });

    CAdoDatabase* db = Db();
    if (!db)
    {
        // The connection has said why; the dialog opens empty.
        static CAdoDatabase closed;
        // The model is constructed from an object and not a pointer, so one is needed even without
        // a connection. Being static, the stand-by object outlives this dialog.
        db = theApp.GetDatabase() ? theApp.GetDatabase() : &closed;
    }
    FillNameCombo(m_classes, CClassSettings::ClassList, this);
    m_model = std::make_unique<CStudentProfiles>(*db, g_rosterSelection.GetClassNo());
    // The only way to FillList, so it is set before the model is first asked for its students.
    m_model->onRefill = [this] { FillList(); };
    m_model->onNotify = [] { NotifyClassSettings(0, 0, true); };
    m_model->FillStudentList();
    m_model->Open(presetStudentId);
    // Looks the student up in the list's rows, so it has to follow the reading of the students.
    if (!presetStudentId.empty())
        SelectRow(presetStudentId);
    ModelToForm();
    ShowState();
}

// The rows go before the records made for them in FillRows, so no row is left with a freed record.
// The list control still exists here, since wxWidgets destroys child windows in the base class
// destructor.
CStudentProfilesDlg::~CStudentProfilesDlg()
{
    m_list->DeleteAllItems();
    FreeStringPtrArray(m_records);
}

// Searches with find because the index operator would add a null entry for an unknown id, and
// ShowState walks the whole map. Callers get null for an id that is not an edit box.
wxTextCtrl* CStudentProfilesDlg::GetEdit(int id) const
{
    auto it = m_edits.find(id);
    return it == m_edits.end() ? nullptr : it->second;
}

CFormsButton* CStudentProfilesDlg::GetButton(int id) const
{
    auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

// Turns the model's entries into rows of text in the order of the columns, for example "1001",
// "Ann" and, where devices are shown, "7". The ID must stay in column 0, where SelectRow and
// OnClickList look for it.
void CStudentProfilesDlg::FillList()
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& e : m_model->GetEntries())
    {
        rows.push_back({e.id, e.name});
        if (m_showDevices)
            rows.back().push_back(std::to_string(e.deviceNo));
    }
    FillRows(m_list, m_records, rows);
}

void CStudentProfilesDlg::SelectRow(const std::string& id)
{
    // Searches from the first row by the text of column 0. A student who is not in the list leaves
    // the selection as it was.
    const long row = m_list->FindItem(-1, Wx(id));
    if (row < 0)
        return;
    // Held only around the selection calls, as the selection event arrives while SetItemState
    // runs.
    m_selecting = true;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
    m_selecting = false;
}

// Copies every control into the model's form. A date picker without a valid date leaves the year,
// month and day that the model already had.
void CStudentProfilesDlg::FormToModel()
{
    auto& f = m_model->GetForm();
    f.id = Text(m_edits[IDC_ID]);
    f.name = Text(m_edits[IDC_NAME]);
    f.address = Text(m_edits[IDC_ADDRESS]);
    f.remarks = Text(m_edits[IDC_REMARKS]);
    f.email = Text(m_edits[IDC_EMAIL]);
    f.phone = Text(m_edits[IDC_PHONE]);
    f.duty = Text(m_edits[IDC_DUTY]);
    f.gender = m_gender->Get();
    f.groupNo = ToInt(m_edits[IDC_GROUP]);
    // An empty device box stores 0, as a hidden one does.
    f.deviceNo = ToInt(m_edits[IDC_DEVICE]);
    const wxDateTime date = m_birth->GetValue();
    if (date.IsValid())
    {
        f.year = date.GetYear();
        // wxDateTime counts months from 0 and the model from 1: 5 March gives GetMonth 2 and is
        // kept as 3. ModelToForm takes the 1 off again.
        f.month = date.GetMonth() + 1;
        f.day = date.GetDay();
    }
}

void CStudentProfilesDlg::ModelToForm()
{
    const auto& f = m_model->GetForm();
    SetText(m_edits[IDC_ID], f.id);
    SetText(m_edits[IDC_NAME], f.name);
    SetText(m_edits[IDC_ADDRESS], f.address);
    SetText(m_edits[IDC_REMARKS], f.remarks);
    SetText(m_edits[IDC_EMAIL], f.email);
    SetText(m_edits[IDC_PHONE], f.phone);
    SetText(m_edits[IDC_DUTY], f.duty);
    m_edits[IDC_GROUP]->ChangeValue(wxString::Format("%d", f.groupNo));
    m_edits[IDC_DEVICE]->ChangeValue(wxString::Format("%d", f.deviceNo));
    m_gender->Set(f.gender);
    // Day, month and year must form a real calendar date here, so the model's form needs one even
    // for a new student.
    m_birth->SetValue(wxDateTime(f.day, static_cast<wxDateTime::Month>(f.month - 1), f.year));
}

// Brings the controls in line with the model's state, and is called last by the handlers that
// change it. Close has no entry in the table and is never disabled here.
void CStudentProfilesDlg::ShowState()
{
    const unsigned buttons = m_model->GetButtons();
    const std::pair<int, unsigned> map[] = {{IDC_ADD, CStudentProfiles::BtnAdd},
                                            {IDC_MODIFY, CStudentProfiles::BtnModify},
                                            {IDC_DELETE, CStudentProfiles::BtnDelete},
                                            {IDC_CANCEL, CStudentProfiles::BtnCancel},
                                            {IDC_SAVE, CStudentProfiles::BtnSave}};
    // Each button owns one bit of the mask: with only BtnCancel and BtnSave set, those two are
    // enabled and Add, Modify and Delete are greyed.
    for (const auto& [id, bit] : map)
        m_buttons[id]->Enable((buttons & bit) != 0);
    const bool enabled = m_model->IsFormEnabled();
    for (auto& [id, edit] : m_edits)
        edit->Enable(enabled);
    m_birth->Enable(enabled);
    m_gender->Enable(enabled);
    // Comes after the enabling, because a disabled box cannot take the focus.
    switch (m_model->TakeFocus())
    {
    case CStudentProfiles::FocusId:
        FocusAll(m_edits[IDC_ID]);
        break;
    case CStudentProfiles::FocusName:
        FocusAll(m_edits[IDC_NAME]);
        break;
    default:
        break;
    }
}

// The controls are not copied to the model first, so what stands in them is replaced by whatever
// form the model holds after ClickAdd.
void CStudentProfilesDlg::OnClickAdd()
{
    m_model->ClickAdd();
    ModelToForm();
    ShowState();
}

// The form goes to the model but is not written back, so the boxes keep their text and only the
// enabled states and the focus change.
void CStudentProfilesDlg::OnClickModify()
{
    FormToModel();
    m_model->ClickModify();
    ShowState();
}

void CStudentProfilesDlg::OnClickDelete()
{
    m_model->ClickDelete();
    ModelToForm();
    ShowState();
}

void CStudentProfilesDlg::OnClickCancel()
{
    FormToModel();
    m_model->ClickCancel();
    ModelToForm();
    ShowState();
}

void CStudentProfilesDlg::OnClickSave()
{
    FormToModel();
    m_model->ClickSave();
    ModelToForm();
    ShowState();
}

// The model sees the current input before it decides. When ClickClose returns false the dialog
// stays open with the controls untouched.
void CStudentProfilesDlg::OnClickClose()
{
    FormToModel();
    if (m_model->ClickClose())
        EndRosterDialog(*this, wxID_CANCEL);
}

void CStudentProfilesDlg::OnClickList(long row)
{
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    // The boxes still hold the student shown before the click, so they must reach the model before
    // ClickList moves on to another one.
    FormToModel();
    // Taken out of the list before ClickList runs, since a refill may put another student at this
    // row number.
    const std::string id(m_list->GetItemText(row, 0).utf8_str());
    m_model->ClickList(id);
    // Saving the changes of the student before may have read the list again.
    SelectRow(id);
    ModelToForm();
    ShowState();
}

void CStudentProfilesDlg::OnSelchangeClass()
{
    // The selection must change first: it turns the position in the combo box into the class
    // number read on the next line.
    g_rosterSelection.SetClassIndex(m_classes->GetSelection());
    m_model->ChangeClass(g_rosterSelection.GetClassNo());
    ModelToForm();
    ShowState();
}

// Keeps the group box from staying empty. Deleting "7" puts a selected "0" there, so typing 5 next
// gives "5" and not "05".
void CStudentProfilesDlg::OnChangeGroupNo()
{
    wxTextCtrl* group = m_edits[IDC_GROUP];
    if (!group->GetValue().empty())
        return;
    group->ChangeValue("0");
    group->SetFocus();
    group->SelectAll();
}
