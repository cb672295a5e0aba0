#include "app/db/CDbDate.h"

#include <gtest/gtest.h>

TEST(CDbDate, NormalizesTheFormsCallersWrite)
{
    struct Case
    {
        const char* input;
        const char* expected; // nullptr: not a date
    } cases[] = {
        {"2009-03-05 14:07:09", "2009-03-05 14:07:09"}, // the stored form itself
        {"2009-3-5 4:07:09", "2009-03-05 04:07:09"},    // unpadded
        {"2009/03/05", "2009-03-05 00:00:00"},          // date only
        {"03-05-2009", "2009-03-05 00:00:00"},          // birth dates: month-day-year
        {"12/31/1999 11:59 PM", "1999-12-31 23:59:00"}, // 12-hour clock
        {"01-01-2000 12:00:00 am", "2000-01-01 00:00:00"},
        {"#2009-03-05 14:07:09#", "2009-03-05 14:07:09"}, // old date literal
        {"2009-03-05T14:07:09", "2009-03-05 14:07:09"},
        {"2008-02-29", "2008-02-29 00:00:00"}, // leap day
        {"2009-02-29", nullptr},               // no leap year
        {"2009-13-01", nullptr},
        {"2009-03-05 24:00:00", nullptr},
        {"2009-03-05 14:60", nullptr},
        {"2009-03/05", nullptr}, // mixed separators
        {"05-03-09", nullptr},   // two-digit year is ambiguous
        {"yesterday", nullptr},
        {"", nullptr},
        {"2009-03-05 14:07:09 xyz", nullptr},
    };
    for (const auto& c : cases)
    {
        auto got = CDbDate::Normalize(c.input);
        if (c.expected)
            EXPECT_EQ(got.value_or("<none>"), c.expected) << c.input;
        else
            EXPECT_FALSE(got.has_value()) << c.input << " gave " << got.value_or("");
    }
}
