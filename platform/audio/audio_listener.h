#pragma once
// The ears of the scene, on the main camera. Spatial sources are heard from
// its position and facing. With no listener the ears sit at the origin facing
// +z. With several, the first one enabled is used.
#include "platform/core/behaviour.h"

namespace eng {

class Audio;

class AudioListener : public Behaviour {
  ENG_BEHAVIOUR(AudioListener)

 public:
  void created() override;
  void destroyed() override;
  ~AudioListener() override;

 private:
  friend class Audio;
  Audio* audio_ = nullptr;
};

}  // namespace eng
