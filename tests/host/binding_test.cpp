// Late binding: names in any case, the published DISPIDs, 438 for what a class lacks, 91 for a
// call on nothing, argument counts, by-reference write-back, and member tables on their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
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

// Target and arguments are functions, not values: each test makes its own scene, so the target
// cannot exist when the table is set up, and Invoke may write into the arguments, so every call
// needs a fresh list.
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

// Each row is run twice, once with its own DISPID and once with the next number. The arguments
// must fit the member, since a wrong count would fail with 450 and hide the result of the binding.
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
         // Two pixel coordinates go in; the two doubles are places for the model coordinates that
         // come back.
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
         // Four places for the range to be written to; the values passed in carry no meaning.
         return Args{0.0, 0.0, 0.0, 0.0};
     }},
};

class PublishedDispid : public testing::TestWithParam<Published> {
  protected:
    // Takes what follows the dot, so "Sheet.Document" gives "Document". The class part is needed
    // only for the journal and the test name.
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
    // Exactly one entry means that the binding itself makes no further host call. Only the start
    // of the entry is compared, because arguments may follow the member name in it.
    ASSERT_EQ(s.world.Journal().size(), 1u);
    EXPECT_EQ(s.world.Journal()[0].substr(0, std::string(GetParam().member).size()),
              GetParam().member);
}

// The name is right and only the number is off by one, 39 instead of 38 for ActiveDocument. A
// matching name must not make up for a wrong DISPID, and the call has to stop before anything is
// journaled.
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
                             // GoogleTest does not accept a dot in a test name, so
                             // "Sheet.Document" becomes "Sheet_Document".
                             name[name.find('.')] = '_';
                             return name;
                         });

// Every class's own DISPIDs: one per member name, distinct within the class, none of them a
// number the engine publishes for another member.
TEST(Binding, OwnDispidsAreDistinctAndNeverPublishedNumbers) {
    Scene s;
    const platform::FormControls forms = platform::Controls().CreateFormControls({}, {});
    const auto label = s.world.AddSmartLabel(s.sheet, "L", {.leaders = {{{0, 0}, {1, 1}}}});
    // The parameter is there so that the valve has a parameter object whose member table can be
    // checked below.
    const auto valve = s.world.AddSymbol(s.sheet, "Valve", {.parameters = {{"Top", 1.0}}});
    const rad2d::Application app(s.world.DrawingApplication());
    const rad2d::LineString2d leader(rad2d::SmartLabel(label).LeaderLine(1));
    // These objects come into being only when asked for. The array owns them, because the list
    // further down keeps plain pointers that must stay valid until the loop ends.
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
        // The cast gives null for anything that is not a host object, and the assertion at the
        // head of the loop then stops the test instead of passing over that class.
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
            // A name may occur several times, once for each call kind. The repeats must carry the
            // same DISPID, and they are skipped after that check, since the insertion below would
            // take them for a clash with another member.
            const auto [known, added] = byName.emplace(entry.name, entry.dispid);
            if (!added) {
                EXPECT_EQ(known->second, entry.dispid) << member << " has two DISPIDs";
                continue;
            }
            EXPECT_TRUE(numbers.insert(entry.dispid).second) << member << " shares its DISPID";
            // Published members are exempt, as they use these very numbers. For the rest, a
            // published number is refused even when it belongs to another class.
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
    // Arms a fault for the first host call. The two failed bindings below must not use it up, so
    // they have to answer 438 and not 440.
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
    // Both values are real objects, so a put cannot fail for want of a proper argument; what is
    // left to refuse is the call kind.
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
    // WindowToModel takes four arguments. Name and DISPID are right, so the member is bound and
    // the call journaled before the count is checked; this sets 450 apart from 438, which leaves
    // no entry.
    Args args{1, 2};
    EXPECT_EQ(ErrorOf([&] {
                  platform::Invoke(s.window, Member{"WindowToModel", 46}, CallKind::Method, args);
              }),
              450);
    EXPECT_THAT(s.world.Journal(), ElementsAre("SheetWindow.WindowToModel(1, 2)"));
}

TEST(Binding, AnArgumentOfTheWrongKindIsJournaledThenFailsWith13) {
    Scene s;
    // With one object selected, a valid index would succeed, so the text argument is the only
    // cause of the type mismatch, error 13.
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
    // Reading the property while no document is active is not an error: it gives an empty wrapper.
    // Error 91 comes only when a member is called through it.
    s.world.SetActiveDocument(nullptr);
    const rad2d::Document none = rad2d::Application(s.world.DrawingApplication()).ActiveDocument();
    EXPECT_TRUE(none.IsNothing());
    EXPECT_EQ(ErrorOf([&] { none.Recalculate(); }), 91);
}

TEST(Binding, OutArgumentsAreWrittenBackIntoTheArguments) {
    Scene s;
    s.window->SetView({.scaleX = 2.0, .scaleY = 0.5, .offsetX = 100.0, .offsetY = 50.0});
    // The last two arguments go in empty and come back as doubles, while the inputs keep their
    // type and value.
    Args args{Variant(int32_t{3}), Variant(int32_t{4}), Variant(), Variant()};
    platform::Invoke(s.window, Member{"WindowToModel", 46}, CallKind::Method, args);
    EXPECT_EQ(args[0], Variant(int32_t{3}));
    EXPECT_EQ(args[1], Variant(int32_t{4}));
    // Across: 3 * 2 + 100 = 106. Model y runs against pixel y, so the other is 50 - 4 * 0.5 = 48.
    EXPECT_EQ(args[2], Variant(106.0));
    EXPECT_EQ(args[3], Variant(48.0));
}

// Member tables on their own: many members of every length, the DISPID rules and a table
// derived from another.

using Members = host::MembersOf<host::HostObject>;

// Handlers without any effect: the table tests look only at how members are found and numbered,
// never at what a call returns.
Variant Nil(host::HostObject&, Args&) {
    return Variant();
}
void Ignore(host::HostObject&, const Variant&) {}

std::string InCase(std::string text, int (*convert)(int)) {
    for (char& c : text) {
        // The cast is needed because the C conversion functions are undefined for negative values,
        // which a plain char can hold.
        c = static_cast<char>(convert(static_cast<unsigned char>(c)));
    }
    return text;
}

TEST(MemberTable, BindsEachOfManyMembersByItsNameInAnyCase) {
    // Names of one to thirty characters, some of exactly eight or sixteen, some alike but for
    // their last character or their length.
    const std::vector<std::string> names = {
        "A",
        "Id",
        "Type",
        "Count",
        "Item",
        "ItemAt",
        "Items",
        "Document",
        "DocumentX",
        "GetOrigin",
        "SourceDoc",
        "x_1",
        "X_2",
        "Value12345678",
        "ABCDEFGHIJKLMNOP",
        "ABCDEFGHIJKLMNOQ",
        "ABCDEFGHIJKLMNOPQ",
        "ABCDEFGHIJKLMNOPQRSTUVWX",
        "ZevedOdozurCursorToleranceZone",
        "LeaderLine",
    };
    Members members("Probe");
    for (const std::string& name : names) {
        members.Get(name, Nil);
    }
    const host::MemberTable table = members.Build();
    std::set<int32_t> dispids;
    for (const std::string& name : names) {
        // Bind returns a reference to the entry inside the table. That lets the checks below
        // compare addresses: another spelling must lead to the very same entry, not merely to an
        // equal one.
        const host::MemberTable::Entry& entry = table.Bind(Member{name}, CallKind::PropertyGet);
        EXPECT_EQ(entry.name, name);
        EXPECT_EQ(entry.journalName, "Probe." + name);
        EXPECT_EQ(&table.Bind(Member{InCase(name, ::toupper)}, CallKind::PropertyGet), &entry)
            << name;
        EXPECT_EQ(&table.Bind(Member{InCase(name, ::tolower)}, CallKind::PropertyGet), &entry)
            << name;
        EXPECT_EQ(table.DispidOf(InCase(name, ::tolower)), entry.dispid) << name;
        EXPECT_TRUE(dispids.insert(entry.dispid).second) << name << " shares its DISPID";
    }
    // Each stranger is empty or close to a real name: cut short, one character longer, or equal in
    // length with a different last letter. "ABCDEFGHIJKLMNOR" differs from two of the names only
    // in its sixteenth character.
    for (const char* stranger : {"", "It", "ItemA", "Itemss", "Type ", "ABCDEFGHIJKLMNOR",
                                 "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOPQR", "Value1234567"}) {
        EXPECT_EQ(ErrorOf([&] { table.Bind(Member{stranger}, CallKind::PropertyGet); }), 438)
            << '"' << stranger << '"';
        // The two lookups fail differently: Bind raises 438, while DispidOf returns a marker value
        // that its caller has to check.
        EXPECT_EQ(table.DispidOf(stranger), platform::kDispidUnknown) << '"' << stranger << '"';
    }
}

TEST(MemberTable, AMemberKeepsOneDispidForAllItsKinds) {
    host::MemberTable table =
        Members("Probe").Get("Value", Nil, 7).Put("VALUE", Ignore).Get("Other", Nil).Build();
    // The put was defined as "VALUE" without a number. It took over the 7 of the getter and used
    // up none of the class's own numbers, which is why Other still gets the first one.
    EXPECT_EQ(table.DispidOf("value"), 7);
    EXPECT_EQ(table.DispidOf("Other"), 1001) << "the class's own numbers start at 1001";
    EXPECT_EQ(table.Bind(Member{"value", 7}, CallKind::PropertyPut).kind, CallKind::PropertyPut);
    EXPECT_EQ(table.Bind(Member{"Value"}, CallKind::PropertyGet).kind, CallKind::PropertyGet);
    EXPECT_EQ(ErrorOf([&] { table.Bind(Member{"Value", 8}, CallKind::PropertyGet); }), 438);
    EXPECT_EQ(ErrorOf([&] { table.Bind(Member{"Value"}, CallKind::Method); }), 438);
    EXPECT_EQ(ErrorOf([&] {
                  table.Bind(Member{"Value", 1001}, CallKind::PropertyGet);
              }),
              438)
        << "another member's DISPID";

    // This kind already exists under another spelling, so it is refused even though no DISPID is
    // asked for.
    EXPECT_THROW(table.Add("vALUE", platform::kDispidUnknown, CallKind::PropertyGet, 0, Nil),
                 std::logic_error)
        << "defined twice";
    // The kind is new this time, but 9 disagrees with the 7 the name already has.
    EXPECT_THROW(table.Add("Value", 9, CallKind::Method, 0, Nil), std::logic_error)
        << "two DISPIDs";
    // With the matching number the new kind is accepted, and the two refused additions have left
    // nothing behind that gets in its way. Each kind keeps the spelling it was added with, here
    // "value".
    table.Add("value", 7, CallKind::Method, 0, Nil);
    EXPECT_EQ(table.Bind(Member{"VALUE", 7}, CallKind::Method).name, "value");

    // One call renumbers all three kinds together. The old 7 stops binding for each of them, so no
    // kind can be left behind on the former number.
    table.SetDispid("VALUE", 12);
    EXPECT_EQ(table.DispidOf("Value"), 12);
    for (const CallKind kind : {CallKind::PropertyGet, CallKind::PropertyPut, CallKind::Method}) {
        EXPECT_EQ(table.Bind(Member{"Value", 12}, kind).dispid, 12);
        EXPECT_EQ(ErrorOf([&] { table.Bind(Member{"Value", 7}, kind); }), 438);
    }
    EXPECT_THROW(table.SetDispid("Missing", 1), std::logic_error);
}

TEST(MemberTable, ADerivedTableNamesInheritedMembersAfterItsOwnClass) {
    // Without numbers of their own, Name becomes 1001 and Move 1002.
    const host::MemberTable base = Members("Base").Get("Name", Nil).Method("Move", 4, Nil).Build();
    // The derived table starts from the base's members, adds a put to one, renumbers another and
    // appends a third. Extra gets 1003: the 1002 that Move gave up for 33 is not handed out again.
    const host::MemberTable derived = Members("Derived", base)
                                          .Put("name", Ignore)
                                          .Dispid("MOVE", 33)
                                          .Method("Extra", 0, Nil)
                                          .Build();
    EXPECT_EQ(base.Bind(Member{"NAME"}, CallKind::PropertyGet).journalName, "Base.Name");
    EXPECT_EQ(derived.Bind(Member{"NAME"}, CallKind::PropertyGet).journalName, "Derived.Name");
    // The journal shows the spelling used when that kind was defined, so the getter reads "Name"
    // and the put "name", both under the derived class.
    EXPECT_EQ(derived.Bind(Member{"Name"}, CallKind::PropertyPut).journalName, "Derived.name");
    EXPECT_EQ(derived.DispidOf("Name"), base.DispidOf("Name"));
    EXPECT_EQ(derived.Bind(Member{"move", 33}, CallKind::Method).journalName, "Derived.Move");
    EXPECT_EQ(base.DispidOf("Move"), 1002) << "the base keeps its own numbers";
    EXPECT_EQ(derived.DispidOf("Extra"), 1003) << "numbering goes on after the base's";
    // The derived table works on its own copy of the members: neither the added put nor the new
    // method can be bound through the base.
    EXPECT_EQ(ErrorOf([&] { base.Bind(Member{"Name"}, CallKind::PropertyPut); }), 438);
    EXPECT_EQ(ErrorOf([&] { base.Bind(Member{"Extra"}, CallKind::Method); }), 438);
    // An inherited member counts as defined. A derived class can add another kind to it but cannot
    // replace one it already has.
    EXPECT_THROW(Members("Derived", base).Get("NAME", Nil), std::logic_error);
}

}  // namespace
