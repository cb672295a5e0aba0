/*
 * Lists the schema's tables and views by running the script in a temporary in-memory SQLite
 * database and reading the result back. The first call does the work, names first and then
 * columns, and later calls return the same list.
 */
#include "app/db/CProgramSchema.h"

#include "app/db/CSqliteFile.h"

#include <sqlite3.h>

const std::vector<CProgramSchema::Object>& CProgramSchema::Objects()
{
    // Read back from a database the script makes in memory, so that every
    // name and column is the one SQLite gives a file made from it.
    static const std::vector<Object> objects = []
    {
        std::vector<Object> made;
        const CSqliteFile db(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // An empty list from a failure here is kept for the rest of the run, as the static is set
        // only once.
        if (!db.Ok() || sqlite3_exec(db.Get(), kScript, nullptr, nullptr, nullptr) != SQLITE_OK)
            return made;
        std::string error;
        // The kind ends at the first space, so names with spaces stay whole. The underscore is
        // escaped because LIKE takes it for any character.
        db.EachText(
            "SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('table', 'view') AND "
            "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
            [&](const std::string& row)
            {
                Object object;
                object.view = row.rfind("view ", 0) == 0;
                object.name = row.substr(row.find(' ') + 1);
                made.push_back(std::move(object));
            },
            error);
        for (Object& object : made)
        {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db.Get(), "SELECT name FROM pragma_table_info(?)", -1, &stmt,
                               nullptr);
            sqlite3_bind_text(stmt, 1, object.name.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                object.columns.emplace_back(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
        }
        return made;
    }();
    return objects;
}
