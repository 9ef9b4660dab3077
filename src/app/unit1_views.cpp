// TForm1's person list, grid, averages and chart handlers.
#include "unit1.h"

void TForm1::RebuildNameList() {}
void TForm1::ReselectCurrentName(bool) {}
void TForm1::SetupGridColumns() {}
void TForm1::RefreshGrid() {}
void TForm1::ComputeMovingAverage(int, int, int) {}
void TForm1::RebuildChart() {}
void TForm1::ListBox1Click() {}
void TForm1::SpeedButton1Click() { RefreshGrid(); }
void TForm1::SpeedButton2Click() { RefreshGrid(); }
void TForm1::SpeedButton3Click() { RefreshGrid(); }
void TForm1::SpeedButton4Click() {}
void TForm1::SpeedButton5Click() {}
void TForm1::SpeedButton6Click() {}
void TForm1::G1Click() {}
