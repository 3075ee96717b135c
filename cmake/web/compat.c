// What the browser's C library declares but cannot do: there are no processes to start. Callers get
// the error a system without the call would give, and take their fallback (the desktop's link opener
// says it could not open the link).
#include <errno.h>
#include <spawn.h>

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attr, char* const argv[], char* const envp[]) {
    (void)pid;
    (void)file;
    (void)actions;
    (void)attr;
    (void)argv;
    (void)envp;
    return ENOSYS;
}
