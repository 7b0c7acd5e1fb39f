// Attribute commands, with repeated commands left out.
#include "JwwGaibu.h"
