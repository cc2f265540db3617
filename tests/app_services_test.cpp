// The command's service object: its two applications, the event-handler lock, the document
// tests, the locate tolerance and snapping.
#include "services/app_services.h"

#include <gtest/gtest.h>

#include <ostream>

#include "services/dual_interface.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;

// Adds nothing to CommandFixture; it names the suite and serves as the base of the parameterised
// document tests.
class AppServicesTest : public CommandFixture {};

TEST_F(AppServicesTest, InitializeKeepsBothApplications) {
    const auto services = NewServices();
    EXPECT_EQ(services->App().Get(), world.DrawingApplication());
    // QVApp is held through another interface, so it is first turned into its plain object to
    // compare identities.
    EXPECT_EQ(platform::AsObject(services->QVApp()), world.ObjectModel());
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(AppServicesTest, AFailedReadIsReportedAndTheOtherStillHappens) {
    // Armed before NewServices, because Initialize runs inside it. One application is then missing
    // while the other is still there, so the two reads do not depend on each other.
    world.FailMember("HostApplication.RADApplication");
    const auto services = NewServices();
    EXPECT_FALSE(services->App());
    EXPECT_TRUE(services->QVApp());
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 AppServices::Initialize"});
}

TEST_F(AppServicesTest, AnObjectModelWithoutTheApplicationInterfaceIsATypeMismatch) {
    auto services = std::make_shared<AppServices>();
    // The drawing application offers no object-model interface.
    class Odd final : public host::HostObject {
      public:
        using HostObject::HostObject;
        // Returned by both properties below: right for RADApplication, wrong for DBserver, as it
        // lacks the object-model interface. Only the second read can fail.
        std::shared_ptr<host::Application> app;
        const host::MemberTable& Members() const override {
            // Static, so the table is built once and serves each object of the class; the getters
            // reach the particular object through self.
            static const host::MemberTable table =
                host::MembersOf<Odd>("HostApplication")
                    .Get("RADApplication",
                         [](Odd& self, platform::Args&) { return platform::Variant(self.app); })
                    .Get("DBserver",
                         [](Odd& self, platform::Args&) { return platform::Variant(self.app); })
                    .Build();
            return table;
        }
    };
    auto odd = std::make_shared<Odd>(world.CallLog());
    odd->app = world.DrawingApplication();
    services->Initialize(odd);
    EXPECT_TRUE(services->App());
    EXPECT_FALSE(services->QVApp());
    ASSERT_EQ(world.Reports().size(), 1u);
    // A type mismatch, reported and not thrown: Initialize returns normally and keeps the drawing
    // application.
    EXPECT_EQ(world.Reports()[0].number, 13);
}

TEST_F(AppServicesTest, GeometryServicesAndTheDynamicsDisplayAreReadOnce) {
    const auto services = NewServices();
    const auto display = services->DynamicsDisplay();
    // Get exposes the object behind the wrapper. Equal objects alone would not show how often the
    // host was asked, which is why the display count is checked as well.
    EXPECT_EQ(services->DynamicsDisplay().Get(), display.Get());
    EXPECT_EQ(services->GeometryServices().Get(), services->GeometryServices().Get());
    EXPECT_EQ(world.DynamicsDisplayCount(), 1);
}

TEST_F(AppServicesTest, OnlyTheOutermostLockAndUnlockSwitchTheEventHandler) {
    const auto services = NewServices();
    world.SetEventHandlerState(true);
    // Four calls make two switches. The first lock turns the handler off, the second only nests,
    // the first unlock leaves it off because one lock remains, and the last unlock turns it on
    // again.
    services->LockEventHandler();
    services->LockEventHandler();
    services->UnlockEventHandler();
    EXPECT_FALSE(world.EventHandler());
    services->UnlockEventHandler();
    EXPECT_TRUE(world.EventHandler());
    EXPECT_EQ(world.EventHandlerHistory(), (std::vector<bool>{false, true}));

    // An unmatched unlock calls nothing.
    world.ClearJournal();
    // An empty journal means that not one host call was made, so a surplus unlock cannot disturb a
    // handler state set by others.
    services->UnlockEventHandler();
    EXPECT_TRUE(world.Journal().empty());
}

TEST_F(AppServicesTest, ReleasingALockedInstanceRestoresTheSavedState) {
    world.SetEventHandlerState(true);
    {
        // The block ends while the lock is still held, so only the release of the services can
        // bring the handler back.
        const auto services = NewServices();
        services->LockEventHandler();
        EXPECT_FALSE(world.EventHandler());
    }
    EXPECT_TRUE(world.EventHandler());
}

TEST_F(AppServicesTest, AFailedFirstLockIsNeverUndoneWithAStateItDidNotSave) {
    world.SetEventHandlerState(true);
    const auto services = NewServices();
    // Makes the switch inside the first lock fail, so no earlier state is saved. An unlock that
    // wrote a default False would turn off a handler that had been on all along, which the search
    // below rules out.
    world.FailMember("IQVServerControl.SetEventHandler");
    services->LockEventHandler();
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 AppServices::LockEventHandler"});
    world.ClearJournal();
    services->UnlockEventHandler();
    EXPECT_EQ(world.Find("IQVServerControl.SetEventHandler(False)"), host::World::kNotFound);
    EXPECT_TRUE(world.EventHandler());

    // The next outermost lock switches and saves again.
    services->LockEventHandler();
    services->UnlockEventHandler();
    // The failed attempt left no entry, so the history holds just the pair from the second lock
    // and unlock.
    EXPECT_EQ(world.EventHandlerHistory(), (std::vector<bool>{false, true}));
}

TEST_F(AppServicesTest, AFailedSwitchBackIsReportedAndTheLockEnds) {
    {
        const auto services = NewServices();
        services->LockEventHandler();
        // Armed after the lock, so that it strikes the switch back and not the switch off.
        world.FailMember("IQVServerControl.SetEventHandler");
        services->UnlockEventHandler();
        EXPECT_EQ(ReportList(), std::vector<std::string>{"440 AppServices::UnlockEventHandler"});
        // Cleared inside the block, so that the search after it sees only what the release of the
        // instance calls.
        world.ClearJournal();
    }
    // The lock is over: releasing the instance switches nothing.
    EXPECT_EQ(world.FindPrefix("IQVServerControl.SetEventHandler"), host::World::kNotFound);
}

// One document and the answers expected for it. Unless the document is known to be editable, the
// read-only answer is true; the compare answer is true only for an identifier that reads as a
// number above zero.
struct DocumentCase {
    const char* name;
    bool activeDocument;
    bool proxy;
    bool proxyIsDocument;
    bool readOnly;
    std::string compareId;
    bool expectReadOnly;
    bool expectCompare;
    int reports;  // reports of the two tests together
};

// Names the case in test output.
void PrintTo(const DocumentCase& c, std::ostream* out) {
    *out << c.name;
}

// Joins the fixture with WithParamInterface, since TestWithParam would bring in a second Test base
// class.
class DocumentTests : public AppServicesTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(DocumentTests, ReadOnlyAndCompareDocumentAnswers) {
    const DocumentCase& c = GetParam();
    host::DocumentOptions options;
    options.proxy = c.proxy;
    options.proxyIsDocument = c.proxyIsDocument;
    options.readOnly = c.readOnly;
    options.compareDocumentId = c.compareId;
    const auto document = world.AddDocument("Case", options);
    // The document is created in each case but made active only on request, so NoDocument differs
    // from the other cases in just this line.
    world.SetActiveDocument(c.activeDocument ? document : nullptr);
    const auto services = NewServices();
    EXPECT_EQ(services->ActiveDocIsReadOnly(), c.expectReadOnly);
    EXPECT_EQ(services->ActiveDocHasCompareDoc(), c.expectCompare);
    // Counted after both questions. NoProxy yields one report for the pair and PlainProxy two, so
    // the number belongs to the pair and not to each question.
    EXPECT_EQ(static_cast<int>(world.Reports().size()), c.reports)
        << ::testing::PrintToString(ReportList());
}

// No active document counts as an answer, not a failure, hence no report. "3" and " 2.5 " name a
// compare document, "0" and "-1" do not, and "abc" gives false with one report. The names become
// part of the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentTests,
    ::testing::Values(DocumentCase{"NoDocument", false, true, true, false, "0", true, false, 0},
                      DocumentCase{"NoProxy", true, false, true, false, "0", true, false, 1},
                      DocumentCase{"Editable", true, true, true, false, "0", false, false, 0},
                      DocumentCase{"ReadOnly", true, true, true, true, "0", true, false, 0},
                      DocumentCase{"Compare", true, true, true, false, "3", false, true, 0},
                      DocumentCase{"CompareText", true, true, true, false, " 2.5 ", false, true, 0},
                      DocumentCase{"NotANumber", true, true, true, false, "abc", false, false, 1},
                      DocumentCase{"Negative", true, true, true, false, "-1", false, false, 0},
                      DocumentCase{"PlainProxy", true, true, false, false, "0", true, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppServicesTest, AFailingDocumentTestAnswersItsSafeValue) {
    const auto services = NewServices();
    // One fault for each question. The answers differ on purpose: a document that cannot be
    // examined counts as read-only and as having no compare document.
    world.FailMember("IQVDocument.IsReadOnly");
    world.FailMember("IQVDocument.CompareDocumentId");
    EXPECT_TRUE(services->ActiveDocIsReadOnly());
    EXPECT_FALSE(services->ActiveDocHasCompareDoc());
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 AppServices::ActiveDocIsReadOnly",
                                                      "440 AppServices::ActiveDocHasCompareDoc"}));
}

TEST_F(AppServicesTest, LocateToleranceIsTheHorizontalModelLength) {
    const auto services = NewServices();
    // The plant's window shows half a model unit per pixel; the tolerance is 5 pixels.
    world.SetCursorTolerance(5);
    EXPECT_DOUBLE_EQ(services->GetLocateTolerance(), 2.5);
    // Without a window there is no scale to convert with; the tolerance is then exactly 0, and
    // nothing is reported.
    world.SetActiveWindow(nullptr);
    EXPECT_EQ(services->GetLocateTolerance(), 0.0);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(AppServicesTest, ALocateToleranceStepThatFailsCountsAsZero) {
    const auto services = NewServices();
    world.SetCursorTolerance(5);
    // With the pixel tolerance counted as 0, both ends of the measured length fall on the same
    // model x, which gives 0. The fault covers one call, so the next question gets its 5 pixels
    // again.
    world.FailMember("Application.ZevedOdozurCursorToleranceZone");
    EXPECT_EQ(services->GetLocateTolerance(), 0.0);
    // The result equals the undisturbed 2.5 because pixel 0 lies at model x 0. Here only the
    // report shows that a conversion failed.
    world.FailMember("SheetWindow.WindowToModel");
    // The first conversion fails: x1 counts as 0, the second gives the model x of pixel 5.
    EXPECT_DOUBLE_EQ(services->GetLocateTolerance(), 2.5);
    world.FailMember("Application.ActiveWindow");
    EXPECT_EQ(services->GetLocateTolerance(), 0.0);
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 AppServices::GetLocateTolerance",
                                                      "440 AppServices::GetLocateTolerance",
                                                      "440 AppServices::GetLocateTolerance"}));
}

TEST_F(AppServicesTest, SnapToGridTakesTheClosestSnapPoint) {
    const auto services = NewServices();
    const auto sheet =
        std::dynamic_pointer_cast<host::SheetWindow>(scene.windows.at("W1"))->ShownSheet();
    // Snap points belong to a sheet, so they are set on the one that window W1 shows.
    world.SetSnapPoints(sheet, {{0, 0}, {10, 10}, {20, 0}});
    double x = 9;
    double y = 8;
    // From (9, 8) the squared distances are 145 to (0, 0), 5 to (10, 10) and 185 to (20, 0), so
    // the middle point wins.
    services->SnapToGrid(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);

    world.FailMember("SheetWindow.FindClosestSnapPoint");
    x = 19;
    y = 1;
    // The point (20, 0) is close by, yet after a failed search both coordinates must keep the
    // values they came with.
    services->SnapToGrid(x, y);
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(ReportList(), std::vector<std::string>{"440 AppServices::SnapToGrid"});
}

TEST_F(AppServicesTest, CalculateOnAndTheTransactionPassFailuresToTheCaller) {
    const auto services = NewServices();
    services->CalculateOn();
    EXPECT_NE(world.Find("Document.Recalculate()"), host::World::kNotFound);
    EXPECT_TRUE(services->NewQVTransaction());
    world.SetActiveDocument(nullptr);
    // Unlike the document tests, this member does not turn a missing document into an answer: the
    // caller gets the error, and nothing is reported.
    EXPECT_THROW(services->CalculateOn(), platform::Error);
    EXPECT_TRUE(world.Reports().empty());

    // Before Initialize there is no object model to ask.
    AppServices empty;
    try {
        // Written as try and catch because the number matters too: 91, an object reference that is
        // not set. The line after the call is reached only if nothing was thrown.
        empty.NewProxyFromObject(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.Number(), 91);
    }
}

// Outside code reaches the services late-bound, every member by name (in any case) and by its
// DISPID, the six that nothing inside calls included.
TEST_F(AppServicesTest, EveryMemberAnswersLateBoundCallsByNameAndDispid) {
    using platform::CallKind;
    using platform::Variant;
    struct Call {
        const char* name;
        CallKind kind;
        platform::Args args;
    };
    const platform::ObjectPtr pump = Object("Pump");
    // The order of the rows is part of the test: a row's index becomes its DISPID through
    // DualDispid. A row moved or inserted elsewhere shifts the number expected of those after it.
    const std::vector<Call> calls = {
        {"App", CallKind::PropertyGet, {}},
        {"QVApp", CallKind::PropertyGet, {}},
        {"GeometryServices", CallKind::PropertyGet, {}},
        {"DynamicsDisplay", CallKind::PropertyGet, {}},
        {"Initialize", CallKind::Method, {Variant(world.CommandApplication())}},
        {"LockEventHandler", CallKind::Method, {}},
        {"UnlockEventHandler", CallKind::Method, {}},
        {"CalculateOn", CallKind::Method, {}},
        {"NewQVTransaction", CallKind::Method, {}},
        {"NewProxyFromObject", CallKind::Method, {Variant(pump)}},
        {"ActiveDocIsReadOnly", CallKind::Method, {}},
        {"ActiveDocHasCompareDoc", CallKind::Method, {}},
        {"GetLocateTolerance", CallKind::PropertyGet, {}},
        {"SnapToGrid", CallKind::Method, {Variant(1.0), Variant(2.0)}},
    };
    const auto services = NewServices();
    const auto call = [&](const Call& c, platform::Member member) {
        // A copy, because the call takes its arguments by reference and SnapToGrid writes to them,
        // while the table is const.
        platform::Args args = c.args;
        return platform::Invoke(services, member, c.kind, args);
    };
    for (size_t slot = 0; slot < calls.size(); ++slot) {
        const Call& c = calls[slot];
        SCOPED_TRACE(c.name);
        const int32_t dispid = DualDispid(static_cast<int32_t>(slot));
        // Called once by name alone and once with the DISPID. The two locks this makes are matched
        // by the two unlocks of the next row.
        EXPECT_NO_THROW(call(c, {c.name}));
        EXPECT_NO_THROW(call(c, {c.name, dispid}));
        const auto error = [&](platform::Member member, platform::Args args) {
            try {
                platform::Invoke(services, member, c.kind, args);
            } catch (const platform::Error& failure) {
                return failure.Number();
            }
            return 0;
        };
        // The right name does not rescue a wrong DISPID: the call is refused with 438, an
        // unsupported member.
        EXPECT_EQ(error({c.name, dispid + 1}, c.args), 438);
        platform::Args more = c.args;
        // One argument too many for any row, which has to give 450, a wrong number of arguments.
        more.emplace_back(0);
        EXPECT_EQ(error({c.name}, more), 450);
    }
    EXPECT_TRUE(world.Reports().empty()) << ::testing::PrintToString(ReportList());
}

TEST_F(AppServicesTest, LateBoundCallsDoWhatTheMembersDo) {
    using platform::Variant;
    const auto services = NewServices();
    const platform::Dispatch late(services);
    // Written in lower case on purpose, as late-bound names match in any case.
    EXPECT_EQ(late.GetProperty({"app"}).ToObject(), world.DrawingApplication());
    EXPECT_EQ(late.CallMethod({"NewProxyFromObject"}, {Variant(Object("Pump"))}).ToObject(),
              services->NewProxyFromObject(Object("Pump")));
    world.SetEventHandlerState(true);
    late.CallMethod({"LockEventHandler"});
    EXPECT_FALSE(world.EventHandler());
    late.CallMethod({"UnlockEventHandler"});
    EXPECT_TRUE(world.EventHandler());

    // SnapToGrid answers through its by-reference arguments.
    const auto sheet =
        std::dynamic_pointer_cast<host::SheetWindow>(scene.windows.at("W1"))->ShownSheet();
    world.SetSnapPoints(sheet, {{0, 0}, {10, 10}});
    // Kept in a variable, because the snapped point comes back in the same two arguments: 9 and 8
    // go in, 10 and 10 come out.
    platform::Args point{9.0, 8.0};
    late.CallMethod({"SnapToGrid"}, point);
    EXPECT_EQ(point[0].ToR8(), 10);
    EXPECT_EQ(point[1].ToR8(), 10);
    // A member without a handler passes its failure to the caller.
    world.SetActiveDocument(nullptr);
    EXPECT_THROW(late.CallMethod({"CalculateOn"}), platform::Error);
    // The same missing document that makes CalculateOn throw is answered here with true, as in the
    // direct call.
    EXPECT_TRUE(late.CallMethod({"ActiveDocIsReadOnly"}).ToBool());
}

}  // namespace
}  // namespace orvex
