// The rubber bands of the rotation and the reflection when what they draw with cannot be taken:
// a display that could not be taken at Initialise is taken at the next drawing, and one that
// cannot be taken at all still writes its status text or prompt at every drawing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "symbol/mirror_dynamic_display.h"
#include "symbol/rotate_dynamic_display.h"

namespace orvex {
namespace {

using ::testing::Each;
using ::testing::IsEmpty;

// A display under test, whatever its class.
struct Band {
    std::function<void(const rad2d::Application&)> initialise;
    std::function<void()> draw;
    std::function<void()> clear;
};

struct BandCase {
    const char* name;
    // Makes the display with what it is to draw: made before any fault is armed.
    std::function<Band(const rad2d::Application&)> make;
    const char* failing;  // a host call of the set-up
    const char* initialiseText;
    const char* status;  // what every drawing writes
    std::vector<std::string> drawn;
    size_t pictures;
    // Whether the failing step comes after the display is taken (the display stays taken).
    bool displayTaken;
};

// The line from (20, 60) along angle 0, 4 long.
Band Rotation(const rad2d::Application& /*app*/) {
    const auto display = std::make_shared<CRotateDynamicDisplay>();
    display->SetCentreOfRotation(20, 60);
    display->angle(0);
    display->LineLength(4);
    display->Step(0);
    return {[display](const rad2d::Application& app) { display->Initialise(app); },
            [display] { display->Draw(); }, [display] { display->Clear(); }};
}

// Both axes through (20, 60), the pointer in the quadrant of the vertical mirror.
Band Reflection(const rad2d::Application& app) {
    const auto display = std::make_shared<CMirrorDynamicDisplay>();
    const auto axis = [&](double x1, double y1, double x2, double y2) {
        const rad2d::LineGeometry2d line = app.GeometryServices().CreateLineGeometry2d();
        line.DefineBy2Points(x1, y1, x2, y2);
        return line;
    };
    const rad2d::LineGeometry2d vertical = axis(20, 50, 20, 70);
    const rad2d::LineGeometry2d horizontal = axis(10, 60, 30, 60);
    return {[display, vertical, horizontal](const rad2d::Application& application) {
                // Initialise forgets the axes: they are given after it.
                display->Initialise(application);
                display->VerticalAxis(vertical);
                display->HorizontalAxis(horizontal);
                display->Quadrant(1);
            },
            [display] { display->Draw(); }, [display] { display->Clear(); }};
}

const BandCase kBands[] = {
    {"RotationWithoutItsDisplay",
     Rotation,
     "Application.DynamicsDisplay",
     "CRotateDynamicDisplay::Initialise",
     "Angle = 0.00 deg\tStep = 0.00 deg",
     {"LineGeometry2d (20, 60)-(24, 60)"},
     1,
     false},
    {"RotationWithoutItsLine",
     Rotation,
     "GeometryServices.CreateLineGeometry2d",
     "CRotateDynamicDisplay::Initialise",
     "Angle = 0.00 deg\tStep = 0.00 deg",
     {"LineGeometry2d (20, 60)-(24, 60)"},
     1,
     true},
    {"ReflectionWithoutItsDisplay",
     Reflection,
     "Application.DynamicsDisplay",
     "CMirrorDynamicDisplay::Initialise",
     "Vertical mirror",
     {"LineGeometry2d (20, 50)-(20, 70)", "LineGeometry2d (10, 60)-(30, 60)"},
     0,
     false},
};

class BandSetUp : public ::testing::TestWithParam<BandCase> {
  protected:
    BandSetUp() { world.SetActiveWindow(window); }

    std::vector<std::string> Reports() {
        std::vector<std::string> list;
        for (const auto& report : world.Reports()) {
            list.push_back(report.procedure);
        }
        world.ClearReports();
        return list;
    }
    std::vector<std::string> Drawn() const {
        std::vector<std::string> drawn;
        for (const auto& geometry : world.DynamicsDisplays().back()->Geometries()) {
            drawn.push_back(geometry.geometry);
        }
        return drawn;
    }
    size_t Displays() const { return world.DynamicsDisplays().size(); }

    host::World world;
    std::shared_ptr<host::Document> doc = world.AddDocument("Plant");
    std::shared_ptr<host::Sheet> sheet = world.AddSheet(doc, "Sheet1");
    std::shared_ptr<host::SheetWindow> window = world.AddWindow(sheet);
    rad2d::Application app{world.DrawingApplication()};
};

TEST_P(BandSetUp, ADisplayThatCouldNotBeTakenIsTakenAtTheNextDrawing) {
    const BandCase& c = GetParam();
    const Band band = c.make(app);
    const size_t before = Displays();
    world.FailMember(c.failing);
    band.initialise(app);
    band.clear();  // nothing to clear yet, and nothing raised
    EXPECT_EQ(Reports(), std::vector<std::string>{c.initialiseText});
    EXPECT_EQ(Displays(), before + (c.displayTaken ? 1 : 0));

    band.draw();
    EXPECT_EQ(Displays(), before + 1) << "the display taken at Initialise is kept";
    EXPECT_EQ(Drawn(), c.drawn);
    EXPECT_EQ(world.DynamicsDisplays().back()->Pictures().size(), c.pictures);
    EXPECT_TRUE(world.DynamicsDisplays().back()->Shown());
    EXPECT_EQ(world.StatusBar(), c.status);
    EXPECT_THAT(Reports(), IsEmpty());
    band.clear();
    EXPECT_THAT(Drawn(), IsEmpty());
}

// Without what it draws with, each drawing tries once more (one report), writes the text and
// draws nothing; it never reaches for what it lacks (no 91).
TEST_P(BandSetUp, ADisplayThatCannotBeTakenAtAllStillWritesItsTextAtEveryDrawing) {
    const BandCase& c = GetParam();
    const Band band = c.make(app);
    world.FailMember(c.failing, 0);
    band.initialise(app);
    const size_t displays = Displays();
    for (int drawing = 1; drawing <= 2; ++drawing) {
        SCOPED_TRACE(drawing);
        const size_t texts = world.StatusBarHistory().size();
        band.draw();
        band.clear();
        EXPECT_EQ(world.StatusBarHistory().size(), texts + 1);
        EXPECT_EQ(world.StatusBar(), c.status);
    }
    const std::vector<std::string> reports = Reports();
    EXPECT_EQ(reports.size(), 3u) << "Initialise and each drawing";
    EXPECT_THAT(reports, Each(std::string(c.initialiseText)));
    EXPECT_EQ(Displays(), displays);
    if (c.displayTaken) {
        EXPECT_THAT(Drawn(), IsEmpty());
        EXPECT_FALSE(world.DynamicsDisplays().back()->Shown());
    }

    world.ClearFaults();
    band.draw();
    EXPECT_EQ(Drawn(), c.drawn);
    EXPECT_THAT(Reports(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Bands, BandSetUp, ::testing::ValuesIn(kBands),
                         [](const ::testing::TestParamInfo<BandCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orvex
