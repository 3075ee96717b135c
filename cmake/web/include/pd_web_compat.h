#pragma once
// What the browser's C library lacks and the game's code calls (included into every file of the
// web build). renameat2 fails as a kernel without it would, so callers take their fallback path.
#ifdef __cplusplus
#include <cerrno>
#else
#include <errno.h>
#endif

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
#endif

static inline int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                            unsigned int flags) {
    (void)olddirfd;
    (void)oldpath;
    (void)newdirfd;
    (void)newpath;
    (void)flags;
    errno = ENOSYS;
    return -1;
}
