#pragma once
#include "core/ServiceHook.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <cstdio>

class QTreeWidget;
class QWidget;

// An opt-in record of what the user meets and when, for measuring the program from outside it. With
// the environment variable VELMORA_TIMING_TRACE naming a file, the program appends one line to that
// file for each of these, the line beginning with the system's monotonic clock in milliseconds:
//   key Enter                   a press of Enter or Return reaching a widget
//   window <class> <text>       a window shown (a message box with its text, others with their title)
//   active <class>              a window became the active one
//   paint tree | toolbar        the main window's navigation tree or its toolbar painted
//   place tree <x> <y> <width> <height>
//                               where the navigation tree's drawing area lies on the screen, in the
//                               screen's pixels, each time it is painted at a place not told before
//   paint grid <name> <rows> <cols>
//                               a grid of the main window painted, with its rows and columns then
//   frame                       the main window's drawing that painted those is over
//   query <sql>                 a query about to be read, or its rows read ahead about to be taken
//   rows taken <sql>            the rows read ahead for a list taken by it, once their read has ended
// Without the variable nothing is installed and nothing is written.
class TimingTrace : public QObject {
public:
    // Installs the trace on the application when the environment asks for it: the trace, which the
    // application owns; nothing where the environment does not ask or the file cannot be opened.
    static TimingTrace* installFromEnvironment();
    // The trace ends: nothing more is written, and the hooks it took are given back.
    ~TimingTrace() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Observer = ServiceHook<void(const QString&)>::Handler;

    explicit TimingTrace(std::FILE* file);
    void write(const QString& text);
    void painted(QWidget* widget);
    void tellTreePlace(const QTreeWidget* tree);
    static bool isDrawingOfMainWindow(QObject* watched, QEvent* event);

    std::FILE* m_file;
    bool m_drawing = false; // a drawing of the main window is being delivered
    bool m_painted = false; // and it painted a part of the window
    QRect m_treePlace;      // the tree's place last told
    Observer m_queries;     // the hooks' handlers before the trace took them
    Observer m_taken;
};
