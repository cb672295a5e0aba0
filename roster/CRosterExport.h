#pragma once

#include <string>

class CAdoDatabase;

// Writes rosters into workbooks made from the "Student" and "Teacher"
// templates, with the headings the import reads, so an exported roster
// imports again unchanged. The target is written whole to a temporary file
// and renamed into place: a failed export leaves an earlier file as it was.
class CRosterExport
{
public:
    enum Result
    {
        Written,
        NoRecordSet, // written, holding only the template
        WriteFailed, // nothing written
    };

    // The class's students in ID order, from row 2.
    static Result ExportStudents(CAdoDatabase& db, int classNo, const std::string& templatePath,
                                 const std::string& target);
    // Every teacher in table order, numbered from 1, from row 2.
    static Result ExportTeachers(CAdoDatabase& db, const std::string& templatePath,
                                 const std::string& target);

    // "Male" for 1, "Female" for 2, else `other` ("UD" for students, "ND"
    // for teachers).
    static std::string SexText(int sex, const char* other);
};
