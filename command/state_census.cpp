#include "command/state_census.h"

namespace orvex {

namespace {

// The host calls the command on one thread only.
size_t g_live = 0;

}  // namespace

CStateCensus::CStateCensus() noexcept {
    ++g_live;
}

CStateCensus::CStateCensus(const CStateCensus&) noexcept {
    ++g_live;
}

CStateCensus::~CStateCensus() {
    --g_live;
}

size_t CStateCensus::Live() noexcept {
    return g_live;
}

}  // namespace orvex
