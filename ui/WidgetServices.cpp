/*
 * Connects the widget-based implementations to the program's handlers: file dialogs ask through
 * the file picker, shell opens go to QDesktopServices, and the wait cursor becomes Qt's override
 * cursor.
 */
#include "ui/WidgetServices.h"
#include "core/FileDialogs.h"
#include "core/ShellOpen.h"
#include "core/WaitCursor.h"
#include "ui/FilePicker.h"
#include "ui/LockWaitWindow.h"
#include "ui/MessageBoxService.h"

#include <QApplication>
#include <QDesktopServices>

namespace {

void showWaitCursor(bool on) {
    // Only a GUI application has a cursor. Each call with true pushes one override cursor and each
    // call with false pops one, so calls must come in pairs.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

void installWidgetServices() {
    installMessageBox();
    FileDialogs::handler().install(FilePicker::ask);
    ShellOpen::handler().install([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    WaitCursor::handler().install(showWaitCursor);
    LockWaitWindow::install();
}
