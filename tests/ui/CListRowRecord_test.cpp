/*
 * Checks how two list rows compare by one column, how their keys are stored and how an array of
 * rows is freed. The tests fill CListRowRecord keys and compare them directly, through the list
 * callback or through a stable sort. The sort direction is the global g_sortDescending, not a
 * parameter, so code that sets it puts it back to false for the tests that follow.
 */
#include "ui/CListRowRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Sorts the texts as a list sorts its rows by column `column` and returns
// them in the new order.
std::vector<std::string> SortColumn(const std::vector<std::string>& texts, int column,
                                    bool descending)
{
    std::vector<std::unique_ptr<CListRowRecord>> rows;
    std::vector<CListRowRecord*> order;
    for (const std::string& text : texts)
    {
        // Each row has its own allocation, so the pointers in `order` stay valid when `rows`
        // grows.
        rows.push_back(std::make_unique<CListRowRecord>());
        rows.back()->SetKey(0, text);
        rows.back()->SetKey(1, "same");
        order.push_back(rows.back().get());
    }
    g_sortDescending = descending;
    // Rows that compare equal keep their input order, which a plain std::sort would not promise.
    std::stable_sort(order.begin(), order.end(),
                     [column](auto* a, auto* b) { return CompareRowColumns(a, b, column) < 0; });
    g_sortDescending = false;
    std::vector<std::string> result;
    for (CListRowRecord* row : order)
        result.push_back(row->GetKey(0));
    return result;
}

} // namespace

TEST(CompareRowColumns, SortsByCharacterCodesNotNumbers)
{
    // "10" comes before "2" because '1' has a smaller code than '2'; the length does not count.
    EXPECT_EQ(SortColumn({"2", "10", "9"}, 0, false), (std::vector<std::string>{"10", "2", "9"}));
    EXPECT_EQ(SortColumn({"2", "10", "9"}, 0, true), (std::vector<std::string>{"9", "2", "10"}));
}

TEST(CompareRowColumns, ResultsAndEdgeCases)
{
    CListRowRecord a, b;
    struct Case
    {
        std::string first, second;
        int column;
        bool descending;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        {"abc", "abd", 0, false, -1, "first difference decides"},
        {"abd", "abc", 0, false, 1, "and in the other order"},
        {"abc", "abc", 0, false, 0, "equal texts"},
        {"ab", "abc", 0, false, -1, "a prefix sorts first"},
        {"", "a", 0, false, -1, "an empty text sorts first"},
        {"abc", "abd", 0, true, 1, "descending reverses"},
        {"Z", "a", 0, false, -1, "upper case codes come first"},
        {"z", "\xC3\xA9", 0, false, -1, "bytes above 127 compare unsigned"},
        {"a", "b", 9, false, -1, "column 9 is the last one"},
        {"a", "b", 10, false, 0, "column 10 compares equal"},
        {"a", "b", -1, false, 0, "negative column compares equal"},
    };
    for (const Case& c : cases)
    {
        // The cases for columns 10 and -1 store their texts in columns 9 and 0, while the
        // comparison gets the raw number. The texts differ, so a result of 0 comes from the column
        // being out of range.
        const int column = std::clamp(c.column, 0, 9);
        a.SetKey(column, c.first);
        b.SetKey(column, c.second);
        g_sortDescending = c.descending;
        EXPECT_EQ(CompareRowColumns(&a, &b, c.column), c.expected) << c.why;
        EXPECT_EQ(CompareRowColumnsCallback(reinterpret_cast<wxIntPtr>(&a),
                                            reinterpret_cast<wxIntPtr>(&b), c.column),
                  c.expected)
            << c.why;
    }
    g_sortDescending = false;
}

TEST(CompareRowColumns, OutOfRangeColumnKeepsTheOrder)
{
    EXPECT_EQ(SortColumn({"2", "10", "9"}, 10, false), (std::vector<std::string>{"2", "10", "9"}));
}

TEST(CListRowRecord, KeysAreCutTo254BytesAtACharacterBoundary)
{
    CListRowRecord row;
    row.SetKey(0, std::string(300, 'x'));
    EXPECT_EQ(row.GetKey(0).size(), 254u);

    // 253 ASCII bytes then a two-byte character: the character does not fit.
    row.SetKey(1, std::string(253, 'x') + "\xC3\xA9");
    // 253 + 2 is 255, one over the limit, and a cut at 254 would leave half a character.
    EXPECT_EQ(row.GetKey(1), std::string(253, 'x'));

    row.SetKey(12, "ignored");
    EXPECT_EQ(row.GetKey(12), "");
}

TEST(FreeStringPtrArray, DeletesAndEmpties)
{
    std::vector<CListRowRecord*> records{new CListRowRecord, new CListRowRecord};
    FreeStringPtrArray(records);
    EXPECT_TRUE(records.empty());
    // clear() alone would leave the capacity, so this asks for the storage to be given up as well.
    EXPECT_EQ(records.capacity(), 0u);
}
