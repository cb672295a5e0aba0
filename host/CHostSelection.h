#pragma once

#include "host/CHostSearch.h"

#include <string>

// The rules of choosing a host model: window titles per model code, what the
// "Select A System" choice makes of a search's outcome, and what a repeated
// search makes of the model in use. No window is involved.
class CHostSelection
{
public:
    // Items of the model list, in their order.
    enum Item
    {
        ITEM_MT620 = 0,
        ITEM_MT310 = 1,
        ITEM_MI150 = 2,
    };
    static const char* const ITEM_TEXTS[3];
    static const char* const SEARCHING_TITLE;

    // The main window's title for a model code; "" for the codes that leave
    // the title as it is (3 and 4).
    static std::string TitleFor(int hostType);

    // What accepting the dialog changes; `changed` is false when the model
    // code was neither 3 nor 4 or no item was chosen.
    struct Choice
    {
        bool changed = false;
        int hostType = 0;
        CHostPortRecord port; // the host port's own port and baud rate
        std::string title;
    };
    static Choice Choose(int item, const CHostSearchResult& state);

    // DetectHost: the model code and title after a search with result
    // `result`, given the code in use before it.
    struct Redetection
    {
        int hostType = 0;
        std::string title;
        bool selectSystem = false; // several models answered: let the user pick
    };
    static Redetection AfterSearch(int previousType, int result);
};
