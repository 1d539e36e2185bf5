// Marks memory kept for reuse as off limits while it sits free, so that the
// address sanitizer reports a use after release; a no-op in other builds.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SNIPER_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SNIPER_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SNIPER_POISON(p, n) ((void)(p), (void)(n))
#define SNIPER_UNPOISON(p, n) ((void)(p), (void)(n))
#endif
