#include "roster/CKeyedNameList.h"

#include "office/package/TextCase.h"

void CKeyedNameList::Clear()
{
    m_numbers.clear();
    m_names.clear();
    m_seconds.clear();
}

bool CKeyedNameList::Add(int number, const std::string& name, const std::string& second)
{
    m_numbers.push_back(number);
    m_names.push_back(name);
    m_seconds.push_back(second);
    return true;
}

bool CKeyedNameList::FindByName(const std::string& name, int& number) const
{
    // The database's own comparison of IDs, so a lookup finds what it stored.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (EqualNoCase(name, m_names[i]))
        {
            number = m_numbers[i];
            return true;
        }
    return false;
}
