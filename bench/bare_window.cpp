// The floor as a program of its own: an SDL2 window with the game's GL
// attributes and size that only clears and swaps, linked against nothing
// but SDL2 and GL, so that its start and exit cost what any such window's
// do. bench_desktop runs it from outside next to the game binary.
//   bench_bare FRAMES [SECONDS]
// draws FRAMES frames as fast as it can (or, with SECONDS, about 60 a
// second for that long), writes "last" on stdout once the last one is
// presented and finished, then closes as a well-behaved program does.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    double seconds = argc > 2 ? std::atof(argv[2]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!w) return 1;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) return 1;
    SDL_GL_SetSwapInterval(0);
    Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    bool quit = false;
    for (int i = 0; !quit && (seconds > 0 || i < frames); ++i) {
        Uint64 t = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        glClearColor(0.1f, 0.1f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(w);
        if (seconds > 0) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - t) / static_cast<double>(freq);
            if (spent < 1.0 / 60 - 0.001) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
            if (static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq) > seconds) break;
        }
    }
    glFinish();
    std::printf("last\n");
    std::fflush(stdout);
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
