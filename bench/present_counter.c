// Preloaded into the windowed player by bench/run: writes a line with the
// monotonic time of every frame the player presents to standard error,
// through an SDL renderer or straight from the window's surface.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static void* next(const char* name) {
    void* sym = dlsym(RTLD_NEXT, name);
    if (!sym) {
        fprintf(stderr, "present counter: no %s\n", name);
        return NULL;
    }
    return sym;
}

static void presented(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    fprintf(stderr, "present %.6f\n", (double)t.tv_sec + (double)t.tv_nsec / 1e9);
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) {
        void* sym = next("SDL_RenderPresent");
        memcpy(&real, &sym, sizeof real);  // an object pointer to a function pointer
    }
    real(renderer);
    presented();
}

int SDL_UpdateWindowSurface(void* window) {
    static int (*real)(void*);
    if (!real) {
        void* sym = next("SDL_UpdateWindowSurface");
        memcpy(&real, &sym, sizeof real);
    }
    int status = real(window);
    presented();
    return status;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int n) {
    static int (*real)(void*, const void*, int);
    if (!real) {
        void* sym = next("SDL_UpdateWindowSurfaceRects");
        memcpy(&real, &sym, sizeof real);
    }
    int status = real(window, rects, n);
    presented();
    return status;
}
