#pragma once

// The program's numbered pictures (icon, tab images, padlock, splash, tab
// background). They are drawn in code the first time they are asked for, so
// the program ships no picture files of its own for them.

class wxBitmap;
class wxIcon;
class wxMemoryDC;

// Picture numbers the dialogs refer to.
inline constexpr unsigned IDI_APPLICATION_ICON = 128;
inline constexpr unsigned IDB_TAB_BACKGROUND = 205;
inline constexpr unsigned IDB_TAB_EXAM_EDITOR = 285;
inline constexpr unsigned IDB_TAB_QUIZ = 286;
inline constexpr unsigned IDB_TAB_REPORTS = 287;
inline constexpr unsigned IDB_TAB_SETTINGS = 288;
inline constexpr unsigned IDB_TAB_TEMPLATE = 289;
inline constexpr unsigned IDB_SETUP_PAGE = 284;
inline constexpr unsigned IDB_PADLOCK = 291;
inline constexpr unsigned IDB_SPLASH = 298;
// Pictures of the OK and Cancel command buttons; numbered above the range
// the dialogs use so they never clash with one.
inline constexpr unsigned IDB_BUTTON_OK = 9001;
inline constexpr unsigned IDB_BUTTON_CANCEL = 9002;

class CResBitmaps
{
public:
    // The picture numbered `id`, or an invalid bitmap for an unknown number.
    static wxBitmap Load(unsigned id);
    static wxIcon AppIcon();

    // For pictures drawn elsewhere in code: a canvas on the program
    // background selected into `dc`, and the finished picture with that
    // background masked out.
    static wxBitmap Canvas(int width, int height, wxMemoryDC& dc);
    static wxBitmap Finish(wxBitmap bitmap, wxMemoryDC& dc);
};
