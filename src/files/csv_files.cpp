#include "files/csv_files.h"

#include "app/program.h"

namespace tanvo {

void mnuOpenHawkearcsv_Click(Program&) {}
void mnuOpenCSV_Click(Program&) {}
void mnuExpCSVLin_Click(Program&) {}
void mnuExpCSV_Click(Program&) {}

}  // namespace tanvo
