/*
 * Turns typed calls on the drawing engine's wrappers into late-bound calls that name the member
 * and, where one is given, its DISPID. A wrapper method packs its arguments as variants, makes the
 * property or method call through Dispatch, and converts the answer to a number, a flag, text or a
 * further wrapper, so calls chain from the application down to windows, sheets, drawing objects
 * and geometry. Members that answer through by-reference arguments mostly share one helper that
 * copies the written-back values out. The wrappers add no state of their own.
 */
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
    // args is this function's own copy: the callee writes into it, and the caller sees the results
    // only through outputs.
    object.CallMethod(member, args);
    // first skips the inputs: WindowToModel passes 2, so args[2] goes to modelX and args[3] to
    // modelY. N comes from the length of the pointer list, and args must hold at least first + N
    // values because the index is not checked. If a conversion throws, the outputs before it are
    // already set.
    for (size_t i = 0; i < N; ++i) {
        *outputs[i] = args[first + i].ToR8();
    }
}

}  // namespace

// The returned object becomes a Document through the constructor inherited from Dispatch; the
// Document type adds no check that the object really is one.
Document Application::ActiveDocument() const {
    return GetProperty(Member{"ActiveDocument", 38}).ToObject();
}

SheetWindow Application::ActiveWindow() const {
    return GetProperty(Member{"ActiveWindow", 40}).ToObject();
}

SelectSet Application::ActiveSelectSet() const {
    return GetProperty(Member{"ActiveSelectSet"}).ToObject();
}

// The return type stands before the qualified name, so it is looked up in the namespace and means
// the class. Inside Application the same name means this method, which is why the header writes
// rad2d::GeometryServices.
GeometryServices Application::GeometryServices() const {
    return GetProperty(Member{"GeometryServices", 80}).ToObject();
}

DynamicsDisplay Application::DynamicsDisplay() const {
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
    // The braces make a list with the one element index, not a list of index elements. The index
    // goes out unchanged and counts from 1, so a loop runs from 1 to Count() inclusive.
    return CallMethod(Member{"Item"}, Args{index}).ToObject();
}

// The outputs' incoming values are copied into args as placeholders, so callers must initialise
// modelX and modelY even though both are overwritten. The other wrappers with output references
// need the same.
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

// Shares its name and DISPID with the getter; the kind of call tells them apart. The method is
// const because only the engine's point changes, not the wrapper.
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
    // Get() hands over the automation object behind the wrapper, since an argument list holds
    // variants and not wrappers.
    CallMethod(Member{"Transform", 21}, Args{matrix.Get()});
}

void BoxGeometry2d::GetCorners(double (&corners)[8]) const {
    // Parentheses matter here: they make eight real placeholders, where braces would make a list
    // of two values, 8 and 0.0. The list is named so that the values written back can be read
    // after the call.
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

// Only the difference of the two points counts: Move(1, 1, 4, 5) shifts the object by (3, 4),
// wherever it stands. SetOrigin, in contrast, takes the target position itself.
void DrawingObject::Move(double fromX, double fromY, double toX, double toY) const {
    CallMethod(Member{"Move"}, Args{fromX, fromY, toX, toY});
}

Matrix2d Symbol2d::GetTransform() const {
    return CallMethod(Member{"GetTransform", 124}).ToObject();
}

// Range is not virtual, so the static type of the wrapper picks the DISPID sent: 0x60010006 for a
// symbol, 36 for a smart label, and none through DrawingObject, which goes by name alone.
void Symbol2d::Range(double& r1, double& r2, double& r3, double& r4) const {
    Outputs(*this, Member{"Range", 0x60010006}, Args{r1, r2, r3, r4}, 0, {&r1, &r2, &r3, &r4});
}

void SmartLabel::Range(double& r1, double& r2, double& r3, double& r4) const {
    Outputs(*this, Member{"Range", 36}, Args{r1, r2, r3, r4}, 0, {&r1, &r2, &r3, &r4});
}

// Compare the answer with the kType codes before wrapping the object in a narrower type, because
// the wrapper types do not test it.
int32_t DrawingObject::Type() const {
    return GetProperty(Member{"Type"}).ToI4();
}

ObjectPtr DrawingObject::Parent() const {
    return GetProperty(Member{"Parent"}).ToObject();
}

// Sent without the DISPID 14 that Sheet::Document uses: a DISPID belongs to one interface, and a
// drawing object may be of several kinds.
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

void SheetWindow::ModelToWindow(double modelX, double modelY, int32_t& x, int32_t& y) const {
    // Done by hand because Outputs fills doubles only, while pixels are read back as whole
    // numbers. The model point takes args[0] and args[1], so the pixels are at 2 and 3.
    Args args{modelX, modelY, x, y};
    CallMethod(Member{"ModelToWindow"}, args);
    x = args[2].ToI4();
    y = args[3].ToI4();
}

LineGeometry2d GeometryServices::CreateLineGeometry2d() const {
    return CallMethod(Member{"CreateLineGeometry2d"}).ToObject();
}

void LineGeometry2d::DefineBy2Points(double x1, double y1, double x2, double y2) const {
    CallMethod(Member{"DefineBy2Points"}, Args{x1, y1, x2, y2});
}

void LineGeometry2d::PointAtDistance(double refX, double refY, double distance, bool forward,
                                     double& x, double& y) const {
    // Four inputs come first, so the outputs start at index 4. On a line from (0, 0) to (10, 0),
    // reference (2, 0), distance 3 and forward true give (5, 0).
    Outputs(*this, Member{"PointAtDistance"}, Args{refX, refY, distance, forward, x, y}, 4,
            {&x, &y});
}

int32_t Geometry2d::Type() const {
    return GetProperty(Member{"Type"}).ToI4();
}

double Geometry2d::MinDistanceFromPoint(double x, double y, double& param) const {
    Args args{x, y, param};
    // The call has both a return value and an output, and Outputs would drop the return value. So
    // args is kept here and param is read from its third place afterwards.
    const double distance = CallMethod(Member{"MinDistanceFromPoint"}, args).ToR8();
    param = args[2].ToR8();
    return distance;
}

void Geometry2d::GetPointFromParameter(double param, double& x, double& y) const {
    Outputs(*this, Member{"GetPointFromParameter"}, Args{param, x, y}, 1, {&x, &y});
}

double Geometry2d::X() const {
    return GetProperty(Member{"X", 1}).ToR8();
}

double Geometry2d::Y() const {
    return GetProperty(Member{"Y", 2}).ToR8();
}

void LineStringGeometry2d::GetEndPoints(double& x1, double& y1, double& x2, double& y2) const {
    Outputs(*this, Member{"GetEndPoints"}, Args{x1, y1, x2, y2}, 0, {&x1, &y1, &x2, &y2});
}

void DynamicsDisplay::Clear() const {
    CallMethod(Member{"Clear"});
}

void DynamicsDisplay::AddHandle(double x, double y, int32_t kind) const {
    CallMethod(Member{"AddHandle"}, Args{x, y, kind});
}

void DynamicsDisplay::Display() const {
    CallMethod(Member{"Display"});
}

// Takes any wrapper as geometry and answers the line string on the sheet, a different object from
// the geometry passed in.
LineString2d LineStrings2d::AddByGeometry(const Dispatch& geometry) const {
    return CallMethod(Member{"AddByGeometry"}, Args{geometry.Get()}).ToObject();
}

LineStrings2d Sheet::LineStrings2d() const {
    return GetProperty(Member{"LineStrings2d"}).ToObject();
}

void DrawingObject::Range(double& x1, double& y1, double& x2, double& y2) const {
    Outputs(*this, Member{"Range"}, Args{x1, y1, x2, y2}, 0, {&x1, &y1, &x2, &y2});
}

// May answer none, so test the result before wrapping and using it: a call on no object raises
// error 91.
ObjectPtr DrawingObject::GetGeometry() const {
    return CallMethod(Member{"GetGeometry"}).ToObject();
}

void LineStyle::Width(double width) const {
    PutProperty(Member{"Width"}, width);
}

int32_t LineString2d::VertexCount() const {
    return GetProperty(Member{"VertexCount"}).ToI4();
}

void LineString2d::GetVertex(int32_t index, double& x, double& y) const {
    // The index fills args[0], so the coordinates are read from index 1 on.
    Outputs(*this, Member{"GetVertex"}, Args{index, x, y}, 1, {&x, &y});
}

LineStyle LineString2d::Style() const {
    return GetProperty(Member{"Style"}).ToObject();
}

void LineString2d::Key(const std::string& key) const {
    PutProperty(Member{"Key"}, key);
}

void LineString2d::Layer(const std::string& layer) const {
    PutProperty(Member{"Layer"}, layer);
}

// The call leaves the wrapper's reference in place, so the wrapper does not turn empty to show
// that the line string is gone.
void LineString2d::Delete() const {
    CallMethod(Member{"Delete"});
}

std::string SymbolParameter::Name() const {
    return GetProperty(Member{"Name"}).ToText();
}

SymbolParameters Symbol2d::Parameters() const {
    return GetProperty(Member{"Parameters"}).ToObject();
}

void SmartLabel::AddWatch(const ObjectPtr& object) const {
    CallMethod(Member{"AddWatch"}, Args{object});
}

int32_t SmartLabel::LeaderLineCount() const {
    return GetProperty(Member{"LeaderLineCount"}).ToI4();
}

ObjectPtr SmartLabel::LeaderLine(int32_t index) const {
    // The answer may be none even for an identifier the caller expects, so it is handed back as a
    // plain object pointer to be tested first.
    return CallMethod(Member{"LeaderLine"}, Args{index}).ToObject();
}

void SmartLabel::AddLeaderLine(const ObjectPtr& leader) const {
    CallMethod(Member{"AddLeaderLine"}, Args{leader});
}

void SmartLabel::RemoveLeaderLine(int32_t index) const {
    CallMethod(Member{"RemoveLeaderLine"}, Args{index});
}

std::string SmartLabel::Key() const {
    return GetProperty(Member{"Key"}).ToText();
}

Sheet SmartLabel::Sheet() const {
    return GetProperty(Member{"Sheet"}).ToObject();
}

ObjectPtr SmartLabel::Application() const {
    return GetProperty(Member{"Application"}).ToObject();
}

// Members the flow-arrow code uses.

double LineGeometry2d::Angle() const {
    return GetProperty(Member{"Angle"}).ToR8();
}

double Vector2d::Angle() const {
    return GetProperty(Member{"Angle"}).ToR8();
}

int32_t LineStringGeometry2d::VertexCount() const {
    return GetProperty(Member{"VertexCount"}).ToI4();
}

void LineStringGeometry2d::GetVertex(int32_t index, double& x, double& y) const {
    Outputs(*this, Member{"GetVertex"}, Args{index, x, y}, 1, {&x, &y});
}

// The normal is a quarter turn counter-clockwise from the route, so the route's direction is its
// Angle() less pi/2: a normal at pi/2 belongs to a route running at angle 0.
Vector2d LineStringGeometry2d::GetNormal(double param) const {
    return CallMethod(Member{"GetNormal"}, Args{param}).ToObject();
}

void LineStringGeometry2d::GetParameterFromPoint(double x, double y, double& param) const {
    // Two inputs and a single output, so N is 1 and only args[2] is read back.
    Outputs(*this, Member{"GetParameterFromPoint"}, Args{x, y, param}, 2, {&param});
}

ObjectPtr Sheet::TagDependencyObjects(const std::string& classId) const {
    return CallMethod(Member{"TagDependencyObjects"}, Args{classId}).ToObject();
}

Collection LineString2d::Dependents() const {
    return GetProperty(Member{"Dependents"}).ToObject();
}

// The member name is sent in lower case, unlike the Angle of lines and vectors; keep the spelling
// in the getter and the setter alike.
double Symbol2d::angle() const {
    return GetProperty(Member{"angle"}).ToR8();
}

void Symbol2d::angle(double value) const {
    PutProperty(Member{"angle"}, value);
}

void Symbol2d::SetOrigin(double x, double y) const {
    CallMethod(Member{"SetOrigin"}, Args{x, y});
}

ObjectPtr Symbol2d::Duplicate() const {
    return CallMethod(Member{"Duplicate"}).ToObject();
}

void Symbol2d::Key(const std::string& key) const {
    PutProperty(Member{"Key"}, key);
}

void SmartLabel::Locked(bool locked) const {
    PutProperty(Member{"Locked"}, locked);
}

void SmartLabel::Delete() const {
    CallMethod(Member{"Delete"});
}

void SmartLabel::AddDrawingObject(const ObjectPtr& object) const {
    CallMethod(Member{"AddDrawingObject"}, Args{Variant(object)});
}

void SmartLabel::Key(const std::string& key) const {
    PutProperty(Member{"Key"}, key);
}

// The three settings differ in type, and each conversion must match its own: Setting3 is a whole
// number, Setting1 a real and Setting2 a flag.
int32_t SmartLabel::Setting3() const {
    return GetProperty(Member{"Setting3"}).ToI4();
}

void SmartLabel::Setting3(int32_t value) const {
    PutProperty(Member{"Setting3"}, value);
}

double SmartLabel::Setting1() const {
    return GetProperty(Member{"Setting1"}).ToR8();
}

void SmartLabel::Setting1(double value) const {
    PutProperty(Member{"Setting1"}, value);
}

bool SmartLabel::Setting2() const {
    return GetProperty(Member{"Setting2"}).ToBool();
}

void SmartLabel::Setting2(bool value) const {
    PutProperty(Member{"Setting2"}, value);
}

// Members the leader-line commands call.

void LineStringGeometry2d::DefineByPoints(int32_t count,
                                          const platform::VariantArray& points) const {
    // count is the number of points, not of values: 3 points take six values from the array, x
    // before y. Variant(points) passes the whole array as one argument.
    CallMethod(Member{"DefineByPoints"}, Args{count, Variant(points)});
}

LineStringGeometry2d GeometryServices::CreateLineStringGeometry2d() const {
    return CallMethod(Member{"CreateLineStringGeometry2d"}).ToObject();
}

// There is no getter, so the earlier state cannot be read back here. Code that switches input off
// has to switch it on again itself, also when its work throws.
void Application::Interactive(bool value) const {
    PutProperty(Member{"Interactive"}, value);
}

// Snapping, value formatting, window activation.

PointLocator Application::PointLocator() const {
    return GetProperty(Member{"PointLocator"}).ToObject();
}

void PointLocator::LocatePoint(double x, double y, double& locatedX, double& locatedY) const {
    // x and y are copied into args before anything is written, so the caller may pass the same
    // variables as locatedX and locatedY.
    Outputs(*this, Member{"LocatePoint"}, Args{x, y, locatedX, locatedY}, 2,
            {&locatedX, &locatedY});
}

void PointLocator::Reset() const {
    CallMethod(Member{"Reset"});
}

bool Backdrop::GridSnapTo() const {
    return GetProperty(Member{"GridSnapTo"}).ToBool();
}

// With the getter beside it, a caller can save the setting, change it for a while and put the
// saved value back.
void Backdrop::GridSnapTo(bool value) const {
    PutProperty(Member{"GridSnapTo"}, value);
}

std::string Document::FormatValue(int32_t kind, double value) const {
    return CallMethod(Member{"FormatValue"}, Args{kind, value}).ToText();
}

void SheetWindow::Activate() const {
    CallMethod(Member{"Activate"});
}

Backdrop SheetWindow::Backdrop() const {
    return GetProperty(Member{"Backdrop"}).ToObject();
}

void DrawingObject::ContentsLocatable(bool value) const {
    PutProperty(Member{"ContentsLocatable"}, value);
}

}  // namespace rad2d
