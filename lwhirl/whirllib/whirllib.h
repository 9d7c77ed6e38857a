#pragma once
/* The interface of libwhirllib.so, the resource library: the three functions the program asks
   at start, and the lookup of a named resource in place of the platform's resource calls.
   Plain C, so that any library exporting these serves. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define WHIRLLIB_EXPORT __attribute__((visibility("default")))

/* The library's handle: 32 or more when its pictures are intact, else 0. */
WHIRLLIB_EXPORT uint32_t GetDLLHandle(void);
/* Low 16 bits: n, the number of textures "JPG_01" to "JPG_n". */
WHIRLLIB_EXPORT uint32_t GetMaxTextureFromDLL(void);
/* High 16 bits: x, the extended imprint patterns "IMPRINTX_01" to "IMPRINTX_x"; low 16 bits: m,
   the imprint patterns "IMPRINT_01" to "IMPRINT_m". */
WHIRLLIB_EXPORT uint32_t GetMaxImprintFromDLL(void);
/* A resource of type 1 (bitmap: a BMP file) or 2 ("JPG": a JPEG file) by its name in any case.
   Returns 1 and the file's bytes, which stay valid while the process runs; 0 for a handle that
   is not the library's or a resource it does not hold. */
WHIRLLIB_EXPORT int WhirlFindResource(uint32_t handle, uint32_t type, const char* name, const unsigned char** data,
                                      uint32_t* size);

#ifdef __cplusplus
}
#endif
