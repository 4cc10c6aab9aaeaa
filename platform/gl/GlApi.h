#pragma once
// The one place that includes OpenGL: libepoxy resolves every entry point against whichever
// context is current, desktop GL 3.3 core or GLES 3.0. Only .cpp files of the backends include it,
// so the game and the app never see a GL header.
#ifdef __EMSCRIPTEN__
// The web page's WebGL2 context is OpenGL ES 3.0, with its entry points linked in directly.
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

// Which shading language the current context speaks; the shaders are written once for both.
enum class GlDialect { Desktop330, Es300 };
