// Preloaded into the windowed player by bench/run: writes a line with the
// monotonic time of every frame the player presents to standard error.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) {
        void* sym = dlsym(RTLD_NEXT, "SDL_RenderPresent");
        memcpy(&real, &sym, sizeof real);  // an object pointer to a function pointer
    }
    real(renderer);
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    fprintf(stderr, "present %.6f\n", (double)t.tv_sec + (double)t.tv_nsec / 1e9);
}
