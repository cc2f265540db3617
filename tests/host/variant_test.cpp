// The automation value conversions the host and the system both rely on, as one table.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "platform/error.h"
#include "platform/object.h"
#include "platform/variant.h"

namespace platform {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of Variant. The kind number tells apart values whose text is the same: an int16_t 2 and an
// int32_t 2 both describe themselves as 2, and only the kind shows why they differ in a failure
// message.
void PrintTo(const Variant& value, std::ostream* out) {
    *out << value.Describe() << " (kind " << static_cast<int>(value.Type()) << ")";
}
}  // namespace platform

namespace {

using platform::Variant;

struct Conversion {
    const char* name;
    Variant input;
    // The result is wrapped in a Variant again, so that one field can hold conversions with
    // different result types.
    std::function<Variant(const Variant&)> convert;
    Variant expected;   // when error is 0
    // Rows that succeed leave this out and get 0, which is what selects the comparison with
    // expected. Rows that raise give {} as expected, and that value is never looked at.
    int32_t error = 0;  // the error number the conversion must raise
};

// Names the case in test output.
void PrintTo(const Conversion& c, std::ostream* out) {
    *out << c.name;
}

// The wrappers keep the type that the conversion returned, so the rows spell out the width they
// expect, such as int16_t{2} here and int32_t{2} for ToI4.
const auto ToI2 = [](const Variant& v) { return Variant(v.ToI2()); };
const auto ToI4 = [](const Variant& v) { return Variant(v.ToI4()); };
const auto ToR8 = [](const Variant& v) { return Variant(v.ToR8()); };
const auto ToBool = [](const Variant& v) { return Variant(v.ToBool()); };
const auto ToText = [](const Variant& v) { return Variant(v.ToText()); };
const auto ToObject = [](const Variant& v) { return Variant(v.ToObject()); };

// An object with no members of its own, enough to show that holding an object does not make a
// Variant readable as a number.
class Dummy : public platform::Object {};

// The row names become test names, so each must be unique and made of letters, digits and
// underscores only. A new conversion needs a wrapper above, and a new case just a row here.
const Conversion kConversions[] = {
    // Whole numbers round halves to the even one.
    {"I2_2_5_to_2", 2.5, ToI2, Variant(int16_t{2})},
    {"I2_3_5_to_4", 3.5, ToI2, Variant(int16_t{4})},
    {"I2_minus_2_5_to_minus_2", -2.5, ToI2, Variant(int16_t{-2})},
    {"I4_2_5_to_2", 2.5, ToI4, Variant(int32_t{2})},
    {"I4_3_5_to_4", 3.5, ToI4, Variant(int32_t{4})},
    {"I4_minus_2_5_to_minus_2", -2.5, ToI4, Variant(int32_t{-2})},
    {"I4_2_6_to_3", 2.6, ToI4, Variant(int32_t{3})},
    {"I4_minus_0_5_to_0", -0.5, ToI4, Variant(int32_t{0})},
    // Out of range, and NaN, overflow.
    {"I2_32767_fits", 32767, ToI2, Variant(int16_t{32767})},
    {"I2_32768_overflows", 32768, ToI2, {}, platform::err::kOverflow},
    {"I2_minus_32769_overflows", -32769, ToI2, {}, platform::err::kOverflow},
    {"I2_NaN_overflows", std::nan(""), ToI2, {}, platform::err::kOverflow},
    {"I4_NaN_overflows", std::nan(""), ToI4, {}, platform::err::kOverflow},
    {"I4_2_pow_31_overflows", 2147483648.0, ToI4, {}, platform::err::kOverflow},
    {"I4_infinity_overflows",
     std::numeric_limits<double>::infinity(),
     ToI4,
     {},
     platform::err::kOverflow},
    // Text reads as a number only when it is one.
    {"text_12_5_to_R8", "12.5", ToR8, 12.5},
    {"text_blanks_7_blanks_to_I4", " 7 ", ToI4, Variant(int32_t{7})},
    {"text_abc_mismatch", "abc", ToR8, {}, platform::err::kTypeMismatch},
    {"text_empty_mismatch", "", ToR8, {}, platform::err::kTypeMismatch},
    {"text_hex_mismatch", "0x10", ToI4, {}, platform::err::kTypeMismatch},
    {"text_12_5_to_I4_rounds_even", "12.5", ToI4, Variant(int32_t{12})},
    // Booleans are -1 and 0.
    {"bool_true_to_I4", true, ToI4, Variant(int32_t{-1})},
    {"bool_false_to_R8", false, ToR8, 0.0},
    {"bool_true_to_text", true, ToText, "True"},
    {"I4_zero_to_bool", Variant(int32_t{0}), ToBool, false},
    {"R8_half_to_bool", 0.5, ToBool, true},
    {"text_true_any_case_to_bool", "tRUe", ToBool, true},
    {"text_other_to_bool_mismatch", "yes", ToBool, {}, platform::err::kTypeMismatch},
    // Reals as text: the shortest form that reads back.
    {"R8_0_1_to_text", 0.1, ToText, "0.1"},
    {"R8_whole_to_text", 3.0, ToText, "3"},
    {"R4_0_1_to_text", 0.1f, ToText, "0.1"},
    // Empty reads as zero and as no text.
    {"empty_to_I4", Variant(), ToI4, Variant(int32_t{0})},
    {"empty_to_text", Variant(), ToText, ""},
    // Objects: Nothing is an object that holds none; anything else is no object.
    {"nothing_to_object", Variant::Nothing(), ToObject, Variant::Nothing()},
    {"number_to_object_required", 5, ToObject, {}, platform::err::kObjectRequired},
    {"empty_to_object_required", Variant(), ToObject, {}, platform::err::kObjectRequired},
    {"text_to_object_required", "x", ToObject, {}, platform::err::kObjectRequired},
    {"object_to_number_mismatch",
     Variant(std::make_shared<Dummy>()),
     ToR8,
     {},
     platform::err::kTypeMismatch},
    {"nothing_to_text_mismatch", Variant::Nothing(), ToText, {}, platform::err::kTypeMismatch},
};

// Holds no state; it exists so that the test body and the table below can be tied together by its
// name.
class VariantConversion : public testing::TestWithParam<Conversion> {};

// Every row runs as a test of its own, so one failing conversion does not hide the others.
TEST_P(VariantConversion, ConvertsOrRaises) {
    const Conversion& c = GetParam();
    // An error raised on this path is not caught here; GoogleTest reports it as a failure of the
    // row.
    if (c.error == 0) {
        EXPECT_EQ(c.convert(c.input), c.expected);
        return;
    }
    // Only platform::Error is caught, so an exception of another type fails the row instead of
    // passing as the expected error.
    try {
        const Variant result = c.convert(c.input);
        // Reached only when the conversion returned, and so did not raise. For I2_32768_overflows
        // it would show the number that came back in place of the overflow.
        ADD_FAILURE() << "expected error " << c.error << ", got " << result.Describe();
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.Number(), c.error);
        // The description must be the standard one for the number, so a conversion that adds
        // wording of its own fails here even when its number is right.
        EXPECT_EQ(error.Description(), platform::StandardDescription(c.error));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VariantConversion, testing::ValuesIn(kConversions),
                         [](const testing::TestParamInfo<Conversion>& info) {
                             // Replaces the default numeric suffix, so a failure names its row,
                             // such as I4_NaN_overflows, rather than its position.
                             return std::string(info.param.name);
                         });

TEST(Variant, NothingAndEmptyAreDifferentKinds) {
    const Variant empty;
    const Variant nothing = Variant::Nothing();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsNothing());
    EXPECT_FALSE(empty.IsObject());
    EXPECT_TRUE(nothing.IsNothing());
    EXPECT_TRUE(nothing.IsObject());
    EXPECT_FALSE(nothing.IsEmpty());
    // Both stand for an absence, yet they must not compare equal: Empty reads as zero or as no
    // text, while Nothing is refused as text.
    EXPECT_FALSE(empty == nothing);
    EXPECT_EQ(empty.Describe(), "Empty");
    EXPECT_EQ(nothing.Describe(), "Nothing");
}

// Text is quoted here so that it cannot be mistaken for a number or for a word such as True.
// Objects get a fixed text, although converting an object to a value raises an error.
TEST(Variant, DescribeWritesEachKindReadably) {
    EXPECT_EQ(Variant("Pump").Describe(), "\"Pump\"");
    EXPECT_EQ(Variant(true).Describe(), "True");
    EXPECT_EQ(Variant(1.5).Describe(), "1.5");
    EXPECT_EQ(Variant(int16_t{-3}).Describe(), "-3");
    EXPECT_EQ(Variant(std::make_shared<Dummy>()).Describe(), "<Object>");
}

// Numbers as text: a real to 15 significant digits (single precision to 7), an exponent from
// E+15 and below E-04 with at least two digits, whole numbers in full.
struct NumberText {
    const char* name;
    // The literal decides the precision: 1.0 / 3.0 is held as a double and written to 15 digits,
    // 1.0f / 3.0f as a single and written to 7.
    Variant value;
    const char* text;
};

// Names the case in test output.
void PrintTo(const NumberText& c, std::ostream* out) {
    *out << c.name;
}

// The exponent is chosen after rounding: 999999999999999.5 has 15 digits before the point, but
// rounds up to 1000000000000000 and so becomes 1E+15. Trailing zeros go, so 0.1 + 0.2, which is
// 0.30000000000000004, is cut to 0.3. A single turns to an exponent at its eighth digit:
// 1234567.5f is written 1234568, but 16777216.0f is 1.677722E+07.
const NumberText kNumberTexts[] = {
    {"r8_fifteen_digits_rounded", 1.0 / 3.0, "0.333333333333333"},
    {"r8_sum_read_back_short", 0.1 + 0.2, "0.3"},
    {"r8_fifteen_digit_whole", 1e14, "100000000000000"},
    {"r8_sixteen_digit_whole", 1e15, "1E+15"},
    {"r8_rounds_up_into_the_exponent", 999999999999999.5, "1E+15"},
    {"r8_large", 123456789012345678.0, "1.23456789012346E+17"},
    {"r8_small_plain", 0.0001, "0.0001"},
    {"r8_small_digits", 0.000123456789012345678, "0.000123456789012346"},
    {"r8_small_exponent", 0.00001, "1E-05"},
    {"r8_exponent_two_digits", 1.5e-7, "1.5E-07"},
    {"r8_exponent_three_digits", 1e-300, "1E-300"},
    {"r8_denormal", std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {"r8_largest", std::numeric_limits<double>::max(), "1.79769313486232E+308"},
    {"r8_negative_zero", -0.0, "-0"},
    {"r8_infinity", std::numeric_limits<double>::infinity(), "Infinity"},
    {"r8_negative_infinity", -std::numeric_limits<double>::infinity(), "-Infinity"},
    {"r8_nan", std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {"r4_seven_digits", 1.0f / 3.0f, "0.3333333"},
    {"r4_rounded_whole", 1234567.5f, "1234568"},
    {"r4_exponent", 16777216.0f, "1.677722E+07"},
    {"r4_largest", std::numeric_limits<float>::max(), "3.402823E+38"},
    {"i4_smallest", std::numeric_limits<int32_t>::min(), "-2147483648"},
    {"i2_smallest", std::numeric_limits<int16_t>::min(), "-32768"},
    {"bool_false", false, "False"},
};

class VariantNumberText : public testing::TestWithParam<NumberText> {};

// For numbers and booleans all three ways of writing must agree. Text is different, as Describe
// puts it in quotes.
TEST_P(VariantNumberText, DescribeAndToTextWriteTheNumber) {
    EXPECT_EQ(GetParam().value.Describe(), GetParam().text);
    EXPECT_EQ(GetParam().value.ToText(), GetParam().text);
    // Starts with text in it, so a DescribeInto that replaced the string instead of appending to
    // it would fail.
    std::string appended = "x = ";
    GetParam().value.DescribeInto(appended);
    EXPECT_EQ(appended, std::string("x = ") + GetParam().text);
}

// The prefix Table is used for both suites; the suite name keeps the full test names apart.
INSTANTIATE_TEST_SUITE_P(Table, VariantNumberText, testing::ValuesIn(kNumberTexts),
                         [](const testing::TestParamInfo<NumberText>& info) {
                             return std::string(info.param.name);
                         });

TEST(Variant, AnArrayPassesByValueAndReadsWithinItsBounds) {
    // The first number is the lower bound, so the two elements sit at 1 and 2.
    const platform::VariantArray array{1, {Variant(2.5), Variant(-1.0)}};
    Variant value(array);
    const Variant copy = value;
    // The original is overwritten after the copy was taken; a copy that shared its elements with
    // it would now be empty.
    value = Variant(platform::VariantArray{1, {}});
    EXPECT_TRUE(copy.IsArray());
    EXPECT_EQ(copy.ToArray(), array) << "a copy keeps what it held";
    EXPECT_EQ(copy.ToArray().At(2).ToR8(), -1.0);
    EXPECT_EQ(copy.ToArray().UpperBound(), 2);
    // The upper bound is the lower bound plus the count less one: 1 + 2 - 1 = 2 for the copy, and
    // 1 + 0 - 1 = 0 for the array without elements.
    EXPECT_EQ(value.ToArray().UpperBound(), 0);
    EXPECT_EQ(copy.Describe(), "Array(1 To 2)");
    EXPECT_FALSE(copy == value);
    EXPECT_FALSE(copy == Variant(2.5));
    // Gives the number of the platform error that the call raises, or 0 when it returns normally.
    const auto numberOf = [](const auto& call) {
        try {
            call();
        } catch (const platform::Error& error) {
            return error.Number();
        }
        return 0;
    };
    // 0 and 3 lie just outside the bounds 1 and 2, so both ends are checked at their edge.
    EXPECT_EQ(numberOf([&] { copy.ToArray().At(0); }), 9);
    EXPECT_EQ(numberOf([&] { copy.ToArray().At(3); }), 9);
    // Neither direction converts: an array is not read as its first element, and a number is not
    // taken as an array of one.
    EXPECT_EQ(numberOf([&] { copy.ToR8(); }), 13);
    EXPECT_EQ(numberOf([&] { Variant(1.0).ToArray(); }), 13);
}

}  // namespace
