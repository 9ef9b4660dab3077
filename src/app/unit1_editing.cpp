// TForm1's commands that add, correct and delete readings.
#include "unit1.h"

void TForm1::StoreDialogValues() {}
void TForm1::I1Click() {}
void TForm1::N2Click() {}
void TForm1::E2Click() {}
void TForm1::D1Click() {}
void TForm1::StringGrid1DblClick() {}
void TForm1::SpeedButton7Click() { N2Click(); }
void TForm1::SpeedButton8Click() { I1Click(); }
void TForm1::SpeedButton9Click() { E2Click(); }
void TForm1::SpeedButton10Click() { D1Click(); }
