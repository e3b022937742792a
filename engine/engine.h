// Everything a game includes from the engine.
#pragma once

#include "engine/action.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/geometry.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/trace.h"
