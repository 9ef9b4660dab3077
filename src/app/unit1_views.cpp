// TForm1's person list, grid and averages handlers.
#include "unit1.h"

void TForm1::RebuildNameList() {}
void TForm1::ReselectCurrentName(bool) {}
void TForm1::SetupGridColumns() {}
void TForm1::RefreshGrid() {}
void TForm1::ComputeMovingAverage(int, int, int) {}
void TForm1::ListBox1Click() {}
void TForm1::SpeedButton1Click() { RefreshGrid(); }
void TForm1::SpeedButton2Click() { RefreshGrid(); }
void TForm1::SpeedButton3Click() { RefreshGrid(); }
