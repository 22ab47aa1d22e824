// Sanitizer settings of every test and fuzz program, read by the sanitizer run-time at start.

// Leaks inside third-party libraries that our code cannot free: libemf2svg 1.1.0 leaks a few
// bytes of every conversion; fontconfig keeps its configuration until the process ends.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libemf2svg\nleak:libfontconfig\n";
}

extern "C" __attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}
