/*
 * Ignores SIGXFSZ process-wide, so oversized writes return EFBIG; without that signal, does
 * nothing.
 */
#include "file_size_limit.h"

#include <csignal>

namespace tolvi {

void letWritesFailAtFileSizeLimit() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace tolvi
