// The command library's four exported functions: registration of its creatable classes under
// their ProgIDs, their class factory, and whether the library may be unloaded.
#pragma once

#include <memory>
#include <string>

#include "platform/registry.h"

#include "command/handle_helper.h"

platform::HResult DllRegisterServer();
platform::HResult DllUnregisterServer();
// The class factory of a creatable class; CLASS_E_CLASSNOTAVAILABLE for any other, the public
// but not creatable AppServices and CHandleHelper among them.
platform::HResult DllGetClassObject(const std::string& clsid,
                                    std::shared_ptr<platform::ClassFactory>& factory);
// S_OK when no object of the library is alive, else S_FALSE.
platform::HResult DllCanUnloadNow();
