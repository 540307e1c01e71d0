#pragma once
// The program's icon, drawn here: a bell over the blue line of a bell's
// path through the rows, on the diagram's light yellow.
#include <QImage>

namespace tanvo::platform {

QImage DrawProgramIcon(int size);

}  // namespace tanvo::platform
