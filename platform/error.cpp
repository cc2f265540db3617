/*
 * Builds and throws the platform's error objects. Raise passes its arguments to the Error
 * constructor, which asks StandardDescription for a text when the caller gave none.
 */
#include "platform/error.h"

#include <utility>

namespace platform {

std::string StandardDescription(int32_t number) {
    switch (number) {
        case err::kInvalidCall:
            return "Invalid procedure call or argument";
        case err::kOverflow:
            return "Overflow";
        case err::kOutOfMemory:
            return "Out of memory";
        case err::kSubscriptOutOfRange:
            return "Subscript out of range";
        case err::kTypeMismatch:
            return "Type mismatch";
        case err::kInternal:
            return "Internal error";
        case err::kObjectNotSet:
            return "Object variable or With block variable not set";
        case err::kObjectRequired:
            return "Object required";
        case err::kCannotCreateObject:
            return "Component cannot create object";
        case err::kNotSupported:
            return "Object doesn't support this property or method";
        case err::kAutomationError:
            return "Automation error";
        case err::kWrongArgumentCount:
            return "Wrong number of arguments or invalid property assignment";
        // An empty text, not a failure, so that an Error can carry a number outside this list.
        default:
            return {};
    }
}

// Number 13 with no description becomes "Type mismatch", whereas a given text is kept as it is. A
// number without a standard text, such as 326, keeps an empty description unless the caller
// supplies one.
Error::Error(int32_t number, std::string description, std::string source, std::string helpFile,
             int32_t helpContext)
    : number_(number),
      description_(description.empty() ? StandardDescription(number) : std::move(description)),
      source_(std::move(source)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

void Raise(int32_t number, std::string description, std::string source) {
    // Help file and help context stay at their defaults here; code that needs them has to
    // construct the Error itself.
    throw Error(number, std::move(description), std::move(source));
}

}  // namespace platform
