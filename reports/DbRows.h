#pragma once

#include "app/db/CAdoDatabase.h"

#include <functional>
#include <string>
#include <vector>

// Runs a query on the main record set and calls `row` on each record, the
// record set positioned on it; the record set is closed afterwards. False
// when the query did not open (the database object has reported why).
inline bool ForEachRow(CAdoDatabase& db, const std::string& sql,
                       const std::vector<CDbValue>& params, const std::function<void()>& row)
{
    if (!db.OpenSql(sql, params))
        return false;
    for (bool more = !db.IsEOF(); more; more = db.MoveNext() && !db.IsEOF())
        row();
    db.CloseRecordset();
    return true;
}

// "?, ?, ..." for `count` bound values.
inline std::string Placeholders(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}
