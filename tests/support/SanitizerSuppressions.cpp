// Linked into every test program (a library member would never be pulled in:
// nothing of ours calls it).

// The system font library keeps its configuration for the life of the
// process; that is a cache, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// When a display goes away, Xlib's I/O error path releases the connection's
// lock before it calls the exit handler, and the call that found the
// connection broken (XPending, XFlush...) releases it once more on its way
// out. The lock is the library's own and the connection is dead by then.
extern "C" const char* __tsan_default_suppressions() { return "mutex:libX11.so\n"; }
