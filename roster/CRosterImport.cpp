/*
 * Loads the first sheet of a roster workbook into the database row by row and collects refused
 * rows for display. RosterSheet turns cells into texts, numbers and dates; the two import methods
 * find the columns, build a record per row and hand it on. A student row runs in a transaction
 * that adds the student if unknown, then the class, then the link, in that order because the link
 * looks up both. A teacher row is a single insert after a name check. Both imports clear and
 * refill the same reject lists, so read them before the next run.
 */
#include "roster/CRosterImport.h"

#include "app/db/CAdoDatabase.h"
#include "app/db/CDbDate.h"
#include "office/package/TextCase.h"
#include "office/xlsx/CXlsxVariant.h"
#include "reports/CExcelWorkbook.h"
#include "roster/CRosterDb.h"
#include "ui/CUiService.h"

#include <wx/defs.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace
{

constexpr const char* kNoRecords = "There is no record to import.";
constexpr const char* kDatabaseError = "Database error!!!";
constexpr unsigned IDS_WRONG_FORMAT = 94;

// Reads the first sheet of a roster workbook in sheet coordinates, so a
// sheet whose first column is empty reads the same cells as its headings.
class RosterSheet
{
public:
    bool Open(const std::string& path)
    {
        // The workbook object either reports or throws when the file cannot
        // be read; both mean the same here.
        try
        {
            return m_book.Open(path) && m_book.IsOpen();
        }
        catch (const std::exception&)
        {
            return false;
        }
    }

    int LastRow() { return m_book.GetUsedRowCount(); }

    // Column of the heading, 0 unless the sheet's first match is in row 1.
    int Heading(const std::string& text)
    {
        int row = 0, column = 0;
        if (!m_book.FindCell(text, row, column) || row != 1)
            return 0;
        // Sheet columns count from 1, which leaves 0 free to mean a missing heading.
        return column;
    }

    // A missing column (0) gives an empty value, so the callers can read optional columns without
    // checking that their heading was found.
    CXlsxVariant Value(int row, int column)
    {
        CXlsxVariant value;
        if (column <= 0 || !m_book.GetCellValue(row, column, value))
            return {};
        return value;
    }

    std::string Text(int row, int column, std::size_t length = std::string::npos)
    {
        const std::string text = Value(row, column).ToString();
        return length == std::string::npos ? text : CRosterDb::Left(text, length);
    }

    // Numbers without decimals, as an ID typed into a number cell.
    std::string NumberText(int row, int column)
    {
        // "%.0f" writes 20240001 as "20240001", with neither decimals nor an exponent. An ID
        // stored as text is returned as it stands, so its leading zeros survive.
        const CXlsxVariant v = Value(row, column);
        if (!v.IsNumber() && !v.IsDate())
            return v.ToString();
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", v.Number());
        return text;
    }

    // The cell as a whole number; `whenEmpty` for an empty cell.
    int Int(int row, int column, int whenEmpty)
    {
        const CXlsxVariant v = Value(row, column);
        if (v.IsNumber() || v.IsDate())
        {
            // Decimals are cut toward zero, so 3.9 gives 3. The clamp has to come before the cast,
            // since converting a double outside the range of int is undefined; infinities and NaN
            // give 0.
            const double n = std::trunc(v.Number());
            return std::isfinite(n) ? int(std::clamp(n, double(INT_MIN), double(INT_MAX))) : 0;
        }
        const std::string text = CRosterDb::Trim(v.ToString());
        if (text.empty())
            return whenEmpty;
        // Reads the leading digits only: "12a" gives 12 and "abc" gives 0. `whenEmpty` is thus for
        // blank cells, not for unreadable ones.
        const long long value = std::strtoll(text.c_str(), nullptr, 10);
        return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }

    // A date cell or serial as year-month-day; other cells as their text.
    std::string Date(int row, int column)
    {
        // The parts are not padded, so 9 May 2001 comes out as "2001-5-9". A number that is no
        // valid serial falls through to its plain text.
        const CXlsxVariant v = Value(row, column);
        int y = 0, m = 0, d = 0;
        if ((v.IsNumber() || v.IsDate()) && CXlsxVariant::DateFromSerial(v.Number(), y, m, d))
        {
            char text[32];
            std::snprintf(text, sizeof text, "%d-%d-%d", y, m, d);
            return text;
        }
        return v.ToString();
    }

private:
    CExcelWorkbook m_book;
};

void Info(const std::string& text)
{
    CUiService::Message(text, wxOK | wxICON_INFORMATION);
}

bool OpenOrTell(RosterSheet& sheet, const std::string& path)
{
    if (sheet.Open(path))
        return true;
    Info("Can not open file: " + path + ".");
    return false;
}

} // namespace

// The "UD" that the imports put in for a blank cell ends up as 0 here, like any other unknown
// text.
int CRosterImport::SexFromText(const std::string& text)
{
    if (EqualNoCase(text, "Male"))
        return 1;
    if (EqualNoCase(text, "Female"))
        return 2;
    return 0;
}

int CRosterImport::InsertStudent(const StudentImportRecord& record)
{
    // ImportStudentRow has already refused dates that do not normalize, so the empty value matters
    // only when this method is called directly.
    const auto age = CDbDate::Normalize(record.birthDate);
    return CRosterDb::Exec(m_db,
                           "INSERT INTO STUDENT (STUDENT_ID, STUDENT_NAME, ADDRESS, TELEPHONE, "
                           "MEMBER, NATION, SEX, AGE, DUTY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {record.studentId, record.name, record.address, record.phone,
                            record.email, record.remark, SexFromText(record.sex),
                            age ? CDbValue(*age) : CDbValue(), record.duty})
               ? 0
               : 2;
}

int CRosterImport::EnsureClass(const std::string& name)
{
    // The name is looked up first, so calling this again for each student of a class adds the
    // class once.
    const auto found =
        CRosterDb::Count(m_db, "SELECT CLASS_NO FROM CLASS WHERE CLASS_NAME = ?", {name});
    if (!found)
        return 2;
    if (*found > 0)
        return 1;
    return CRosterDb::Exec(m_db, "INSERT INTO CLASS (CLASS_NAME) VALUES (?)", {name}) ? 0 : 2;
}

int CRosterImport::LinkStudentToClass(const StudentImportRecord& record)
{
    // The -1 default makes a missing row differ from a real number; both it and a failed query end
    // in 2. When several rows share the name, the one with the lowest ROWID is taken, so repeated
    // calls choose the same class.
    const auto classNo = CRosterDb::Int(
        m_db, "SELECT CLASS_NO FROM CLASS WHERE CLASS_NAME = ? ORDER BY ROWID LIMIT 1",
        {record.className}, "CLASS_NO", -1);
    const auto studentNo = CRosterDb::Int(
        m_db, "SELECT STUDENT_NO FROM STUDENT WHERE STUDENT_ID = ? ORDER BY ROWID LIMIT 1",
        {record.studentId}, "STUDENT_NO", -1);
    if (!classNo || !studentNo || *classNo < 0 || *studentNo < 0)
        return 2;
    return CRosterDb::Exec(m_db,
                           "INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, DEVICE_NO, "
                           "GROUP_NO) VALUES (?, ?, ?, ?)",
                           {*studentNo, *classNo, record.deviceNo, record.groupNo})
               ? 0
               : 2;
}

int CRosterImport::InsertTeacher(const TeacherImportRecord& record)
{
    // Makes its own name check, so a direct caller also gets 1 for a teacher who is already there.
    const auto found = CRosterDb::Count(
        m_db, "SELECT TEACHER_NO FROM TEACHER WHERE TEACHER_NAME = ?", {record.name});
    if (!found)
        return 2;
    if (*found > 0)
        return 1;
    return CRosterDb::Exec(
               m_db,
               "INSERT INTO TEACHER (TEACHER_NAME, TELEPHONE, TITLE, ADDRESS, SEX) "
               "VALUES (?, ?, ?, ?, ?)",
               {record.name, record.phone, record.title, record.address, SexFromText(record.sex)})
               ? 0
               : 2;
}

// Does the work of one student row and reports the outcome without showing messages.
// ImportStudents calls it inside a transaction and decides from the result whether to roll back,
// list the row or stop.
CRosterImport::RowResult CRosterImport::ImportStudentRow(const StudentImportRecord& record)
{
    // These checks need no database and come before any write, so a row refused here leaves
    // nothing behind.
    if (record.studentId.empty() || record.name.empty())
        return RowResult::Rejected;
    // A birth date that is no date would be stored as none: the row is invalid.
    if (!CDbDate::Normalize(record.birthDate))
        return RowResult::Rejected;
    const auto known = CRosterDb::Count(m_db, "SELECT STUDENT_NO FROM STUDENT WHERE STUDENT_ID = ?",
                                        {record.studentId});
    if (!known)
        return RowResult::LookupFailed;
    // A known student is not an error: the stored details stay as they are and the row can still
    // add a link to another class.
    if (*known == 0 && InsertStudent(record) != 0)
        return RowResult::DatabaseError;
    if (record.className.empty())
        return RowResult::Rejected;
    // Both 0 (added) and 1 (already there) let the row go on; only 2 stops it.
    const int ensured = EnsureClass(record.className);
    if (ensured == 2)
        return RowResult::DatabaseError;
    // A student already in this class is refused, which keeps a second import of the same sheet
    // from linking everyone twice.
    const auto member = CRosterDb::Count(
        m_db,
        "SELECT STUDENT_NO FROM QRY470_STUDENTANDCLASS WHERE STUDENT_ID = ? AND CLASS_NAME = ?",
        {record.studentId, record.className});
    if (!member)
        return RowResult::DatabaseError;
    if (*member > 0)
        return RowResult::Rejected;
    const auto size =
        CRosterDb::Count(m_db, "SELECT STUDENT_NO FROM QRY470_STUDENTANDCLASS WHERE CLASS_NAME = ?",
                         {record.className});
    // Checked before linking: with 399 students in the class this row becomes the 400th, with 400
    // it is turned away.
    if (size.value_or(0) >= kMaxClassSize)
        return RowResult::ClassFull;
    return LinkStudentToClass(record) == 0 ? RowResult::Imported : RowResult::DatabaseError;
}

// Reads the headings, then takes each row through reading, the empty test, defaults and the
// transaction. One bad row makes the final result false but does not end the loop; a full class
// does.
bool CRosterImport::ImportStudents(const std::string& path, const std::string& chosenClass)
{
    // Cleared before the file is opened, so a failed open does not leave the rows of an earlier
    // run on show.
    m_rejected.clear();
    m_rejectHeadings.clear();
    RosterSheet sheet;
    if (!OpenOrTell(sheet, path))
        return false;
    const int last = sheet.LastRow();
    // The values index both `kHeadings` and `col`, so a new column must take the same position in
    // the enum and in the heading table.
    enum Column
    {
        Id,
        Name,
        ClassName,
        Device,
        Group,
        Birth,
        Duty,
        Remark,
        Address,
        Phone,
        Email,
        Sex,
        ColumnCount
    };
    static const char* const kHeadings[ColumnCount] = {
        "Student ID", "Student Name", "Class Name",
        "Device No",  "Group No",     "Birth Date(YYYY-MM-DD)",
        "Duty",       "Remark",       "Address",
        "Phone",      "E-Mail",       "Sex"};
    int col[ColumnCount];
    for (int i = 0; i < ColumnCount; ++i)
        col[i] = sheet.Heading(kHeadings[i]);
    // One of the two headings is enough to go on, but ImportStudentRow needs both values, so with
    // one missing every row that is not empty is rejected.
    if (col[Id] == 0 && col[Name] == 0)
    {
        CUiService::MessageId(IDS_WRONG_FORMAT, wxOK | wxICON_INFORMATION);
        return false;
    }
    if (last < 2)
    {
        Info(kNoRecords);
        return true;
    }
    // The same three columns, in the same order, as the cells stored for a rejected row further
    // down.
    for (int c : {col[Id], col[Name], col[ClassName]})
        m_rejectHeadings.push_back(sheet.Text(1, c));
    if (onRange)
        onRange(2, last);

    bool result = true;
    int empty = 0;
    for (int r = 2; r <= last; ++r)
    {
        StudentImportRecord rec;
        rec.studentId = CRosterDb::Left(sheet.NumberText(r, col[Id]), 9);
        rec.name = sheet.Text(r, col[Name], 32);
        // Kept apart from `rec.className`, which the chosen class may replace; the empty test and
        // the reject list need what the sheet itself says.
        const std::string classCell = sheet.Text(r, col[ClassName], 32);
        // Without a "Class Name" column the class stays empty even if one was chosen, and
        // ImportStudentRow then rejects the row.
        if (col[ClassName] != 0)
            rec.className = chosenClass.empty() ? classCell : CRosterDb::Left(chosenClass, 32);
        // A blank device number defaults to the sheet row, so the student in row 5 gets device 5.
        rec.deviceNo = sheet.Int(r, col[Device], r);
        rec.groupNo = sheet.Int(r, col[Group], 1);
        // Keeps the last two digits: 123 becomes 23 and 200 becomes 0.
        if (rec.groupNo >= 100)
            rec.groupNo %= 100;
        rec.birthDate = sheet.Date(r, col[Birth]);
        rec.duty = sheet.Text(r, col[Duty], 20);
        rec.remark = sheet.Text(r, col[Remark], 20);
        rec.address = sheet.Text(r, col[Address], 120);
        rec.phone = sheet.Text(r, col[Phone], 20);
        rec.email = sheet.Text(r, col[Email], 50);
        rec.sex = sheet.Text(r, col[Sex]);
        // Emptiness is the row's own: the chosen class fills no cell.
        const bool allEmpty = rec.studentId.empty() && rec.name.empty() && classCell.empty() &&
                              rec.birthDate.empty() && rec.duty.empty() && rec.remark.empty() &&
                              rec.address.empty() && rec.phone.empty() && rec.email.empty() &&
                              rec.sex.empty();
        // Device and group take no part in the test, because they carry defaults even on a blank
        // row. A row holding nothing but a device number therefore counts as empty.
        if (allEmpty)
        {
            ++empty;
            if (onProgress)
                onProgress(r);
            continue;
        }
        // The defaults for date and sex go in only after the empty test; set earlier, they would
        // make every blank row look filled.
        if (rec.birthDate.empty())
            rec.birthDate = "1-1-1900";
        if (rec.sex.empty())
            rec.sex = "UD";
        // Each row is written whole or not at all; the rows before it stay
        // whatever happens to it, and the import goes on with the next one.
        RowResult outcome = RowResult::DatabaseError;
        // The function passed in returns false for the two database failures, which rolls the row
        // back. A rejected row is an ordinary outcome and does not.
        const bool written = CRosterDb::InTransaction(
            m_db,
            [&]
            {
                outcome = ImportStudentRow(rec);
                return outcome != RowResult::DatabaseError && outcome != RowResult::LookupFailed;
            });
        // When the commit fails, `outcome` may still say Imported, so it is turned into an error
        // here. LookupFailed is kept, since that row is told but not listed.
        if (!written && outcome != RowResult::LookupFailed)
            outcome = RowResult::DatabaseError;
        switch (outcome)
        {
        case RowResult::LookupFailed:
            Info(kDatabaseError);
            result = false;
            break;
        case RowResult::DatabaseError:
            Info(kDatabaseError);
            [[fallthrough]];
        case RowResult::Rejected:
            // The ID and name are read again from the sheet, so the list shows them in full and
            // not cut to 9 and 32 characters.
            m_rejected.push_back(
                {sheet.NumberText(r, col[Id]), sheet.Text(r, col[Name]), classCell});
            result = false;
            break;
        case RowResult::ClassFull:
            Info("The max number of students in a class is " + std::to_string(kMaxClassSize) + ".");
            return false; // rows imported so far stay
        default:
            break;
        }
        if (onProgress)
            onProgress(r);
    }
    if (!result)
        return false;
    // Rows 2 to `last` are `last - 1` rows: with `last` 5 and four empty rows, nothing was there
    // to import.
    if (empty == last - 1)
        Info(kNoRecords);
    return true;
}

// Works like the student import, but without a transaction, as each teacher takes just one insert.
// A failed lookup is told and skipped without being listed; a failed insert is told and listed.
bool CRosterImport::ImportTeachers(const std::string& path)
{
    m_rejected.clear();
    m_rejectHeadings.clear();
    RosterSheet sheet;
    if (!OpenOrTell(sheet, path))
        return false;
    const int last = sheet.LastRow();
    const int name = sheet.Heading("Teacher Name");
    const int title = sheet.Heading("Title");
    const int address = sheet.Heading("Address");
    const int phone = sheet.Heading("Phone");
    const int sex = sheet.Heading("Sex");
    // Only the name is required; the other columns read as empty when their heading is missing.
    if (name == 0)
    {
        CUiService::MessageId(IDS_WRONG_FORMAT, wxOK | wxICON_INFORMATION);
        return false;
    }
    m_rejectHeadings = {sheet.Text(1, name), sheet.Text(1, title)};
    if (onRange)
        onRange(2, last);
    bool result = true;
    int empty = 0;
    for (int r = 2; r <= last; ++r)
    {
        // Filled by position, so the order must follow the members of TeacherImportRecord: name,
        // title, address, phone, sex.
        TeacherImportRecord rec{sheet.Text(r, name, 32), sheet.Text(r, title, 20),
                                sheet.Text(r, address, 120), sheet.Text(r, phone, 20),
                                sheet.Text(r, sex)};
        if (rec.name.empty() && rec.title.empty() && rec.address.empty() && rec.phone.empty() &&
            rec.sex.empty())
            ++empty;
        else
        {
            // A row without a name needs no query; the 0 merely lets it pass the failure test, and
            // it is rejected below.
            const auto known =
                rec.name.empty()
                    ? std::optional<long>(0)
                    : CRosterDb::Count(m_db,
                                       "SELECT TEACHER_NO FROM TEACHER WHERE TEACHER_NAME = ?",
                                       {rec.name});
            if (!known)
            {
                // This row is skipped; the teachers already added stay.
                Info(kDatabaseError);
                result = false;
            }
            else
            {
                if (rec.sex.empty())
                    rec.sex = "UD";
                // 1 rejects the row without a message, 2 also reports the database. Teachers added
                // earlier in this run count as known, so a name listed twice in the sheet goes in
                // once and its second row is rejected.
                const int added = rec.name.empty() || *known > 0 ? 1 : InsertTeacher(rec);
                if (added == 2)
                    Info(kDatabaseError);
                if (added != 0)
                {
                    m_rejected.push_back({sheet.Text(r, name), sheet.Text(r, title)});
                    result = false;
                }
            }
        }
        if (onProgress)
            onProgress(r);
    }
    // A sheet with headings only never enters the loop and ends here, with true, as does one whose
    // data rows are all empty.
    if (last < 2 || empty == last - 1)
    {
        Info(kNoRecords);
        return true;
    }
    return result;
}
