#include "res/StringTable.h"

#include <gtest/gtest.h>

// Texts are compared byte for byte: doubled blanks, odd spellings and format
// markers are part of what callers format and what users see.
TEST(StringTable, SampleNumbersGiveTheirExactTexts)
{
    struct Row
    {
        unsigned id;
        const char* text;
    } rows[] = {
        {1, "No Host"},
        {47, "COM initialization error."},
        {58, "Ravona Bunto"}, // the caption of every message box
        {105, "Can not open record set."},
        {106, "The max number of students in a class is  %d."}, // two blanks
        {115, "Currently in teaching plan mode.  Can not start testing."},
        {162, "ID must be between %d and %d."},
        {57344, "Ravona"},                               // application title
        {57346, "Are you sure to delete this quetion?"}, // spelt as shown
        {57348, "Host  types"},                          // two blanks
        {57359, "The quiz file you loaded is empty, please load another file"},
    };
    for (const Row& row : rows)
    {
        EXPECT_TRUE(CStringTable::Has(row.id)) << row.id;
        EXPECT_EQ(CStringTable::Load(row.id), row.text) << row.id;
    }
    EXPECT_EQ(LoadResString(IDS_APP_TITLE_CAPTION), "Ravona Bunto");
}

TEST(StringTable, UnknownNumberIsEmpty)
{
    EXPECT_FALSE(CStringTable::Has(13));
    EXPECT_EQ(CStringTable::Load(13), "");
    EXPECT_EQ(CStringTable::Load(0), "");
}
