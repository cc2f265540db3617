// The class registry: ProgIDs mapped to class identifiers and to the library that serves them.
// The host creates commands by ProgID through it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/object.h"

namespace platform {

using HResult = int32_t;
inline constexpr HResult kS_OK = 0;
inline constexpr HResult kS_FALSE = 1;
inline constexpr HResult kE_FAIL = static_cast<HResult>(0x80004005u);
inline constexpr HResult kCLASS_E_CLASSNOTAVAILABLE = static_cast<HResult>(0x80040111u);

class ClassFactory {
  public:
    virtual ~ClassFactory() = default;
    virtual ObjectPtr CreateInstance() = 0;
};

// A library's class-object entry point.
using GetClassObjectFn = HResult (*)(const std::string& clsid,
                                     std::shared_ptr<ClassFactory>& factory);

class ClassRegistry {
  public:
    static ClassRegistry& Instance();

    void Register(const std::string& progId, const std::string& clsid, GetClassObjectFn library);
    // False when the ProgID was not registered.
    bool Unregister(const std::string& progId);
    bool IsRegistered(const std::string& progId) const;
    std::string ClsidOf(const std::string& progId) const;

    // Creates an instance by ProgID; an unknown ProgID, or a class its library refuses, fails
    // with error 429.
    ObjectPtr CreateObject(const std::string& progId) const;

  private:
    struct Entry {
        std::string clsid;
        GetClassObjectFn library = nullptr;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace platform
