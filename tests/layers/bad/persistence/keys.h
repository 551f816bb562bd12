#pragma once
#include "inventory/prop.h"
#include "platform/b.h"
#include "tests/helper.h"
