#pragma once

#include "tests/runner/RunnerDbFixture.h"

#include <wx/app.h>
#include <wx/window.h>

#include <vector>

// Result windows over the fixture's saved activity: the windows a test
// keeps are destroyed after it.
class ResultWindowsTest : public RunnerDbTest
{
protected:
    void TearDown() override
    {
        for (wxWindow* w : m_windows)
            w->Destroy();
        wxTheApp->ProcessIdle();
    }
    template <typename T> T& Keep(T* window)
    {
        m_windows.push_back(window);
        return *window;
    }
    void Prepare(const char* mode, int host)
    {
        testing_support::ActivityFixture::Activity a;
        a.mode = mode;
        a.hostType = host;
        Fixture().Prepare(a);
    }
    std::vector<wxWindow*> m_windows;
};
