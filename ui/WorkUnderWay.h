#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

// A step of a window that processes events from inside: a list's load, a read or a print under its
// progress display. While one is under way, a window that holds the step's owner is not closed in the
// middle of it when the window system asks it to close (its ✕, Alt+F4): every step under way is asked
// to stop (a read fails as cancelled), and the window closes once no step is under way any more. A
// close that arrived while the step ran is thus neither lost nor carried out under it, where it would
// destroy the windows the step works on. Steps are made and ended on the thread of the windows.
class WorkUnderWay {
public:
    explicit WorkUnderWay(QWidget* owner);
    ~WorkUnderWay();
    WorkUnderWay(const WorkUnderWay&) = delete;
    WorkUnderWay& operator=(const WorkUnderWay&) = delete;

    // Whether any step is under way.
    static bool any();
    // Whether the steps are to stop: from a close that waits for them until the last of them has ended,
    // so that a step begun meanwhile stops as well.
    static bool stopAsked();

    // Runs `work` at a later turn of the event loop that no step is under way in: the next turn, or, when
    // that turn is one that a step lets happen (its progress processes events), the first turn after the
    // last step under way has ended. Work that would take from a step what it works with (giving its
    // memory back in the middle of its read) waits so, and is not lost. Nothing runs once `context` is
    // gone.
    static void runOutsideSteps(QObject* context, std::function<void()> work);

    // The window whose step this is; null once it is gone.
    QWidget* owner() const { return m_owner; }

private:
    QPointer<QWidget> m_owner;
};
