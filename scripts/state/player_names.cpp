/*
 * Cuts stored player names to the display limit, counted in characters rather than bytes.
 */
#include "scripts/state/player_names.h"

#include "platform/prefs/prefs.h"
#include "platform/ui/font.h"

namespace names {

std::string cut(std::string_view name) {
  size_t end = 0;
  // end is a byte offset that moves on one whole character per pass.
  for (int letters = 0; letters < kNameLimit && end < name.size(); ++letters) eng::nextCodepoint(name, end);
  return std::string(name.substr(0, end));
}

std::string shown(std::string_view key) { return cut(eng::Prefs::current().getString(key)); }

}  // namespace names
