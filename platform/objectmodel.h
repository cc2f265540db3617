// The diagram object model's early-bound interfaces, members in slot order (the slot numbers of
// the published interfaces stand beside them). An automation object offers an interface when it
// derives from it; platform::As<I> is the query. Each member calls the host through the door of
// host calls (platform::HostCall) around the private member of the same name with "Do" before
// it, which the object model implements, in the same slot order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host_call.h"
#include "platform/object.h"

namespace qv {

using platform::ObjectPtr;

class IQVProxyFactory {
  public:
    virtual ~IQVProxyFactory() = default;
    // slot 8: the proxy of a drawing object or document, or none when it has none.
    ObjectPtr NewProxyFromObject(const ObjectPtr& radObject) {
        return platform::HostCall([&] { return DoNewProxyFromObject(radObject); });
    }

  private:
    virtual ObjectPtr DoNewProxyFromObject(const ObjectPtr& radObject) = 0;  // slot 8
};

class IQVServerControl {
  public:
    virtual ~IQVServerControl() = default;
    // slot 7: switches server synchronisation; answers the previous state.
    bool SetServerSync(bool state) {
        return platform::HostCall([&] { return DoSetServerSync(state); });
    }
    // slot 8: switches the event handler; answers the previous state.
    bool SetEventHandler(bool state) {
        return platform::HostCall([&] { return DoSetEventHandler(state); });
    }

  private:
    virtual bool DoSetServerSync(bool state) = 0;    // slot 7
    virtual bool DoSetEventHandler(bool state) = 0;  // slot 8
};

class IQVApp {
  public:
    virtual ~IQVApp() = default;
    std::shared_ptr<IQVProxyFactory> ProxyFactory() {  // slot 8
        return platform::HostCall([&] { return DoProxyFactory(); });
    }
    std::shared_ptr<IQVServerControl> ServerControl() {  // slot 18
        return platform::HostCall([&] { return DoServerControl(); });
    }
    void SetCompareDisplay(bool state) {
        platform::HostCall([&] { DoSetCompareDisplay(state); });
    }
    // The drawing application behind the object model.
    ObjectPtr GraphicsApplication() {
        return platform::HostCall([&] { return DoGraphicsApplication(); });
    }
    // The application's name, as message boxes are titled.
    std::string ApplicationName() {
        return platform::HostCall([&] { return DoApplicationName(); });
    }

  private:
    virtual std::shared_ptr<IQVProxyFactory> DoProxyFactory() = 0;    // slot 8
    virtual std::shared_ptr<IQVServerControl> DoServerControl() = 0;  // slot 18
    virtual void DoSetCompareDisplay(bool state) = 0;
    virtual ObjectPtr DoGraphicsApplication() = 0;
    virtual std::string DoApplicationName() = 0;
};

class IQVObject {
  public:
    virtual ~IQVObject() = default;
    // slot 7: a text holding a whole number
    std::string Id() {
        return platform::HostCall([&] { return DoId(); });
    }
    // slot 8
    int32_t ProxyType() {
        return platform::HostCall([&] { return DoProxyType(); });
    }

  private:
    virtual std::string DoId() = 0;     // slot 7
    virtual int32_t DoProxyType() = 0;  // slot 8
};

class IQVIterator {
  public:
    virtual ~IQVIterator() = default;
    // slot 8: the next item, none after the last.
    std::shared_ptr<IQVObject> NextItem() {
        return platform::HostCall([&] { return DoNextItem(); });
    }

  private:
    virtual std::shared_ptr<IQVObject> DoNextItem() = 0;  // slot 8
};

class IQVContainer {
  public:
    virtual ~IQVContainer() = default;
    // slot 7: an iterator over the child items.
    std::shared_ptr<IQVIterator> ChildIterator() {
        return platform::HostCall([&] { return DoChildIterator(); });
    }

  private:
    virtual std::shared_ptr<IQVIterator> DoChildIterator() = 0;  // slot 7
};

class IQVConnectionPoint {
  public:
    virtual ~IQVConnectionPoint() = default;
    // slot 11: the connector attached to this connection point, or none.
    std::shared_ptr<IQVObject> AttachedConnector() {
        return platform::HostCall([&] { return DoAttachedConnector(); });
    }

  private:
    virtual std::shared_ptr<IQVObject> DoAttachedConnector() = 0;  // slot 11
};

class IQVDocument {
  public:
    virtual ~IQVDocument() = default;
    bool IsReadOnly() {  // slot 24
        return platform::HostCall([&] { return DoIsReadOnly(); });
    }
    std::string CompareDocumentId() {  // slot 37: a text holding a number
        return platform::HostCall([&] { return DoCompareDocumentId(); });
    }

  private:
    virtual bool DoIsReadOnly() = 0;                // slot 24
    virtual std::string DoCompareDocumentId() = 0;  // slot 37
};

class IQVTransaction {
  public:
    virtual ~IQVTransaction() = default;
    void BeginTransaction() {  // slot 7
        platform::HostCall([&] { DoBeginTransaction(); });
    }
    void EndTransaction() {  // slot 9
        platform::HostCall([&] { DoEndTransaction(); });
    }
    bool AddModifiedObject(const std::shared_ptr<IQVObject>& object) {  // slot 16
        return platform::HostCall([&] { return DoAddModifiedObject(object); });
    }
    void AddTransformRecord(int32_t objectId, int32_t kind, double reserved, double first,
                            double second) {  // slot 21
        platform::HostCall([&] { DoAddTransformRecord(objectId, kind, reserved, first, second); });
    }
    // The objects a change created and deleted.
    bool AddCreatedObject(const std::shared_ptr<IQVObject>& object) {
        return platform::HostCall([&] { return DoAddCreatedObject(object); });
    }
    bool AddDeletedObject(const std::shared_ptr<IQVObject>& object) {
        return platform::HostCall([&] { return DoAddDeletedObject(object); });
    }

  private:
    virtual void DoBeginTransaction() = 0;                                           // slot 7
    virtual void DoEndTransaction() = 0;                                             // slot 9
    virtual bool DoAddModifiedObject(const std::shared_ptr<IQVObject>& object) = 0;  // slot 16
    virtual void DoAddTransformRecord(int32_t objectId, int32_t kind, double reserved, double first,
                                      double second) = 0;  // slot 21
    virtual bool DoAddCreatedObject(const std::shared_ptr<IQVObject>& object) = 0;
    virtual bool DoAddDeletedObject(const std::shared_ptr<IQVObject>& object) = 0;
};

// A connector's proxy: its flow direction.
class IQVConnector {
  public:
    virtual ~IQVConnector() = default;
    int32_t FlowDirection() {
        return platform::HostCall([&] { return DoFlowDirection(); });
    }
    void FlowDirection(int32_t direction) {
        platform::HostCall([&] { DoFlowDirection(direction); });
    }

  private:
    virtual int32_t DoFlowDirection() = 0;
    virtual void DoFlowDirection(int32_t direction) = 0;
};

// A flow arrow's proxy: which way the arrow points along its connector's route.
class IQVArrow {
  public:
    virtual ~IQVArrow() = default;
    int32_t Orientation() {
        return platform::HostCall([&] { return DoOrientation(); });
    }
    void Orientation(int32_t orientation) {
        platform::HostCall([&] { DoOrientation(orientation); });
    }

  private:
    virtual int32_t DoOrientation() = 0;
    virtual void DoOrientation(int32_t orientation) = 0;
};

// A proxy that annotates another object (a flow arrow annotates its connector).
class IQVAnnotationItem {
  public:
    virtual ~IQVAnnotationItem() = default;
    ObjectPtr AnnotatedObject() {
        return platform::HostCall([&] { return DoAnnotatedObject(); });
    }
    // Tells the item that it was pasted (made as a copy).
    void OnPaste() {
        platform::HostCall([&] { DoOnPaste(); });
    }

  private:
    virtual ObjectPtr DoAnnotatedObject() = 0;
    virtual void DoOnPaste() = 0;
};

// Flow directions of a connector.
inline constexpr int32_t kFlowForward = 0;
inline constexpr int32_t kFlowReverse = 1;
inline constexpr int32_t kFlowBoth = 2;
inline constexpr int32_t kFlowNone = 3;
// Orientations of a flow arrow.
inline constexpr int32_t kOrientAlong = 4;
inline constexpr int32_t kOrientAgainst = 5;

// Proxy types.
inline constexpr int32_t kProxyTypeLabelSymbol = 2;
inline constexpr int32_t kProxyTypeConnector = 3;
inline constexpr int32_t kProxyTypeConnectionPoint = 4;
inline constexpr int32_t kProxyTypeFlowArrow = 9;

}  // namespace qv
