#pragma once

// A shown frame to hold the controls under test, destroyed after each test.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <initializer_list>
#include <memory>
#include <vector>

class FrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(500, 400));
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // Sends each key to `window` as the frame's key hook would see it first;
    // returns the keys that went on to reach the frame.
    std::vector<int> KeysReachingFrame(wxWindow* window, std::initializer_list<int> keys)
    {
        auto reached = std::make_shared<std::vector<int>>();
        m_frame->Bind(wxEVT_CHAR_HOOK,
                      [reached](wxKeyEvent& event) { reached->push_back(event.GetKeyCode()); });
        for (int key : keys)
        {
            wxKeyEvent event(wxEVT_CHAR_HOOK);
            event.m_keyCode = key;
            event.SetEventObject(window);
            window->ProcessWindowEvent(event);
        }
        return *reached;
    }

    wxFrame* m_frame = nullptr;
};
