#include "app/db/CXlsxTableSource.h"

#include "app/CommonUtils.h"
#include "app/db/CAdoDatabase.h"
#include "office/package/TextCase.h"
#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxCellReader.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace
{

// The value a table holds for a cell; a text is cut to `textBytes` (0: whole).
CDbValue ToDb(const CXlsxVariant& v, size_t textBytes = 0)
{
    int y, m, d;
    switch (v.GetKind())
    {
    case CXlsxVariant::Kind::Number:
        return CDbValue(v.Number());
    case CXlsxVariant::Kind::Text:
        return CDbValue(textBytes > 0 ? CutUtf8(v.Text(), textBytes) : v.Text());
    case CXlsxVariant::Kind::Bool:
        return CDbValue(int(v.Number()));
    case CXlsxVariant::Kind::Date:
    {
        if (!CXlsxVariant::DateFromSerial(v.Number(), y, m, d))
            return CDbValue(v.Number());
        const long seconds = std::lround((v.Number() - std::floor(v.Number())) * 86400) % 86400;
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld:%02ld:%02ld", y, m, d,
                      seconds / 3600, seconds / 60 % 60, seconds % 60);
        return CDbValue::Date(text);
    }
    default:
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
        if (read >= 3 && CXlsxVariant::SerialFromDate(y, m, d, serial))
            return CXlsxVariant::Date(serial +
                                      (read == 6 ? (hh * 3600 + mm * 60 + ss) / 86400.0 : 0));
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
    if (loaded.IsNumber() || now.IsNumber())
        return loaded.ToNumber(a) && now.ToNumber(b) && a == b;
    return loaded.AsText() == now.AsText();
}

// Where a sheet's table comes from: the cells that hold values, never the
// rectangle around them (a cell far out or a merge over a large range would
// otherwise make a table of millions of empty cells). The columns are those
// that hold a value anywhere; the rows are those that hold one, each kept
// under its sheet row as the table's row id so a write-back finds it again.
struct SheetLayout
{
    int headerRow = 0;              // the first row holding a value; 0: none
    std::vector<int> columns;       // ascending
    std::vector<std::string> names; // per column: from the header row, else F<n>
    std::vector<int> rows;          // the data rows (write-back only)

    // The column's place in `columns`, or -1.
    int IndexOf(int column) const
    {
        auto it = std::lower_bound(columns.begin(), columns.end(), column);
        return it != columns.end() && *it == column ? int(it - columns.begin()) : -1;
    }
};

SheetLayout LayoutOf(const CXlsxCellReader& reader, size_t sheet, bool header, bool withRows,
                     const CWorkbookTableSource::Limits& limits = {})
{
    SheetLayout layout;
    std::set<int> columns;
    std::map<int, std::string> headerTexts;
    int lastRow = 0;
    reader.ReadCells(sheet,
                     [&](int row, int column, const CXlsxVariant& value)
                     {
                         columns.insert(column);
                         if (layout.headerRow == 0 || row < layout.headerRow)
                         {
                             layout.headerRow = row;
                             headerTexts.clear();
                         }
                         if (row == layout.headerRow)
                             headerTexts[column] = limits.textBytes > 0 && value.IsText()
                                                       ? CutUtf8(value.Text(), limits.textBytes)
                                                       : value.ToString();
                         if (withRows && row != lastRow)
                             layout.rows.push_back(row);
                         lastRow = row;
                     });
    layout.columns.assign(columns.begin(), columns.end());
    if (layout.columns.empty())
        layout.columns.push_back(1);
    // Unnamed and repeated columns are named by their place in the sheet, as
    // the columns of the range around them would be.
    std::set<std::string> used;
    for (int column : layout.columns)
    {
        std::string name = header ? headerTexts[column] : std::string();
        const size_t a = name.find_first_not_of(" \t");
        name = a == std::string::npos ? std::string()
                                      : name.substr(a, name.find_last_not_of(" \t") - a + 1);
        if (name.empty() || used.count(ToLowerAscii(name)))
            name = "F" + std::to_string(column - layout.columns.front() + 1);
        used.insert(ToLowerAscii(name));
        layout.names.push_back(name);
    }
    if (!limits.columns.empty())
    {
        // Only the columns the reader asked for by name; a sheet that has
        // none of them keeps its first, as an empty sheet does.
        SheetLayout kept = layout;
        kept.columns.clear();
        kept.names.clear();
        for (size_t i = 0; i < layout.columns.size(); ++i)
            if (std::any_of(limits.columns.begin(), limits.columns.end(),
                            [&](const std::string& wanted)
                            { return EqualNoCase(wanted, layout.names[i]); }))
            {
                kept.columns.push_back(layout.columns[i]);
                kept.names.push_back(layout.names[i]);
            }
        if (kept.columns.empty())
        {
            kept.columns.push_back(layout.columns.front());
            kept.names.push_back(layout.names.front());
        }
        layout = std::move(kept);
    }
    std::sort(layout.rows.begin(), layout.rows.end());
    layout.rows.erase(std::unique(layout.rows.begin(), layout.rows.end()), layout.rows.end());
    if (header)
        std::erase(layout.rows, layout.headerRow);
    return layout;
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
        const CXlsxCellReader reader(request.path);
        for (size_t i = 0; i < reader.Sheets().size(); ++i)
        {
            // Two passes over the sheet's stream: the columns first, then the
            // rows straight into the table.
            const CWorkbookTableSource::Limits& limits = request.limits;
            const SheetLayout layout = LayoutOf(reader, i, request.header, false, limits);
            const std::string& name = reader.Sheets()[i].name;
            auto fill = [&](const CAdoDatabase::AddSheetRow& add)
            {
                std::vector<CDbValue> values(layout.columns.size());
                int current = 0;
                size_t rows = 0;
                auto flush = [&]
                {
                    if (current != 0 && !(request.header && current == layout.headerRow) &&
                        (limits.rows == 0 || rows++ < limits.rows))
                        add(current, values);
                    std::fill(values.begin(), values.end(), CDbValue());
                };
                reader.ReadCells(i,
                                 [&](int row, int column, const CXlsxVariant& value)
                                 {
                                     if (row != current)
                                     {
                                         flush();
                                         current = row;
                                     }
                                     if (const int at = layout.IndexOf(column); at >= 0)
                                         values[size_t(at)] = ToDb(value, limits.textBytes);
                                 });
                flush();
            };
            if (!db.LoadSheet(name, layout.names, fill))
            {
                error = request.path + ": sheet \"" + name + "\" cannot be read";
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
    if (request.limits.Any())
    {
        error = request.path + ": the sheets were read in part and cannot be written back";
        return false;
    }
    try
    {
        // The layout the tables were loaded with, read again from the file
        // that has not changed since.
        const CXlsxCellReader reader(request.path);
        std::map<std::string, SheetLayout> layouts;
        for (size_t i = 0; i < reader.Sheets().size(); ++i)
            layouts[reader.Sheets()[i].name] = LayoutOf(reader, i, request.header, true);

        std::unique_ptr<CXlsxWorkbook> book = CXlsxWorkbook::Open(request.path);
        for (int i = 1; i <= book->Count(); ++i)
        {
            CXlsxWorksheet& sheet = book->Worksheets(i);
            auto found = layouts.find(sheet.Name());
            if (found == layouts.end())
                continue;
            const SheetLayout& layout = found->second;
            const std::string rowId = CAdoDatabase::RowIdName(layout.names);
            if (rowId.empty() ||
                !db.OpenSql2("SELECT " + rowId + ", * FROM " +
                             CAdoDatabase::QuoteName(sheet.Name() + "$") + " ORDER BY " + rowId))
                continue;
            CAdoRecordset* rs = db.GetRecordset2();
            const auto columns = rs->GetColumns();
            std::set<int> kept;
            for (bool more = rs->MoveFirst(); more && !rs->IsEOF(); more = rs->MoveNext())
            {
                std::string fieldError;
                const CDbValue* id = rs->GetField(columns[0].name, fieldError);
                const long long row = id ? id->AsInteger() : 0;
                if (row < 1 || row > CXlsxAddress::kMaxRows)
                    continue;
                kept.insert(int(row));
                for (size_t c = 1; c < columns.size() && c - 1 < layout.columns.size(); ++c)
                {
                    const CDbValue* value = rs->GetField(columns[c].name, fieldError);
                    const int column = layout.columns[c - 1];
                    if (Unchanged(ToDb(sheet.Value(int(row), column)), value ? *value : CDbValue()))
                        continue;
                    const CXlsxVariant cell = value ? ToCell(*value) : CXlsxVariant();
                    if (cell.IsEmpty())
                    {
                        if (sheet.FindCell(int(row), column))
                            sheet.CellAt(int(row), column).ClearValue();
                    }
                    else
                        sheet.SetValue(int(row), column, cell);
                }
            }
            db.CloseRecordset2();
            // Rows deleted from the table leave empty rows, formats kept.
            for (int row : layout.rows)
                if (!kept.count(row))
                    for (int column : layout.columns)
                        if (sheet.FindCell(row, column))
                            sheet.CellAt(row, column).ClearValue();
        }
        book->SaveAs(request.path);
        return true;
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return false;
    }
}
