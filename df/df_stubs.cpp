// Call sites of the DF subsystem that do nothing yet.
#include "df/df_unit.h"

void readDfUnit(float) {}
