// libfreexl leaks a few small blocks when it refuses some damaged .xls
// files (its open fails and hands back no handle to close). The leak is the
// library's own; LeakSanitizer is told to leave it out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfreexl.so\n"; }
