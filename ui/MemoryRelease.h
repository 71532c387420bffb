#pragma once
#include "core/ServiceHook.h"

class QWidget;

// Gives the memory that a closed window held back to the system. The C library keeps freed heap pages
// for the process, and the recordsets' pool the row blocks it made ready ahead of a read; after a report
// or a list of 100,000 rows has gone they would stay with it.
namespace MemoryRelease {

// The release itself (the row blocks the recordsets' pool made ready, then malloc_trim on glibc when
// the heap holds enough free memory to be worth it); tests count the calls.
ServiceHook<void()>& handler();

// Runs the release at the next turn of the event loop, once, however often it is asked for before:
// a window that is being closed is deleted by then. Never while a step of a window is under way
// (WorkUnderWay): the read of a load would take the pages back at once; the release then follows the
// end of the last step.
void releaseSoon();

// After a window has read its rows into `shownIn`: once that widget has drawn them, the heap pages that
// the reads and the drawing used and freed (the database's sort, the texts made on the way) go back to
// the system when there are enough of them, so that an open window holds about its rows rather than the
// most its load took. A widget that is not on the screen gives them back at once. As for releaseSoon,
// a release that would come while a step is under way (a drawing that the next load's progress lets
// happen) waits for the end of the last step. The row blocks made ready ahead stay for the next read.
void releaseAfterRead(QWidget* shownIn);
// The release after a read itself; tests see with it when it has run.
ServiceHook<void()>& afterReadHandler();

} // namespace MemoryRelease
