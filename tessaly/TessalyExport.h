#pragma once

// Symbols of the generated binding that the library exports; everything else stays hidden.
#if defined(TESSALY_BUILDING)
#define TESSALY_EXPORT __attribute__((visibility("default")))
#else
#define TESSALY_EXPORT
#endif
