#include "platform/ui/gui.h"

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace eng::gui {

void label(const Rect& rect, std::string_view text, const Style& style) {
  if (!Engine::exists()) return;
  Ui::of(Engine::current()).addGuiLabel(rect, text, style);
}

}  // namespace eng::gui
