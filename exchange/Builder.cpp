// The entity builder: working-attribute setters and entity appenders.
#include "JwwGaibu.h"
