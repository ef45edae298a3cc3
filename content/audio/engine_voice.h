#pragma once
// An engine's voice as plain numbers: cylinders, exhaust resonances,
// roughness, a supercharger's whine. Each car of the roster carries one in
// its record (scripts/state/roster.h); sounds::engineLoop makes the loop.
namespace sounds {

struct EngineVoice {
  int cylinders = 0;      // 0: no voice given (the roster's checks catch it)
  float formants[3] = {};  // exhaust resonances, Hz
  float formantQ = 0.0f;
  float roughness = 0.0f;   // 0..1: uneven firing and cycle-to-cycle variation
  float rumble = 0.0f;      // 0..1: the once-a-cycle lope of a big engine
  float brightness = 0.0f;  // low-pass corner of the whole, Hz
  float whine = 0.0f;       // 0..1: supercharger or turbo whine
  float whineRatio = 0.0f;  // whine frequency over the firing frequency
  // The engine's own beat: which cylinders fire a little early or late, hard
  // or soft, the same every cycle. Two voices alike in every other number
  // still sound apart when their beats differ.
  unsigned beat = 0;
};

}  // namespace sounds
