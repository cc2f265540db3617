/*
 * Implements the conversions, comparison and text output of a value that holds one of several
 * types. Numeric conversions meet in ToR8: ToI2, ToI4, ToR4 and ToBool call it when the stored
 * type gives no direct answer, then round, range-check or test its result. Text becomes a number
 * through ParseNumber, and reals become text through AppendReal, which ToText and DescribeInto
 * share so that both write the same digits. A conversion that cannot be done raises an error
 * instead of returning a default.
 */
#include "platform/variant.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/error.h"
#include "platform/object.h"

namespace platform {

namespace {

// Rounding comes before the range check, so the limits apply to the rounded value. For int16_t,
// 32767.4 becomes 32767 and fits, while 32767.5 goes to the even 32768 and raises an overflow.
template <class T>
T ToWhole(double value) {
    const double rounded = RoundHalfEven(value);
    // The test is written as a negated "in range" because NaN fails both comparisons; asking
    // "below min or above max" would let it reach the cast, which is undefined for such values.
    if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<T>::max()))) {
        Raise(err::kOverflow);  // also NaN
    }
    return static_cast<T>(rounded);
}

// Appends a real with the given significant digits.
void AppendReal(std::string& out, double value, int digits) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    // As printf's "%.*G": std::to_chars writes what "%.*g" does, the exponent mark aside.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    // std::to_chars writes no terminating zero, so result.ptr is the only mark of where the text
    // ends.
    for (char* c = buffer; c != result.ptr; ++c) {
        if (*c == 'e') {
            *c = 'E';
        }
    }
    out.append(buffer, result.ptr);
}

// Appends a whole number as std::to_string writes it.
void AppendWhole(std::string& out, int32_t value) {
    // The longest int32_t, -2147483648, takes 11 characters, so the buffer cannot run out and the
    // error code needs no check.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string FormatReal(double value, int digits) {
    std::string text;
    AppendReal(text, value, digits);
    return text;
}

}  // namespace

// Ties go to the even neighbour: 2.5 has floor 2, which is even, and gives 2; 3.5 has floor 3 and
// gives 4. Negative values follow the same path, since -2.5 has floor -3 and a difference of 0.5,
// which gives -2. Infinities and NaN are returned as they are.
double RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5) {
        return floor + 1.0;
    }
    if (diff < 0.5) {
        return floor;
    }
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// Surrounding white space is ignored, but blank text is not a number. On failure out keeps its
// earlier value.
bool ParseNumber(const std::string& text, double& out) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    if (begin == end) {
        return false;
    }
    const std::string body = text.substr(begin, end - begin);
    // Only plain decimal notation: no hexadecimal, no infinity or NaN words.
    for (const char c : body) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' ||
              c == 'e' || c == 'E')) {
            return false;
        }
    }
    errno = 0;
    char* stop = nullptr;
    const double value = std::strtod(body.c_str(), &stop);
    // The character check lets through text such as "1-2" or "1e", where std::strtod stops early;
    // requiring it to reach the end rejects these. ERANGE rejects numbers too large for a double,
    // such as "1e999", and errno is cleared beforehand because std::strtod does not reset it.
    if (stop != body.c_str() + body.size() || errno == ERANGE) {
        return false;
    }
    out = value;
    return true;
}

const Variant& VariantArray::At(int32_t index) const {
    // Widening to 64 bits keeps the subtraction from overflowing when the index and the lower
    // bound lie far apart. With a lower bound of 1, index 3 gives offset 2.
    const int64_t offset = static_cast<int64_t>(index) - lowerBound;
    if (offset < 0 || offset >= static_cast<int64_t>(items.size())) {
        Raise(err::kSubscriptOutOfRange);
    }
    return items[static_cast<size_t>(offset)];
}

bool operator==(const VariantArray& a, const VariantArray& b) {
    return a.lowerBound == b.lowerBound && a.items == b.items;
}

// The array is held through a shared pointer to const, so its items cannot be changed through the
// Variant.
Variant::Variant(VariantArray v)
    : value_(ArrayHolder{std::make_shared<const VariantArray>(std::move(v))}) {}

// Arrays compare by bounds and items, which comes back here for each item. Otherwise the stored
// types must match before the values are looked at, so an I2 of 5 differs from an I4 of 5. Objects
// are equal only when they are the same instance, and a NaN is not equal even to itself.
bool operator==(const Variant& a, const Variant& b) {
    if (a.IsArray() && b.IsArray()) {
        return a.ToArray() == b.ToArray();
    }
    if (a.IsArray() || b.IsArray()) {
        return false;
    }
    return a.value_.index() == b.value_.index() && [&] {
        switch (a.Type()) {
            case VarType::Empty:
                return true;
            case VarType::Bool:
                return std::get<bool>(a.value_) == std::get<bool>(b.value_);
            case VarType::I2:
                return std::get<int16_t>(a.value_) == std::get<int16_t>(b.value_);
            case VarType::I4:
                return std::get<int32_t>(a.value_) == std::get<int32_t>(b.value_);
            case VarType::R4:
                return std::get<float>(a.value_) == std::get<float>(b.value_);
            case VarType::R8:
                return std::get<double>(a.value_) == std::get<double>(b.value_);
            case VarType::Text:
                return std::get<std::string>(a.value_) == std::get<std::string>(b.value_);
            case VarType::Object:
                return std::get<ObjectPtr>(a.value_) == std::get<ObjectPtr>(b.value_);
            case VarType::Array:
                break;
        }
        return false;
    }();
}

const VariantArray& Variant::ToArray() const {
    if (Type() != VarType::Array) {
        Raise(err::kTypeMismatch);
    }
    return *std::get<ArrayHolder>(value_).array;
}

// An Empty value is not Nothing; only a stored null object pointer is.
bool Variant::IsNothing() const noexcept {
    return Type() == VarType::Object && !std::get<ObjectPtr>(value_);
}

double Variant::ToR8() const {
    switch (Type()) {
        case VarType::Empty:
            return 0.0;
        case VarType::Bool:
            // True counts as -1, not 1, and ToI2, ToI4 and ToR4 pass that on.
            return std::get<bool>(value_) ? -1.0 : 0.0;
        case VarType::I2:
            return std::get<int16_t>(value_);
        case VarType::I4:
            return std::get<int32_t>(value_);
        case VarType::R4:
            return std::get<float>(value_);
        case VarType::R8:
            return std::get<double>(value_);
        case VarType::Text: {
            double value = 0.0;
            if (!ParseNumber(std::get<std::string>(value_), value)) {
                Raise(err::kTypeMismatch);
            }
            return value;
        }
        case VarType::Object:
        case VarType::Array:
            break;
    }
    Raise(err::kTypeMismatch);
}

// The words "true" and "false" are recognised in any letter case. Other text must be a number, so
// "0" is false, "2" is true and "yes" raises a type mismatch. Empty is false.
bool Variant::ToBool() const {
    if (Type() == VarType::Bool) {
        return std::get<bool>(value_);
    }
    if (Type() == VarType::Text) {
        const std::string& text = std::get<std::string>(value_);
        std::string lower;
        for (const char c : text) {
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (lower == "true") {
            return true;
        }
        if (lower == "false") {
            return false;
        }
    }
    return ToR8() != 0.0;
}

int16_t Variant::ToI2() const {
    if (Type() == VarType::I2) {
        return std::get<int16_t>(value_);
    }
    // Text takes this path too: "2.5" is parsed by ToR8 and rounded to 2.
    return ToWhole<int16_t>(ToR8());
}

int32_t Variant::ToI4() const {
    if (Type() == VarType::I4) {
        return std::get<int32_t>(value_);
    }
    return ToWhole<int32_t>(ToR8());
}

float Variant::ToR4() const {
    const double value = ToR8();
    // Only finite values beyond the float range raise an overflow; an infinity or NaN already
    // stored passes through to the cast.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        Raise(err::kOverflow);
    }
    return static_cast<float>(value);
}

std::string Variant::ToText() const {
    switch (Type()) {
        case VarType::Empty:
            return {};
        case VarType::Bool:
            return std::get<bool>(value_) ? "True" : "False";
        case VarType::I2:
            return std::to_string(std::get<int16_t>(value_));
        case VarType::I4:
            return std::to_string(std::get<int32_t>(value_));
        case VarType::R4:
            // Seven digits hide the noise of widening a float to double: 0.1f is about
            // 0.100000001490116 as a double but is written as 0.1.
            return FormatReal(std::get<float>(value_), 7);
        case VarType::R8:
            return FormatReal(std::get<double>(value_), 15);
        case VarType::Text:
            return std::get<std::string>(value_);
        case VarType::Object:
        case VarType::Array:
            break;
    }
    Raise(err::kTypeMismatch);
}

// There is no conversion to an object, so even Empty raises. A stored Nothing is returned as a
// null pointer, which the caller has to expect.
ObjectPtr Variant::ToObject() const {
    if (Type() != VarType::Object) {
        Raise(err::kObjectRequired);
    }
    return std::get<ObjectPtr>(value_);
}

std::string Variant::Describe() const {
    std::string text;
    DescribeInto(text);
    return text;
}

// Appends to out without clearing it. Unlike ToText it has output for objects and arrays, and it
// quotes text so that "5" can be told from the number 5.
void Variant::DescribeInto(std::string& out) const {
    switch (Type()) {
        case VarType::Empty:
            out += "Empty";
            return;
        case VarType::Bool:
            out += std::get<bool>(value_) ? "True" : "False";
            return;
        case VarType::I2:
            AppendWhole(out, std::get<int16_t>(value_));
            return;
        case VarType::I4:
            AppendWhole(out, std::get<int32_t>(value_));
            return;
        case VarType::R4:
            AppendReal(out, std::get<float>(value_), 7);
            return;
        case VarType::R8:
            AppendReal(out, std::get<double>(value_), 15);
            return;
        case VarType::Text:
            out += '"';
            out += std::get<std::string>(value_);
            out += '"';
            return;
        case VarType::Object: {
            const ObjectPtr& object = std::get<ObjectPtr>(value_);
            if (object) {
                out += '<';
                out += object->DescribeSelf();
                out += '>';
            } else {
                out += "Nothing";
            }
            return;
        }
        case VarType::Array: {
            // Only the bounds are written, not the items, so nested arrays are not entered.
            const VariantArray& array = ToArray();
            out += "Array(";
            AppendWhole(out, array.lowerBound);
            out += " To ";
            AppendWhole(out, array.UpperBound());
            out += ')';
            return;
        }
    }
}

}  // namespace platform
