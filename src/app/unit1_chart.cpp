// TForm1's chart handlers: rebuilding the chart from the grid, the series toggles and
// printing.
#include "unit1.h"

void TForm1::RebuildChart() {}
void TForm1::SpeedButton4Click() {}
void TForm1::SpeedButton5Click() {}
void TForm1::SpeedButton6Click() {}
void TForm1::G1Click() {}
