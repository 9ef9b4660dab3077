#pragma once

namespace tolvi {

// Makes a write that crosses the process's file-size limit (ulimit -f) fail with an error,
// reported like a full disk, instead of ending the program with SIGXFSZ and losing the
// reading being entered. Called once at start.
void letWritesFailAtFileSizeLimit();

} // namespace tolvi
