// Late binding: names in any case, the published DISPIDs, 438 for what a class lacks, 91 for a
// call on nothing, argument counts, and by-reference write-back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/rad2d.h"
#include "scene.h"

namespace {

using host_test::ErrorOf;
using host_test::LastCall;
using host_test::Scene;
using platform::Args;
using platform::CallKind;
using platform::Member;
using platform::ObjectPtr;
using platform::Variant;
using testing::ElementsAre;
using testing::IsEmpty;

struct Published {
    const char* member;  // Class.Member
    int32_t dispid;
    CallKind kind;
    std::function<ObjectPtr(Scene&)> target;
    std::function<Args()> args;
};

// Names the case in test output.
void PrintTo(const Published& c, std::ostream* out) {
    *out << c.member;
}

ObjectPtr App(Scene& s) {
    return s.world.DrawingApplication();
}
ObjectPtr Window(Scene& s) {
    return s.window;
}

const Published kPublished[] = {
    {"Application.ActiveDocument", 38, CallKind::PropertyGet, App, [] { return Args{}; }},
    {"Application.ActiveWindow", 40, CallKind::PropertyGet, App, [] { return Args{}; }},
    {"Application.GeometryServices", 80, CallKind::PropertyGet, App, [] { return Args{}; }},
    {"Application.DynamicsDisplay", 82, CallKind::PropertyGet, App, [] { return Args{}; }},
    {"Application.ZevedOdozurCursorToleranceZone", 19, CallKind::PropertyGet, App,
     [] { return Args{}; }},
    {"Document.Recalculate", 42, CallKind::Method, [](Scene& s) -> ObjectPtr { return s.doc; },
     [] { return Args{}; }},
    {"SheetWindow.WindowToModel", 46, CallKind::Method, Window,
     [] {
         return Args{1, 2, 0.0, 0.0};
     }},
    {"SheetWindow.DeviceToModel", 43, CallKind::Method, Window,
     [] {
         return Args{1, 2, 0.0, 0.0};
     }},
    {"SheetWindow.hWnd", 7, CallKind::PropertyGet, Window, [] { return Args{}; }},
    {"SheetWindow.Sheet", 22, CallKind::PropertyGet, Window, [] { return Args{}; }},
    {"SheetWindow.Application", 25, CallKind::PropertyGet, Window, [] { return Args{}; }},
    {"Sheet.Document", 14, CallKind::PropertyGet, [](Scene& s) -> ObjectPtr { return s.sheet; },
     [] { return Args{}; }},
    {"Symbol2d.GetTransform", 124, CallKind::Method, [](Scene& s) -> ObjectPtr { return s.pump; },
     [] { return Args{}; }},
    {"Symbol2d.Range", static_cast<int32_t>(0x60010006), CallKind::Method,
     [](Scene& s) -> ObjectPtr { return s.pump; },
     [] {
         return Args{0.0, 0.0, 0.0, 0.0};
     }},
};

class PublishedDispid : public testing::TestWithParam<Published> {
  protected:
    std::string MemberName() const {
        const std::string full = GetParam().member;
        return full.substr(full.find('.') + 1);
    }
};

TEST_P(PublishedDispid, BindsByNameAndDispid) {
    Scene s;
    const std::string name = MemberName();
    Args args = GetParam().args();
    platform::Invoke(GetParam().target(s), Member{name, GetParam().dispid}, GetParam().kind, args);
    ASSERT_EQ(s.world.Journal().size(), 1u);
    EXPECT_EQ(s.world.Journal()[0].substr(0, std::string(GetParam().member).size()),
              GetParam().member);
}

TEST_P(PublishedDispid, AnotherDispidFailsWith438AndReachesNoMember) {
    Scene s;
    const std::string name = MemberName();
    Args args = GetParam().args();
    EXPECT_EQ(ErrorOf([&] {
                  platform::Invoke(GetParam().target(s), Member{name, GetParam().dispid + 1},
                                   GetParam().kind, args);
              }),
              438);
    EXPECT_THAT(s.world.Journal(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Members, PublishedDispid, testing::ValuesIn(kPublished),
                         [](const testing::TestParamInfo<Published>& info) {
                             std::string name = info.param.member;
                             name[name.find('.')] = '_';
                             return name;
                         });

// Every class's own DISPIDs: one per member name, distinct within the class, none of them a
// number the engine publishes for another member.
TEST(Binding, OwnDispidsAreDistinctAndNeverPublishedNumbers) {
    Scene s;
    const platform::FormControls forms = platform::Controls().CreateFormControls({}, {});
    const auto label = s.world.AddSmartLabel(s.sheet, "L", {.leaders = {{{0, 0}, {1, 1}}}});
    const auto valve = s.world.AddSymbol(s.sheet, "Valve", {.parameters = {{"Top", 1.0}}});
    const rad2d::Application app(s.world.DrawingApplication());
    const rad2d::LineString2d leader(rad2d::SmartLabel(label).LeaderLine(1));
    const ObjectPtr created[] = {
        rad2d::Sheet(s.sheet).LineStrings2d().Get(),
        valve->Parameters(),
        valve->Parameters()->Items().at(0),
        leader.Style().Get(),
        app.GeometryServices().CallMethod(Member{"CreateLineStringGeometry2d"}).ToObject(),
        app.GeometryServices().CreateLineGeometry2d().Get(),
        app.DynamicsDisplay().Get(),
    };
    std::vector<const host::HostObject*> objects = {
        s.world.DrawingApplication().get(),
        s.doc.get(),
        s.sheet.get(),
        s.window.get(),
        s.world.DrawingApplication()->Selection().get(),
        s.sheet->Objects().get(),
        s.pump.get(),
        label.get(),
        s.world.AddConnector(s.sheet, "C").get(),
        s.world.AddLineString(s.sheet, "Ls").get(),
        s.world.AddText(s.sheet, "T").get(),
        s.world.CommandApplication().get(),
        dynamic_cast<const host::HostObject*>(forms.igCommand.get()),
        dynamic_cast<const host::HostObject*>(forms.igMouse.get()),
        dynamic_cast<const host::HostObject*>(leader.Get().get()),
    };
    for (const ObjectPtr& object : created) {
        objects.push_back(dynamic_cast<const host::HostObject*>(object.get()));
    }
    std::set<int32_t> publishedNumbers;
    std::set<std::string> publishedMembers;
    for (const Published& p : kPublished) {
        publishedNumbers.insert(p.dispid);
        publishedMembers.insert(p.member);
    }
    for (const host::HostObject* object : objects) {
        ASSERT_NE(object, nullptr);
        std::map<std::string, int32_t> byName;
        std::set<int32_t> numbers;
        for (const auto& entry : object->Members().Entries()) {
            const std::string member = object->ClassName() + "." + entry.name;
            const auto [known, added] = byName.emplace(entry.name, entry.dispid);
            if (!added) {
                EXPECT_EQ(known->second, entry.dispid) << member << " has two DISPIDs";
                continue;
            }
            EXPECT_TRUE(numbers.insert(entry.dispid).second) << member << " shares its DISPID";
            if (publishedMembers.count(member) == 0) {
                EXPECT_EQ(publishedNumbers.count(entry.dispid), 0u)
                    << member << " uses published number " << entry.dispid;
            }
        }
    }
}

TEST(Binding, NamesMatchInAnyCase) {
    Scene s;
    Args args;
    EXPECT_EQ(platform::Invoke(s.pump, Member{"nAmE"}, CallKind::PropertyGet, args),
              Variant("Pump"));
}

TEST(Binding, AMemberTheClassLacksFailsWith438AndIsNoHostCall) {
    Scene s;
    s.world.FailCall(1);
    Args args;
    EXPECT_EQ(ErrorOf([&] { platform::Invoke(s.pump, Member{"Explode"}, CallKind::Method, args); }),
              438);
    // A symbol's members are not a window's.
    EXPECT_EQ(
        ErrorOf([&] { platform::Invoke(s.pump, Member{"hWnd"}, CallKind::PropertyGet, args); }),
        438);
    EXPECT_THAT(s.world.Journal(), IsEmpty());
    // The armed fault still waits for the first real call.
    EXPECT_EQ(ErrorOf([&] { rad2d::DrawingObject(s.pump).Type(); }), 440);
}

TEST(Binding, ACallKindTheMemberDoesNotTakeFailsWith438) {
    Scene s;
    const platform::FormControls forms = platform::Controls().CreateFormControls({}, {});
    const auto command = std::make_shared<host::HostCommand>(s.world.CallLog(), "X.Y");
    Args put{Variant(ObjectPtr(s.doc))};
    Args putValue{Variant(ObjectPtr(command))};
    Args none;
    EXPECT_EQ(ErrorOf([&] {
                  platform::Invoke(s.world.DrawingApplication(), Member{"ActiveDocument"},
                                   CallKind::PropertyPut, put);
              }),
              438);
    EXPECT_EQ(ErrorOf([&] {
                  platform::Invoke(s.world.DrawingApplication(), Member{"ActiveDocument"},
                                   CallKind::Method, none);
              }),
              438);
    // Application can be read, not assigned.
    EXPECT_EQ(ErrorOf([&] {
                  platform::Invoke(forms.igCommand, Member{"Application"}, CallKind::PropertyPutRef,
                                   putValue);
              }),
              438);
    EXPECT_THAT(s.world.Journal(), IsEmpty());
}

TEST(Binding, AWrongArgumentCountIsJournaledThenFailsWith450) {
    Scene s;
    Args args{1, 2};
    EXPECT_EQ(ErrorOf([&] {
                  platform::Invoke(s.window, Member{"WindowToModel", 46}, CallKind::Method, args);
              }),
              450);
    EXPECT_THAT(s.world.Journal(), ElementsAre("SheetWindow.WindowToModel(1, 2)"));
}

TEST(Binding, AnArgumentOfTheWrongKindIsJournaledThenFailsWith13) {
    Scene s;
    s.world.SetSelection({s.pump});
    EXPECT_EQ(ErrorOf([&] {
                  rad2d::Application(s.world.DrawingApplication())
                      .ActiveSelectSet()
                      .CallMethod(Member{"Item"}, Args{"first"});
              }),
              13);
    EXPECT_EQ(LastCall(s.world), "SelectSet.Item(\"first\")");
}

TEST(Binding, ACallOnNothingFailsWith91) {
    Scene s;
    Args args;
    EXPECT_EQ(ErrorOf([&] {
                  platform::Invoke(nullptr, Member{"Recalculate", 42}, CallKind::Method, args);
              }),
              91);
    s.world.SetActiveDocument(nullptr);
    const rad2d::Document none = rad2d::Application(s.world.DrawingApplication()).ActiveDocument();
    EXPECT_TRUE(none.IsNothing());
    EXPECT_EQ(ErrorOf([&] { none.Recalculate(); }), 91);
}

TEST(Binding, OutArgumentsAreWrittenBackIntoTheArguments) {
    Scene s;
    s.window->SetView({.scaleX = 2.0, .scaleY = 0.5, .offsetX = 100.0, .offsetY = 50.0});
    Args args{Variant(int32_t{3}), Variant(int32_t{4}), Variant(), Variant()};
    platform::Invoke(s.window, Member{"WindowToModel", 46}, CallKind::Method, args);
    EXPECT_EQ(args[0], Variant(int32_t{3}));
    EXPECT_EQ(args[1], Variant(int32_t{4}));
    EXPECT_EQ(args[2], Variant(106.0));
    EXPECT_EQ(args[3], Variant(48.0));
}

}  // namespace
