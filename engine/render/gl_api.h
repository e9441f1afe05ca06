#pragma once
// The OpenGL functions the renderer calls. On the desktop libepoxy finds them
// in the driver at run time (OpenGL 3.3 core); the web build calls WebGL 2
// through emscripten's OpenGL ES 3.0 functions, linked directly, so nothing
// is looked up there. Everything the renderer uses is in both.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
