// The diagram object model's early-bound interfaces, members in slot order (the slot numbers of
// the published interfaces stand beside them). An automation object offers an interface when it
// derives from it; platform::As<I> is the query.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/object.h"

namespace qv {

using platform::ObjectPtr;

class IQVProxyFactory {
  public:
    virtual ~IQVProxyFactory() = default;
    // slot 8: the proxy of a drawing object or document, or none when it has none.
    virtual ObjectPtr NewProxyFromObject(const ObjectPtr& radObject) = 0;
};

class IQVServerControl {
  public:
    virtual ~IQVServerControl() = default;
    // slot 7: switches server synchronisation; answers the previous state.
    virtual bool SetServerSync(bool state) = 0;
    // slot 8: switches the event handler; answers the previous state.
    virtual bool SetEventHandler(bool state) = 0;
};

class IQVApp {
  public:
    virtual ~IQVApp() = default;
    virtual std::shared_ptr<IQVProxyFactory> ProxyFactory() = 0;    // slot 8
    virtual std::shared_ptr<IQVServerControl> ServerControl() = 0;  // slot 18
    virtual void SetCompareDisplay(bool state) = 0;
    // The drawing application behind the object model.
    virtual ObjectPtr GraphicsApplication() = 0;
    // The application's name, as message boxes are titled.
    virtual std::string ApplicationName() = 0;
};

class IQVObject {
  public:
    virtual ~IQVObject() = default;
    virtual std::string Id() = 0;     // slot 7: a text holding a whole number
    virtual int32_t ProxyType() = 0;  // slot 8
};

class IQVIterator {
  public:
    virtual ~IQVIterator() = default;
    // slot 8: the next item, none after the last.
    virtual std::shared_ptr<IQVObject> NextItem() = 0;
};

class IQVContainer {
  public:
    virtual ~IQVContainer() = default;
    // slot 7: an iterator over the child items.
    virtual std::shared_ptr<IQVIterator> ChildIterator() = 0;
};

class IQVConnectionPoint {
  public:
    virtual ~IQVConnectionPoint() = default;
    // slot 11: the connector attached to this connection point, or none.
    virtual std::shared_ptr<IQVObject> AttachedConnector() = 0;
};

class IQVDocument {
  public:
    virtual ~IQVDocument() = default;
    virtual bool IsReadOnly() = 0;                // slot 24
    virtual std::string CompareDocumentId() = 0;  // slot 37: a text holding a number
};

class IQVTransaction {
  public:
    virtual ~IQVTransaction() = default;
    virtual void BeginTransaction() = 0;                                           // slot 7
    virtual void EndTransaction() = 0;                                             // slot 9
    virtual bool AddModifiedObject(const std::shared_ptr<IQVObject>& object) = 0;  // slot 16
    virtual void AddTransformRecord(int32_t objectId, int32_t kind, double reserved, double first,
                                    double second) = 0;  // slot 21
    // The objects a change created and deleted.
    virtual bool AddCreatedObject(const std::shared_ptr<IQVObject>& object) = 0;
    virtual bool AddDeletedObject(const std::shared_ptr<IQVObject>& object) = 0;
};

// A connector's proxy: its flow direction.
class IQVConnector {
  public:
    virtual ~IQVConnector() = default;
    virtual int32_t FlowDirection() = 0;
    virtual void FlowDirection(int32_t direction) = 0;
};

// A flow arrow's proxy: which way the arrow points along its connector's route.
class IQVArrow {
  public:
    virtual ~IQVArrow() = default;
    virtual int32_t Orientation() = 0;
    virtual void Orientation(int32_t orientation) = 0;
};

// A proxy that annotates another object (a flow arrow annotates its connector).
class IQVAnnotationItem {
  public:
    virtual ~IQVAnnotationItem() = default;
    virtual ObjectPtr AnnotatedObject() = 0;
    // Tells the item that it was pasted (made as a copy).
    virtual void OnPaste() = 0;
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
