// A base source that reaches up into the wiring: the layer check must refuse it.
#include "app/main_loop.h"
