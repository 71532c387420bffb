/*
 * Builds the application, installs the optional trace and the services, and runs start-up. If
 * start-up ends the program, main exits with 0.
 */
#include "app/CrmApplication.h"
#include "app/Startup.h"
#include "app/TimingTrace.h"
#include "shell/ApplicationShell.h"
#include "ui/WidgetServices.h"

int main(int argc, char** argv) {
    CrmApplication app(argc, argv);
    TimingTrace::installFromEnvironment();
    installWidgetServices();
    ApplicationShell::installShellServices();
    Startup startup;
    if (!startup.run())
        return 0;
    return app.exec();
}
