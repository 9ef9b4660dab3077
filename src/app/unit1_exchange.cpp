// TForm1's export and import commands.
#include "unit1.h"

void TForm1::E3Click() {}
void TForm1::I2Click() {}
