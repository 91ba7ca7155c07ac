#pragma once
// Opening a hint file for reading only when it is a regular file. A FIFO,
// a device or a folder where a hint file is expected is refused at once:
// opening a FIFO would wait for a writer, and reading a device may never
// end. The check is made on what was opened, not on the name, so a file
// swapped in after a folder was listed is caught too. This is the one place
// of the platform's calls for it.

#include <cstdint>
#include <cstdio>
#include <string>

// A stream for reading the regular file at path ("rb"), or nullptr when it
// cannot be opened or is no regular file. The caller closes it (fclose).
std::FILE* OpenRegularFile(const std::string& path);

// Moves to a byte offset of a file opened so, and tells the size; 64-bit on
// every platform (std::fseek takes a long, which has 32 bits on Windows).
bool SeekFileTo(std::FILE* file, std::int64_t offset);
// The size of the file (the position is then at its end); -1 on failure.
std::int64_t SizeOfOpenFile(std::FILE* file);
