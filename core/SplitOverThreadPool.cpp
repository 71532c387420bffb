#include "core/SplitOverThreadPool.h"

#include <QThreadPool>
#include <atomic>
#include <latch>
#include <vector>

namespace {

// What the threads of one run share: the parts are taken in turn by whichever thread is free.
struct SharedParts {
    SharedParts(const std::function<void(int)>& work, int parts, int helpers)
        : work(work), parts(parts), helpersDone(helpers) {}

    void takeParts() {
        for (int part = next.fetch_add(1, std::memory_order_relaxed); part < parts;
             part = next.fetch_add(1, std::memory_order_relaxed))
            work(part);
    }

    const std::function<void(int)>& work;
    const int parts;
    std::atomic<int> next{0};
    std::latch helpersDone;
};

// One pool thread's share. The pool hands it over through locks of Qt's own, which a thread sanitizer
// does not see in a Qt it did not build: the shared state is published through an atomic instead, and
// the latch says when the helper is done with it. The pool does not delete it.
class Helper final : public QRunnable {
public:
    Helper() { setAutoDelete(false); }
    void publish(SharedParts* shared) { m_shared.store(shared, std::memory_order_release); }
    void run() override {
        SharedParts* shared = m_shared.load(std::memory_order_acquire);
        shared->takeParts();
        shared->helpersDone.count_down();
    }

private:
    std::atomic<SharedParts*> m_shared{nullptr};
};

} // namespace

void splitOverThreadPool(int parts, const std::function<void(int)>& work) {
    if (parts <= 1) {
        if (parts == 1)
            work(0);
        return;
    }
    const int helpers = parts - 1;
    SharedParts shared(work, parts, helpers);
    std::vector<Helper> helper(static_cast<size_t>(helpers));
    for (Helper& h : helper) {
        h.publish(&shared);
        // A helper that no free thread takes at once has nothing to do: this thread takes its parts.
        if (!QThreadPool::globalInstance()->tryStart(&h))
            shared.helpersDone.count_down();
    }
    shared.takeParts();
    shared.helpersDone.wait();
}
