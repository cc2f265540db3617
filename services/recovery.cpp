#include "services/recovery.h"

namespace orvex {

Cause Classify(const platform::Error& error) noexcept {
    // The host's answers about an object: no such member, no such interface or type.
    if (error.Number() == platform::err::kNotSupported ||
        error.Number() == platform::err::kTypeMismatch) {
        return Cause::Data;
    }
    // Raised without a source: by the system's own code or the automation runtime.
    return error.Source().empty() ? Cause::Data : Cause::Failure;
}

Cause ClassifyCurrentException() noexcept {
    try {
        throw;
    } catch (const platform::Error& error) {
        return Classify(error);
    } catch (...) {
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
