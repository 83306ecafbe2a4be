#pragma once

// The tree builds with hidden visibility; only what carries this macro leaves the library.
#if defined(OSTREL_BUILDING)
#define OSTREL_EXPORT __attribute__((visibility("default")))
#else
#define OSTREL_EXPORT
#endif
