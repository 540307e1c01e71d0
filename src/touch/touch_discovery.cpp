#include "touch/touch_discovery.h"

namespace tanvo {

// Not built yet: detection hands over here and the method found stays set.
void DiscoverTouch(Program&, const std::string&) {}

}  // namespace tanvo
