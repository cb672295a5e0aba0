#pragma once

// A shown frame to hold the controls under test, destroyed after each test.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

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

    wxFrame* m_frame = nullptr;
};
