/*
 * Lets the database class use a workbook file as a set of tables, one for each worksheet. Register
 * installs an instance with CAdoDatabase. Load fills the database from the cells; Save opens the
 * file again, compares the records with its cells and writes those that differ. This depends on
 * ToDb giving an untouched cell the same value in Save as it gave in Load. Both turn a
 * std::exception into a false return with its message.
 */
#include "office/CXlsxTableSource.h"

#include "app/db/CAdoDatabase.h"
#include "office/CXlsxError.h"
#include "office/CXlsxWorkbook.h"

#include <cmath>
#include <cstdio>

namespace
{

CDbValue ToDb(const CXlsxVariant& v)
{
    int y, m, d;
    switch (v.GetKind())
    {
    case CXlsxVariant::Kind::Number:
        return CDbValue(v.Number());
    case CXlsxVariant::Kind::Text:
        return CDbValue(v.Text());
    case CXlsxVariant::Kind::Bool:
        // Booleans become the integers 1 and 0.
        return CDbValue(int(v.Number()));
    case CXlsxVariant::Kind::Date:
    {
        // A serial that is no calendar date is passed on as the plain number.
        if (!CXlsxVariant::DateFromSerial(v.Number(), y, m, d))
            return CDbValue(v.Number());
        // Turns the fraction of the day into whole seconds: 0.75 gives 64800, written as 18:00:00.
        // The remainder keeps the hour below 24.
        const long seconds = std::lround((v.Number() - std::floor(v.Number())) * 86400) % 86400;
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld:%02ld:%02ld", y, m, d,
                      seconds / 3600, seconds / 60 % 60, seconds % 60);
        return CDbValue::Date(text);
    }
    default:
        // Empty cells and error values both become null.
        return CDbValue();
    }
}

CXlsxVariant ToCell(const CDbValue& v)
{
    switch (v.GetKind())
    {
    case CDbValue::Kind::Null:
        return {};
    case CDbValue::Kind::Integer:
    case CDbValue::Kind::Single:
    case CDbValue::Kind::Double:
        return CXlsxVariant(v.AsReal());
    case CDbValue::Kind::Date:
    {
        int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
        double serial = 0;
        const int read =
            std::sscanf(v.AsText().c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &hh, &mm, &ss);
        // Three fields are enough for a date. The time is added only when all six were read:
        // 06:00:00 is 21600 seconds, which adds 0.25 to the serial.
        if (read >= 3 && CXlsxVariant::SerialFromDate(y, m, d, serial))
            return CXlsxVariant::Date(serial +
                                      (read == 6 ? (hh * 3600 + mm * 60 + ss) / 86400.0 : 0));
        // Text that does not parse as a date is kept as text.
        return CXlsxVariant(v.AsText());
    }
    case CDbValue::Kind::Text:
        return CXlsxVariant(v.AsText());
    }
    return {};
}

// Whether a table value still says what the cell said when it was loaded;
// such cells are left alone, so formulas, times of day, booleans and error
// values of rows that were not changed survive the write-back.
bool Unchanged(const CDbValue& loaded, const CDbValue& now)
{
    if (loaded.IsNull() || now.IsNull())
        return loaded.IsNull() && now.IsNull();
    double a = 0, b = 0;
    // One number is enough to compare as numbers, so a true cell loaded as 1 matches a 1 that
    // comes back as another numeric kind. If either side does not convert, the value counts as
    // changed.
    if (loaded.IsNumber() || now.IsNumber())
        return loaded.ToNumber(a) && now.ToNumber(b) && a == b;
    return loaded.AsText() == now.AsText();
}

} // namespace

void CXlsxTableSource::Register()
{
    CAdoDatabase::SetWorkbookSource(std::make_shared<CXlsxTableSource>());
}

bool CXlsxTableSource::Load(CAdoDatabase& db, const Request& request, std::string& error)
{
    try
    {
        std::unique_ptr<CXlsxWorkbook> book = CXlsxWorkbook::Open(request.path);
        for (int i = 1; i <= book->Count(); ++i)
        {
            CXlsxWorksheet& sheet = book->Worksheets(i);
            const CXlsxRect used = sheet.UsedRect();
            std::vector<std::string> header;
            std::vector<std::vector<CDbValue>> rows;
            for (int r = used.row1; r <= used.row2; ++r)
            {
                // Only the first used row can be the header, and it is not loaded as a record.
                if (request.header && r == used.row1)
                {
                    for (int c = used.col1; c <= used.col2; ++c)
                        header.push_back(sheet.Value(r, c).ToString());
                    continue;
                }
                std::vector<CDbValue>& row = rows.emplace_back();
                for (int c = used.col1; c <= used.col2; ++c)
                    row.push_back(ToDb(sheet.Value(r, c)));
            }
            // One empty name for each column still tells LoadSheet how many columns there are.
            if (!request.header)
                header.assign(size_t(used.Columns()), "");
            if (!db.LoadSheet(sheet.Name(), header, rows))
            {
                error = request.path + ": sheet \"" + sheet.Name() + "\" cannot be read";
                return false;
            }
        }
        return true;
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return false;
    }
}

bool CXlsxTableSource::Save(CAdoDatabase& db, const Request& request, std::string& error)
{
    try
    {
        std::unique_ptr<CXlsxWorkbook> book = CXlsxWorkbook::Open(request.path);
        for (int i = 1; i <= book->Count(); ++i)
        {
            CXlsxWorksheet& sheet = book->Worksheets(i);
            // Taken before any cell is written, so the clearing at the end covers the rows the
            // file held at first, even if records were added.
            const CXlsxRect used = sheet.UsedRect();
            // A sheet that cannot be opened as a table is passed over and keeps its cells.
            if (!db.OpenSql2("SELECT * FROM " + CAdoDatabase::QuoteName(sheet.Name() + "$")))
                continue;
            CAdoRecordset* rs = db.GetRecordset2();
            const auto columns = rs->GetColumns();
            // Records and rows are matched by position alone. With a header in row 1 the first
            // record belongs to row 2; if a record was deleted, the later ones move up a row and
            // their cells are compared there.
            int row = used.row1 + (request.header ? 1 : 0);
            for (bool more = rs->MoveFirst(); more && !rs->IsEOF(); more = rs->MoveNext(), ++row)
            {
                for (size_t c = 0; c < columns.size(); ++c)
                {
                    std::string fieldError;
                    const CDbValue* value = rs->GetField(columns[c].name, fieldError);
                    const int column = used.col1 + int(c);
                    // A field that cannot be fetched is treated as null.
                    if (Unchanged(ToDb(sheet.Value(row, column)), value ? *value : CDbValue()))
                        continue;
                    const CXlsxVariant cell = value ? ToCell(*value) : CXlsxVariant();
                    if (cell.IsEmpty())
                    {
                        // CellAt would create a missing cell just to empty it, hence the look with
                        // FindCell. Only the value is reset, so the style stays.
                        if (sheet.FindCell(row, column))
                            sheet.CellAt(row, column).value = CXlsxVariant();
                    }
                    else
                        sheet.SetValue(row, column, cell);
                }
            }
            db.CloseRecordset2();
            // Rows deleted from the table leave empty rows, formats kept.
            for (; row <= used.row2; ++row)
                for (int column = used.col1; column <= used.col2; ++column)
                    if (sheet.FindCell(row, column))
                        sheet.CellAt(row, column).value = CXlsxVariant();
        }
        // Reached after all sheets are done, so an exception before this point leaves the file
        // untouched.
        book->SaveAs(request.path);
        return true;
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return false;
    }
}
