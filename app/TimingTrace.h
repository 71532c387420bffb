#pragma once
#include <QObject>
#include <cstdio>

class QWidget;

// An opt-in record of what the user meets and when, for measuring the program from outside it. With
// the environment variable VELMORA_TIMING_TRACE naming a file, the program appends one line to that
// file for each of these, the line beginning with the system's monotonic clock in milliseconds:
//   key Enter                   a press of Enter or Return reaching a widget
//   window <class> <text>       a window shown (a message box with its text, others with their title)
//   active <class>              a window became the active one
//   paint tree | toolbar        the main window's navigation tree or its toolbar painted
//   paint grid <name> <rows> <cols>
//                               a grid of the main window painted, with its rows and columns then
//   frame                       the main window's drawing that painted those is over
//   query <sql>                 a query about to be read, or its rows read ahead about to be taken
// Without the variable nothing is installed and nothing is written.
class TimingTrace : public QObject {
public:
    // Installs the trace on the application when the environment asks for it.
    static void installFromEnvironment();
    ~TimingTrace() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TimingTrace(std::FILE* file);
    void write(const QString& text);
    void painted(QWidget* widget);
    static bool isDrawingOfMainWindow(QObject* watched, QEvent* event);

    std::FILE* m_file;
    bool m_drawing = false; // a drawing of the main window is being delivered
    bool m_painted = false; // and it painted a part of the window
};
