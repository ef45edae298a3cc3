#include "scripts/multiplayer/player_name_mappermul.h"

#include "platform/core/object.h"
#include "platform/ui/label3d.h"
#include "scripts/state/keys.h"
#include "scripts/state/player_names.h"
#include "scripts/state/tags.h"

void playerNameMappermul::created() {
  const std::string& tag = object().root().tag;
  std::string_view key;
  if (tag == tags::kPlayer) key = keys::kP1;
  else if (tag == tags::kPlayer1) key = keys::kP2;
  else return;
  if (auto* label = object().get<eng::Label3D>()) label->text = names::shown(key);
}
