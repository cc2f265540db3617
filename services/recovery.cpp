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

}  // namespace orvex
