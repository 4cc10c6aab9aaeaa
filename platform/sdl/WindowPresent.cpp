#include "platform/sdl/WindowPresent.h"

#include <cstring>

#include "platform/gl/FrameDamage.h"
#include "platform/gl/GlApi.h"
#include "platform/sdl/SdlApi.h"

// GLX is there only on X11 builds of SDL, through libepoxy's own header.
#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<epoxy/glx.h>)
#include <epoxy/glx.h>
#define CAKEDOCK_HAVE_GLX 1
#else
#define CAKEDOCK_HAVE_GLX 0
#endif

void WindowPresent::Forget() {
    window = nullptr;
    display = nullptr;
    drawable = 0;
    copies = false;
    lost = true;
}

void WindowPresent::Choose(SDL_Window* w, bool vsync) {
    Forget();
    window = w;
#if CAKEDOCK_HAVE_GLX
    // A copy is not synced to the display's refresh: a window that waits for it swaps.
    if (w == nullptr || vsync) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    // SDL draws with GLX on X11 unless told to use EGL.
    if (SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) return;
    Display* dpy = glXGetCurrentDisplay();
    const GLXDrawable current = glXGetCurrentDrawable();
    if (dpy == nullptr || current == 0 || glXGetCurrentContext() == nullptr) return;
    if (!epoxy_has_glx_extension(dpy, DefaultScreen(dpy), "GLX_MESA_copy_sub_buffer")) return;
    display = dpy;
    drawable = current;
    copies = true;
#else
    (void)vsync;
#endif
}

void WindowPresent::Show(const DamageMask& changed, int width, int height) {
#if CAKEDOCK_HAVE_GLX
    if (copies) {
        Display* dpy = static_cast<Display*>(display);
        if (lost) {
            glXCopySubBufferMESA(dpy, drawable, 0, 0, width, height);
            lost = false;
            return;
        }
        // One copy around all of it: each copy waits for the X server, and the pixels between the
        // rectangles are the ones on screen already.
        const PixelRect part = changed.Around().Clipped(width, height);
        if (!part.Empty()) glXCopySubBufferMESA(dpy, drawable, part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0);
        return;
    }
#else
    (void)changed;
    (void)width;
    (void)height;
#endif
    if (window != nullptr) SDL_GL_SwapWindow(window);
}
