#pragma once
// Whether the current GL context draws on the processor (Mesa's llvmpipe,
// softpipe, swrast): there every multisample and every blur tap costs a full
// pass of fragment work, so the window and the renderer choose cheaper forms.
#include <string>

#include "platform/render/gl/gl.h"

namespace eng::gl {

inline bool softwareRenderer() {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!r) return false;
  const std::string name(r);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace eng::gl
