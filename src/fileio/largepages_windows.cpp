#include "fileio/largepages.h"

// The restart with the C library's large-page settings is a glibc matter;
// Windows' heap takes no such setting, so the program goes on as it is.
void RestartWithLargePages(char**) {}

// Windows' heap keeps freed blocks of its own accord.
void KeepFreedMemory(bool) {}
