/*
 * Runs and quits Qt's loop; running is skipped once the application is terminated.
 */
#include "vcl/application.h"
#include "vcl/application_native.h"

#include <QCoreApplication>

void RunEventLoop(const TApplication& application)
{
    if (!application.Terminated())
        QCoreApplication::exec();
}

void QuitEventLoop()
{
    QCoreApplication::quit();
}
