#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CAdoDatabase;

// What reads a workbook's sheets into tables for the database object, and
// writes changed rows back. The database object opens a workbook data source
// as an empty in-memory database and hands it to the registered source,
// which fills one table per sheet (CAdoDatabase::LoadSheet); queries then
// read "[Sheet$]" like any table.
class CWorkbookTableSource
{
public:
    // What a reader takes of each sheet, so that no file makes its tables
    // larger than the reader can use; 0 and empty are no limit. Tables
    // loaded so are read only: a write-back would cut the sheet's texts.
    struct Limits
    {
        std::vector<std::string> columns; // only the columns of these names
        size_t rows = 0;                  // the first data rows of a sheet
        size_t textBytes = 0;             // of a text, cut at a character boundary

        bool Any() const { return !columns.empty() || rows > 0 || textBytes > 0; }
    };

    // What the data source text asks for.
    struct Request
    {
        std::string path;       // the workbook file
        std::string properties; // the extended-properties text, as given
        bool header = true;     // HDR=Yes: the first row names the columns
        int importMode = 0;     // IMEX=n
        bool newFormat = false; // opened through SetExcel12Path
        Limits limits;          // CAdoDatabase::SetWorkbookLimits
    };

    virtual ~CWorkbookTableSource() = default;

    // Fills `db` with the workbook's sheets; false with `error` set when the
    // workbook cannot be read.
    virtual bool Load(CAdoDatabase& db, const Request& request, std::string& error) = 0;
    // Writes the sheet tables of `db` back into the workbook; called when the
    // connection closes after rows were changed.
    virtual bool Save(CAdoDatabase& db, const Request& request, std::string& error) = 0;
};
