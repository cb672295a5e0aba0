#pragma once

#include <functional>
#include <string>
#include <vector>

class CAdoDatabase;

// One data row of a student roster workbook.
struct StudentImportRecord
{
    std::string studentId, name, className, birthDate, duty, remark, address, email, phone;
    int deviceNo = 0;
    int groupNo = 1;
    std::string sex;
};

// One data row of a teacher roster workbook.
struct TeacherImportRecord
{
    std::string name, title, address, phone, sex;
};

// Reads student and teacher rosters from workbooks into the database: the
// columns are found by their headings in row 1, each value is cut to its
// column's length, and every row that cannot be imported is kept with the
// reason shown by the dialog. Each row is written whole or not at all: a
// database failure is told, skips its row and keeps the rows before it.
class CRosterImport
{
public:
    static constexpr int kMaxClassSize = 400;

    explicit CRosterImport(CAdoDatabase& db) : m_db(db) {}

    // Called with the first and last data row before the rows are read,
    // then with each row done.
    std::function<void(int first, int last)> onRange;
    std::function<void(int row)> onProgress;

    // true when every data row was imported or skipped as empty. Students
    // go into `chosenClass` when it is not empty and the sheet has a
    // "Class Name" column, else into the class their row names.
    bool ImportStudents(const std::string& path, const std::string& chosenClass);
    bool ImportTeachers(const std::string& path);

    // 0 on success, 2 when the database fails.
    int InsertStudent(const StudentImportRecord& record);
    // 1 when the class exists, 0 after adding it, 2 when the database fails.
    int EnsureClass(const std::string& name);
    // 0 on success, 2 when the class or the student cannot be read or written.
    int LinkStudentToClass(const StudentImportRecord& record);
    // 0 when added, 1 when the name exists, 2 when the database fails.
    int InsertTeacher(const TeacherImportRecord& record);

    // Headings of the rejected-row list (the sheet's own heading texts) and
    // the rejected rows' cells.
    const std::vector<std::string>& GetRejectHeadings() const { return m_rejectHeadings; }
    const std::vector<std::vector<std::string>>& GetRejected() const { return m_rejected; }

    // 1 for "Male", 2 for "Female" (any case), 0 otherwise.
    static int SexFromText(const std::string& text);

private:
    enum class RowResult
    {
        Empty,
        Imported,
        Rejected,
        ClassFull,
        LookupFailed, // the student could not be looked up: the row is not listed
        DatabaseError,
    };
    RowResult ImportStudentRow(const StudentImportRecord& record);

    CAdoDatabase& m_db;
    std::vector<std::string> m_rejectHeadings;
    std::vector<std::vector<std::string>> m_rejected;
};
