// bare_window: the least any SDL2 + OpenGL program pays to show one frame, the yardstick for the
// game's start-up (startup.cpp runs both and compares). It opens a 540 x 960 window with an OpenGL
// 3.3 core context (OpenGL ES 3.0 where desktop GL is refused), loads GL through libepoxy as the
// game does, clears one frame, waits for it to be finished and presents it, then exits.
// Run it with SDL_VIDEODRIVER=offscreen to need no display. Exit status 0, or 1 with a message.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

SDL_Window* OpenWindow(bool gles, bool shown) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    return SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                            SDL_WINDOW_OPENGL | (shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
}

int Fail(const char* what) {
    std::fprintf(stderr, "bare_window: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}

}  // namespace

// `--shown`: a visible window (on a display), as the game opens it.
int main(int argc, char** argv) {
    const bool shown = argc > 1 && std::string(argv[1]) == "--shown";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no video");
    SDL_GLContext context = nullptr;
    SDL_Window* window = nullptr;
    for (bool gles : {false, true}) {
        window = OpenWindow(gles, shown);
        if (!window) continue;
        context = SDL_GL_CreateContext(window);
        if (context) break;
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!context) return Fail("no OpenGL context");

    glViewport(0, 0, 540, 960);
    glClearColor(0.93f, 0.87f, 0.78f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // the frame is done once it is read
    SDL_GL_SwapWindow(window);

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return pixel[3] == 255 ? 0 : 1;
}
