#include "inventory/prop.h"
#include "persistence/keys.h"
#include "platform/a.h"
#include "persistence/keys.h"
