// Sanitizer settings of every test and fuzz program, read by the sanitizer run-time at start.

// Leaks inside third-party libraries that our code cannot free: libemf2svg 1.1.0 leaks a few
// bytes of every conversion; fontconfig keeps its configuration until the process ends; SANE's
// test backend keeps a frame buffer of its last scan after the device closed; Qt WebEngine's
// browser engine keeps its own objects until the process ends.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libemf2svg\nleak:libfontconfig\nleak:libsane\nleak:libQt6WebEngineCore\n";
}

extern "C" __attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// Qt is not built with ThreadSanitizer: its mutexes wait on futexes the sanitizer does not see,
// so what QMutex orders inside Qt (the image-format plug-in loader, the font database, shared
// QImage data) looks unordered. GLib, under Qt's event loop, is not built with it either: a
// thread that posts an event wakes the loop through GLib's own locks. Only reports with a frame
// inside those libraries are dropped.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
    return "race:libQt6Core.so\n"
           "race:libQt6Gui.so\n"
           "race:libglib-2.0.so\n";
}
