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

// The editor's tests make and free many window-sized buffers. AddressSanitizer
// clears the shadow of a large block by mapping fresh pages over it, which in
// a program of many threads flushes every core's address cache each time, on
// a virtual machine most of a page test's time; writing zeros costs far less.
extern "C" const char* __asan_default_options() { return "clear_shadow_mmap_threshold=1073741824"; }
