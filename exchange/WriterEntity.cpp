// Entity commands, with degenerate geometry dropped.
#include "JwwGaibu.h"
