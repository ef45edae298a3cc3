#pragma once
// The automation script's `expect sound NAME`: a clip of that name started
// since the last check (or since registration). The app listens to the audio
// module's starts; the audio module knows nothing of the script.
namespace eng {
// Starts a fresh list of started clips and adds the command.
void registerSoundScript();
}  // namespace eng
