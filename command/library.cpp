/*
 * Makes the modify control available to a host by class identifier: registration ties its ProgID
 * and identifier to DllGetClassObject, which hands out a factory, and the factory builds the
 * control.
 */
#include "command/library.h"

#include "command/uc_modify.h"
#include "services/module_lock.h"

namespace {

class ucModifyFactory final : public platform::ClassFactory {
  public:
    platform::ObjectPtr CreateInstance() override {
        auto control = std::make_shared<orvex::ucModify>();
        // Initialised here, so that no caller receives a control that is not set up.
        control->UserControl_Initialize();
        return control;
    }
};

}  // namespace

platform::HResult DllRegisterServer() {
    platform::ClassRegistry::Instance().Register(std::string(orvex::kUcModifyProgId),
                                                 std::string(orvex::kUcModifyClsid),
                                                 &DllGetClassObject);
    return platform::kS_OK;
}

platform::HResult DllUnregisterServer() {
    platform::ClassRegistry::Instance().Unregister(std::string(orvex::kUcModifyProgId));
    return platform::kS_OK;
}

platform::HResult DllGetClassObject(const std::string& clsid,
                                    std::shared_ptr<platform::ClassFactory>& factory) {
    // Emptied first, so an unknown identifier leaves no earlier factory behind.
    factory.reset();
    if (clsid == orvex::kUcModifyClsid) {
        factory = std::make_shared<ucModifyFactory>();
        return platform::kS_OK;
    }
    return platform::kCLASS_E_CLASSNOTAVAILABLE;
}

platform::HResult DllCanUnloadNow() {
    // Unloading is refused while the module lock still counts live objects.
    return orvex::ModuleLock::LiveObjects() == 0 ? platform::kS_OK : platform::kS_FALSE;
}
