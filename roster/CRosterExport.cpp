/*
 * Fills a workbook made from a template with the rows of one query, one sheet row per database
 * row, and saves it under the target name. Both public exports run through the same Export
 * template and differ in their statement, column table, leading number and the text for an unknown
 * sex. Nothing here writes headings, so the order of a column table has to match the headings of
 * its template. The database's record set is opened and closed inside Export, so a caller must not
 * be in the middle of reading it.
 */
#include "roster/CRosterExport.h"

#include "app/db/CAdoDatabase.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorkbooks.h"
#include "office/xlsx/CXlsxWorksheet.h"

#include <exception>
#include <functional>

namespace
{

// One column of an export: a text field, a number field, or a computed value.
struct ExportColumn
{
    const char* field;
    enum Kind
    {
        Text,
        Number,
        // Read as text and cut to ten characters: "2001-05-09 00:00:00" becomes "2001-05-09".
        Date,
        Sex,
    } kind;
};

// The order is the sheet's order from column 1. AGE holds the birth date, not a number of years,
// hence its Date kind.
constexpr ExportColumn kStudentColumns[] = {
    {"DEVICE_NO", ExportColumn::Number},  {"STUDENT_ID", ExportColumn::Text},
    {"STUDENT_NAME", ExportColumn::Text}, {"CLASS_NAME", ExportColumn::Text},
    {"GROUP_NO", ExportColumn::Number},   {"AGE", ExportColumn::Date},
    {"DUTY", ExportColumn::Text},         {"NATION", ExportColumn::Text},
    {"ADDRESS", ExportColumn::Text},      {"TELEPHONE", ExportColumn::Text},
    {"MEMBER", ExportColumn::Text},       {"SEX", ExportColumn::Sex},
};

// These begin in column 2, because ExportTeachers asks for a running number in column 1.
constexpr ExportColumn kTeacherColumns[] = {
    {"TEACHER_NAME", ExportColumn::Text}, {"TITLE", ExportColumn::Text},
    {"ADDRESS", ExportColumn::Text},      {"TELEPHONE", ExportColumn::Text},
    {"SEX", ExportColumn::Sex},
};

// Fills rows from 2 of the template's first sheet with the rows of `sql`;
// `firstColumns` writes what comes before the table's columns.
template <std::size_t N>
CRosterExport::Result Export(CAdoDatabase& db, const std::string& sql, int classNo,
                             const ExportColumn (&columns)[N], bool numbered, const char* otherSex,
                             const std::string& templatePath, const std::string& target)
{
    try
    {
        CXlsxApplication excel;
        CXlsxWorkbook& book = excel.Workbooks().Add(templatePath);
        CXlsxWorksheet& sheet = book.Worksheets(1);
        CRosterExport::Result result = CRosterExport::Written;
        // A negative class number means the statement has no placeholder, so nothing is bound.
        // When the query fails, the code still goes on to SaveAs, which leaves a workbook holding
        // only the template.
        if (!db.OpenSql(sql,
                        classNo >= 0 ? std::vector<CDbValue>{classNo} : std::vector<CDbValue>{}))
            result = CRosterExport::NoRecordSet;
        else
        {
            int row = 2;
            // The end is tested before the first read, so an empty result writes no row. The row
            // number grows only after a record has been written.
            for (bool more = !db.IsEOF(); more; more = db.MoveNext() && !db.IsEOF(), ++row)
            {
                int column = 1;
                // Sheet row 2 gets number 1; the column then moves on, so the first field lands in
                // column 2.
                if (numbered)
                    sheet.Cells(row, column++).SetValue(CXlsxVariant(row - 1));
                for (const ExportColumn& c : columns)
                {
                    CXlsxVariant value;
                    switch (c.kind)
                    {
                    case ExportColumn::Number:
                        value = CXlsxVariant(db.GetLong(c.field));
                        break;
                    case ExportColumn::Date:
                        // The import's heading asks for year-month-day.
                        value = CXlsxVariant(db.GetString(c.field).substr(0, 10));
                        break;
                    case ExportColumn::Sex:
                        value = CXlsxVariant(CRosterExport::SexText(db.GetLong(c.field), otherSex));
                        break;
                    default:
                        value = CXlsxVariant(db.GetString(c.field));
                        break;
                    }
                    sheet.Cells(row, column++).SetValue(value);
                }
            }
            db.CloseRecordset();
        }
        book.SaveAs(target);
        excel.Quit();
        return result;
    }
    catch (const std::exception&)
    {
        // The exception may have come between two records with the record set still open, so it is
        // closed on this path too.
        db.CloseRecordset();
        return CRosterExport::WriteFailed;
    }
}

} // namespace

// The counterpart of CRosterImport::SexFromText: code 0 gives `other`, and both "UD" and "ND" are
// read back as 0.
std::string CRosterExport::SexText(int sex, const char* other)
{
    return sex == 1 ? "Male" : sex == 2 ? "Female" : other;
}

CRosterExport::Result CRosterExport::ExportStudents(CAdoDatabase& db, int classNo,
                                                    const std::string& templatePath,
                                                    const std::string& target)
{
    return Export(db, "SELECT * FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=? ORDER BY STUDENT_ID;",
                  classNo, kStudentColumns, false, "UD", templatePath, target);
}

CRosterExport::Result CRosterExport::ExportTeachers(CAdoDatabase& db,
                                                    const std::string& templatePath,
                                                    const std::string& target)
{
    return Export(db, "select * from TEACHER", -1, kTeacherColumns, true, "ND", templatePath,
                  target);
}
