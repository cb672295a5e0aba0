/*
 * Checks the two decisions about which host model the program works with, using plain values and
 * no port. One turns the user's pick and the last search result into a host type, port and title;
 * the other turns the previous host type and a new search's result into the next state. They meet
 * where a search finds several models: the second then asks for a selection, which the first
 * resolves.
 */
#include "host/CHostSelection.h"
#include "host/HostConstants.h"

#include <gtest/gtest.h>

TEST(HostSelection, ChoosingAModel)
{
    // These two objects must outlive the table below, whose rows refer to them rather than copy
    // them.
    CHostSearchResult nothing;
    nothing.hostType = HOST_NONE_FOUND;
    CHostSearchResult several;
    several.hostType = HOST_MULTIPLE;
    several.foundHosts = FOUND_MT620 | FOUND_MT310;
    several.mt620 = {3, 115200};
    several.mt310 = {5, 28800};

    struct Case
    {
        const char* what;
        const CHostSearchResult& state;
        int item;
        bool changed;
        int hostType;
        CHostPortRecord port;
        const char* title;
    };
    // Items 0, 1 and 2 are MT620, MT310 and MI150. A pick counts as a change even when that model
    // was not found; it then gets the model's "no host" code and an empty port.
    const Case cases[] = {
        {"nothing found, MI150", nothing, 2, true, HOST_MI150_NONE, {}, "Velm MI150 (No Host)"},
        {"nothing found, MT620", nothing, 0, true, HOST_MT620_NONE, {}, "Velm MT620 (No Host)"},
        {"nothing found, MT310", nothing, 1, true, HOST_MT310_NONE, {}, "Velm MT310 (No Host)"},
        {"several, a found MT620",
         several,
         0,
         true,
         HOST_MT620,
         {3, 115200},
         "Velm MT620(Connected)"},
        {"several, a found MT310",
         several,
         1,
         true,
         HOST_MT310,
         {5, 28800},
         "Velm MT310(Connected)"},
        // Not among the finds: no port, so Reopen fails until the next search.
        {"several, an MI150 not found",
         several,
         2,
         true,
         HOST_MI150_NONE,
         {},
         "Velm MI150 (No Host)"},
        {"no selection", several, -1, false, 0, {}, ""},
    };
    for (const auto& c : cases)
    {
        auto choice = CHostSelection::Choose(c.item, c.state);
        EXPECT_EQ(choice.changed, c.changed) << c.what;
        EXPECT_EQ(choice.hostType, c.hostType) << c.what;
        EXPECT_EQ(choice.port, c.port) << c.what;
        EXPECT_EQ(choice.title, c.title) << c.what;
    }
    // Any other model code: the dialog just closes.
    CHostSearchResult connected;
    connected.hostType = HOST_MT620;
    // With a host type that names a connected model, even a valid item changes nothing.
    EXPECT_FALSE(CHostSelection::Choose(0, connected).changed);
}

TEST(HostSelection, RepeatedSearch)
{
    struct Case
    {
        int previous;
        int result;
        int hostType;
        std::string title;
        bool select;
    };
    // The outcome of a failed search depends on the previous state. Two failures in a row take
    // MT620 first to MT620_NONE and then to NONE_FOUND, where the model is forgotten. When several
    // are found the title stays empty, since no model is settled until the user picks.
    const Case cases[] = {
        {HOST_MT310, HOST_SEARCH_NONE, HOST_MT310_NONE, "Velm MT310 (No Host)", false},
        {HOST_MI150, HOST_SEARCH_NONE, HOST_MI150_NONE, "Velm MI150 (No Host)", false},
        {HOST_MT620, HOST_SEARCH_NONE, HOST_MT620_NONE, "Velm MT620 (No Host)", false},
        // A model chosen without a host stays searching.
        {HOST_MT620_NONE, HOST_SEARCH_NONE, HOST_NONE_FOUND, "Velm Ravona(Searching...)", false},
        {HOST_MT310_NONE, HOST_MI150, HOST_MI150, "Velm MI150(Connected)", false},
        {HOST_MT620, HOST_SEARCH_MULTIPLE, HOST_MULTIPLE, "", true},
    };
    for (const auto& c : cases)
    {
        auto r = CHostSelection::AfterSearch(c.previous, c.result);
        EXPECT_EQ(r.hostType, c.hostType) << c.previous << "/" << c.result;
        EXPECT_EQ(r.title, c.title) << c.previous << "/" << c.result;
        EXPECT_EQ(r.selectSystem, c.select) << c.previous << "/" << c.result;
    }
}
