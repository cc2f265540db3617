#include "platform/rad2d.h"

namespace rad2d {

using platform::Args;
using platform::Member;
using platform::Variant;

Document Application::ActiveDocument() const {
    return GetProperty(Member{"ActiveDocument", 38}).ToObject();
}

SheetWindow Application::ActiveWindow() const {
    return GetProperty(Member{"ActiveWindow", 40}).ToObject();
}

SelectSet Application::ActiveSelectSet() const {
    return GetProperty(Member{"ActiveSelectSet"}).ToObject();
}

Dispatch Application::GeometryServices() const {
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
    Args args{x, y, modelX, modelY};
    CallMethod(Member{"WindowToModel", 46}, args);
    modelX = args[2].ToR8();
    modelY = args[3].ToR8();
}

void SheetWindow::FindClosestSnapPoint(double x, double y, double& snapX, double& snapY) const {
    Args args{x, y, snapX, snapY};
    CallMethod(Member{"FindClosestSnapPoint"}, args);
    snapX = args[2].ToR8();
    snapY = args[3].ToR8();
}

Collection Sheet::DrawingObjects() const {
    return GetProperty(Member{"DrawingObjects"}).ToObject();
}

bool Transform::HasReflection() const {
    return GetProperty(Member{"HasReflection"}).ToBool();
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

Transform DrawingObject::GetTransform() const {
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
