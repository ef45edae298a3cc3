#pragma once
// The GL entry points: libepoxy over desktop OpenGL 3.3 core, or the GLES 3.0
// header where the context is ES (the browser's WebGL2).
#ifdef DRAGRACE_GLES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
