#pragma once

namespace tanvo {

struct PrintState {
    bool PrintingStats = false;
};

}  // namespace tanvo
