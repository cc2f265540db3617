// The host's command and mouse controls: typed wrappers of their late-bound members, the event
// interfaces through which they call their owner, and the runtime that creates them for a form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dispatch.h"
#include "platform/host_call.h"

namespace platform {

// The host command's application object: the drawing engine and the object model, read by name.
class HostApplication : public Dispatch {
  public:
    using Dispatch::Dispatch;
    ObjectPtr RADApplication() const;
    ObjectPtr DBserver() const;
};

class IgCommand : public Dispatch {
  public:
    using Dispatch::Dispatch;
    void Command(const ObjectPtr& command) const;  // an object assignment
    ObjectPtr Application() const;
    void Done(bool done) const;
    void BeginOperation(const std::string& name) const;
    void EndOperation(bool flag) const;
};

// A mouse event's Button when it is the right button.
inline constexpr int16_t igMouseRightButton = 2;

// MouseDrag's State.
inline constexpr int16_t igMouseEnterDrag = 0;
inline constexpr int16_t igMouseDrag = 1;
inline constexpr int16_t igMouseExitDrag = 2;

class IgMouse : public Dispatch {
  public:
    using Dispatch::Dispatch;
    bool Enabled() const;
    void Enabled(bool value) const;
    bool DragEvents() const;
    void DragEvents(bool value) const;
    bool MouseMoveEvents() const;
    void MouseMoveEvents(bool value) const;
    int32_t MouseMode() const;
    void MouseMode(int32_t value) const;
    // Options A to E, by letter, as whole numbers (16- or 32-bit as the caller passes them).
    int32_t MouseOption(char letter) const;
    void MouseOption(char letter, const Variant& value) const;
    int32_t MousePointer() const;
    void MousePointer(int32_t value) const;
    void ResetCursor() const;
    void SetCursorCaption(const std::string& text) const;
    // Whether a press selects objects.
    void EnableSelect(bool value) const;
};

// igMouse's own interface: what a variable declared as an igMouse holds. Only an igMouse
// control offers it.
class IgMouseInterface {
  public:
    virtual ~IgMouseInterface() = default;
};

// Sees an object as an igMouse, as an assignment to such a variable does: none stays none, and
// an object that is no igMouse fails with a type mismatch (13).
IgMouse AsIgMouse(const ObjectPtr& object);

// Events of an igCommand control, delivered to the form that owns it.
class IgCommandEvents {
  public:
    virtual ~IgCommandEvents() = default;
    virtual void igCommand1_Initialize() = 0;
    virtual void igCommand1_Activate() = 0;
    virtual void igCommand1_Deactivate() = 0;
    virtual void igCommand1_Terminate() = 0;
};

// Events of an igMouse control; the by-reference arguments are the handler's answers.
class IgMouseEvents {
  public:
    virtual ~IgMouseEvents() = default;
    virtual void igMouse1_MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                                    const ObjectPtr& Window, int32_t KeyPointType,
                                    const ObjectPtr& Graphic) = 0;
    virtual void igMouse1_MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                                  const ObjectPtr& Window, int32_t KeyPointType,
                                  const ObjectPtr& Graphic) = 0;
    virtual void igMouse1_MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                                    const ObjectPtr& Window, int32_t KeyPointType,
                                    const ObjectPtr& Graphic) = 0;
    virtual void igMouse1_MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                                    const ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                                    const ObjectPtr& Graphic) = 0;
    virtual void igMouse1_DisplayHandles() = 0;
    virtual void igMouse1_ObjectSelected(const ObjectPtr& Graphic, double LocatePointX,
                                         double LocatePointY) = 0;
    virtual void igMouse1_BeforeHandleModified(const ObjectPtr& Graphic, int32_t HandleId,
                                               bool& IsValid) = 0;
    virtual void igMouse1_LocateHandleOnInitialSelection(double CursorPointX, double CursorPointY,
                                                         ObjectPtr& Graphic, int32_t& HandleId) = 0;
    virtual void igMouse1_LocateHandle(double CursorPointX, double CursorPointY, ObjectPtr& Graphic,
                                       int32_t& HandleId) = 0;
    virtual void igMouse1_UpdateHandleCursor(const ObjectPtr& Graphic, int32_t HandleId,
                                             bool& UseDefault) = 0;
    virtual void igMouse1_SelectSetContentsModified() = 0;
    virtual void igMouse1_EraseHandles() = 0;
};

// The controls sited on one form: an igCommand and, for forms that take pointer events, an
// igMouse. Each control calls its events on the owner it was created for, while that lives.
struct FormControls {
    ObjectPtr igCommand;
    ObjectPtr igMouse;
};

class ControlRuntime {
  public:
    virtual ~ControlRuntime() = default;
    // A host call, through HostCall.
    FormControls CreateFormControls(std::weak_ptr<IgCommandEvents> commandEvents,
                                    std::weak_ptr<IgMouseEvents> mouseEvents) {
        return HostCall(
            [&] { return DoCreateFormControls(std::move(commandEvents), std::move(mouseEvents)); });
    }

  private:
    virtual FormControls DoCreateFormControls(std::weak_ptr<IgCommandEvents> commandEvents,
                                              std::weak_ptr<IgMouseEvents> mouseEvents) = 0;
};

// The process-wide control runtime, installed by the host; creating controls without one fails.
ControlRuntime& Controls();
void InstallControlRuntime(ControlRuntime* runtime);

// A system colour as an OLE colour value: the high bit set and the colour's index.
constexpr uint32_t SystemColour(uint32_t index) {
    return 0x80000000u | index;
}

// A button's picture: pixels row by row from the top, each an OLE colour (0x00BBGGRR); with a
// mask colour, the pixels of that colour are shown transparent.
struct ButtonPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    bool masked = false;
    uint32_t maskColour = 0;

    uint32_t Pixel(int32_t x, int32_t y) const {
        return pixels.at(static_cast<size_t>(y * width + x));
    }
};

// What a user sees of a control's own buttons and can click; places and sizes in twips.
struct ButtonView {
    std::string name;
    std::string toolTip;
    bool enabled = false;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool graphical = false;  // shows its picture rather than a caption
    ButtonPicture picture;
};

// The control itself: its size in twips and its background (an OLE colour).
struct SurfaceView {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t background = 0;
};

class ControlSurface {
  public:
    virtual ~ControlSurface() = default;
    virtual std::vector<ButtonView> Buttons() const = 0;
    virtual void ClickButton(const std::string& name) = 0;
    virtual SurfaceView Surface() const = 0;
};

}  // namespace platform
