// The options ThreadSanitizer starts every program of the build with (TSAN_OPTIONS still overrides
// them). Qt, SQLite and ICU are not instrumented: the sanitizer does not see Qt's own thread pool
// synchronise (its locks are futexes), so the allocations and copies that Qt's helper threads make for
// the drawing of a window would be reported as races of Qt with itself. Only the interceptors called
// from instrumented code, the program's own, report; every access of that code is still checked.
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1";
}
