#pragma once
// The one place that includes OpenGL: libepoxy resolves every entry point against whichever
// context is current, desktop GL 3.3 core or GLES 3.0. Only .cpp files of the backends include it,
// so the game and the app never see a GL header.
#include <epoxy/gl.h>

// Which shading language the current context speaks; the shaders are written once for both.
enum class GlDialect { Desktop330, Es300 };
