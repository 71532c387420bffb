// The leaks LeakSanitizer is told to pass over at the end of every program of the build: what the
// system's libraries allocate once for the whole process and keep to its end (the font configuration
// that Qt loads, the session bus's connection). They are not instrumented, and none of it is the
// program's; every allocation of the program's own is still checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
