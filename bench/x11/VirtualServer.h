#pragma once
#include <QString>
#include <QStringList>

class QProcess;

// Starts Xvfb in `xvfb` with `arguments` (beside the display's name and -noreset) on the first display from
// `first` to `last` that no other server holds. Xvfb takes the display's lock file (/tmp/.X<n>-lock, holding
// its process id) before it takes connections, so that others who look for a free display see it taken; a
// display is ours once its lock names our server and it takes a connection (another server may take a
// display between the look and the start: ours then ends, and the next display is tried). The display's
// name (":150"), or empty with the reason in `failure`.
QString startVirtualServer(QProcess& xvfb, int first, int last, const QStringList& arguments,
                           QString& failure);

// Ends a process that `startVirtualServer` or a session started: asked to end, killed where it has not
// ended within 5 s.
void endServerProcess(QProcess& process);
