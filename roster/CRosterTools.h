#pragma once

#include <string>

class CClassSettingsDlg;

// The roster tools behind the Class Settings buttons: each opener runs its
// dialog over the open Class Settings window, and the import and export
// handlers ask for their files and check them first.
class CRosterTools
{
public:
    // Registers every opener that is not registered yet (tests register
    // their own first), or every opener when `replace`.
    static void Register(bool replace = false);

    static void EditClass(CClassSettingsDlg& settings);
    static void ManageStudents(CClassSettingsDlg& settings);
    static void EditSubject(CClassSettingsDlg& settings);
    static void EditTeacher(CClassSettingsDlg& settings);
    static void Grouping(CClassSettingsDlg& settings);
    static void ImportStudents(CClassSettingsDlg& settings);
    static void ImportTeachers(CClassSettingsDlg& settings);
    static void ExportStudents(CClassSettingsDlg& settings);
    static void ExportTeachers(CClassSettingsDlg& settings);
    static void StudentProfile(CClassSettingsDlg& settings, const std::string& studentId);
    static void StudentSettings(CClassSettingsDlg& settings);
};
