/*
 * Chooses the application's host port, or one shared closed port without it.
 */
#include "host/CClosedHostPort.h"

#include "app/CResponseApp.h"
#include "host/CSerialPort.h"

CHostPort& CClosedHostPort::AppPortOrClosed()
{
    static CClosedHostPort closed;
    if (CHostPort* port = theApp.GetHostPort())
        return *port;
    return closed;
}
