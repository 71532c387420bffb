#pragma once
#include <functional>

// Work split into parts over Qt's global thread pool, for the layers that need it, widgets or none.
// Runs work(0) to work(parts - 1), each once, on the threads of Qt's global pool that are free at once
// and on the calling thread, which takes parts as well: a pool kept busy by other work delays nothing,
// the parts then run here. Returns when every part has run. `work` must not throw; it may run on several
// threads at once.
void splitOverThreadPool(int parts, const std::function<void(int part)>& work);
