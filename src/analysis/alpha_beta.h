#pragma once
// The alpha-beta filter: each blow's fitted time and interval move towards
// the struck ones by the settings' alpha and beta.
namespace tanvo {
struct Program;

void Analyse(Program& p);

}  // namespace tanvo
