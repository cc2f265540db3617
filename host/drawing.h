// The drawing engine, whole: its application, documents, sheets, windows, select set, dynamics
// displays and drawing objects, each part in a header of its own. Objects hold what they show
// strongly and what shows them weakly (a drawing object's Parent and Document, a sheet's
// Document, a window's Application), so a scene frees itself whole.
#pragma once

#include "host/application.h"
#include "host/drawing_object.h"
#include "host/dynamics_display.h"
#include "host/line_string.h"
#include "host/smart_label.h"
#include "host/symbol.h"
