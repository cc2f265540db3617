// A state for the control's tests: it records every member the control calls, with its
// arguments, writes chosen answers into the by-reference arguments, and answers a chosen next
// state (itself by default).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "command/state_base.h"
#include "command/uc_modify.h"
#include "tests/test_access.h"

namespace orvex {

namespace testing {

// The event members all end in Answer, which logs one text and picks the returned state; Locate
// and Pointer only build that text for members with the same argument lists. Initialise and
// Terminate log directly, and the SelectedObject pair logs nothing.
class CRecordingState final : public CStateBase {
  public:
    CRecordingState() noexcept : CStateBase("CRecordingState") {}

    std::vector<std::string> calls;
    // Stays set after use, so each later event returns the same state until the test changes it.
    StatePtr next;                 // the answer of every event member; none: itself
    platform::ObjectPtr selected;  // what SelectedObject answers
    // Overwrites the caller's IsValid in BeforeHandleModified, so a true value passed in comes
    // back false unless the test sets this.
    bool isValidAnswer = false;
    bool useDefaultAnswer = false;
    platform::ObjectPtr graphicAnswer;
    // Written to HandleId by both locate members even when graphicAnswer is empty, so a caller
    // sees handle 7 together with no graphic by default.
    int32_t handleAnswer = 7;
    // Called at Terminate, so a test can look at the control at that moment.
    std::function<void()> onTerminate;

    // Ignores its arguments and always succeeds, so this state cannot stand for one whose
    // initialisation fails.
    bool Initialise(const AppServicesPtr&, const platform::ObjectPtr&, const StatePtr&) override {
        calls.push_back("Initialise");
        return true;
    }
    void Terminate() override {
        // Logged before the callback runs, so onTerminate already finds "Terminate" as the last
        // entry in calls. The callback is optional, and calling an empty std::function would
        // throw.
        calls.push_back("Terminate");
        if (onTerminate) {
            onTerminate();
        }
    }
    StatePtr Activate() override { return Answer("Activate"); }
    StatePtr DeActivate() override { return Answer("DeActivate"); }
    StatePtr BeforeHandleModified(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                  bool& IsValid) override {
        // The entry must be built before IsValid is overwritten, because it shows the value the
        // control passed in. With handle 3 and IsValid true, the entry ends in ", 3, True)" while
        // the caller gets false back by default.
        const StatePtr answer =
            Answer("BeforeHandleModified(" + Name(Graphic) + ", " + std::to_string(HandleId) +
                   ", " + (IsValid ? "True" : "False") + ")");
        IsValid = isValidAnswer;
        return answer;
    }
    StatePtr DisplayHandles() override { return Answer("DisplayHandles"); }
    StatePtr EraseHandles() override { return Answer("EraseHandles"); }
    StatePtr LocateHandleOnInitialSelection(double X, double Y, platform::ObjectPtr& Graphic,
                                            int32_t& HandleId) override {
        return Locate("LocateHandleOnInitialSelection", X, Y, Graphic, HandleId);
    }
    StatePtr LocateHandle(double X, double Y, platform::ObjectPtr& Graphic,
                          int32_t& HandleId) override {
        return Locate("LocateHandle", X, Y, Graphic, HandleId);
    }
    StatePtr MouseDown(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override {
        return Pointer("MouseDown", Button, Shift, X, Y, z, Window, KeyPointType, Graphic);
    }
    StatePtr MouseDrag(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int16_t State, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override {
        // Pointer has no parameter for State, so it becomes part of the name: State 1 gives an
        // entry starting with "MouseDrag[1](".
        return Pointer("MouseDrag[" + std::to_string(State) + "]", Button, Shift, X, Y, z, Window,
                       KeyPointType, Graphic);
    }
    StatePtr MouseMove(int16_t Button, int16_t Shift, double X, double Y, double z,
                       const platform::ObjectPtr& Window, int32_t KeyPointType,
                       const platform::ObjectPtr& Graphic) override {
        return Pointer("MouseMove", Button, Shift, X, Y, z, Window, KeyPointType, Graphic);
    }
    StatePtr MouseUp(int16_t Button, int16_t Shift, double X, double Y, double z,
                     const platform::ObjectPtr& Window, int32_t KeyPointType,
                     const platform::ObjectPtr& Graphic) override {
        return Pointer("MouseUp", Button, Shift, X, Y, z, Window, KeyPointType, Graphic);
    }
    StatePtr ObjectSelected(const platform::ObjectPtr& Graphic, double X, double Y) override {
        return Answer("ObjectSelected(" + Name(Graphic) + ", " + Num(X) + ", " + Num(Y) + ")");
    }
    StatePtr SelectSetContentsModified() override { return Answer("SelectSetContentsModified"); }
    StatePtr UpdateHandleCursor(const platform::ObjectPtr& Graphic, int32_t HandleId,
                                bool& UseDefault) override {
        // As in BeforeHandleModified, the incoming UseDefault is logged first and replaced
        // afterwards.
        const StatePtr answer =
            Answer("UpdateHandleCursor(" + Name(Graphic) + ", " + std::to_string(HandleId) + ", " +
                   (UseDefault ? "True" : "False") + ")");
        UseDefault = useDefaultAnswer;
        return answer;
    }
    platform::ObjectPtr SelectedObject() override { return selected; }
    // Replaces what the getter answers and leaves no entry in calls, so a test checks an
    // assignment through selected.
    void SelectedObject(const platform::ObjectPtr& RHS) override { selected = RHS; }

  private:
    static std::string Name(const platform::ObjectPtr& object) {
        return platform::Variant(object).Describe();
    }
    // Uses the Variant's text because std::to_string would print six decimals, 1.5 as 1.500000,
    // and the expected entries would have to match that.
    static std::string Num(double value) { return platform::Variant(value).ToText(); }
    StatePtr Answer(std::string call) {
        calls.push_back(std::move(call));
        return next ? next : Self();
    }
    StatePtr Locate(const std::string& name, double X, double Y, platform::ObjectPtr& Graphic,
                    int32_t& HandleId) {
        // Graphic and HandleId are both input and output. Logging comes first to keep the incoming
        // values: a HandleId of 0 is logged as 0 and then becomes 7 by default.
        const StatePtr answer = Answer(name + "(" + Num(X) + ", " + Num(Y) + ", " + Name(Graphic) +
                                       ", " + std::to_string(HandleId) + ")");
        Graphic = graphicAnswer;
        HandleId = handleAnswer;
        return answer;
    }
    StatePtr Pointer(const std::string& name, int16_t Button, int16_t Shift, double X, double Y,
                     double z, const platform::ObjectPtr& Window, int32_t KeyPointType,
                     const platform::ObjectPtr& Graphic) {
        // Tests compare whole strings, so the order and the ", " separators are part of what they
        // expect. Button 1 and Shift 0 in MouseDown give "MouseDown(1, 0, " followed by the three
        // coordinates, the window, the key point type and the graphic.
        return Answer(name + "(" + std::to_string(Button) + ", " + std::to_string(Shift) + ", " +
                      Num(X) + ", " + Num(Y) + ", " + Num(z) + ", " + Name(Window) + ", " +
                      std::to_string(KeyPointType) + ", " + Name(Graphic) + ")");
    }
};

}  // namespace testing
}  // namespace orvex
