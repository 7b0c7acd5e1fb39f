// Bulk re-emission of every stored entity in drawing order.
#include "JwwGaibu.h"
