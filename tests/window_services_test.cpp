// The window services: which object is a window and what it shows, the locate tolerance and the
// pointer's size in model units, and the model point under a screen point or the pointer.
#include "services/window_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/command_fixture.h"

namespace orvex {
namespace {

using namespace WindowServices;
using testing::CommandFixture;

class WindowServicesTest : public CommandFixture {
  protected:
    rad2d::SheetWindow W(const char* name) const {
        return rad2d::SheetWindow(scene.windows.at(name));
    }
    // A window of the plant's sheet with its own scales and screen position.
    rad2d::SheetWindow AddPlantWindow(host::WindowView view) {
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
    world.FailMember("Application.ActiveWindow");
    EXPECT_FALSE(ActiveWindow(NewServices()));
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(WindowServicesTest, AWindowShowsOnlyTheVeryDocumentOfItsSheet) {
    const auto twin = world.AddDocument("Plant");
    EXPECT_TRUE(WindowShowsDocument(W("W1"), rad2d::Document(scene.plant)));
    EXPECT_FALSE(WindowShowsDocument(W("W1"), rad2d::Document(twin)));
    EXPECT_FALSE(WindowShowsDocument(W("W1"), rad2d::Document(scene.archive)));
    EXPECT_FALSE(WindowShowsDocument({}, rad2d::Document(scene.plant)));
    world.FailMember("Sheet.Document");
    EXPECT_FALSE(WindowShowsDocument(W("W1"), rad2d::Document(scene.plant)));
    EXPECT_TRUE(world.Reports().empty());
}

// The flag tells a window that could not be asked about from no window: it is set only when a
// host call failed for an object given, and never cleared, so that one flag can serve both
// questions in a row.
TEST_F(WindowServicesTest, TheFailedFlagIsSetOnlyByAFailedCallOnAnObjectGiven) {
    const auto twin = world.AddDocument("Plant");
    struct Case {
        const char* name;
        const char* failing;  // "" for none
        std::function<bool(bool*)> ask;
        bool answer;
        bool flag;
    };
    const Case cases[] = {
        {"NoObject", "", [](bool* failed) { return !!WindowFromObject(nullptr, failed); }, false,
         false},
        {"NoWindow", "", [&](bool* failed) { return !!WindowFromObject(Object("Pump"), failed); },
         false, false},
        {"AWindow", "",
         [&](bool* failed) {
             return WindowFromObject(scene.windows.at("W1"), failed).Get() ==
                    scene.windows.at("W1");
         },
         true, false},
        {"AWindowWhoseTypeCannotBeRead", "SheetWindow.Type",
         [&](bool* failed) { return !!WindowFromObject(scene.windows.at("W1"), failed); }, false,
         true},
        {"NoWindowShowsNoDocument", "",
         [&](bool* failed) {
             return WindowShowsDocument({}, rad2d::Document(scene.plant), failed);
         },
         false, false},
        {"AWindowOfItsDocument", "",
         [&](bool* failed) {
             return WindowShowsDocument(W("W1"), rad2d::Document(scene.plant), failed);
         },
         true, false},
        {"AWindowOfAnotherDocument", "",
         [&](bool* failed) { return WindowShowsDocument(W("W1"), rad2d::Document(twin), failed); },
         false, false},
        {"AWindowWhoseSheetCannotBeRead", "SheetWindow.Sheet",
         [&](bool* failed) {
             return WindowShowsDocument(W("W1"), rad2d::Document(scene.plant), failed);
         },
         false, true},
        {"ASheetWhoseDocumentCannotBeRead", "Sheet.Document",
         [&](bool* failed) {
             return WindowShowsDocument(W("W1"), rad2d::Document(scene.plant), failed);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool flagBefore : {false, true}) {
            if (*c.failing != '\0') {
                world.FailMember(c.failing);
            }
            bool failed = flagBefore;
            EXPECT_EQ(c.ask(&failed), c.answer);
            EXPECT_EQ(failed, flagBefore || c.flag);
            // Without a flag the answer is the same.
            world.ClearFaults();
            if (*c.failing != '\0') {
                world.FailMember(c.failing);
            }
            EXPECT_EQ(c.ask(nullptr), c.answer);
            world.ClearFaults();
        }
    }
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(WindowServicesTest, TheLocateToleranceIsTheDiagonalOfItsPixelSquare) {
    world.SetCursorTolerance(5);
    EXPECT_DOUBLE_EQ(LocateTolerance(W("W2")), 5 * std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(LocateTolerance(W("W1")), 2.5 * std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(LocateTolerance(AddPlantWindow({.scaleX = 3, .scaleY = 4})), 25);
    EXPECT_EQ(LocateTolerance({}), 0);
    world.SetCursorTolerance(0);
    EXPECT_EQ(LocateTolerance(W("W2")), 0);
    EXPECT_TRUE(world.Reports().empty());

    world.SetCursorTolerance(5);
    world.FailMember("SheetWindow.WindowToModel", 2,
                     platform::Error(480, "no model", "Host", "win.hlp", 8));
    EXPECT_EQ(LocateTolerance(W("W2")), 0);
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "LocateTolerance");
    EXPECT_EQ(world.Reports()[0].helpFile, "win.hlp");
    EXPECT_EQ(world.Reports()[0].helpContext, 8);
}

TEST_F(WindowServicesTest, ThePointerSizeIsTwoPositiveAxisLengths) {
    double width = -1;
    double height = -1;
    CursorSize(scene.windows.at("W2"), width, height);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 12);
    CursorSize(AddPlantWindow({.scaleX = 2, .scaleY = 3}).Get(), width, height);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 36);
    CursorSize(Object("Pump"), width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_TRUE(world.Reports().empty());

    world.FailMember("SheetWindow.DeviceToModel", 2,
                     platform::Error(480, "no model", "Host", "win.hlp", 8));
    width = height = -1;
    CursorSize(scene.windows.at("W2"), width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    ASSERT_EQ(world.Reports().size(), 1u);
    EXPECT_EQ(world.Reports()[0].procedure, "CursorSize");
    EXPECT_EQ(world.Reports()[0].helpFile, "");
    EXPECT_EQ(world.Reports()[0].helpContext, 0);
}

TEST_F(WindowServicesTest, AScreenPointIsTakenIntoTheWindowsClientArea) {
    const rad2d::SheetWindow window = AddPlantWindow({.screenX = 100, .screenY = 50});
    const POINTAPI screen{110, 70};
    double x = -1;
    double y = -1;
    ScreenToModel(window.Get(), screen, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, -20);
    EXPECT_EQ(screen.x, 110);
    EXPECT_EQ(screen.y, 70);

    world.SetCursorPos(104, 58);
    CursorPositionInModel(window, x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, -8);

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
    // A pointer whose position cannot be read or converted leaves the point given as it is:
    // never the model point under screen pixel (0, 0).
    for (const char* failing :
         {"OS.GetCursorPos", "OS.ScreenToClient", "SheetWindow.WindowToModel"}) {
        world.FailMember(failing);
        x = 7;
        y = 8;
        CursorPositionInModel(W("W2"), x, y);
        EXPECT_EQ(x, 7) << failing;
        EXPECT_EQ(y, 8) << failing;
    }
    EXPECT_EQ(ReportList(), (std::vector<std::string>{"440 ScreenToModel", "440 ScreenToModel",
                                                      "440 ScreenToModel"}));
}

}  // namespace
}  // namespace orvex

namespace orvex {
namespace {

class CharsetTest : public testing::CommandFixture {
  protected:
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
    EXPECT_EQ(form->Charsets(), (std::vector<std::optional<int16_t>>{128, std::nullopt, 0, 128}));
    EXPECT_TRUE(world.Reports().empty());
}

TEST_F(CharsetTest, OnAnyOtherSystemNothingChanges) {
    const auto form = Form();
    for (const uint32_t locale : {1033u, 2052u, 1042u}) {
        world.SetSystemDefaultLCID(locale);
        CharSetUtils::SetJapaneseCharset(form);
    }
    world.SetSystemDefaultLCID(1041);
    world.FailMember("OS.GetSystemDefaultLCID");
    CharSetUtils::SetJapaneseCharset(form);
    EXPECT_EQ(form->Charsets(), (std::vector<std::optional<int16_t>>{0, std::nullopt, 0, 1}));
}

TEST_F(CharsetTest, AFailingStepIsPassedOver) {
    world.SetSystemDefaultLCID(1041);
    const auto form = Form();
    world.FailMember("Controls.Item", 1);
    CharSetUtils::SetJapaneseCharset(form);
    EXPECT_EQ(form->Charsets(), (std::vector<std::optional<int16_t>>{0, std::nullopt, 0, 128}));
    EXPECT_TRUE(world.Reports().empty());
}

}  // namespace
}  // namespace orvex
