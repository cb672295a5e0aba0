#include "ui/CIconDialog.h"
#include "ui/CWorkArea.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>

// Every dialog of the program opens wholly inside the work area, however its
// opener placed it (centred on a parent near the bottom, or too tall).
TEST(WorkAreaDialogs, ADialogOpensWhollyInsideTheWorkArea)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxRect placed[] = {
        {area.x + 100, area.GetBottom() - 60, 420, 320},
        {area.GetRight() - 30, area.y + 40, 420, 320},
        {area.x + 10, area.y + 10, 420, area.height + 200},
    };
    for (const wxRect& rect : placed)
    {
        CIconDialog dialog(1, nullptr, "Placed");
        dialog.SetSize(rect);
        dialog.Show();
        wxTheApp->ProcessIdle();
        EXPECT_TRUE(area.Contains(dialog.GetScreenRect()))
            << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
        dialog.Hide();
    }
}
