#pragma once

// The main window's title: the host model and its connection, then the
// current class behind " Class: ". Texts only; the window sets them.

#include "ui/ColorRef.h"

#include <string>

class CMainTitle
{
public:
    static const char* const SEARCHING; // while a host search runs

    // The title of a host model code ("Velm MT620(Connected)", "Velm MT310
    // (No Host)", ...); "" for codes with no title of their own.
    static std::string ForHost(int hostType);

    // The model part of `title` (before its class part, else up to and
    // including its last ")"), then " Class: " and the name.
    static std::string WithClass(const std::string& title, const std::string& className);

    // What the class part of the title becomes, and the colour of the
    // activity panel's class button; `apply` is false when the title stays.
    struct ClassUpdate
    {
        bool apply = false;
        std::string title;
        COLORREF buttonColor = kDialogBackColor;
    };
    static ClassUpdate ForClass(const std::string& title, int activeStudents,
                                const std::string& className, int programState);
};
