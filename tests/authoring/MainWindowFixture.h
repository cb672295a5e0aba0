/*
 * Resets the global application, quiz session and presentation driver before each test, then
 * builds the window on them. theApp, g_quizSession and g_pptApp outlive a test, so a field that
 * tests change has to be reset in SetUp or it leaks into the next one.
 */
#pragma once

// The real main window with its pages, started quietly (no engine check,
// splash, host search, login or port watch), on a fresh presentation engine
// and a private temporary folder, as the authoring pages see it.
#include "app/CMainDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "authoring/CExamEditorBar.h"
#include "authoring/CTemplateDesignBar.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstdlib>

class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TMPDIR", dir.Path().c_str(), 1);
        theApp.m_installDir = testing_support::BinDir().string() + "/";
        theApp.m_hostType = 2;
        theApp.m_quizLoaded = 0;
        theApp.m_editPresentationOpen = 0;
        theApp.SetQuizPresentation("");
        theApp.SetOpenPresentation("");
        theApp.SetTemplateFilePath(theApp.GetTemplateDir() + "System_Template.potx");
        g_quizSession.m_busy = 0;
        g_quizSession.m_activityRunning = 0;
        // An engine left by an earlier test quits before Connect, so its presentations do not
        // carry over.
        if (auto running = CPptApplication::Running())
            running->Quit();
        g_pptApp.Release();
        g_pptApp.Connect();
        CMainDlg::Startup quiet;
        quiet.checkPresentationEngine = quiet.splash = quiet.searchHost = quiet.login =
            quiet.watchPorts = false;
        main = new CMainDlg(nullptr, quiet);
        main->OnInitDialog();
        main->Show();
        // The casts give null when page 1 or 2 is of another type, so reordered pages stop at the
        // asserts.
        editor = dynamic_cast<CExamEditorBar*>(main->GetPage(1));
        design = dynamic_cast<CTemplateDesignBar*>(main->GetPage(2));
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(design, nullptr);
    }
    void TearDown() override
    {
        // Destroy only queues a top-level window; ProcessIdle then deletes it, while the engine is
        // still there.
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        wxTheApp->ProcessIdle();
        // A test may have released the driver itself.
        if (g_pptApp.IsConnected())
            g_pptApp->Quit();
        g_pptApp.Release();
        unsetenv("TMPDIR");
    }

    testing_support::TempDir dir;
    CMainDlg* main = nullptr;
    CExamEditorBar* editor = nullptr;
    CTemplateDesignBar* design = nullptr;
};
