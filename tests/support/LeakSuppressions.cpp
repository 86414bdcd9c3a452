// Linked into every test program (a library member would never be pulled in:
// nothing of ours calls it). The system font library keeps its configuration
// for the life of the process; that is a cache, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
