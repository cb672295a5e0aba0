// What chart families answer the shared drawing where kinds differ.

#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CDrawingChartFamily.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

namespace
{
using Kind = CDrawingChartCommon::Kind;

TEST(ChartFamily, SeriesInDepthStandInRowsWhereTheGroupingIsStandard)
{
    const struct
    {
        Kind kind;
        std::string group;
        bool rows;
    } cases[] = {
        // Columns stand side by side where the file names no grouping...
        {Kind::Bar, "<c:bar3DChart/>", false},
        {Kind::Bar, "<c:bar3DChart><c:grouping val=\"standard\"/></c:bar3DChart>", true},
        {Kind::Bar, "<c:bar3DChart><c:grouping val=\"stacked\"/></c:bar3DChart>", false},
        // ...lines and areas one behind another.
        {Kind::Line, "<c:line3DChart/>", true},
        {Kind::Area, "<c:area3DChart><c:grouping val=\"standard\"/></c:area3DChart>", true},
        {Kind::Area, "<c:area3DChart><c:grouping val=\"percentStacked\"/></c:area3DChart>", false},
    };
    for (const auto& c : cases)
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.group.c_str()));
        EXPECT_EQ(CDrawingChartCommon::Family(c.kind)->InRows(doc.first_child()), c.rows)
            << c.group;
    }
}
} // namespace
