// Automation values. Every conversion between value kinds the system relies on lives here:
// whole-number conversions round halves to the even number and fail with Overflow (6) out of
// range; text becomes a number only when it reads as one, else Type mismatch (13).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class Object;
using ObjectPtr = std::shared_ptr<Object>;
class Variant;

enum class VarType : uint8_t { Empty, Bool, I2, I4, R4, R8, Text, Object, Array };

// An automation array of one dimension: its elements and the index of the first. Arrays pass
// by value; a member that takes one by reference may write back an array of another size.
struct VariantArray {
    int32_t lowerBound = 0;
    std::vector<Variant> items;

    // The element at an index counted from lowerBound; Subscript out of range (9) outside.
    const Variant& At(int32_t index) const;
    // The index of the last element (lowerBound - 1 when empty).
    int32_t UpperBound() const noexcept {
        return lowerBound + static_cast<int32_t>(items.size()) - 1;
    }
    friend bool operator==(const VariantArray& a, const VariantArray& b);
};

class Variant {
  public:
    Variant() = default;
    Variant(bool v) : value_(v) {}  // NOLINT: automation values convert implicitly
    Variant(int16_t v) : value_(v) {}
    Variant(int32_t v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(ObjectPtr v) : value_(std::move(v)) {}
    template <class T>
    Variant(std::shared_ptr<T> v) : value_(ObjectPtr(std::move(v))) {}
    Variant(VariantArray v);
    // A raw pointer is no automation value (it would otherwise become a Boolean).
    template <class T>
    Variant(T*) = delete;

    // A value of object kind that holds no object.
    static Variant Nothing() { return Variant(ObjectPtr{}); }

    VarType Type() const noexcept { return static_cast<VarType>(value_.index()); }
    bool IsEmpty() const noexcept { return Type() == VarType::Empty; }
    bool IsObject() const noexcept { return Type() == VarType::Object; }
    bool IsNothing() const noexcept;
    bool IsArray() const noexcept { return Type() == VarType::Array; }

    bool ToBool() const;
    int16_t ToI2() const;
    int32_t ToI4() const;
    float ToR4() const;
    double ToR8() const;
    std::string ToText() const;
    // The object held, or none for Nothing; any other kind fails with Object required (424).
    ObjectPtr ToObject() const;
    // The array held; any other kind fails with Type mismatch (13).
    const VariantArray& ToArray() const;

    // A readable form for journals and transcripts: 1.5, "text", True, Nothing, Empty, <Class>.
    std::string Describe() const;
    // Appends Describe() to out.
    void DescribeInto(std::string& out) const;

    friend bool operator==(const Variant& a, const Variant& b);

  private:
    // An array is held immutable and shared, so copies of the value stay independent.
    struct ArrayHolder {
        std::shared_ptr<const VariantArray> array;
    };
    std::variant<std::monostate, bool, int16_t, int32_t, float, double, std::string, ObjectPtr,
                 ArrayHolder>
        value_;
};

// Rounds to the nearest whole number, halves to the even one (the automation rule).
double RoundHalfEven(double value);

// Reads text as a number the way automation does (blanks around it allowed); false when the
// text is not a number.
bool ParseNumber(const std::string& text, double& out);

}  // namespace platform
