/*
 * Connects on first use: operator-> does the work and Shared goes through it, so neither returns
 * null, and a held application that has quit raises CPptError until Connect is called or the
 * reference released.
 */
#include "office/pptx/CPptAppDriver.h"

#include "office/pptx/CPptError.h"

CPptAppDriver g_pptApp;

bool CPptAppDriver::Connect()
{
    m_app = CPptApplication::Connect();
    return true;
}

CPptApplication* CPptAppDriver::operator->()
{
    if (!m_app)
        Connect();
    if (!m_app->IsRunning())
        throw CPptError("The application this driver was connected to has quit.");
    return m_app.get();
}

std::shared_ptr<CPptApplication> CPptAppDriver::Shared()
{
    operator->();
    return m_app;
}
