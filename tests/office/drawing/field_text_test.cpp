/*
 * Checks the text a date field shows for a given moment, and that other field types give no date.
 * One table pairs each type with one of three times and the expected text; a second loop feeds
 * types that must be refused.
 */
#include "office/drawing/CFieldText.h"

#include <gtest/gtest.h>

TEST(FieldText, ADateFieldShowsItsDateInTheFormatItsTypeNames)
{
    // Thursday 5 March 2026, a morning and an evening: one-digit months,
    // days and hours stand unpadded, minutes and seconds padded.
    std::tm morning{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 mean March 2026. Nothing here calls
    // mktime, so the weekday has to be set by hand to match.
    morning.tm_year = 126, morning.tm_mon = 2, morning.tm_mday = 5, morning.tm_wday = 4;
    morning.tm_hour = 8, morning.tm_min = 7, morning.tm_sec = 9;
    std::tm evening = morning;
    evening.tm_hour = 20;
    std::tm midnight = morning;
    midnight.tm_hour = 0;
    struct Case
    {
        const char* type;
        const std::tm& when;
        const char* text;
    } cases[] = {
        {"datetime", morning, "3/5/2026"},
        {"datetime1", morning, "3/5/2026"},
        {"datetime2", morning, "Thursday, March 5, 2026"},
        {"datetime3", morning, "5 March 2026"},
        {"datetime4", morning, "March 5, 2026"},
        {"datetime5", morning, "5-Mar-26"},
        {"datetime6", morning, "March 26"},
        {"datetime7", morning, "Mar-26"},
        {"datetime8", evening, "3/5/2026 8:07 PM"},
        {"datetime9", morning, "3/5/2026 8:07:09 AM"},
        {"datetime10", evening, "20:07"},
        {"datetime11", morning, "8:07:09"},
        {"datetime12", midnight, "12:07 AM"},
        {"datetime13", evening, "8:07:09 PM"},
    };
    // value_or turns a refused type into "none", which fails the comparison instead of reading an
    // empty optional.
    for (const Case& c : cases)
        EXPECT_EQ(CFieldText::DateTime(c.type, c.when).value_or("none"), c.text) << c.type;
    // Other fields, and types past the known ones, are no dates.
    for (const char* type :
         {"slidenum", "datetime0", "datetime14", "datetime99999999999", "datetimex", "", "date"})
        EXPECT_FALSE(CFieldText::DateTime(type, morning)) << type;
}
