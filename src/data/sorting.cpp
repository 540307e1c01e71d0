#include "data/sorting.h"

#include "app/program.h"

namespace tanvo {

void RowSort(Program&) {}
void DetermineNoOfBells(Program&) {}
void mnuSort_Click(Program&) {}
void mnuRowSort_Click(Program&) {}

}  // namespace tanvo
