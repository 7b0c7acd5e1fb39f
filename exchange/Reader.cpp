// The reader of the host's records.
#include "JwwGaibu.h"

void TJGdata::ParseTempLine(std::u16string_view line)
{
    (void)line;
}
