#pragma once

#include "app/db/CWorkbookTableSource.h"

// Reads the sheets of a workbook into tables of the database object, one
// table "<sheet>$" per worksheet (chart sheets and the like are no tables,
// and a write-back keeps them) made from the sheet's used range (the first
// row naming the columns when the properties say HDR=Yes), and writes the
// table rows back into the sheets when changed rows are saved.
class CXlsxTableSource : public CWorkbookTableSource
{
public:
    // Makes this the database object's reader of workbooks.
    static void Register();

    bool Load(CAdoDatabase& db, const Request& request, std::string& error) override;
    bool Save(CAdoDatabase& db, const Request& request, std::string& error) override;
};
