#pragma once

#include <string>
#include <vector>

class CSqliteFile;

// Whether a database file is whole enough to work on: it opens, nothing that
// SQLite's own integrity check finds is wrong with it, and every table and
// the view of the program's schema is there and works as the program uses
// it. The check only reads: a damaged file is left exactly as it was found,
// for a backup to replace.
class CDatabaseCheck
{
public:
    // The tables and the view every database of the program holds (its
    // schema's), in capitals.
    static const std::vector<std::string>& RequiredNames();

    // What is wrong with the database file at `path`, in a few words; empty
    // when it is sound.
    static std::string Problem(const std::string& path);

    // What SQLite's integrity check finds in the main database of an open
    // connection: its pages, and every index against its table (a damaged
    // index passes SQLite's quick check, and a lookup through it misses
    // rows). True when sound, else false with what was found (or why it
    // could not look) in `problem`. The file is only read.
    static bool IntegrityCheck(const CSqliteFile& file, std::string& problem);

    // Whether the tables and views of the program's schema that the file
    // holds work as the program uses them: each is read, a view gives the
    // schema's columns, a table has every column of the schema's and takes
    // the program's writes (its triggers compile). A definition damaged in
    // the file passes SQLite's checks and fails only when it is used. True
    // when sound, else false with what was found in `problem`; nothing runs.
    static bool SchemaCheck(const CSqliteFile& file, std::string& problem);

    // The message that refuses a damaged database file at start, naming it.
    static std::string RefusalText(const std::string& path, const std::string& problem);
};
