// The stand-in host, whole: include this to build a world, drive a command in it and read back
// what the host saw.
#pragma once

#include "host/commands.h"
#include "host/controls.h"
#include "host/drawing.h"
#include "host/forms.h"
#include "host/geometry.h"
#include "host/group.h"
#include "host/highlight.h"
#include "host/host_object.h"
#include "host/intersect.h"
#include "host/journal.h"
#include "host/locate.h"
#include "host/objectmodel.h"
#include "host/services.h"
#include "host/sheet_locate.h"
#include "host/user.h"
#include "host/world.h"
