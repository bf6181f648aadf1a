#pragma once
// The special-service status words belong to the care subsystem.
#include "care/status.h"
