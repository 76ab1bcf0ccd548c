// Defines the Core Audio interface identifiers here, once, instead of relying on an import
// library to carry them.
#include <initguid.h>

#include "platform.h"
