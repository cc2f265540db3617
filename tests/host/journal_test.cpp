// The journal's texts and order, and the faults a test arms on journaled calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/errorservices.h"
#include "platform/objectmodel.h"
#include "platform/os.h"
#include "platform/rad2d.h"
#include "scene.h"

namespace {

using host_test::ErrorOf;
using host_test::LastCall;
using host_test::Scene;
using platform::Args;
using platform::Member;
using platform::ObjectPtr;
using platform::Variant;
using testing::ElementsAre;

// Getting the proxy leaves no journal entry, so tests that count entries see just the call made on
// the returned interface.
std::shared_ptr<qv::IQVDocument> DocProxy(Scene& s) {
    return platform::As<qv::IQVDocument>(s.world.ObjectModel()->Factory()->ProxyOf(s.doc));
}

// A case may make several journaled calls on its way; only the text of the last one is compared
// with expected.
struct JournalCase {
    const char* name;
    std::function<void(Scene&)> call;
    const char* expected;
};

// Names the case in test output.
void PrintTo(const JournalCase& c, std::ostream* out) {
    *out << c.name;
}

const JournalCase kTexts[] = {
    {"get", [](Scene& s) { rad2d::Application(s.world.DrawingApplication()).ActiveDocument(); },
     "Application.ActiveDocument"},
    {"get_answering_object", [](Scene& s) { rad2d::DrawingObject(s.pump).Parent(); },
     "Symbol2d.Parent"},
    {"method_with_argument",
     [](Scene& s) {
         // Item(1) needs a selected object to answer. Fetching the select set is a call too, but
         // it comes earlier and so is not the last entry.
         s.world.SetSelection({s.pump});
         rad2d::Application(s.world.DrawingApplication()).ActiveSelectSet().Item(1);
     },
     "SelectSet.Item(1)"},
    {"put_text",
     [](Scene& s) { rad2d::Application(s.world.DrawingApplication()).StatusBar("Ready"); },
     "Application.StatusBar = \"Ready\""},
    {"put_number",
     [](Scene&) {
         // The letter becomes part of the member name, giving MouseOptionC, and is not written as
         // an argument.
         platform::FormControls forms = platform::Controls().CreateFormControls({}, {});
         platform::IgMouse(forms.igMouse).MouseOption('C', 4);
     },
     "igMouse.MouseOptionC = 4"},
    {"put_object",
     [](Scene& s) {
         // An object without a name of its own to show is written as its kind in angle brackets;
         // the text "X.Y" does not appear.
         platform::FormControls forms = platform::Controls().CreateFormControls({}, {});
         platform::IgCommand(forms.igCommand)
             .Command(std::make_shared<host::HostCommand>(s.world.CallLog(), "X.Y"));
     },
     "igCommand.Command = <Command>"},
    {"method_without_arguments",
     [](Scene& s) { rad2d::Application(s.world.DrawingApplication()).Refresh(); },
     "Application.Refresh()"},
    {"method_with_out_arguments_as_passed",
     [](Scene& s) {
         // The starting values are what the entry must show, since out arguments are written as
         // passed and not as the member leaves them. A whole double such as 0.0 is written as 0.
         double x = 0.5;
         double y = 0.0;
         rad2d::SheetWindow(s.window).WindowToModel(3, 4, x, y);
     },
     "SheetWindow.WindowToModel(3, 4, 0.5, 0)"},
    {"name_as_published_whatever_case_called",
     [](Scene& s) {
         // The lookup ignores case, and the entry takes the published spelling and not the
         // caller's.
         platform::Dispatch(s.world.DrawingApplication()).GetProperty(Member{"aCTIVEwINDOW"});
     },
     "Application.ActiveWindow"},
    {"early_bound_get", [](Scene& s) { DocProxy(s)->IsReadOnly(); }, "IQVDocument.IsReadOnly"},
    {"early_bound_object_argument",
     [](Scene& s) { s.world.ObjectModel()->ProxyFactory()->NewProxyFromObject(s.pump); },
     "IQVProxyFactory.NewProxyFromObject(<Symbol2d Pump>)"},
    {"early_bound_proxy_argument",
     [](Scene& s) {
         // A proxy is written by its number and not by the object it stands for, unlike the raw
         // object in the case above.
         platform::As<qv::IQVTransaction>(s.world.ProxyOf(s.doc))
             ->AddModifiedObject(s.world.ProxyOf(s.pump));
     },
     "IQVTransaction.AddModifiedObject(<Proxy 17>)"},
    {"early_bound_numbers",
     [](Scene& s) {
         // Integers and whole doubles look alike in the entry: 0.0 becomes 0 and 3.0 becomes 3,
         // while 2.5 keeps its fraction.
         platform::As<qv::IQVTransaction>(s.world.ProxyOf(s.doc))
             ->AddTransformRecord(17, 1, 0.0, 2.5, 3.0);
     },
     "IQVTransaction.AddTransformRecord(17, 1, 0, 2.5, 3)"},
    {"early_bound_method_without_arguments",
     [](Scene& s) { platform::As<qv::IQVTransaction>(s.world.ProxyOf(s.doc))->BeginTransaction(); },
     "IQVTransaction.BeginTransaction()"},
    {"early_bound_boolean", [](Scene& s) { s.world.ObjectModel()->Control()->SetServerSync(true); },
     "IQVServerControl.SetServerSync(True)"},
    {"early_bound_application", [](Scene& s) { s.world.ObjectModel()->SetCompareDisplay(false); },
     "IQVApp.SetCompareDisplay(False)"},
    {"os_get", [](Scene&) { platform::System().TwipsPerPixelX(); }, "OS.TwipsPerPixelX"},
    {"os_method",
     [](Scene&) { platform::System().MessageBox("Hi", platform::kMsgBoxOkOnly, "Orvex"); },
     "OS.MessageBox(\"Hi\", 0, \"Orvex\")"},
};

// One test instance runs for each row of kTexts, with the row as its parameter.
class JournalText : public testing::TestWithParam<JournalCase> {};

TEST_P(JournalText, LastEntryIsTheCall) {
    Scene s;
    GetParam().call(s);
    // Asserted, so that an empty journal ends the test before its last entry is read.
    ASSERT_FALSE(s.world.Journal().empty());
    EXPECT_EQ(LastCall(s.world), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Calls, JournalText, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<JournalCase>& info) {
                             // The row's name becomes part of the test's name, so names must be
                             // unique and use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(Journal, CallTextForms) {
    using platform::CallKind;
    // A get without arguments has no parentheses, while a method without arguments keeps them, so
    // the two can be told apart in the journal.
    EXPECT_EQ(host::CallText("A.B", CallKind::PropertyGet, {}), "A.B");
    EXPECT_EQ(host::CallText("A.B", CallKind::PropertyGet, Args{1, "x"}), "A.B(1, \"x\")");
    EXPECT_EQ(host::CallText("A.B", CallKind::PropertyPut, Args{2.5}), "A.B = 2.5");
    // The last argument of a put is the value assigned; those before it are indexes and go in the
    // parentheses. With 3 and true this gives A.B(3) = True.
    EXPECT_EQ(host::CallText("A.B", CallKind::PropertyPut, Args{3, true}), "A.B(3) = True");
    EXPECT_EQ(host::CallText("A.B", CallKind::PropertyPutRef, Args{Variant::Nothing()}),
              "A.B = Nothing");
    EXPECT_EQ(host::CallText("A.B", CallKind::Method, {}), "A.B()");
    // An empty Variant is written as Empty, which differs from the Nothing of a null object above.
    EXPECT_EQ(host::CallText("A.B", CallKind::Method, Args{Variant(), -1}), "A.B(Empty, -1)");
}

// The journal writes each call as CallText does, whatever the kinds of its arguments, read
// all at once or call by call.
TEST(Journal, WritesEachCallAsCallTextDoes) {
    using platform::CallKind;
    struct Call {
        CallKind kind;
        Args args;
    };
    const auto object = std::make_shared<platform::Object>();
    // The rows mix argument kinds and edge values: a put with no value at all, negative zero, a
    // very large double, an empty string, embedded quotes, an array and a text of 100 characters.
    const std::vector<Call> calls = {
        {CallKind::PropertyGet, {}},
        {CallKind::PropertyGet, {1, "x"}},
        {CallKind::PropertyPut, {2.5}},
        {CallKind::PropertyPut, {}},
        {CallKind::PropertyPut, {3, "i", true}},
        {CallKind::PropertyPutRef, {Variant::Nothing()}},
        {CallKind::PropertyPutRef, {Variant(platform::ObjectPtr(object))}},
        {CallKind::Method, {}},
        {CallKind::Method, {Variant(), -1, int16_t{-3}, 0.1f, 1e20, -0.0}},
        {CallKind::Method, {"", "say \"hi\"", Variant(platform::VariantArray{1, {1, 2}})}},
        {CallKind::Method, {std::string(100, 'w'), 1.0 / 3.0}},
    };
    // CallText sets the expectation, so this test checks that the two agree; the exact wording is
    // pinned by the literals in CallTextForms.
    std::vector<std::string> expected;
    for (const Call& call : calls) {
        expected.push_back(host::CallText("A.B", call.kind, call.args));
    }
    // Both journals get the same calls, but this one is not read until the end, while the other is
    // read after each call. Together they show that the moment of reading does not change the
    // texts.
    host::CallJournal together;
    host::CallJournal oneByOne;
    for (size_t index = 0; index < calls.size(); ++index) {
        together.Record("A.B", calls[index].kind, calls[index].args);
        oneByOne.Record("A.B", calls[index].kind, calls[index].args);
        // The size is asserted first because back() on an empty vector is undefined; it also shows
        // that a read neither drops nor doubles an entry.
        ASSERT_EQ(oneByOne.Entries().size(), index + 1);
        EXPECT_EQ(oneByOne.Entries().back(), expected[index]);
    }
    EXPECT_EQ(together.Entries(), expected);
    EXPECT_EQ(oneByOne.Entries(), expected);
}

// Arguments are journaled as they were when the call was made: by-reference arguments the
// member writes back, an object renamed later, a value the caller changes afterwards. The
// journal keeps no reference to an object passed.
TEST(Journal, AnArgumentShowsAsItWasWhenTheCallWasMade) {
    Scene s;
    host::CallJournal journal;
    auto loose = std::make_shared<platform::Object>();
    // A weak pointer watches the object without keeping it alive, so it expires once the last
    // shared pointer is gone.
    const std::weak_ptr<platform::Object> watched = loose;
    Args args{Variant(ObjectPtr(s.pump)), "text", 1.5, Variant(ObjectPtr(loose))};
    journal.Record("A.B", platform::CallKind::Method, args);
    // Renamed after the call was recorded, yet the entry must still say Pump, so the name has to
    // be taken while recording.
    s.pump->SetName("Valve");
    args[1] = "changed";
    args[2] = 9.0;
    // The argument list holds a reference as well, so it has to be dropped along with loose before
    // the check; otherwise the object would live on whatever the journal does.
    args[3] = Variant();
    loose.reset();
    EXPECT_TRUE(watched.expired()) << "the journal holds the object";
    EXPECT_THAT(journal.Entries(), ElementsAre("A.B(<Symbol2d Pump>, \"text\", 1.5, <Object>)"));
}

// Reads between calls (Entries, Find, FindPrefix, a failed call's text) neither lose nor
// repeat an entry, and a clear drops what was not read yet.
TEST(Journal, ReadsBetweenCallsLoseAndRepeatNothing) {
    using platform::CallKind;
    host::CallJournal journal;
    journal.Record("A.First", CallKind::Method, Args{1.25});
    journal.Record("A.Second", CallKind::PropertyGet, {});
    // Positions count from 0. This read comes between two records, so the next entry must still
    // land at index 2.
    EXPECT_EQ(journal.Find("A.Second"), 1u);
    journal.Record("A.Third", CallKind::PropertyPut, Args{"t"});
    EXPECT_EQ(journal.FindPrefix("A.Third"), 2u);
    journal.Record("A.Fourth", CallKind::Method, {});
    // The second argument is the index where the search starts, and that entry itself is included:
    // the match is found at 3.
    EXPECT_EQ(journal.Find("A.Fourth()", 3), 3u);
    EXPECT_THAT(journal.Entries(),
                ElementsAre("A.First(1.25)", "A.Second", "A.Third = \"t\"", "A.Fourth()"));
    journal.Record("A.Fifth", CallKind::Method, Args{5});
    // A.Fifth has been recorded but not read when the journal is cleared; it must not turn up in a
    // later read.
    journal.Clear();
    EXPECT_EQ(journal.Find("A.Fifth(5)"), host::CallJournal::kNotFound);
    journal.Record("A.Sixth", CallKind::Method, Args{6});
    // Counting starts when the fault is armed, so A.Sixth does not count: A.Seventh is call 1 and
    // A.Eighth is call 2, the one that fails.
    journal.FailCall(2, host::DefaultFault());
    journal.Record("A.Seventh", CallKind::Method, Args{7.5});
    EXPECT_EQ(ErrorOf([&] { journal.Record("A.Eighth", CallKind::Method, Args{"e", 8}); }), 440);
    EXPECT_THAT(journal.FailedCalls(), ElementsAre("A.Eighth(\"e\", 8)"));
    EXPECT_THAT(journal.Entries(),
                ElementsAre("A.Sixth(6)", "A.Seventh(7.5)", "A.Eighth(\"e\", 8)"));
    // Four calls before the clear's A.Fifth, then A.Fifth itself and the three after it make
    // eight; neither the clear nor the failure takes one away.
    EXPECT_EQ(journal.CallCount(), 8u);
}

TEST(Journal, KeepsCallOrderAndLeavesTheErrorServiceOut) {
    Scene s;
    const rad2d::Application app(s.world.DrawingApplication());
    const rad2d::Document document = app.ActiveDocument();
    // Neither this report nor the trace line below may appear among the four entries expected.
    platform::ErrorService().ReportError("Src", "Bad", "", 0, 5, "Proc", 48, 0, false);
    platform::ErrorService().TraceLine("trace");
    document.Recalculate();
    DocProxy(s)->CompareDocumentId();
    platform::System().TwipsPerPixelX();
    EXPECT_THAT(s.world.Journal(),
                ElementsAre("Application.ActiveDocument", "Document.Recalculate()",
                            "IQVDocument.CompareDocumentId", "OS.TwipsPerPixelX"));
    EXPECT_EQ(s.world.Find("Document.Recalculate()"), 1u);
    // FindPrefix matches the start of an entry. The only IQV entry is at index 2, so a search from
    // index 3 finds nothing.
    EXPECT_EQ(s.world.FindPrefix("IQV"), 2u);
    EXPECT_EQ(s.world.FindPrefix("IQV", 3), host::World::kNotFound);
    // Find compares the whole entry: without the parentheses the method's text does not match.
    EXPECT_EQ(s.world.Find("Document.Recalculate"), host::World::kNotFound);
}

TEST(Journal, ClearEmptiesEntriesButKeepsTheCallCount) {
    Scene s;
    DocProxy(s)->IsReadOnly();
    DocProxy(s)->IsReadOnly();
    s.world.ClearJournal();
    DocProxy(s)->IsReadOnly();
    EXPECT_THAT(s.world.Journal(), ElementsAre("IQVDocument.IsReadOnly"));
    // The count covers the two calls cleared away as well as the one made since.
    EXPECT_EQ(s.world.CallCount(), 3u);
}

// Faults. The session below makes four journaled calls; each case arms faults and names which
// of the four fail.
struct FaultCase {
    const char* name;
    std::function<void(host::World&)> arm;
    // One flag for each session call in order: IsReadOnly, the StatusBar put, IsReadOnly,
    // IsReadOnly.
    std::vector<bool> fails;
};

// Names the case in test output.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

// The number given when arming picks the n-th matching call from then on; left out it means the
// first, and 0 means every one. In member_second the second IsReadOnly is the third call of the
// session, so the third flag is set.
const FaultCase kFaults[] = {
    {"member_first",
     [](host::World& w) { w.FailMember("IQVDocument.IsReadOnly"); },
     {true, false, false, false}},
    {"member_second",
     [](host::World& w) { w.FailMember("IQVDocument.IsReadOnly", 2); },
     {false, false, true, false}},
    {"member_every",
     [](host::World& w) { w.FailMember("IQVDocument.IsReadOnly", 0); },
     {true, false, true, true}},
    {"member_any_case",
     [](host::World& w) { w.FailMember("iqvdocument.ISREADONLY"); },
     {true, false, false, false}},
    {"member_of_a_put",
     [](host::World& w) { w.FailMember("Application.StatusBar"); },
     {false, true, false, false}},
    {"member_not_called",
     [](host::World& w) { w.FailMember("IQVDocument.CompareDocumentId"); },
     {false, false, false, false}},
    {"call_second", [](host::World& w) { w.FailCall(2); }, {false, true, false, false}},
    {"call_fourth", [](host::World& w) { w.FailCall(4); }, {false, false, false, true}},
    {"call_every", [](host::World& w) { w.FailCall(0); }, {true, true, true, true}},
    {"member_and_call_together",
     [](host::World& w) {
         // The member fault takes call 1 and the call fault takes call 3. A failed call still
         // counts, otherwise the second fault would strike call 4.
         w.FailMember("IQVDocument.IsReadOnly");
         w.FailCall(3);
     },
     {true, false, true, false}},
    {"two_faults_on_one_call_spend_both",
     [](host::World& w) {
         // Both faults fall on call 1 and are used up there. If the member fault survived, the
         // next IsReadOnly, call 3, would fail as well.
         w.FailMember("IQVDocument.IsReadOnly");
         w.FailCall(1);
     },
     {true, false, false, false}},
    {"cleared",
     [](host::World& w) {
         // Without the clear this would fail all four calls, as in call_every.
         w.FailCall(0);
         w.ClearFaults();
     },
     {false, false, false, false}},
};

class Fault : public testing::TestWithParam<FaultCase> {};

// Runs the whole session even when calls fail: each one is tried on its own and its outcome noted,
// then the pattern is compared with the row.
TEST_P(Fault, FailsExactlyTheArmedCalls) {
    Scene s;
    DocProxy(s)->IsReadOnly();  // made before arming: not counted
    GetParam().arm(s.world);
    const rad2d::Application app(s.world.DrawingApplication());
    const std::vector<std::function<void()>> session = {
        [&] { DocProxy(s)->IsReadOnly(); },
        [&] { app.StatusBar("Busy"); },
        [&] { DocProxy(s)->IsReadOnly(); },
        [&] { DocProxy(s)->IsReadOnly(); },
    };
    std::vector<bool> failed;
    for (const auto& call : session) {
        // ErrorOf gives the number of the error raised, or 0 when the call went through.
        failed.push_back(ErrorOf(call) != 0);
    }
    EXPECT_EQ(failed, GetParam().fails);
    // One call before arming and four in the session make five.
    EXPECT_EQ(s.world.Journal().size(), 5u) << "a failed call is journaled too";
}

INSTANTIATE_TEST_SUITE_P(Modes, Fault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Faults, AFailedCallIsJournaledThenRaisesTheDefaultError) {
    Scene s;
    s.world.FailMember("Application.ActiveDocument");
    try {
        rad2d::Application(s.world.DrawingApplication()).ActiveDocument();
        // Reached only if the call returns normally; without it a fault that never fired would
        // skip the checks in the handler unnoticed.
        FAIL() << "the call did not fail";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.Number(), 440);
        EXPECT_EQ(error.Description(), "Automation error");
        EXPECT_EQ(error.Source(), "Host");
    }
    EXPECT_THAT(s.world.Journal(), ElementsAre("Application.ActiveDocument"));
    EXPECT_THAT(s.world.FailedCalls(), ElementsAre("Application.ActiveDocument"));
}

TEST(Faults, RaiseTheErrorTheTestChose) {
    Scene s;
    // The description is left empty, so the error shows the standard text for number 7. The source
    // and help details are passed on as given.
    s.world.FailMember("OS.TwipsPerPixelX", 1, platform::Error(7, "", "Screen", "os.hlp", 12));
    // Aimed at the same call as the fault above, with another number, so that the number caught
    // tells which of the two was raised.
    s.world.FailCall(1, platform::Error(91));
    try {
        platform::System().TwipsPerPixelX();
        FAIL() << "the call did not fail";
    } catch (const platform::Error& error) {
        // The first armed fault decides.
        EXPECT_EQ(error.Number(), 7);
        EXPECT_EQ(error.Description(), "Out of memory");
        EXPECT_EQ(error.Source(), "Screen");
        EXPECT_EQ(error.HelpFile(), "os.hlp");
        EXPECT_EQ(error.HelpContext(), 12);
    }
}

TEST(Faults, AFailedCallChangesNothing) {
    Scene s;
    const rad2d::Application app(s.world.DrawingApplication());
    // Gives the status bar a known text before the faults are armed; the failed put must leave
    // both this text and the one-entry history alone.
    app.StatusBar("Ready");
    s.world.FailMember("Application.StatusBar");
    s.world.FailMember("IQVServerControl.SetEventHandler");
    s.world.FailMember("SheetWindow.WindowToModel");
    s.world.FailMember("IQVTransaction.BeginTransaction");
    EXPECT_NE(ErrorOf([&] { app.StatusBar("Busy"); }), 0);
    EXPECT_NE(ErrorOf([&] { s.world.ObjectModel()->Control()->SetEventHandler(false); }), 0);
    // A value the conversion must not overwrite: if x or y changed, the failed call would have
    // written its out arguments.
    double x = -1.0;
    double y = -1.0;
    EXPECT_NE(ErrorOf([&] { rad2d::SheetWindow(s.window).WindowToModel(5, 5, x, y); }), 0);
    EXPECT_NE(ErrorOf([&] { s.world.DocumentProxyOf(s.doc)->BeginTransaction(); }), 0);
    EXPECT_EQ(s.world.StatusBar(), "Ready");
    EXPECT_THAT(s.world.StatusBarHistory(), ElementsAre("Ready"));
    // The failed call asked for false, so true here shows that it had no effect.
    EXPECT_TRUE(s.world.EventHandler());
    EXPECT_EQ(x, -1.0);
    EXPECT_EQ(y, -1.0);
    EXPECT_TRUE(s.world.TransactionRecords(s.doc).empty());
}

// A sweep fails call k of a fixed session for each k; each run must fail exactly its k-th call.
TEST(Faults, SweepFailsEachCallOfASessionInTurn) {
    const auto session = [](Scene& s) {
        const rad2d::Application app(s.world.DrawingApplication());
        double x = 0.0;
        double y = 0.0;
        // One line, two journaled calls: getting the window counts as a call, and so does the
        // conversion made on it.
        app.ActiveWindow().WindowToModel(1, 1, x, y);
        app.ZevedOdozurCursorToleranceZone();
        DocProxy(s)->IsReadOnly();
        s.world.ObjectModel()->ServerControl()->SetServerSync(true);
        platform::System().MessageBox("Done", 0, "Orvex");
    };
    size_t calls = 0;
    {
        // A run without faults counts the calls. Its scene ends with the block, before the sweep
        // makes scenes of its own.
        Scene clean;
        session(clean);
        calls = clean.world.CallCount();
    }
    // Pinned, because a session that made no calls would let the loop below pass without checking
    // anything.
    ASSERT_EQ(calls, 7u);
    for (size_t k = 1; k <= calls; ++k) {
        // A new scene for each k, so that the count to the failing call starts from the beginning
        // of the session.
        Scene s;
        s.world.FailCall(k);
        EXPECT_EQ(ErrorOf([&] { session(s); }), 440) << "k = " << k;
        // The error leaves the session at call k, so the journal ends there: k - 1 calls that
        // worked and the failed one last.
        ASSERT_EQ(s.world.Journal().size(), k);
        EXPECT_THAT(s.world.FailedCalls(), ElementsAre(LastCall(s.world)));
    }
}

}  // namespace
