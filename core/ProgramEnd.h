#pragma once
#include "core/ServiceHook.h"

#include <functional>

// Ends the program at once (the configuration saved, start-up refused). Tests install a handler that
// records the request and returns, so callers must not rely on the call not returning.
namespace ProgramEnd {

ServiceHook<void(int)>& handler();

// Stops what must not run on while the process ends (a thread of the program's own that reads or
// prepares), then asks the handler to end the program.
void end(int exitCode = 0);

// While it lives, end() calls `stop` before the program ends; `stop` returns once what it stops has
// stopped. Made and destroyed on the thread that calls end().
class StopBeforeEnd {
public:
    explicit StopBeforeEnd(std::function<void()> stop);
    ~StopBeforeEnd();
    StopBeforeEnd(const StopBeforeEnd&) = delete;
    StopBeforeEnd& operator=(const StopBeforeEnd&) = delete;

private:
    std::function<void()> m_stop;
};

} // namespace ProgramEnd
