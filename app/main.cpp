// Listok's entry code: the four steps of start-up, run and shutdown.

#include "app/application_object.h"
#include "editor/form1.h"
#include "vcl/application.h"

int main()
{
    ApplicationObject platform;
    try {
        Application().Initialize();
        Application().CreateForm(Form1);
        Application().Run();
    } catch (...) {
        return platform.StartupFailed(std::current_exception());
    }
    return 0;
}
