#include "res/StringTable.h"

#include <map>

namespace
{

const std::map<unsigned, const char*>& Table()
{
    static const std::map<unsigned, const char*> table = {
        {47, "COM initialization error."},
        {58, "Velm Bunto"},
    };
    return table;
}

} // namespace

std::string CStringTable::Load(unsigned id)
{
    auto it = Table().find(id);
    return it == Table().end() ? std::string() : std::string(it->second);
}

bool CStringTable::Has(unsigned id)
{
    return Table().count(id) != 0;
}
