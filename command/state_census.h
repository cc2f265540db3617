// How many of the command's states exist now. Every state counts itself in as it is made and out
// as it goes (its base holds a census), so that a state that outlives its use can be seen; the
// command's own work never reads it.
#pragma once

#include "services/instance_count.h"

namespace orvex {

class CStateCensus : public CInstanceCount<CStateCensus> {};

}  // namespace orvex
