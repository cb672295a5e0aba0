#pragma once

#include "office/pptx/CPptApplication.h"

#include <memory>

// A reference to the application object, as the program's modules keep one.
// It connects on first use; Release drops the reference and Connect takes
// the running application again (a new one after Quit).
class CPptAppDriver
{
public:
    // Connects to the running application, or starts one.
    bool Connect();
    void Release() { m_app.reset(); }
    bool IsConnected() const { return m_app != nullptr && m_app->IsRunning(); }
    // The application; connects first when the driver is empty. Raises
    // CPptError when the application this driver held has quit.
    CPptApplication* operator->();
    CPptApplication& Get() { return *operator->(); }
    std::shared_ptr<CPptApplication> Shared();

private:
    std::shared_ptr<CPptApplication> m_app;
};

// The shared driver of the program.
extern CPptAppDriver g_pptApp;
