#include "platform/rad2d.h"

namespace rad2d {

using platform::Args;
using platform::Member;
using platform::Variant;

namespace {

// Reads a member's by-reference outputs, written back into the arguments.
template <size_t N>
void Outputs(const Dispatch& object, const Member& member, Args args, size_t first,
             double* (&&outputs)[N]) {
    object.CallMethod(member, args);
    for (size_t i = 0; i < N; ++i) {
        *outputs[i] = args[first + i].ToR8();
    }
}

}  // namespace

Document Application::ActiveDocument() const {
    return GetProperty(Member{"ActiveDocument", 38}).ToObject();
}

SheetWindow Application::ActiveWindow() const {
    return GetProperty(Member{"ActiveWindow", 40}).ToObject();
}

SelectSet Application::ActiveSelectSet() const {
    return GetProperty(Member{"ActiveSelectSet"}).ToObject();
}

GeometryServices Application::GeometryServices() const {
    return GetProperty(Member{"GeometryServices", 80}).ToObject();
}

Dispatch Application::DynamicsDisplay() const {
    return GetProperty(Member{"DynamicsDisplay", 82}).ToObject();
}

int16_t Application::ZevedOdozurCursorToleranceZone() const {
    return GetProperty(Member{"ZevedOdozurCursorToleranceZone", 19}).ToI2();
}

void Application::StatusBar(const std::string& text) const {
    PutProperty(Member{"StatusBar"}, text);
}

void Application::StartCommand(const std::string& progId) const {
    CallMethod(Member{"StartCommand"}, Args{progId});
}

void Application::Refresh() const {
    CallMethod(Member{"Refresh"});
}

void Document::Recalculate() const {
    CallMethod(Member{"Recalculate", 42});
}

int32_t Collection::Count() const {
    return GetProperty(Member{"Count"}).ToI4();
}

ObjectPtr Collection::Item(int32_t index) const {
    return CallMethod(Member{"Item"}, Args{index}).ToObject();
}

void SheetWindow::WindowToModel(int32_t x, int32_t y, double& modelX, double& modelY) const {
    Outputs(*this, Member{"WindowToModel", 46}, Args{x, y, modelX, modelY}, 2, {&modelX, &modelY});
}

void SheetWindow::FindClosestSnapPoint(double x, double y, double& snapX, double& snapY) const {
    Outputs(*this, Member{"FindClosestSnapPoint"}, Args{x, y, snapX, snapY}, 2, {&snapX, &snapY});
}

Collection Sheet::DrawingObjects() const {
    return GetProperty(Member{"DrawingObjects"}).ToObject();
}

double Point2d::X() const {
    return GetProperty(Member{"X", 1}).ToR8();
}

void Point2d::X(double value) const {
    PutProperty(Member{"X", 1}, value);
}

double Point2d::Y() const {
    return GetProperty(Member{"Y", 2}).ToR8();
}

void Point2d::Y(double value) const {
    PutProperty(Member{"Y", 2}, value);
}

Point2d Point2d::Clone() const {
    return CallMethod(Member{"Clone", 5}).ToObject();
}

bool Matrix2d::IsValid() const {
    return GetProperty(Member{"IsValid", 1}).ToBool();
}

bool Matrix2d::HasReflection() const {
    return GetProperty(Member{"HasReflection"}).ToBool();
}

void BoxGeometry2d::DefineByRange(double x1, double y1, double x2, double y2) const {
    CallMethod(Member{"DefineByRange", 14}, Args{x1, y1, x2, y2});
}

void BoxGeometry2d::Transform(const Matrix2d& matrix) const {
    CallMethod(Member{"Transform", 21}, Args{matrix.Get()});
}

void BoxGeometry2d::GetCorners(double (&corners)[8]) const {
    Args args(8, platform::Variant(0.0));
    CallMethod(Member{"GetCorners", 41}, args);
    for (size_t i = 0; i < 8; ++i) {
        corners[i] = args[i].ToR8();
    }
}

BoxGeometry2d GeometryServices::CreateBoxGeometry2d() const {
    return CallMethod(Member{"CreateBoxGeometry2d", 5}).ToObject();
}

Point2d GeometryServices::CreatePoint2d() const {
    return CallMethod(Member{"CreatePoint2d", 8}).ToObject();
}

int32_t SheetWindow::hWnd() const {
    return GetProperty(Member{"hWnd", 7}).ToI4();
}

Sheet SheetWindow::Sheet() const {
    return GetProperty(Member{"Sheet", 22}).ToObject();
}

ObjectPtr SheetWindow::Application() const {
    return GetProperty(Member{"Application", 25}).ToObject();
}

void SheetWindow::DeviceToModel(int32_t x, int32_t y, double& modelX, double& modelY) const {
    Outputs(*this, Member{"DeviceToModel", 43}, Args{x, y, modelX, modelY}, 2, {&modelX, &modelY});
}

Document Sheet::Document() const {
    return GetProperty(Member{"Document", 14}).ToObject();
}

void DrawingObject::GetOrigin(double& x, double& y) const {
    Outputs(*this, Member{"GetOrigin"}, Args{x, y}, 0, {&x, &y});
}

void DrawingObject::Move(double fromX, double fromY, double toX, double toY) const {
    CallMethod(Member{"Move"}, Args{fromX, fromY, toX, toY});
}

Matrix2d Symbol2d::GetTransform() const {
    return CallMethod(Member{"GetTransform", 124}).ToObject();
}

void Symbol2d::Range(double& r1, double& r2, double& r3, double& r4) const {
    Outputs(*this, Member{"Range", 0x60010006}, Args{r1, r2, r3, r4}, 0, {&r1, &r2, &r3, &r4});
}

void SmartLabel::Range(double& r1, double& r2, double& r3, double& r4) const {
    Outputs(*this, Member{"Range", 36}, Args{r1, r2, r3, r4}, 0, {&r1, &r2, &r3, &r4});
}

int32_t DrawingObject::Type() const {
    return GetProperty(Member{"Type"}).ToI4();
}

ObjectPtr DrawingObject::Parent() const {
    return GetProperty(Member{"Parent"}).ToObject();
}

Document DrawingObject::Document() const {
    return GetProperty(Member{"Document"}).ToObject();
}

std::string DrawingObject::SourceDoc() const {
    return GetProperty(Member{"SourceDoc"}).ToText();
}

Matrix2d DrawingObject::GetTransform() const {
    return CallMethod(Member{"GetTransform"}).ToObject();
}

int32_t SmartLabel::WatchCount() const {
    return GetProperty(Member{"WatchCount"}).ToI4();
}

ObjectPtr SmartLabel::GetWatch(int32_t index) const {
    return CallMethod(Member{"GetWatch"}, Args{index}).ToObject();
}

Collection SmartLabel::DrawingObjects() const {
    return GetProperty(Member{"DrawingObjects"}).ToObject();
}

}  // namespace rad2d
