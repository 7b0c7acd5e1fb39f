// Colour and line-type numbers: the short numbering and RGB values.
#include "JwwGaibu.h"
