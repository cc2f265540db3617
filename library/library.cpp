/*
 * Publishes the library's creatable classes and makes their objects. Registration ties each ProgID
 * and CLSID to DllGetClassObject, which matches a CLSID to a factory whose CreateInstance makes
 * the object. The kLeaderCommands table drives registering and unregistering of the commands, but
 * the choice of factory is written out separately, so a new command needs an entry in both places.
 */
#include "library/library.h"

#include "command/uc_modify.h"
#include "label/add_leader.h"
#include "label/delete_leader.h"
#include "services/module_lock.h"

namespace {

class ucModifyFactory final : public platform::ClassFactory {
  public:
    platform::ObjectPtr CreateInstance() override {
        auto control = std::make_shared<orvex::ucModify>();
        // Runs after construction and before the caller receives the control; if it throws, no
        // control is handed out.
        control->UserControl_Initialize();
        return control;
    }
};

// The leader-line commands, each made whole by its constructor.
template <class Command>
class CommandFactory final : public platform::ClassFactory {
  public:
    platform::ObjectPtr CreateInstance() override { return std::make_shared<Command>(); }
};

struct CreatableClass {
    // Refers to a string and does not own one, so that string must live as long as the table
    // entry.
    const std::string& progId;
    std::string_view clsid;
};

// The leader-line commands the control's buttons start.
const CreatableClass kLeaderCommands[] = {
    {orvex::kAddLeaderProgId, orvex::kAddLeaderClsid},
    {orvex::kDeleteLeaderProgId, orvex::kDeleteLeaderClsid},
};

}  // namespace

platform::HResult DllRegisterServer() {
    for (const CreatableClass& creatable : kLeaderCommands) {
        platform::ClassRegistry::Instance().Register(creatable.progId, std::string(creatable.clsid),
                                                     &DllGetClassObject);
    }
    platform::ClassRegistry::Instance().Register(std::string(orvex::kUcModifyProgId),
                                                 std::string(orvex::kUcModifyClsid),
                                                 &DllGetClassObject);
    return platform::kS_OK;
}

platform::HResult DllUnregisterServer() {
    for (const CreatableClass& creatable : kLeaderCommands) {
        platform::ClassRegistry::Instance().Unregister(creatable.progId);
    }
    platform::ClassRegistry::Instance().Unregister(std::string(orvex::kUcModifyProgId));
    return platform::kS_OK;
}

platform::HResult DllGetClassObject(const std::string& clsid,
                                    std::shared_ptr<platform::ClassFactory>& factory) {
    // Emptied first, so that an unknown CLSID leaves the caller with a null pointer and not with a
    // factory from an earlier call.
    factory.reset();
    if (clsid == orvex::kUcModifyClsid) {
        factory = std::make_shared<ucModifyFactory>();
        return platform::kS_OK;
    }
    if (clsid == orvex::kAddLeaderClsid) {
        factory = std::make_shared<CommandFactory<orvex::AddLeader>>();
        return platform::kS_OK;
    }
    if (clsid == orvex::kDeleteLeaderClsid) {
        factory = std::make_shared<CommandFactory<orvex::DeleteLeader>>();
        return platform::kS_OK;
    }
    return platform::kCLASS_E_CLASSNOTAVAILABLE;
}

platform::HResult DllCanUnloadNow() {
    return orvex::ModuleLock::LiveObjects() == 0 ? platform::kS_OK : platform::kS_FALSE;
}
