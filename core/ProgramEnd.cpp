#include "core/ProgramEnd.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ProgramEnd {

namespace {
std::vector<std::function<void()>*>& stops() {
    static std::vector<std::function<void()>*> list;
    return list;
}
} // namespace

ServiceHook<void(int)>& handler() {
    static ServiceHook<void(int)> hook([](int exitCode) { std::exit(exitCode); });
    return hook;
}

void end(int exitCode) {
    // The newest first. A stop only stops: the list is the same after it.
    for (auto stop = stops().rbegin(); stop != stops().rend(); ++stop)
        (**stop)();
    handler()(exitCode);
}

StopBeforeEnd::StopBeforeEnd(std::function<void()> stop) : m_stop(std::move(stop)) {
    stops().push_back(&m_stop);
}

StopBeforeEnd::~StopBeforeEnd() {
    auto& list = stops();
    list.erase(std::remove(list.begin(), list.end(), &m_stop), list.end());
}

} // namespace ProgramEnd
