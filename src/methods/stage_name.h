#pragma once
// The stage word that ends every method title ("Minimus" .. "Maximus").
#include <string>

namespace tanvo {

// "" outside 4 to 12.
std::string StageName(int stage);

}  // namespace tanvo
