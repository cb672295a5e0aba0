/*
 * Connects the tool buttons of the class settings window to their dialogs and file jobs. Register
 * hands that window a table of openers, which call the static methods here. The plain tools only
 * run a modal dialog; the imports ask for a workbook, run the import dialog and then refill the
 * matching combo box. The exports check their template, ask for a target and report the outcome
 * through TellExport. The student import and export also depend on the class held in
 * g_rosterSelection.
 */
#include "roster/CRosterTools.h"

#include "app/CResponseApp.h"
#include "reports/CWorkbookTemplates.h"
#include "res/StringTable.h"
#include "roster/CAddStudentsDlg.h"
#include "roster/CClassSettingsDlg.h"
#include "roster/CEditClassDlg.h"
#include "roster/CGroupManagementDlg.h"
#include "roster/CRosterDb.h"
#include "roster/CRosterExport.h"
#include "roster/CRosterImportDlg.h"
#include "roster/CRosterSelection.h"
#include "roster/CStudentProfilesDlg.h"
#include "roster/CStudentSettingsDlg.h"
#include "roster/CSubjectManagementDlg.h"
#include "roster/CTeacherProfilesDlg.h"
#include "roster/RosterUi.h"
#include "ui/CUiService.h"

#include <wx/combobox.h>
#include <wx/utils.h>

#include <filesystem>

using namespace RosterUi;

namespace
{

// Numbers of string table entries; they must stay in step with that table, or Tell shows another
// text.
constexpr unsigned IDS_CHOOSE_CLASS_TO_IMPORT = 138;
constexpr unsigned IDS_CHOOSE_CLASS_TO_EXPORT = 139;
constexpr unsigned IDS_NO_TEACHERS = 140;

// The dialog is a local object with the settings window as its parent, so it exists only for the
// length of the modal run. A dialog used here needs a constructor that takes just that parent.
template <class Dialog> void RunTool(CClassSettingsDlg& settings)
{
    Dialog dialog(&settings);
    CUiService::RunModal(dialog);
}

// Trimmed, so that a box holding nothing but blanks counts as no class chosen in the import and
// export checks.
std::string ClassText(const CClassSettingsDlg& settings)
{
    return CRosterDb::Trim(std::string(settings.GetClassCombo()->GetValue().utf8_str()));
}

// The two parts are joined as they stand, so the separator between folder and file name has to
// come from one of them.
std::string TemplatePath(CWorkbookTemplates::Id id)
{
    return theApp.GetPaperDir() + CWorkbookTemplates::FileName(id);
}

// The target of an export: asked for, then checked not to be held by
// another program. "" when the user cancels or the file is in use.
std::string ChooseTarget(CClassSettingsDlg& settings, const char* title)
{
    CUiService::FileRequest request;
    request.save = true;
    request.title = title;
    request.defaultDir = settings.GetReportsDir();
    request.defaultFile = ".xlsx";
    request.wildcard = "save files(*.xlsx)|*.xlsx";
    request.overwritePrompt = true;
    const std::string path = CUiService::ChooseFile(request, &settings);
    if (path.empty())
        return {};
    return theApp.IsFileInUse(path) ? std::string() : path;
}

// The workbook an import reads, looked for in the reports folder; "" when
// the user cancels.
std::string ChooseRoster(CClassSettingsDlg& settings, const char* title, const char* wildcard)
{
    CUiService::FileRequest request;
    request.title = title;
    request.defaultDir = settings.GetReportsDir();
    request.defaultFile = "*.xlsx";
    request.wildcard = wildcard;
    return CUiService::ChooseFile(request, &settings);
}

// Only the two failures named here bring up a message. Any other result, success included, passes
// silently.
void TellExport(CRosterExport::Result result, const std::string& path, CClassSettingsDlg& settings)
{
    if (result == CRosterExport::NoRecordSet)
        Tell(IDS_CANNOT_OPEN_RECORDSET, &settings);
    else if (result == CRosterExport::WriteFailed)
        CUiService::Message("Can not write file: " + path + ".", wxOK | wxICON_INFORMATION,
                            &settings);
}

} // namespace

void CRosterTools::Register(bool replace)
{
    using D = CClassSettingsDlg;
    // The lambdas give the methods one common shape. Only the student profile uses the string, as
    // the student's ID; the other openers ignore it. A new tool needs a row here, or neither mode
    // of Register reaches it.
    const std::pair<D::RosterTool, D::ToolOpener> openers[] = {
        {D::TOOL_EDIT_CLASS, [](D& d, const std::string&) { EditClass(d); }},
        {D::TOOL_MANAGE_STUDENTS, [](D& d, const std::string&) { ManageStudents(d); }},
        {D::TOOL_EDIT_SUBJECT, [](D& d, const std::string&) { EditSubject(d); }},
        {D::TOOL_EDIT_TEACHER, [](D& d, const std::string&) { EditTeacher(d); }},
        {D::TOOL_GROUPING, [](D& d, const std::string&) { Grouping(d); }},
        {D::TOOL_IMPORT_STUDENTS, [](D& d, const std::string&) { ImportStudents(d); }},
        {D::TOOL_IMPORT_TEACHERS, [](D& d, const std::string&) { ImportTeachers(d); }},
        {D::TOOL_EXPORT_STUDENTS, [](D& d, const std::string&) { ExportStudents(d); }},
        {D::TOOL_EXPORT_TEACHERS, [](D& d, const std::string&) { ExportTeachers(d); }},
        {D::TOOL_STUDENT_PROFILE, [](D& d, const std::string& id) { StudentProfile(d, id); }},
        {D::TOOL_STUDENT_SETTINGS, [](D& d, const std::string&) { StudentSettings(d); }},
    };
    for (const auto& [tool, opener] : openers)
        if (replace)
            D::SetToolOpener(tool, opener);
        else
            D::SetDefaultToolOpener(tool, opener);
}

void CRosterTools::EditClass(CClassSettingsDlg& settings)
{
    RunTool<CEditClassDlg>(settings);
}

void CRosterTools::ManageStudents(CClassSettingsDlg& settings)
{
    RunTool<CAddStudentsDlg>(settings);
}

void CRosterTools::EditSubject(CClassSettingsDlg& settings)
{
    RunTool<CSubjectManagementDlg>(settings);
}

void CRosterTools::EditTeacher(CClassSettingsDlg& settings)
{
    RunTool<CTeacherProfilesDlg>(settings);
}

void CRosterTools::Grouping(CClassSettingsDlg& settings)
{
    RunTool<CGroupManagementDlg>(settings);
}

void CRosterTools::ImportStudents(CClassSettingsDlg& settings)
{
    // Tested before the file dialog, so the user does not pick a workbook for an import that has
    // no class to go to.
    if (ClassText(settings).empty())
    {
        Tell(IDS_CHOOSE_CLASS_TO_IMPORT, &settings);
        return;
    }
    const std::string path =
        ChooseRoster(settings, "Import Students", "open files(*.xlsx;*.xltx)|*.xlsx;*.xltx");
    if (path.empty())
        return;
    // The dialog gets the class text kept in the shared selection, not the combo box text tested
    // above, so the selection has to be up to date by this point.
    CRosterImportDlg dialog(&settings, path, true, g_rosterSelection.GetClassText());
    CUiService::RunModal(dialog);
    // The result of the dialog is not looked at: the class list is refilled after a cancelled
    // import too.
    settings.FillClassCombo();
}

void CRosterTools::ImportTeachers(CClassSettingsDlg& settings)
{
    const std::string path = ChooseRoster(settings, "Import Teachers", "open files(*.xlsx)|*.xlsx");
    // A path that names a folder or no existing file ends the import without a message, just as a
    // cancel does.
    if (path.empty() || !std::filesystem::is_regular_file(path))
        return;
    CRosterImportDlg dialog(&settings, path, false);
    CUiService::RunModal(dialog);
    settings.FillTeacherCombo();
}

void CRosterTools::ExportStudents(CClassSettingsDlg& settings)
{
    // The template is checked before anything is asked, since no export can be made without it.
    const std::string templatePath = TemplatePath(CWorkbookTemplates::kStudentRoster);
    if (!theApp.CheckFileOpens(templatePath))
        return;
    if (ClassText(settings).empty())
    {
        Tell(IDS_CHOOSE_CLASS_TO_EXPORT, &settings);
        return;
    }
    const std::string target = ChooseTarget(settings, "Export");
    CAdoDatabase* db = Db();
    // A cancelled choice, a target in use and an absent database all end here, before anything is
    // written.
    if (target.empty() || !db)
        return;
    // The busy cursor lasts until this object goes out of scope, so it covers the export, the
    // message after a failure and the refresh of the class.
    wxBusyCursor wait;
    TellExport(
        CRosterExport::ExportStudents(*db, g_rosterSelection.GetClassNo(), templatePath, target),
        target, settings);
    // Runs whatever the export returned, so the window is refreshed after a failure as well.
    settings.OnSelchangeClass();
}

void CRosterTools::ExportTeachers(CClassSettingsDlg& settings)
{
    const std::string templatePath = TemplatePath(CWorkbookTemplates::kTeacherRoster);
    if (!theApp.CheckFileOpens(templatePath))
        return;
    CAdoDatabase* db = Db();
    if (!db)
        return;
    // A count that cannot be read becomes 0 and is handled like an empty table. The test comes
    // before the file dialog, so no target is asked for when there is nothing to export.
    if (CRosterDb::Count(*db, "select * from TEACHER").value_or(0) == 0)
    {
        Tell(IDS_NO_TEACHERS, &settings);
        return;
    }
    const std::string target = ChooseTarget(settings, "Save As");
    if (target.empty())
        return;
    wxBusyCursor wait;
    TellExport(CRosterExport::ExportTeachers(*db, templatePath, target), target, settings);
}

void CRosterTools::StudentProfile(CClassSettingsDlg& settings, const std::string& studentId)
{
    CStudentProfilesDlg dialog(&settings, studentId);
    CUiService::RunModal(dialog);
}

void CRosterTools::StudentSettings(CClassSettingsDlg&)
{
    // This dialog is created with a null parent, so the settings window is not used and its
    // parameter has no name.
    CStudentSettingsDlg dialog(nullptr);
    CUiService::RunModal(dialog);
}
