#pragma once
// Threads whose lateness is heard or measured (the sound output's pump, the
// serial reader that stamps blows) ask for real-time scheduling; where the
// system does not grant it (an ordinary user without a real-time limit)
// they run as before.
namespace tanvo::platform {

// The sound server usually runs at 5; these stay below it.
inline constexpr int kSoundPumpPriority = 4;
inline constexpr int kSerialReaderPriority = 3;

// Gives the calling thread first-in-first-out real-time priority; false
// when the system refuses.
bool RequestRealTimePriority(int priority);

}  // namespace tanvo::platform
