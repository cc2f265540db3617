#include "services/recovery.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orvex {

namespace {

// The numbers by which a host call answers about the data it was given or asked about, rather
// than failing: the automation runtime's answers about a value or an object, and those the host
// gives of its own. Another call would meet the same answer.
constexpr std::array<int32_t, 12> kDataAnswers = {
    platform::err::kInvalidCall,           // 5: a locked label, a point or index refused
    platform::err::kOverflow,              // 6: a value out of its type's range
    platform::err::kSubscriptOutOfRange,   // 9: an item past the end
    platform::err::kDivisionByZero,        // 11
    platform::err::kTypeMismatch,          // 13: no such interface or type
    platform::err::kObjectNotSet,          // 91: an object that is Nothing
    platform::err::kInvalidUseOfNull,      // 94
    platform::err::kInvalidPropertyValue,  // 380: a control refusing a value
    platform::err::kObjectRequired,        // 424: a value that is no object
    platform::err::kCannotCreateObject,    // 429: a class that is not registered
    platform::err::kNotSupported,          // 438: no such member
    platform::err::kWrongArgumentCount,    // 450: the wrong arguments
};

}  // namespace

Cause Classify(const platform::Error& error) noexcept {
    // Raised by the system's own code, or by the automation runtime on its behalf.
    if (!error.RaisedInHostCall()) {
        return Cause::Data;
    }
    return std::find(kDataAnswers.begin(), kDataAnswers.end(), error.Number()) != kDataAnswers.end()
               ? Cause::Data
               : Cause::Failure;
}

Cause ClassifyCurrentException() noexcept {
    try {
        throw;
    } catch (const platform::Error& error) {
        return Classify(error);
    } catch (...) {
        // No host error (out of memory, an internal error): the system's own.
        return Cause::Data;
    }
}

namespace {

// The innermost record open now.
COutcomes* g_innermost = nullptr;

}  // namespace

COutcomes::COutcomes() noexcept : m_outer(g_innermost) {
    g_innermost = this;
}

COutcomes::~COutcomes() {
    g_innermost = m_outer;
}

Outcome COutcomes::Note(Outcome outcome) noexcept {
    if (outcome != Outcome::Made) {
        for (COutcomes* record = g_innermost; record != nullptr; record = record->m_outer) {
            record->m_worst = Worse(record->m_worst, outcome);
        }
    }
    return outcome;
}

}  // namespace orvex
