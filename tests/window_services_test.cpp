// The window services: which object is a window and what it shows, the locate tolerance and the
// pointer's size in model units, and the model point under a screen point or the pointer.
#include "services/window_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using namespace WindowServices;
using testing::CommandFixture;

// Checks the window services and the charset helper against the simulated host in world, whose
// documents, windows and controls stand in for the real application. Both suites derive from
// CommandFixture, set up host state, call one service and compare its results. FailMember makes a
// named host call fail, and world.Reports() then shows whether the service reported that failure
// or passed over it. Out-parameters are preset to odd values such as -1 or 7, so that a value
// written can be told from one left alone.
class WindowServicesTest : public CommandFixture {
  protected:
    // Wraps a scene window for the services that take a typed SheetWindow; CursorSize and
    // ScreenToModel take a plain object instead, so their tests pass Get() or even a symbol.
    rad2d::SheetWindow W(const char* name) const {
        return rad2d::SheetWindow(scene.windows.at(name));
    }
    // A window of the plant's sheet with its own scales and screen position.
    rad2d::SheetWindow AddPlantWindow(host::WindowView view) {
        // The sheet is borrowed from W1, so the new window shows the plant; fields the caller
        // leaves out of view keep their defaults.
        return rad2d::SheetWindow(world.AddWindow(scene.windows.at("W1")->ShownSheet(), view));
    }
};

TEST_F(WindowServicesTest, OnlySheetWindowsAreWindows) {
    EXPECT_EQ(WindowFromObject(scene.windows.at("W1")).Get(), scene.windows.at("W1"));
    EXPECT_FALSE(WindowFromObject(nullptr));
    EXPECT_FALSE(WindowFromObject(Object("Pump")));
    EXPECT_FALSE(WindowFromObject(scene.plant));
    EXPECT_EQ(ActiveWindow(NewServices()), scene.windows.at("W1"));
    world.SetActiveWindow(nullptr);
    EXPECT_FALSE(ActiveWindow(NewServices()));
    EXPECT_FALSE(ActiveWindow(nullptr));
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(WindowServicesTest, AWindowShowsOnlyTheVeryDocumentOfItsSheet) {
    const auto twin = world.AddDocument("Plant");
    EXPECT_TRUE(WindowShowsDocument(W("W1"), rad2d::Document(scene.plant)));
    EXPECT_FALSE(WindowShowsDocument(W("W1"), rad2d::Document(twin)));
    EXPECT_FALSE(WindowShowsDocument(W("W1"), rad2d::Document(scene.archive)));
    EXPECT_FALSE(WindowShowsDocument({}, rad2d::Document(scene.plant)));
    EXPECT_TRUE(world.Reports().empty());
}

// A window that could not be asked about is no answer: the lookups report nothing, and a host
// call's failure passes on to the caller, which reports it and asks again. The host's answer that
// an object has no type (438) is an answer: no window, as for another document's window.
TEST_F(WindowServicesTest, OnlyAFailedCallOnAnObjectGivenPassesOn) {
    const auto twin = world.AddDocument("Plant");
    const platform::Error noType(platform::err::kNotSupported, "", "Host");
    // "yes", "no" or "failed".
    const auto asked = [](const std::function<bool()>& ask) -> std::string {
        try {
            return ask() ? "yes" : "no";
        } catch (const platform::Error&) {
            return "failed";
        }
    };
    const auto isW1 = [&](const platform::ObjectPtr& object) {
        return asked([&] { return WindowFromObject(object).Get() == scene.windows.at("W1"); });
    };
    const auto shows = [&](const rad2d::SheetWindow& window, const platform::ObjectPtr& document) {
        return asked([&] { return WindowShowsDocument(window, rad2d::Document(document)); });
    };
    const auto active = [&] {
        return asked([&] { return ActiveWindow(NewServices()) == scene.windows.at("W1"); });
    };
    struct Case {
        const char* name;
        const char* failing;  // "" for none
        platform::Error error;
        std::function<std::string()> ask;
        std::string answer;
    };
    const Case cases[] = {
        {"NoObject", "", {}, [&] { return isW1(nullptr); }, "no"},
        {"NoWindow", "", {}, [&] { return isW1(Object("Pump")); }, "no"},
        {"AWindow", "", {}, [&] { return isW1(scene.windows.at("W1")); }, "yes"},
        {"AWindowWhoseTypeCannotBeRead", "SheetWindow.Type", host::DefaultFault(),
         [&] { return isW1(scene.windows.at("W1")); }, "failed"},
        {"AnObjectWithoutAType", "SheetWindow.Type", noType,
         [&] { return isW1(scene.windows.at("W1")); }, "no"},
        {"NoWindowShowsNoDocument", "", {}, [&] { return shows({}, scene.plant); }, "no"},
        {"AWindowOfItsDocument", "", {}, [&] { return shows(W("W1"), scene.plant); }, "yes"},
        {"AWindowOfAnotherDocument", "", {}, [&] { return shows(W("W1"), twin); }, "no"},
        {"AWindowWhoseSheetCannotBeRead", "SheetWindow.Sheet", host::DefaultFault(),
         [&] { return shows(W("W1"), scene.plant); }, "failed"},
        {"ASheetWhoseDocumentCannotBeRead", "Sheet.Document", host::DefaultFault(),
         [&] { return shows(W("W1"), scene.plant); }, "failed"},
        {"TheActiveWindow", "", {}, active, "yes"},
        {"AnActiveWindowThatCannotBeRead", "Application.ActiveWindow", host::DefaultFault(), active,
         "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.failing != '\0') {
            world.FailMember(c.failing, 1, c.error);
        }
        EXPECT_EQ(c.ask(), c.answer);
        world.ClearFaults();
    }
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(WindowServicesTest, TheLocateToleranceIsTheDiagonalOfItsPixelSquare) {
    world.SetCursorTolerance(5);
    EXPECT_DOUBLE_EQ(LocateTolerance(W("W2")), 5 * std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(LocateTolerance(W("W1")), 2.5 * std::sqrt(2.0));
    // Five pixels are 5 * 3 = 15 units across and 5 * 4 = 20 units up, and the diagonal is
    // sqrt(225 + 400) = 25. Unequal scales show that each axis is converted by its own.
    EXPECT_DOUBLE_EQ(LocateTolerance(AddPlantWindow({.scaleX = 3, .scaleY = 4})), 25);
    EXPECT_EQ(LocateTolerance({}), 0);
    world.SetCursorTolerance(0);
    EXPECT_EQ(LocateTolerance(W("W2")), 0);
    EXPECT_TRUE(world.Reports().empty());

    // The tolerance must be above zero again, or the 0 expected below would not prove that the
    // failure caused it.
    world.SetCursorTolerance(5);
    // Only the second conversion fails, so a first point already converted must not leak into the
    // result.
    world.FailMember("SheetWindow.WindowToModel", 2,
                     platform::Error(480, "no model", "Host", "win.hlp", 8));
    EXPECT_EQ(LocateTolerance(W("W2")), 0);
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "LocateTolerance");
    // The report keeps the help file and context of the host's error, unlike that of CursorSize.
    EXPECT_EQ(world.Reports()[0].helpFile, "win.hlp");
    EXPECT_EQ(world.Reports()[0].helpContext, 8);
}

TEST_F(WindowServicesTest, ThePointerSizeIsTwoPositiveAxisLengths) {
    double width = -1;
    double height = -1;
    CursorSize(scene.windows.at("W2"), width, height);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 12);
    // The pointer is 12 pixels each way, so scales of 2 and 3 give 24 and 36. Model y runs against
    // screen y, so the height is positive only if its sign is dropped.
    CursorSize(AddPlantWindow({.scaleX = 2, .scaleY = 3}).Get(), width, height);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 36);
    CursorSize(Object("Pump"), width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_TRUE(world.Reports().empty());

    world.FailMember("SheetWindow.DeviceToModel", 2,
                     platform::Error(480, "no model", "Host", "win.hlp", 8));
    // The symbol case above left both at 0; resetting them proves that the failing call writes the
    // zeros itself.
    width = height = -1;
    CursorSize(scene.windows.at("W2"), width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "CursorSize");
    // The error raised carries win.hlp and 8, yet the report from CursorSize has neither.
    EXPECT_EQ(world.Reports()[0].helpFile, "");
    EXPECT_EQ(world.Reports()[0].helpContext, 0);
}

TEST_F(WindowServicesTest, AScreenPointIsTakenIntoTheWindowsClientArea) {
    const rad2d::SheetWindow window = AddPlantWindow({.screenX = 100, .screenY = 50});
    const POINTAPI screen{110, 70};
    double x = -1;
    double y = -1;
    // The window's corner is taken off first: 110 - 100 = 10 and 70 - 50 = 20. Model y grows
    // upwards, so 20 pixels down becomes -20.
    ScreenToModel(window.Get(), screen, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, -20);
    // ScreenToClient in Win32 overwrites the point it is given, so the caller's point is checked
    // to be unchanged.
    EXPECT_EQ(screen.x, 110);
    EXPECT_EQ(screen.y, 70);

    world.SetCursorPos(104, 58);
    CursorPositionInModel(window, x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, -8);

    // An object that is no window sets the point to 0, whereas CursorPositionInModel leaves it
    // alone when it has no window.
    ScreenToModel(Object("Pump"), screen, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Without a window the point given stays.
    x = y = -1;
    CursorPositionInModel({}, x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(WindowServicesTest, FailuresOfTheScreenConversionsAreReported) {
    double x = -1;
    double y = -1;
    world.FailMember("OS.ScreenToClient");
    EXPECT_FALSE(ScreenToModel(scene.windows.at("W2"), {1, 1}, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // A pointer whose position cannot be converted, or that the system answers it cannot tell,
    // leaves the point given as it is: never the model point under screen pixel (0, 0).
    const platform::Error cannotTell(platform::err::kInvalidCall);
    for (const auto& [failing, error] :
         {std::pair{"OS.GetCursorPos", cannotTell},
          std::pair{"OS.ScreenToClient", host::DefaultFault()},
          std::pair{"SheetWindow.WindowToModel", host::DefaultFault()}}) {
        world.FailMember(failing, 1, error);
        x = 7;
        y = 8;
        CursorPositionInModel(W("W2"), x, y);
        EXPECT_EQ(x, 7) << failing;
        EXPECT_EQ(y, 8) << failing;
    }
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 ScreenToModel", "440 ScreenToModel",
                                                      "440 ScreenToModel"}));
    // A failure to read the position is the caller's to report and make good.
    world.FailMember("OS.GetCursorPos");
    EXPECT_THROW(CursorPositionInModel(W("W2"), x, y), platform::Error);
    EXPECT_EQ(x, 7);
}

}  // namespace
}  // namespace orvex

namespace orvex {
namespace {

class CharsetTest : public testing::CommandFixture {
  protected:
    // One control for each case: a plain one, one without a font, one that refuses the charset,
    // and one starting from 1 instead of 0, so that an untouched value can be told from a reset
    // one.
    std::shared_ptr<host::FormControls> Form() {
        return world.AddFormControls({{.name = "lblTitle"},
                                      {.name = "picLeader", .hasFont = false},
                                      {.name = "txtName", .refusesCharset = true},
                                      {.name = "cmdOk", .charset = 1}});
    }
};

TEST_F(CharsetTest, OnAJapaneseSystemEveryControlWithAFontTakesTheJapaneseCharset) {
    world.SetSystemDefaultLCID(1041);
    const auto form = Form();
    CharSetUtils::SetJapaneseCharset(form);
    // The control without a font and the one that refuses are skipped, and the loop still reaches
    // cmdOk behind them.
    EXPECT_EQ(form->Charsets(), (std::vector<std::optional<int16_t>>{128, std::nullopt, 0, 128}));
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(CharsetTest, OnAnyOtherSystemNothingChanges) {
    const auto form = Form();
    for (const uint32_t locale : {1033u, 2052u, 1042u}) {
        world.SetSystemDefaultLCID(locale);
        CharSetUtils::SetJapaneseCharset(form);
    }
    // A locale that cannot be read at all is no Japanese one (each failure reported).
    world.SetSystemDefaultLCID(1041);
    world.FailMember("OS.GetSystemDefaultLCID", 0);
    CharSetUtils::SetJapaneseCharset(form);
    EXPECT_EQ(form->Charsets(), (std::vector<std::optional<int16_t>>{0, std::nullopt, 0, 1}));
    EXPECT_EQ(ReportList(),
              (std::vector<std::string>{"440 SetJapaneseCharset", "440 SetJapaneseCharset"}));
}

// A step the data answers is passed over without a report; one a host call's failure kept from
// being made is reported and made once more at once.
TEST_F(CharsetTest, AFailingStepIsPassedOverAndAFailedOneMadeAgain) {
    world.SetSystemDefaultLCID(1041);
    auto form = Form();
    world.FailMember("Controls.Item", 1, platform::Error(platform::err::kSubscriptOutOfRange));
    CharSetUtils::SetJapaneseCharset(form);
    EXPECT_EQ(form->Charsets(), (std::vector<std::optional<int16_t>>{0, std::nullopt, 0, 128}));
    EXPECT_TRUE(world.Reports().empty());

    form = Form();
    world.FailMember("Controls.Item", 1);
    world.FailMember("OS.GetSystemDefaultLCID", 1);
    CharSetUtils::SetJapaneseCharset(form);
    EXPECT_EQ(form->Charsets(), (std::vector<std::optional<int16_t>>{128, std::nullopt, 0, 128}));
    EXPECT_EQ(ReportList(),
              (std::vector<std::string>{"440 SetJapaneseCharset", "440 SetJapaneseCharset"}));
}

}  // namespace
}  // namespace orvex
