#pragma once

#include "reports/CReportCatalogue.h"
#include "reports/CReportContext.h"

#include <functional>

class CXlsxWorkbook;

// The report writers by the catalogue's writer names. A writer builds its
// report in the context's application and returns the workbook to save; a
// new writer is one line in the table.
class CReportWriters
{
public:
    using Write = std::function<CXlsxWorkbook&(const CReportContext&)>;
    // The writer, or an empty function when none is built for that name.
    static Write Find(CReportCatalogue::Writer writer);
};
