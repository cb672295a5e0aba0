#pragma once

#include <string>
#include <vector>

class CAdoDatabase;
class CXlsxApplication;
class CXlsxWorkbook;

// The rows of the Query dialog's two previews and of their exports: the
// marks of the students of each checked test of a class, or every answer of
// one student in each checked test. The previews show them in a list, the
// exports write them from row 2 of a workbook made from the paper folder's
// "byclass" or "bystudent" workbook.
class CResultPreviewModel
{
public:
    enum Kind
    {
        kByClass,
        kByStudent,
    };
    using Row = std::vector<std::string>; // the cells after the running number

    CResultPreviewModel(CAdoDatabase& db, Kind kind, std::vector<int> actNos,
                        std::string studentId = "");

    // One test's rows; false when the query did not open.
    bool ReadRows(int actNo, std::vector<Row>& rows);

    // The list: each row with its running number first. The class preview
    // goes on past a failed test and ends at a test without rows; the
    // student preview stops at a failed test. A failure is told once per
    // test (string 105).
    std::vector<Row> FillList();

    // Asks where to save, writes the rows and saves the workbook (not
    // opened afterwards); true when a file was written.
    bool Export(const std::string& paperDir, const std::string& reportsDir);
    // The export workbook built in `app` from `templatePath`.
    CXlsxWorkbook& BuildExport(CXlsxApplication& app, const std::string& templatePath,
                               const std::vector<Row>& rows) const;

    // Which cells hold integers, by position after the running number.
    bool IsNumberColumn(size_t column) const;
    std::string TemplateName() const;

private:
    CAdoDatabase& m_db;
    Kind m_kind;
    std::vector<int> m_actNos;
    std::string m_studentId;
};
