// The engine's whole public surface in one include.
#pragma once

#include "ostmere/geometry.hpp"
#include "ostmere/glyphs.hpp"
#include "ostmere/terrain.hpp"
#include "ostmere/result.hpp"
