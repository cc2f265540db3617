// The door of host calls and what the stand-in raises through it: every kind of host call marks
// the error escaping it as raised in a host call, an error raised outside one stays unmarked, and
// every error the stand-in raises carries the host's source, its answers of the data as much as
// its failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/host.h"
#include "platform/leader_target.h"
#include "platform/objectmodel.h"
#include "platform/os.h"
#include "platform/rad2d.h"
#include "tests/host/scene.h"

namespace {

using host_test::Scene;
using platform::Args;
using platform::CallKind;
using platform::Member;
using platform::ObjectPtr;
using platform::Variant;

// What a call raises, caught as a copy (so a copy must keep the mark); none when it raises
// nothing or something that is no platform::Error.
std::optional<platform::Error> Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Error& error) {
        return error;
    } catch (...) {
    }
    return std::nullopt;
}

Variant Call(const ObjectPtr& target, std::string_view member, CallKind kind, Args args = {}) {
    return platform::Invoke(target, Member{member}, kind, args);
}

// Each kind of host call, made to fail with an error armed without any mark.
struct DoorCase {
    const char* name;
    const char* failing;  // the member armed to fail
    std::function<void(Scene&)> call;
};

void PrintTo(const DoorCase& c, std::ostream* out) {
    *out << c.name;
}

class EveryDoor : public ::testing::TestWithParam<DoorCase> {};

TEST_P(EveryDoor, MarksTheErrorOfAFailingHostCall) {
    Scene s;
    s.world.FailMember(GetParam().failing);
    const std::optional<platform::Error> error = Raised([&] { GetParam().call(s); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), platform::err::kAutomationError);
    EXPECT_TRUE(error->RaisedInHostCall());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryDoor,
    ::testing::Values(
        DoorCase{"LateBound", "Symbol2d.Type",
                 [](Scene& s) { rad2d::DrawingObject(s.pump).Type(); }},
        DoorCase{"ObjectModel", "IQVServerControl.SetServerSync",
                 [](Scene& s) { s.world.ObjectModel()->ServerControl()->SetServerSync(true); }},
        DoorCase{"Proxy", "IQVObject.Id",
                 [](Scene& s) {
                     platform::As<qv::IQVObject>(
                         s.world.ObjectModel()->ProxyFactory()->NewProxyFromObject(s.pump))
                         ->Id();
                 }},
        DoorCase{"OperatingSystem", "OS.TwipsPerPixelX",
                 [](Scene&) { platform::System().TwipsPerPixelX(); }},
        DoorCase{"LeaderTargetServices", "LeaderTargetService.New",
                 [](Scene&) { platform::NewLeaderTargetService(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What the system raises itself, before or after a host call, is not marked and has no source.
TEST(HostCall, AnErrorRaisedOutsideAnyHostCallIsNotMarked) {
    Scene s;
    struct Case {
        const char* name;
        int32_t number;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Ref on none", platform::err::kObjectNotSet,
         [] { platform::Ref(std::shared_ptr<qv::IQVObject>()); }},
        {"a call on no object", platform::err::kObjectNotSet,
         [] { Call(nullptr, "Name", CallKind::PropertyGet); }},
        {"a returned value converted", platform::err::kTypeMismatch,
         [&] { Call(s.pump, "Name", CallKind::PropertyGet).ToI4(); }},
        {"an interface the object lacks", platform::err::kTypeMismatch,
         [&] { platform::As<qv::IQVDocument>(s.world.ProxyOf(s.pump)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<platform::Error> error = Raised(c.call);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Number(), c.number);
        EXPECT_FALSE(error->RaisedInHostCall());
        EXPECT_EQ(error->Source(), "");
    }
}

// The stand-in's own answers, late-bound and early-bound, come from the host as its failures do;
// a fault armed without a source is the host's too, one armed with a source keeps it.
TEST(HostCall, EveryErrorTheStandInRaisesCarriesASource) {
    struct Case {
        const char* name;
        int32_t number;
        const char* source;
        std::function<void(Scene&)> call;
    };
    const Case cases[] = {
        {"a missing member", 438, "Host",
         [](Scene& s) { Call(s.pump, "Explode", CallKind::Method); }},
        {"a wrong argument count", 450, "Host",
         [](Scene& s) {
             Call(s.window, "WindowToModel", CallKind::Method, Args{1, 2});
         }},
        {"an argument that is no number", 13, "Host",
         [](Scene& s) {
             s.world.SetSelection({s.pump});
             rad2d::Application(s.world.DrawingApplication())
                 .ActiveSelectSet()
                 .CallMethod(Member{"Item"}, Args{"first"});
         }},
        {"an argument out of its range", 6, "Host",
         [](Scene& s) {
             Call(s.doc, "FormatValue", CallKind::Method, Args{1e20, 1.0});
         }},
        {"a window point that overflows", 6, "Host",
         [](Scene& s) {
             int32_t x = 0;
             int32_t y = 0;
             rad2d::SheetWindow(s.window).ModelToWindow(1e17, 0.0, x, y);
         }},
        {"an item past the end", 9, "Host",
         [](Scene& s) {
             s.world.SetSelection({s.pump});
             rad2d::Application(s.world.DrawingApplication()).ActiveSelectSet().Item(2);
         }},
        {"nothing to highlight", 91, "Host",
         [](Scene& s) {
             const ObjectPtr highlights =
                 Call(s.world.DrawingApplication(), "HighlightSet", CallKind::PropertyGet)
                     .ToObject();
             Call(highlights, "Add", CallKind::Method, Args{Variant(ObjectPtr())});
         }},
        {"a locked label", 5, "Host",
         [](Scene& s) {
             const auto label = s.world.AddSmartLabel(s.sheet, "Tag", {});
             Call(label, "Locked", CallKind::PropertyPut, Args{true});
             Call(label, "Delete", CallKind::Method);
         }},
        {"a refused property value", 380, "Host",
         [](Scene& s) {
             const auto font = std::make_shared<host::ControlFont>(s.world.CallLog(), 0, true,
                                                                   host::FormControlSpec{}.refusal);
             Call(font, "Charset", CallKind::PropertyPut, Args{int16_t{2}});
         }},
        {"no object to commit", 5, "Host",
         [](Scene& s) {
             platform::As<qv::IQVTransaction>(s.world.DocumentProxyOf(s.doc))
                 ->AddModifiedObject(nullptr);
         }},
        {"a fault armed without a source", 91, "Host",
         [](Scene& s) {
             s.world.FailMember("IQVDocument.IsReadOnly", 1, platform::Error(91));
             platform::As<qv::IQVDocument>(s.world.DocumentProxyOf(s.doc))->IsReadOnly();
         }},
        {"a fault armed with a source of its own", 480, "Screen",
         [](Scene& s) {
             s.world.FailMember("OS.TwipsPerPixelX", 1,
                                platform::Error(480, "No screen", "Screen"));
             platform::System().TwipsPerPixelX();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        const std::optional<platform::Error> error = Raised([&] { c.call(s); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Number(), c.number);
        EXPECT_EQ(error->Source(), c.source);
        EXPECT_TRUE(error->RaisedInHostCall());
    }
}

}  // namespace
