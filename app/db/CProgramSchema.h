#pragma once

#include <string>
#include <vector>

// The program's database schema, as res/schema.sql defines it (compiled in
// by the build): the tables and views it makes, with their columns, for the
// checks that compare a database file with what the program expects of it.
class CProgramSchema
{
public:
    struct Object
    {
        std::string name; // as the schema spells it
        bool view = false;
        std::vector<std::string> columns; // in the schema's order
    };

    // The tables and views the schema makes, in its order; empty only when
    // no database could be made in memory.
    static const std::vector<Object>& Objects();

private:
    // The script (every table, the view and the shipped rows).
    static const char* const kScript;
};
