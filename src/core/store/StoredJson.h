#pragma once

#include "platform/StrictJson.h"

// The stored records are read with the strict JSON reader.
namespace StoredJson = StrictJson;
