#pragma once

#ifdef KORVANI_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

// In the sanitizer build: looks for leaks now, while the application object
// and Qt's caches still stand, and not again at exit. Qt's own shutdown lets
// go of some of what its caches hold without freeing it (the textures of
// images Qt Quick drew in software, for one); a check at exit would report
// that for every test that showed a window. What a test dropped is already
// unreachable here, so it is still found.
inline void checkLeaksBeforeQtShutdown()
{
#ifdef KORVANI_SANITIZE
    __lsan_do_leak_check();
#endif
}
