/*
 * Turns model codes into window titles and works out what a search or a user's pick does to the
 * model in use. AfterSearch maps a search result and the previous code to a new code, and Choose
 * later settles the two undecided codes, nothing found and several found. Both take their titles
 * from TitleFor and hand back a plain struct, so the caller has to apply the outcome.
 */
#include "host/CHostSelection.h"

#include "host/HostConstants.h"

const char* const CHostSelection::ITEM_TEXTS[3] = {"Bunto MT620", "Bunto MT310", "Bunto MI150"};
const char* const CHostSelection::SEARCHING_TITLE = "Velm Ravona(Searching...)";

std::string CHostSelection::TitleFor(int hostType)
{
    switch (hostType)
    {
    case HOST_MT310:
        return "Velm MT310(Connected)";
    case HOST_MT620:
        return "Velm MT620(Connected)";
    case HOST_MI150:
        return "Velm MI150(Connected)";
    case HOST_MT310_NONE:
        return "Velm MT310 (No Host)";
    case HOST_MT620_NONE:
        return "Velm MT620 (No Host)";
    case HOST_MI150_NONE:
        return "Velm MI150 (No Host)";
    default:
        return "";
    }
}

CHostSelection::Choice CHostSelection::Choose(int item, const CHostSearchResult& state)
{
    struct Model
    {
        int connected;
        int none;
        int bit;
        CHostPortRecord record;
    };
    Choice choice;
    if (item < ITEM_MT620 || item > ITEM_MI150)
        return choice;
    // Indexed directly by `item`, so the rows must stay in the order of the Item enum, as must
    // ITEM_TEXTS.
    const Model models[3] = {
        {HOST_MT620, HOST_MT620_NONE, FOUND_MT620, state.mt620},
        {HOST_MT310, HOST_MT310_NONE, FOUND_MT310, state.mt310},
        {HOST_MI150, HOST_MI150_NONE, FOUND_MI150, state.mi150},
    };
    const Model& model = models[item];
    if (state.hostType == HOST_NONE_FOUND)
    {
        choice.changed = true;
        choice.hostType = model.none;
        // The stored record is passed on even though no host answered, unlike the several-hosts
        // case below.
        choice.port = model.record;
    }
    else if (state.hostType == HOST_MULTIPLE)
    {
        choice.changed = true;
        bool found = (state.foundHosts & model.bit) != 0;
        choice.hostType = found ? model.connected : model.none;
        // A model that did not answer gets no port, so Reopen fails until
        // the next search.
        choice.port = found ? model.record : CHostPortRecord{};
    }
    if (choice.changed)
        choice.title = TitleFor(choice.hostType);
    return choice;
}

// The "no host" codes are not cases of the inner switch. An MT310 that vanishes gives
// HOST_MT310_NONE, and a second empty search passes that code in and ends at HOST_NONE_FOUND with
// the searching title.
CHostSelection::Redetection CHostSelection::AfterSearch(int previousType, int result)
{
    Redetection out;
    switch (result)
    {
    case HOST_SEARCH_NONE:
        switch (previousType)
        {
        case HOST_MT310:
            out.hostType = HOST_MT310_NONE;
            break;
        case HOST_MI150:
            out.hostType = HOST_MI150_NONE;
            break;
        case HOST_MT620:
            out.hostType = HOST_MT620_NONE;
            break;
        default:
            out.hostType = HOST_NONE_FOUND;
            break;
        }
        out.title = out.hostType == HOST_NONE_FOUND ? SEARCHING_TITLE : TitleFor(out.hostType);
        break;
    case HOST_MT310:
    case HOST_MT620:
    case HOST_MI150:
        out.hostType = result;
        out.title = TitleFor(result);
        break;
    // Any other result counts as several hosts; the title stays empty because the user has yet to
    // pick.
    default:
        out.hostType = HOST_MULTIPLE;
        out.selectSystem = true;
        break;
    }
    return out;
}
